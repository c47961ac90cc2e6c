#include "tools/kxshell/Drive.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/LuaManager.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/UIInput.h"
#include "platform/lua/LuaApi.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace kx::kxshell {

namespace {

// tostring(value) of the value at `index`, by the state's own tostring.
std::string ToText(lua_State* L, int index) {
    index = index < 0 ? lua_gettop(L) + index + 1 : index;
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    std::string text = "?";
    if (lua_pcall(L, 1, 1, 0) == 0 && lua_isstring(L, -1)) {
        std::size_t size = 0;
        const char* chars = lua_tolstring(L, -1, &size);
        text.assign(chars, size);
    }
    lua_pop(L, 1);
    return text;
}

// Writes its arguments as `print` does, to the console's output (upvalue 1).
int ConsolePrint(lua_State* L) {
    auto* out = static_cast<std::ostream*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int count = lua_gettop(L);
    std::string line;
    for (int i = 1; i <= count; ++i)
        line += (i > 1 ? "\t" : "") + ToText(L, i);
    *out << line << std::endl;
    return 0;
}

// Whether a player could press the button at `path` now (UIInput::Click says why not).
bool Clickable(const std::string& path) {
    kelp::Ref<kelp::GObject> object = kelp::UIInput::Find(path);
    return object && object.As<kelp::GButton>() && object->visibleOnStage();
}

int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_pushstring(L, message ? message : "(error object is not a string)");
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

} // namespace

Driver::Driver(const Options& options, int input, std::ostream& out, LogWatch& log)
    : m_clicks(options.clicks), m_input(input), m_inputFd(input), m_out(out), m_log(log) {
    std::stable_sort(m_clicks.begin(), m_clicks.end(),
                     [](const Options::Click& a, const Options::Click& b) { return a.seconds < b.seconds; });
    if (m_inputFd >= 0) {
        m_inputFlags = ::fcntl(m_inputFd, F_GETFL);
        ::fcntl(m_inputFd, F_SETFL, m_inputFlags | O_NONBLOCK);
    }
}

Driver::~Driver() {
    if (m_inputFd >= 0) ::fcntl(m_inputFd, F_SETFL, m_inputFlags);
}

void Driver::BetweenFrames(double elapsed) {
    while (m_nextClick < m_clicks.size() && m_clicks[m_nextClick].seconds <= elapsed) {
        const Options::Click& click = m_clicks[m_nextClick];
        // A button still being built (a slow boot) gets a little time; later clicks wait for it.
        const bool late = elapsed >= click.seconds + kClickGrace;
        if (!Clickable(click.path) && !late) return;
        ++m_nextClick;
        // Said before it happens, so what the click sets off follows it; a click that cannot
        // happen says why through the UI toolkit's warning.
        m_log.Print(fmt::format("kxshell: click {} at {:.2f} s", click.path, elapsed));
        if (!kelp::UIInput::Click(click.path)) m_log.Print("kxshell: could not click " + click.path);
    }
    if (m_input >= 0) ReadInput();
    // Lines wait for the scripts' start, so they run in the game and not in a host still booting.
    if (!m_log.startDone()) return;
    std::size_t end;
    while ((end = m_pending.find('\n')) != std::string::npos) {
        std::string line = m_pending.substr(0, end);
        m_pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) RunLine(line);
    }
}

void Driver::ReadInput() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_input, buffer, sizeof buffer);
        if (n > 0) {
            m_pending.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) { // end of input: a last line without a line break still runs
            if (!m_pending.empty()) m_pending += '\n';
            m_input = -1;
        } else if (errno == EINTR) {
            continue;
        }
        return;
    }
}

bool Driver::RunLine(const std::string& line) {
    auto* host = engine::FindObjectOfType<framework::LuaManager>();
    lua_State* L = host ? host->state() : nullptr;
    if (!L) {
        m_log.Print("kxshell: console: no scripts are running");
        return false;
    }
    const int base = lua_gettop(L);
    lua_pushcfunction(L, &Traceback);
    // An expression first, so its values can be shown; a statement otherwise.
    const std::string expression = "return " + line;
    if (luaL_loadbuffer(L, expression.data(), expression.size(), "=console") != 0) {
        lua_pop(L, 1);
        if (luaL_loadbuffer(L, line.data(), line.size(), "=console") != 0) {
            m_log.Print("kxshell: console: " + ToText(L, -1));
            lua_settop(L, base);
            return false;
        }
    }
    // `print` writes to the console while the line runs.
    lua_getglobal(L, "print");
    lua_insert(L, base + 1);
    lua_pushlightuserdata(L, &m_out);
    lua_pushcclosure(L, &ConsolePrint, 1);
    lua_setglobal(L, "print");
    const bool ok = lua_pcall(L, 0, LUA_MULTRET, base + 2) == 0;
    if (!ok) {
        m_log.Print("kxshell: console: " + ToText(L, -1));
    } else if (lua_gettop(L) > base + 2) {
        std::string values;
        for (int i = base + 3; i <= lua_gettop(L); ++i)
            values += (i > base + 3 ? "\t" : "") + ToText(L, i);
        m_out << values << std::endl;
    }
    lua_pushvalue(L, base + 1);
    lua_setglobal(L, "print");
    lua_settop(L, base);
    return ok;
}

} // namespace kx::kxshell
