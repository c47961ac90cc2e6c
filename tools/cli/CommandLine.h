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
// CLI11 stays inside CommandLine.cpp: it is a heavy header, and the tools only need this one.
#include <memory>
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
    explicit CommandLine(bool withVersion = true);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An option taking one value.
    void AddValue(const std::string& name, std::string& into);
    // An option that may repeat, one value each time, kept in command-line order.
    void AddList(const std::string& name, std::vector<std::string>& into);
    void AddFlag(const std::string& name, bool& into);
    // A positional argument; `into` keeps each value given (checked by the caller).
    void AddPositional(const std::string& name, std::vector<std::string>& into);

    // Throws UsageError worded as above.
    Outcome Parse(std::vector<std::string> args);

    // Whether the option was given at all.
    bool Given(const std::string& name) const;

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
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
