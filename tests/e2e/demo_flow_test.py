#!/usr/bin/env python3
"""The demo game end to end: kxserve on loopback serves content v2, the configuration reply and
the game server; kxshell boots the demo package against a data directory. The first run shows
the notice, downloads v2, hands over to the scripts and gets the login reply; a second run on the
same data directory downloads nothing.

usage: demo_flow_test.py BUILD_DIR SOURCE_DIR
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

import screens

BOOT_LINES = [
    "Success to initialize Runtime with:",
    "API Version: 6.1.1",
    "Manifests Version: ",
    "PlayerDataPath: ",
    "DownloadDataPath: ",
    "DownloadURL: ",
    "startUp cost time: ",
    "show StartHealthTips cost time: ",
    "StartUp before cost time: ",
    "StartUp after cost time: ",
    "LoadNextScene before cost time: ",
    "GlobalFunc GoToLoginUI cost time: ",
    "====-----Http action 9 POST jsonStr :",
    "Lua.DoFile main before cost time: ",
    "demo: Main, content v2",
    "Lua.DoFile main after cost time: ",
    "demo: GoToLoginUI",
    "demo: EndLoadingHandler",
    "demo: login reply code 1 name 勇者",
]
STALE = "assets_ressource_stale_00000000.bundle"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def crc(path):
    return zlib.crc32(path.read_bytes()) & 0xFFFFFFFF


def files(directory):
    return {p.name: p for p in directory.iterdir() if p.is_file()} if directory.is_dir() else {}


class Server:
    def __init__(self, build, source):
        demo = source / "demo"
        self.process = subprocess.Popen(
            [str(build / "tools/kxserve/kxserve"), "--root", str(build / "demo/server"),
             "--http", "127.0.0.1:0", "--game", "127.0.0.1:0", "--quiet",
             "--config", str(demo / "server/config.json"), "--replies", str(demo / "server/replies.json")],
            stdout=subprocess.PIPE, text=True)
        self.url = None
        deadline = time.monotonic() + 20
        for line in self.process.stdout:
            found = re.match(r"kxserve: http (http://\S+?)/? port", line)
            if found:
                self.url = found.group(1)
            if line.startswith("kxserve: ready"):
                break
            check(time.monotonic() < deadline, "kxserve did not get ready")
        check(self.url, "kxserve did not print its HTTP address")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)


def run_shell(build, data, server, extra=()):
    started = time.monotonic()
    result = subprocess.run(
        [str(build / "tools/kxshell/kxshell"), "--app", str(build / "demo/kxdemo.apk"), "--data", str(data),
         "--seconds", "60", "--setting", "config.host=" + server.url + "/config", *extra],
        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=90)
    print(f"kxshell ran {time.monotonic() - started:.1f} s, exit status {result.returncode}")
    check(result.returncode == 0, f"kxshell exit status {result.returncode}\n{result.stdout}\n{result.stderr}")
    return result


def snapshot(directory):
    """Each file's CRC and, except for the version file (each check writes the server's copy),
    its modification time."""
    return {name: (crc(path), None if name.endswith(".version") else path.stat().st_mtime_ns)
            for name, path in files(directory).items()}


def new_log(data, known):
    logs = [p for p in (data / "Log").glob("KX_*.txt") if p.name not in known]
    check(len(logs) == 1, f"expected one new log file, found {logs}")
    return logs[0].read_text(encoding="utf-8")


def check_in_order(text, lines):
    at = 0
    for line in lines:
        found = text.find(line, at)
        check(found >= 0, f"log line {line!r} missing or out of order after position {at}")
        at = found + len(line)


def first_run(build, data, server):
    builtin = files(build / "demo/app/assets/Bundles")
    served = files(build / "demo/server/Bundles/Android")
    downloads = data / "Bundles"
    downloads.mkdir(parents=True)
    (downloads / STALE).write_bytes(b"left from an older build")

    # The first run is recorded at half the phone's size (the UI scaled to fit), its last frame kept.
    pictures, last = data / "frames", data / "login.png"
    run_shell(build, data, server, ["--screen", "540x960", "--record", str(pictures), "--record-fps", "30",
                                    "--screenshot", str(last)])
    failures = []
    shown = screens.check_run(pictures, last, failures.append)
    check(not failures, "pictures: " + "; ".join(failures))
    print(f"pictures checked: notice {shown[0]}, update {shown[1]}, login {last.name}")
    log = new_log(data, set())
    check_in_order(log, BOOT_LINES)
    check("Success to download " + server.url + "/Bundles/Android/kx" in log, "the manifest was not downloaded")
    check("no application id is set" not in log, "the crash-report id of the app's settings file was not used")

    # Exactly v2's manifest and the bundles v1 does not have; the stale file is gone.
    expected = {"kx", "kx.version"} | {name for name in served if name.endswith(".bundle") and name not in builtin}
    got = files(downloads)
    check(set(got) == expected, f"download directory holds {sorted(got)}, expected {sorted(expected)}")
    check(any("_news_" in name for name in expected) and any("_lua_" in name for name in expected),
          f"v2's new and changed bundles are not both in {sorted(expected)}")
    for name, path in got.items():
        check(crc(path) == crc(served[name]), f"{name}: CRC differs from the server's file")
    return snapshot(downloads)


def second_run(build, data, server, before):
    known = {p.name for p in (data / "Log").glob("KX_*.txt")}
    run_shell(build, data, server)
    log = new_log(data, known)
    # Only the server's version file is fetched, and it says the local manifest is current.
    fetched = re.findall(r"Success to download (\S+)", log)
    check(fetched == [server.url + "/Bundles/Android/kx.version"], f"the second run downloaded {fetched}")
    check_in_order(log, ["====-----Http action 9 POST jsonStr :", "Skip to download kx, because nothing to update.",
                         "demo: Main, content v2", "demo: GoToLoginUI", "demo: login reply code 1 name 勇者"])
    check(snapshot(data / "Bundles") == before, "the download directory changed in the second run")


def main():
    build, source = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    data = pathlib.Path(tempfile.mkdtemp(prefix="kx-e2e-"))
    server = Server(build, source)
    try:
        second_run(build, data, server, first_run(build, data, server))
    except Failure as failure:
        print("FAILED:", failure)
        print("data directory kept:", data)
        return 1
    finally:
        server.stop()
    shutil.rmtree(data)
    print("demo flow passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
