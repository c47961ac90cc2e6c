#include "src/services/QLog.h"

#include "platform/engine/Application.h"
#include "platform/engine/FieldVisitor.h"
#include "src/services/QFileLogOutput.h"

#include <unistd.h>

namespace kx {

void QLog::Assert(bool condition, std::string_view info) {
    if (!condition) engine::Debug::LogError(info);
}

void QLog::VisitFields(engine::FieldVisitor& visitor) {
    Behaviour::VisitFields(visitor);
    visitor.Field("uiOutputLogLevel", uiOutputLogLevel);
    visitor.Field("fileOutputLogLevel", fileOutputLogLevel);
}

void QLog::Awake() {
    using engine::LogType;
    logTypeLevelDict = {
        {LogType::Log, LogLevel::LOG},         {LogType::Warning, LogLevel::WARNING},
        {LogType::Assert, LogLevel::ASSERT},   {LogType::Error, LogLevel::ERROR},
        {LogType::Exception, LogLevel::ERROR},
    };
    uiOutputLogLevel = LogLevel::LOG;
    fileOutputLogLevel = LogLevel::ERROR;
    m_mainThread = std::this_thread::get_id();
    mainThreadID = static_cast<int32_t>(gettid());
    logOutputList.push_back(std::make_unique<QFileLogOutput>(engine::Application::persistentDataPath()));

    // Subscribed last: the threaded callback reads the table and the outputs from other threads.
    m_mainListener =
        engine::Debug::AddLogListener([this](const std::string& c, const std::string& s, LogType t) {
            if (OnMainThread()) HandleLog(c, s, t);
        });
    m_threadedListener =
        engine::Debug::AddThreadedLogListener([this](const std::string& c, const std::string& s, LogType t) {
            if (!OnMainThread()) HandleLog(c, s, t);
        });
}

void QLog::OnDestroy() {
    engine::Debug::RemoveLogListener(m_mainListener);
    engine::Debug::RemoveLogListener(m_threadedListener);
    m_mainListener = m_threadedListener = 0;
    if (m_quitting) KeepOutputsUntilShutdownEnds();
}

void QLog::OnApplicationQuit() {
    // Closing here would lose the quit lines of the behaviours notified later and the managers'
    // destruction lines.
    m_quitting = true;
    m_shutdownEnded = engine::Application::shutdownEnded().Connect([this] {
        for (auto& output : logOutputList)
            output->Close();
    });
}

namespace {

qlog::LogData ToRecord(const std::map<engine::LogType, qlog::LogLevel>& levels, const std::string& condition,
                       const std::string& stackTrace, engine::LogType type) {
    auto level = levels.find(type);
    return {condition, stackTrace, level == levels.end() ? qlog::LogLevel::LOG : level->second};
}

} // namespace

void QLog::KeepOutputsUntilShutdownEnds() {
    engine::Application::shutdownEnded().Disconnect(m_shutdownEnded);
    struct Kept {
        std::map<engine::LogType, LogLevel> levels;
        std::vector<std::unique_ptr<ILogOutput>> outputs;
        int listener = 0;
    };
    auto kept = std::make_shared<Kept>(Kept{logTypeLevelDict, std::move(logOutputList)});
    // Every thread's messages through one subscription: nothing of this component is left.
    kept->listener = engine::Debug::AddThreadedLogListener(
        [kept](const std::string& c, const std::string& s, engine::LogType t) {
            const LogData data = ToRecord(kept->levels, c, s, t);
            for (auto& output : kept->outputs)
                output->Log(data);
        });
    engine::Application::shutdownEnded().Connect([kept] {
        engine::Debug::RemoveLogListener(kept->listener);
        for (auto& output : kept->outputs)
            output->Close();
    });
}

void QLog::HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    const LogData data = ToRecord(logTypeLevelDict, condition, stackTrace, type);
    for (auto& output : logOutputList)
        output->Log(data);
    if (onGUICallback && OnMainThread() && data.Level >= uiOutputLogLevel) onGUICallback(data);
}

} // namespace kx
