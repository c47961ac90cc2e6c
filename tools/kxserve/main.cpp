// kxserve: local content, configuration and game server for development and tests.
#include "tools/kxserve/GameServer.h"
#include "tools/kxserve/HttpSide.h"
#include "tools/kxserve/Options.h"
#include "tools/cli/CommandLine.h"

#include "src/net/JsonValue.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The --config reply must be JSON before its ${HTTP} and ${GAME} are filled in (they stand in
// strings), so a broken file is refused at start and not sent to every client.
std::string ReadConfigReply(const std::string& path) {
    std::string text = ReadText(path);
    rapidjson::Document json;
    json.Parse(text.data(), text.size());
    if (json.HasParseError())
        throw std::runtime_error("--config " + path + " is not valid JSON: " +
                                 rapidjson::GetParseError_En(json.GetParseError()) + " (at byte " +
                                 std::to_string(json.GetErrorOffset()) + ")");
    if (!json.IsObject()) throw std::runtime_error("--config " + path + " must hold a JSON object");
    return text;
}

std::mutex printLock;

void Print(const std::string& line) {
    std::lock_guard guard(printLock);
    std::cout << "kxserve: " << line << std::endl;
}

int Run(const kx::serve::Options& options) {
    using namespace kx::serve;
    // Signals are taken by sigwait below; every thread started from here inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::error_code ec;
    if (!std::filesystem::is_directory(options.root, ec))
        throw std::runtime_error("--root " + options.root +
                                 (std::filesystem::exists(options.root, ec) ? " is not a directory" : " does not exist"));
    const std::string configReply =
        options.configFile ? ReadConfigReply(*options.configFile) : HttpSide::DEFAULT_CONFIG_REPLY;
    ReplyScript script =
        options.repliesFile ? ReplyScript::Parse(ReadText(*options.repliesFile)) : ReplyScript();
    GameServer game(std::move(script), Print, options.quiet);
    uint16_t gamePort = game.Start(options.game.host, options.game.port);

    HttpSide http(options.root, Print, [&game](const std::string& pushJson) {
        kx::JsonPtr push = kx::ParseJson(pushJson);
        if (!push) throw std::runtime_error("the push is not JSON");
        return game.Push(ReplyScript::ParseReply(*push, true));
    }, options.quiet, [&] {
        http::ServerLimits limits;
        limits.readTimeout = std::chrono::milliseconds(options.readTimeoutMs);
        return limits;
    }());
    std::string gameAddress = options.game.host + ":" + std::to_string(gamePort);
    http.SetConfigReply(configReply, gameAddress);
    uint16_t httpPort = http.Start(options.http.host, options.http.port);

    Print("root " + options.root);
    Print("http " + http.baseUrl() + "/ port " + std::to_string(httpPort));
    Print("game " + gameAddress + " port " + std::to_string(gamePort));
    Print("ready");

    int signal = 0;
    sigwait(&signals, &signal);
    Print(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    http.Stop();
    game.Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        auto options = kx::serve::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << kx::serve::USAGE;
            return 0;
        }
        if (options.version) {
            kx::cli::PrintVersion(std::cout, "kxserve");
            return 0;
        }
        return Run(options);
    } catch (const kx::cli::UsageError& error) {
        return kx::cli::ReportUsageError(std::cerr, "kxserve", error.what());
    } catch (const std::exception& error) {
        std::cerr << "kxserve: " << error.what() << "\n";
        return 1;
    }
}
