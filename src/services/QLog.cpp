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
}

void QLog::OnApplicationQuit() {
    for (auto& output : logOutputList)
        output->Close();
}

void QLog::HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    auto level = logTypeLevelDict.find(type);
    LogData data{condition, stackTrace, level == logTypeLevelDict.end() ? LogLevel::LOG : level->second};
    for (auto& output : logOutputList)
        output->Log(data);
    if (onGUICallback && OnMainThread() && data.Level >= uiOutputLogLevel) onGUICallback(data);
}

} // namespace kx
