// kxserve: local content, configuration and game server for development and tests.
#include "tools/kxserve/GameServer.h"
#include "tools/kxserve/HttpSide.h"
#include "tools/kxserve/Options.h"

#include "src/net/JsonValue.h"

#include <csignal>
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

    ReplyScript script =
        options.repliesFile ? ReplyScript::Parse(ReadText(*options.repliesFile)) : ReplyScript();
    GameServer game(std::move(script), Print, options.quiet);
    uint16_t gamePort = game.Start(options.game.host, options.game.port);

    HttpSide http(options.root, Print, [&game](const std::string& pushJson) {
        kx::JsonPtr push = kx::ParseJson(pushJson);
        if (!push) throw std::runtime_error("the push is not JSON");
        return game.Push(ReplyScript::ParseReply(*push, true));
    });
    std::string gameAddress = options.game.host + ":" + std::to_string(gamePort);
    http.SetConfigReply(options.configFile ? ReadText(*options.configFile) : HttpSide::DEFAULT_CONFIG_REPLY,
                        gameAddress);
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
        return Run(options);
    } catch (const std::invalid_argument& error) {
        std::cerr << "kxserve: " << error.what() << "\n" << kx::serve::USAGE;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "kxserve: " << error.what() << "\n";
        return 1;
    }
}
