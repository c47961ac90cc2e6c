// The command-line conventions the three tools share, checked on the programs themselves.
#include "tests/tools/kxshell/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name is also the start of the messages the tests expect, so the row for a subcommand holds
// both words. An empty option leaves out the missing-value checks for that row.
struct Tool {
    std::string name;
    std::string binary;
    std::string option; // an option of the tool that takes a value
};

const std::vector<Tool>& Tools() {
    static const std::vector<Tool> tools{{"kxshell", KXSHELL_BINARY, "--data"},
                                         {"kxserve", KXSERVE_BINARY, "--root"},
                                         {"kxpack", KXPACK_BINARY, ""},
                                         {"kxpack content", KXPACK_BINARY, "--name"}};
    return tools;
}

struct ToolRun {
    int status;
    std::string output;
};

ToolRun RunTool(const Tool& tool, std::vector<std::string> args) {
    // The subcommand has to stand before the options: {"--name"} becomes {"content", "--name"},
    // run on the plain kxpack binary.
    if (tool.name == "kxpack content") args.insert(args.begin(), "content");
    kx::test::ChildProcess child(tool.binary, std::move(args));
    // Wait comes before output(), since it is what reads the pipe to its end. A tool ended by a
    // signal gives 1000 or more, which cannot pass for the 0 or 2 expected here.
    const int status = child.Wait();
    return {status, child.output()};
}

TEST(CommandLine, EveryToolWordsUsageErrorsTheSameWayAndExitsWithTwo) {
    for (const Tool& tool : Tools()) {
        SCOPED_TRACE(tool.name);
        const std::string hint = "\nTry '" + tool.name + " --help'.\n";
        // The message names the option without its value: '--bogus', not '--bogus=1'.
        ToolRun unknown = RunTool(tool, {"--bogus=1"});
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.output, tool.name + ": unknown option '--bogus'" + hint);
        if (tool.option.empty()) continue;
        // A value can be missing in two ways, as the last argument ("--data") or as an empty
        // joined one ("--data="); both must give the same message.
        for (const auto& args : {std::vector<std::string>{tool.option}, {tool.option + "="}}) {
            ToolRun missing = RunTool(tool, args);
            EXPECT_EQ(missing.status, 2);
            EXPECT_EQ(missing.output, tool.name + ": option " + tool.option + " needs a value" + hint);
        }
    }
}

TEST(CommandLine, VersionAndHelpExitWithZero) {
    for (const Tool& tool : Tools()) {
        SCOPED_TRACE(tool.name);
        if (tool.name != "kxpack content") {
            ToolRun version = RunTool(tool, {"--version"});
            EXPECT_EQ(version.status, 0);
            EXPECT_EQ(version.output, tool.name + " " + KX_VERSION + "\n");
        }
        ToolRun help = RunTool(tool, {"--help"});
        EXPECT_EQ(help.status, 0);
        // The first letter is left out so that "Usage: " and "usage: " both match.
        EXPECT_NE(help.output.find("sage: " + tool.name), std::string::npos) << help.output;
        EXPECT_NE(help.output.find("--opt=VALUE"), std::string::npos) << help.output;
    }
}

} // namespace
