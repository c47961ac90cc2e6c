#pragma once
// The command-line conventions of every kx tool (kxshell, kxpack, kxserve), on CLI11:
//   - `--opt value` and `--opt=value`; a later value of a single-valued option wins;
//   - a tool prints its own help text for `--help` / `-h` (anywhere on the line) and its name
//     and version for `--version` where that is not an option of its own;
//   - usage errors are worded the same everywhere ("unknown option '--x'", "option --x needs a
//     value", "unexpected argument 'x'", "missing --x VALUE") and printed as
//     "<tool>: <message>" then "Try '<tool> --help'.", with exit status 2 (kExitUsage).
// A tool declares its options with AddValue / AddList / AddFlag, calls Parse, then checks the
// values itself and throws UsageError for a bad one, so its own wording stays in one place.
#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifndef KX_VERSION
#error "KX_VERSION must be defined (the project's version) by the tool's build"
#endif

namespace kx::cli {

constexpr int kExitUsage = 2;
constexpr std::string_view kVersion = KX_VERSION;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Outcome { Run, Help, Version };

class CommandLine {
public:
    // withVersion: whether `--version` is the tool's version flag (kxpack content has its own).
    explicit CommandLine(bool withVersion = true) {
        m_app.set_help_flag();
        m_app.allow_extras();
        m_app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        if (withVersion) m_app.add_flag("--version", m_version);
    }

    // An option taking one value.
    CLI::Option* AddValue(const std::string& name, std::string& into) { return m_app.add_option(name, into); }
    // An option that may repeat, one value each time, kept in command-line order.
    CLI::Option* AddList(const std::string& name, std::vector<std::string>& into) {
        return m_app.add_option(name, into)->allow_extra_args(false);
    }
    CLI::Option* AddFlag(const std::string& name, bool& into) { return m_app.add_flag(name, into); }
    // A positional argument; `into` keeps each value given (checked by the caller).
    CLI::Option* AddPositional(const std::string& name, std::vector<std::string>& into) {
        return m_app.add_option(name, into);
    }

    // Throws UsageError worded as above.
    Outcome Parse(std::vector<std::string> args) {
        for (const auto& arg : args) {
            if (arg == "--") break;
            if (arg == "--help" || arg == "-h") return Outcome::Help;
        }
        std::reverse(args.begin(), args.end()); // CLI11 takes the arguments back to front
        try {
            m_app.parse(args);
        } catch (const CLI::ArgumentMismatch& e) {
            std::string what = e.what();
            throw UsageError("option " + what.substr(0, what.find(':')) + " needs a value");
        } catch (const CLI::Error& e) {
            throw UsageError(e.what());
        }
        for (const auto& extra : m_app.remaining()) {
            if (extra.size() > 1 && extra.front() == '-')
                throw UsageError("unknown option '" + extra.substr(0, extra.find('=')) + "'");
            throw UsageError("unexpected argument '" + extra + "'");
        }
        for (const CLI::Option* option : m_app.get_options()) {
            if (option->get_expected_min() == 0 || option->get_positional()) continue;
            for (const auto& value : option->results())
                if (value.empty()) throw UsageError("option " + option->get_name() + " needs a value");
        }
        return m_version ? Outcome::Version : Outcome::Run;
    }

    // Whether the option was given at all.
    bool Given(const std::string& name) const { return m_app.count(name) > 0; }

private:
    CLI::App m_app;
    bool m_version = false;
};

// Prints the usage error the common way and returns kExitUsage.
inline int ReportUsageError(std::ostream& err, std::string_view tool, std::string_view message) {
    err << tool << ": " << message << "\nTry '" << tool << " --help'.\n";
    return kExitUsage;
}

inline void PrintVersion(std::ostream& out, std::string_view tool) {
    out << tool << " " << kVersion << "\n";
}

} // namespace kx::cli
