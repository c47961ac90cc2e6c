#pragma once
// Commands read from standard input while the application runs, one a line, so that a test or a
// developer can act as the player:
//   click PATH    the toolkit's simulated click on the button at a UI path ("更新提示界面/Btn_Sure")
// Standard input is polled without blocking; at its end no more commands are read. With
// --console, standard input carries Lua lines instead (Driver) and no commands are read (fd -1).
#include <functional>
#include <string>

namespace kx::kxshell {

class Commands {
public:
    explicit Commands(int fd = 0);

    // Runs the commands whose lines are complete; `note` hears what happened to each.
    void Run(const std::function<void(const std::string&)>& note);

    // Runs one command line.
    static std::string Execute(const std::string& line);

private:
    int m_fd;
    bool m_open;
    std::string m_pending;
};

} // namespace kx::kxshell
