/*
 * Turns the command line into an Options value. ParseOptions first collects the raw texts, leaves
 * early for help and version, and then converts only the options that were given, so the others
 * keep the defaults of the struct. Bad values end in a cli::UsageError whose text names the option
 * and repeats what was typed.
 */
#include "tools/kxserve/Options.h"

#include "tools/cli/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace kx::serve {

// The defaults quoted here (ports 8600 and 8601, 10 seconds) repeat the values in Options and must
// be changed together with them.
const char* const USAGE =
    "usage: kxserve --root DIR [--http HOST:PORT] [--game HOST:PORT] [--config FILE] [--replies FILE] "
    "[--quiet]\n"
    "               [--read-timeout SECONDS]\n"
    "       kxserve --version | --help\n"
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
    "--quiet leaves out the line per HTTP and game request. --version shows the server's version.\n"
    "--read-timeout SECONDS (default 10, may have a fraction) bounds the time a request's head may take\n"
    "to arrive, then its body, and how long an idle connection stays open; a slow sender is dropped.\n"
    "Options take a value as --opt VALUE or --opt=VALUE.\n"
    "Each port is taken exclusively: a port in use is refused, naming the address.\n"
    "Exit status: 0 stopped by SIGINT or SIGTERM, 1 cannot start (the message says why: a port in use,\n"
    "a --root that does not exist, a --config or --replies file that is not valid), 2 a usage error.\n";

// Splits at the last colon, so an IPv6 host can hold colons of its own: [::1]:8600 gives host ::1
// and port 8600. A text without a colon, or with nothing before it, is refused.
Address ParseAddress(const std::string& option, const std::string& text) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw cli::UsageError(option + " needs HOST:PORT, not '" + text + "'");
    Address address;
    address.host = text.substr(0, colon);
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(begin, end, address.port);
    // from_chars reports 65536 as out of range for the 16-bit port and stops early at the x in
    // 80x; both are refused, as is an empty port.
    if (error != std::errc{} || stop != end || begin == end)
        throw cli::UsageError(option + " needs a port from 0 to 65535 in HOST:PORT, not '" + text + "'");
    return address;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::string http, game, config, replies, readTimeout;
    cli::CommandLine line;
    line.AddValue("--root", options.root);
    line.AddValue("--http", http);
    line.AddValue("--game", game);
    line.AddValue("--config", config);
    line.AddValue("--replies", replies);
    line.AddFlag("--quiet", options.quiet);
    line.AddValue("--read-timeout", readTimeout);
    switch (line.Parse(args)) {
    // Help and version return before the checks below, so they work without --root.
    case cli::Outcome::Help: options.help = true; return options;
    case cli::Outcome::Version: options.version = true; return options;
    case cli::Outcome::Run: break;
    }
    if (line.Given("--http")) options.http = ParseAddress("--http", http);
    if (line.Given("--game")) options.game = ParseAddress("--game", game);
    if (line.Given("--config")) options.configFile = config;
    if (line.Given("--replies")) options.repliesFile = replies;
    if (line.Given("--read-timeout")) {
        double seconds = 0;
        auto [stop, error] = std::from_chars(readTimeout.data(), readTimeout.data() + readTimeout.size(), seconds);
        // Written as !(seconds >= 0.01) so that nan, which from_chars accepts and which fails such
        // comparisons, is refused too. A unit, as in 5s, leaves text unread and is refused as
        // well.
        if (error != std::errc{} || stop != readTimeout.data() + readTimeout.size() || !(seconds >= 0.01) ||
            seconds > 3600)
            throw cli::UsageError("--read-timeout needs seconds from 0.01 to 3600, not '" + readTimeout + "'");
        // Adding 0.5 rounds to the nearest millisecond: 0.0126 gives 12.6, then 13.1, stored as
        // 13. The upper limit of 3600 seconds gives 3600000, which fits 32 bits.
        options.readTimeoutMs = static_cast<uint32_t>(seconds * 1000 + 0.5);
    }
    if (options.root.empty()) throw cli::UsageError("missing --root DIR");
    return options;
}

} // namespace kx::serve
