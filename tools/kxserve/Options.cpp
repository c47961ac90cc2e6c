#include "tools/kxserve/Options.h"

#include <charconv>
#include <stdexcept>

namespace kx::serve {

const char* const USAGE =
    "usage: kxserve --root DIR [--http HOST:PORT] [--game HOST:PORT] [--config FILE] [--replies FILE] "
    "[--quiet]\n"
    "\n"
    "Serves DIR over HTTP (DIR/Bundles/Android/x is at http://HOST:PORT/Bundles/Android/x), answers the\n"
    "configuration request (POST {\"action\":\"9\",\"game_key\":...} on any path outside /Bundles/) with "
    "the\n"
    "reply in --config FILE (default {\"code\":0,\"updateUrl\":\"${HTTP}/Bundles/\"}; ${HTTP} is this "
    "server's\n"
    "base URL, ${GAME} the game server's HOST:PORT), and runs a game server speaking the packet protocol,\n"
    "scripted by --replies FILE:\n"
    "  {\"events\": {\"7\": reply or [reply, ...]}, \"login\": reply, \"onConnect\": [push], \"onLogin\": "
    "[push]}\n"
    "  reply = {\"e\"?, \"r\"?, \"p\"?, \"gzip\"?, \"delayMs\"?, \"silent\"?, \"close\"?}; a push names its "
    "\"e\".\n"
    "Unscripted events are echoed with r = 1. POST /__push with a push object sends it to every client.\n"
    "Defaults: --http 127.0.0.1:8600 --game 127.0.0.1:8601; port 0 picks a free port (printed).\n"
    "--quiet leaves out the line per game request.\n";

Address ParseAddress(const std::string& text) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw std::invalid_argument("expected HOST:PORT, got " + text);
    Address address;
    address.host = text.substr(0, colon);
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(begin, end, address.port);
    if (error != std::errc{} || stop != end || begin == end)
        throw std::invalid_argument("bad port in " + text);
    return address;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--root")
            options.root = value();
        else if (arg == "--http")
            options.http = ParseAddress(value());
        else if (arg == "--game")
            options.game = ParseAddress(value());
        else if (arg == "--config")
            options.configFile = value();
        else if (arg == "--replies")
            options.repliesFile = value();
        else if (arg == "--quiet")
            options.quiet = true;
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    if (!options.help && options.root.empty()) throw std::invalid_argument("--root DIR is required");
    return options;
}

} // namespace kx::serve
