/*
 * Wraps a CLI11 parser so that tools declare options one way and get one wording for errors. The
 * Add methods bind an option to the caller's variable by reference, so that variable must live
 * until Parse has filled it. Parse looks for help first, then runs CLI11 and turns its exceptions,
 * leftover arguments and empty values into UsageError.
 */
#include "tools/cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace kx::cli {

struct CommandLine::Parser {
    CLI::App app;
    bool version = false;
};

CommandLine::CommandLine(bool withVersion) : m_parser(std::make_unique<Parser>()) {
    CLI::App& app = m_parser->app;
    // CLI11's own help flag is dropped because Parse handles help. Extras are allowed so that
    // unknown arguments end up in remaining(), where Parse words the error.
    app.set_help_flag();
    app.allow_extras();
    // Defaults reach only options added later, so this comes before the first one.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    if (withVersion) app.add_flag("--version", m_parser->version);
}

// Defined here because unique_ptr needs the complete Parser to delete it.
CommandLine::~CommandLine() = default;

void CommandLine::AddValue(const std::string& name, std::string& into) { m_parser->app.add_option(name, into); }

void CommandLine::AddList(const std::string& name, std::vector<std::string>& into) {
    // Without this a list option would also take the words after its value, such as positionals.
    m_parser->app.add_option(name, into)->allow_extra_args(false);
}

void CommandLine::AddFlag(const std::string& name, bool& into) { m_parser->app.add_flag(name, into); }

void CommandLine::AddPositional(const std::string& name, std::vector<std::string>& into) {
    m_parser->app.add_option(name, into);
}

Outcome CommandLine::Parse(std::vector<std::string> args) {
    for (const auto& arg : args) {
        // After "--" even --help is an ordinary argument.
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return Outcome::Help;
    }
    CLI::App& app = m_parser->app;
    std::reverse(args.begin(), args.end()); // CLI11 takes the arguments back to front
    try {
        app.parse(args);
    } catch (const CLI::ArgumentMismatch& e) {
        std::string what = e.what();
        throw UsageError("option " + what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::Error& e) {
        throw UsageError(e.what());
    }
    for (const auto& extra : app.remaining()) {
        // A lone "-" counts as an unexpected argument, and "--foo=1" is reported as '--foo'.
        if (extra.size() > 1 && extra.front() == '-')
            throw UsageError("unknown option '" + extra.substr(0, extra.find('=')) + "'");
        throw UsageError("unexpected argument '" + extra + "'");
    }
    for (const CLI::Option* option : app.get_options()) {
        // Flags take no value and positionals are left to the caller; for the others an empty
        // string counts as no value.
        if (option->get_expected_min() == 0 || option->get_positional()) continue;
        for (const auto& value : option->results())
            if (value.empty()) throw UsageError("option " + option->get_name() + " needs a value");
    }
    return m_parser->version ? Outcome::Version : Outcome::Run;
}

bool CommandLine::Given(const std::string& name) const { return m_parser->app.count(name) > 0; }

} // namespace kx::cli
