#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "src/services/ILogOutput.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kx {

// Captures every engine log message, from every thread, into the client log file. Each message
// is handled exactly once: through the main-thread subscription when it was logged on the main
// thread, through the threaded subscription otherwise.
//
// Quit: the file stays open through every quit notice and the destruction of every object (the
// managers log their last lines there), and closes once the engine has finished shutting down.
// Should this component be destroyed during the shutdown, its outputs go on taking messages from
// every thread until then; the on-screen output ends with the component.
class QLog : public engine::Behaviour {
public:
    using LogLevel = qlog::LogLevel;
    using LogData = qlog::LogData;
    using GUICallback = std::function<void(const LogData&)>;

    // Logs info as an engine error when condition is false.
    static void Assert(bool condition, std::string_view info);

    LogLevel uiOutputLogLevel = LogLevel::LOG;
    LogLevel fileOutputLogLevel = LogLevel::ERROR;
    std::map<engine::LogType, LogLevel> logTypeLevelDict;
    // On-screen output: main-thread records at or above uiOutputLogLevel (the file gets all).
    GUICallback onGUICallback;
    std::vector<std::unique_ptr<ILogOutput>> logOutputList;
    int32_t mainThreadID = -1;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    void KeepOutputsUntilShutdownEnds();
    bool OnMainThread() const { return std::this_thread::get_id() == m_mainThread; }

    std::thread::id m_mainThread;
    int m_mainListener = 0;
    int m_threadedListener = 0;
    bool m_quitting = false;
    int m_shutdownEnded = 0;
};

} // namespace kx
