#!/usr/bin/env python3
"""What a script author sees, end to end with the real tools: a content version whose script
does not compile is refused by kxpack; packed anyway (--force) and served, the runner with
--fail-on-error exits 4 naming the file and line on stderr; a runtime error does the same. A
--click presses the demo's login button (the demo waiting for the player), and --console runs
Lua lines in the running game.

usage: tools_flow_test.py BUILD_DIR SOURCE_DIR
"""
import os
import pathlib
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

LOGIN = "Assets/ResSource/Lua/Login.lua.txt"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Server:
    """kxserve on loopback with free ports; `config` is the configuration reply file."""

    def __init__(self, build, root, config, replies):
        self.process = subprocess.Popen(
            [str(build / "tools/kxserve/kxserve"), "--root", str(root), "--http", "127.0.0.1:0",
             "--game", "127.0.0.1:0", "--quiet", "--config", str(config), "--replies", str(replies)],
            stdout=subprocess.PIPE, text=True)
        self.url = None
        for line in self.process.stdout:
            found = re.match(r"kxserve: http (http://\S+?)/? port", line)
            if found:
                self.url = found.group(1)
            if line.startswith("kxserve: ready"):
                break
        check(self.url, "kxserve did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)


class Env:
    def __init__(self, build, source, work):
        self.build, self.source, self.work = build, source, work
        self.replies = source / "demo/server/replies.json"

    def config(self, name, extra=""):
        path = self.work / name
        path.write_text('{"code": 0, "updateUrl": "${HTTP}/Bundles/", "gameServer": "${GAME}", "isss": "0"'
                        + extra + "}")
        return path

    def project(self, name):
        """The demo's content v2 as a kxpack project."""
        project = self.work / name
        shutil.copytree(self.source / "demo/content", project)
        overlay = self.source / "demo/content-v2"
        for path in (overlay / "Assets").rglob("*"):
            if path.is_file():
                target = project / path.relative_to(overlay)
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(path, target)
        for line in (overlay / "removed.txt").read_text().splitlines():
            if line.strip():
                shutil.rmtree(project / line.strip(), ignore_errors=True)
        return project

    def kxpack(self, project, root, *extra):
        return subprocess.run([str(self.build / "tools/kxpack/kxpack"), "content", str(project),
                               str(root / "Bundles"), "--name", "KX", "--version", "3", *extra],
                              capture_output=True, text=True, timeout=60)

    def shell_args(self, server, data, *extra):
        return [str(self.build / "tools/kxshell/kxshell"), "--app", str(self.build / "demo/kxdemo.apk"),
                "--data", str(data), "--setting", "config.host=" + server.url + "/config", *extra]


def break_login(project, after, line):
    """Puts `line` into Login.lua.txt after the first line starting with `after`; returns its
    line number."""
    path = project / LOGIN
    lines = path.read_text(encoding="utf-8").split("\n")
    at = next(i for i, text in enumerate(lines) if text.startswith(after)) + 1
    lines.insert(at, line)
    path.write_text("\n".join(lines), encoding="utf-8")
    return at + 1


def served_broken_script(env, name, after, line):
    """A content version with the broken line, forced past kxpack's check; returns
    (server root, line number, what kxpack said without --force)."""
    project = env.project(name)
    number = break_login(project, after, line)
    root = env.work / (name + "-root")
    refused = env.kxpack(project, root)
    forced = env.kxpack(project, root, "--force")
    check(forced.returncode == 0, f"kxpack --force failed:\n{forced.stdout}{forced.stderr}")
    return root, number, refused


def fail_on_error_run(env, root, seconds=60):
    server = Server(env.build, root, env.config("plain.json"), env.replies)
    try:
        return subprocess.run(env.shell_args(server, env.work / ("data-" + root.name), "--fail-on-error",
                                             "--seconds", str(seconds)),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=90)
    finally:
        server.stop()


def syntax_error(env):
    root, number, refused = served_broken_script(env, "syntax", "local function SendLogin", "local a = = 1")
    check(refused.returncode == 1, f"kxpack took a script that does not compile ({refused.returncode})")
    check(f"{LOGIN}:{number}: unexpected symbol near '='" in refused.stderr,
          f"kxpack did not name the file and line:\n{refused.stderr}")
    run = fail_on_error_run(env, root)
    check(run.returncode == 4, f"exit status {run.returncode}, expected 4\n{run.stderr}")
    check(re.search(rf"^kxshell: Exception: LuaException: .*\n\s*Login\.lua:{number}: unexpected symbol near '='",
                    run.stderr, re.M), f"the syntax error is not on stderr with its file and line:\n{run.stderr}")
    check(f"the scripts did not start: LuaException: error loading module 'Login' from @Login.lua: "
          f"Login.lua:{number}: unexpected symbol near '='; peak RSS" in run.stderr and
          "scripts started" not in run.stderr, f"the failed start was reported as a start:\n{run.stderr}")
    check("exit status 4" in run.stderr, "the runner's last line does not give the status")
    check(re.search(r"^kxshell: log file .*/Log/KX_\d{6}_\d{6}\.txt$", run.stderr, re.M),
          f"the log file's path is not printed:\n{run.stderr}")
    check("kxshell: Log: " not in run.stderr, "the info messages were echoed at the default level")


def runtime_error(env):
    root, number, refused = served_broken_script(env, "runtime", "local function OnConnectState",
                                                 "    local missing = nil; missing.field = connected")
    check(refused.returncode == 0, f"kxpack refused a script that compiles:\n{refused.stderr}")
    run = fail_on_error_run(env, root)
    check(run.returncode == 4, f"exit status {run.returncode}, expected 4\n{run.stderr}")
    check(re.search(rf"^kxshell: (Exception|Error): .*\n?Login\.lua:{number}: attempt to index local 'missing'",
                    run.stderr, re.M), f"the runtime error is not on stderr with its file and line:\n{run.stderr}")
    check("kxshell: scripts started " in run.stderr, f"the scripts' start did succeed:\n{run.stderr}")
    check("(an error was logged: " in run.stderr, f"the stop does not say why:\n{run.stderr}")


class Running:
    """kxshell with a pipe to its stdin; its output lines (stdout and stderr) read on a thread."""

    def __init__(self, args):
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def wait_for(self, pattern, limit=45, seen_too=False):
        """The next line matching; with seen_too also a line read already."""
        if seen_too:
            for line in self.seen:
                if re.search(pattern, line):
                    return line
        end = time.monotonic() + limit
        while time.monotonic() < end:
            try:
                line = self.lines.get(timeout=0.5)
            except queue.Empty:
                continue
            if line is None:
                break
            self.seen.append(line)
            if re.search(pattern, line):
                return line
        raise Failure(f"no line matching {pattern!r}; output:\n" + "\n".join(self.seen))

    def send(self, text):
        self.process.stdin.write(text + "\n")
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        return self.process.wait(timeout=30)


def click(env):
    """The demo waits for the player; the click on 进入游戏 logs in and the reply ends the demo. The
    click is due before the login window exists: it waits for the button, and a press before the
    connection is up logs in once it is."""
    server = Server(env.build, env.build / "demo/server", env.config("wait.json", ', "autoLogin": "0"'),
                    env.replies)
    try:
        shell = Running(env.shell_args(server, env.work / "data-click", "--seconds", "60", "--log-level", "info",
                                       "--click", "登录界面/Btn_Login@1"))
        shell.wait_for(r"^kxshell: click 登录界面/Btn_Login at ")
        shell.wait_for(r"^kxshell: Log: demo: login request")
        shell.wait_for(r"服务器回复：勇者，欢迎来到 KX 演示服")
        shell.wait_for(r"\(the application quit\), exit status 0")
        check(shell.stop() == 0, "the clicked demo did not end normally")
        requests = [line for line in shell.seen if "demo: login request" in line]
        check(len(requests) == 1, f"expected one login request, got {requests}")
        check(not any("could not click" in line for line in shell.seen), "the click did not happen")
    finally:
        server.stop()


def console(env):
    server = Server(env.build, env.build / "demo/server", env.config("wait.json", ', "autoLogin": "0"'),
                    env.replies)
    try:
        shell = Running(env.shell_args(server, env.work / "data-console", "--seconds", "60", "--console"))
        shell.send("print('typed early', Version ~= nil)")  # waits for the scripts' start
        shell.wait_for(r"^typed early\ttrue$")
        shell.wait_for(r"请点击进入游戏", seen_too=True)
        shell.send("print(Util.GetTime() > 0)")
        shell.wait_for(r"^true$")
        shell.send("answer = 6 * 7")
        shell.send("answer, Version.content")
        shell.wait_for(r"^42\tv2$")
        shell.send("Util.NoSuchFunction()")
        shell.wait_for(r"^kxshell: console: console:1: attempt to call field 'NoSuchFunction'")
        shell.process.stdin.close()
        check(shell.stop() == 0, "the runner did not quit normally on SIGTERM")
    finally:
        server.stop()


def main():
    build, source = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    work = pathlib.Path(tempfile.mkdtemp(prefix="kx-tools-e2e-"))
    env = Env(build, source, work)
    try:
        for scenario in (syntax_error, runtime_error, click, console):
            started = time.monotonic()
            scenario(env)
            print(f"{scenario.__name__}: passed in {time.monotonic() - started:.1f} s")
    except Failure as failure:
        print("FAILED:", failure)
        print("work directory kept:", work)
        return 1
    shutil.rmtree(work)
    print("tools flow passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
