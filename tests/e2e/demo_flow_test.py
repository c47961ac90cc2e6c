#!/usr/bin/env python3
"""The demo game end to end: kxserve on loopback serves content v2, the configuration reply and
the game server; kxshell boots the demo package against a data directory. The first run shows
the notice, downloads v2, hands over to the scripts and gets the login reply; a second run on the
same data directory downloads nothing. The login goes through the platform SDK first: the SDK
core calls back on its own thread, the scripts' handler runs on the main thread at a later frame,
and only then does the demo connect to the game server. The second run turns on the demo switch
that raises a script error after the login, which must reach the SDK core as a crash report in
the data directory.

usage: demo_flow_test.py BUILD_DIR SOURCE_DIR
"""
import array
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

import screens
from e2e_support import Failure, Server, check, crc, files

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
    "demo: sdk login at frame ",
    "demo: EndLoadingHandler",
    "===-PELK.Account.cs CAccountDidLoginFinished errorCode=0",
    "===-PELK.SDKSyncEvent.cs Post logoutFrom = 0 eventType = 10",
    "===-PELK.SDKSyncEvent.cs Operate()",
    "===-PELK.Account.cs Operate account.DidLoginFinishedCallback logoutFrom=0 eventType=10",
    "demo: sdk login finished at frame ",
    "demo: connecting to ",
    "demo: login reply code 1 name 勇者",
]
# The login screen's pooled model and the bundle manager's badge with its dependency.
MODEL_LINES = [
    "demo: model LoginHero(Clone) from pool LoginHero",
    "demo: bundle badge gave Badge",
    "3 assetbundle(s) in memory before unloading models/badge.bundle",
    "models/badge.bundle has been unloaded successfully",
    "shared/emblem.bundle has been unloaded successfully",
    "1 assetbundle(s) in memory after unloading models/badge.bundle",
    "demo: model returned to pool LoginHero, idle 1",
]

SCRIPT_ERROR = "demo: a script error after the login"
CRASH_REPORTS = "sdk-crashreports.jsonl"

# The battle after login: the entry sequence's script calls in order with their arguments, the
# pools' counts (the two hero records merged: maximum 1 + 2 x 2), the skins, the lightning chain,
# the camera shake, the keyed data lookup and the return to the main UI scene after the touch.
BATTLE_LINES = [
    "demo: battle scene loading",
    "start curTimedata = ",
    "demo: battle InitBattleFormationData('')",
    "demo: battle InitBattleHero('')",
    "demo: battle hero 1 Hero(Clone) skin knight animation idle sorting order 1",
    "demo: battle hero 2 Hero(Clone) skin mage animation idle sorting order 1",
    "demo: battle ShowBattleView(0)",
    "demo: battle pool Hero has 2 (2 active), maximum 5",
    "demo: battle pool Lightning has 1 (0 active), maximum 2",
    "demo: battle check point 101 第一关",
    "demo: battle camera shake 0.5 s, field of view 40.0",
    "demo: battle waits for a touch",
    "demo: EndLoadingHandler",
    "demo: battle lightning Hero(Clone) -> Hero(Clone), 100 points, control height 12.4",
    "kxshell: touch at 540,960 (--touch)",
    "demo: battle touched, back to the main UI",
    "demo: battle objects returned, Hero active 0, Lightning active 0",
    "demo: main UI scene ScMainUI",
]
# Touches until one finds the battle waiting (earlier ones touch the login screen).
TOUCHES = [arg for s in (6, 9, 12, 16, 20, 26, 34) for arg in ("--touch", f"540,960@{s}")]
STALE = "assets_ressource_stale_00000000.bundle"
# The services part of the demo (ServicesDemo.lua.txt), in the order it logs.
SERVICES_LINES = [
    "demo: music Sound/LoginTheme",
    "demo: music cross-fades to Sound/LoginTheme2",
    "demo: tween reached KX 演示 100%",
    "demo: alarm rang at ",
    "demo: quitting",
]


def run_shell(build, data, server, extra=()):
    started = time.monotonic()
    result = subprocess.run(
        [str(build / "tools/kxshell/kxshell"), "--app", str(build / "demo/kxdemo.apk"), "--data", str(data),
         "--seconds", "60", "--setting", "config.host=" + server.url + "/config", *TOUCHES, *extra],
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


def wav_floats(path):
    """The samples of a 32-bit float WAV file (the runner's sound output) and its rate."""
    data = path.read_bytes()
    check(data[:4] == b"RIFF" and data[8:12] == b"WAVE", f"{path} is not a WAV file")
    at, rate, samples = 12, 0, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], int.from_bytes(data[at + 4:at + 8], "little")
        body = data[at + 8:at + 8 + size]
        if kind == b"fmt ":
            check(int.from_bytes(body[0:2], "little") == 3, "the sound file is not float PCM")
            rate = int.from_bytes(body[4:8], "little")
        elif kind == b"data":
            samples = array.array("f", body[:len(body) // 4 * 4])
        at += 8 + size + (size & 1)
    check(rate == 48000 and samples is not None, f"{path}: rate {rate}, data {samples is not None}")
    return samples


def check_services(log, result, sound):
    check_in_order(log, SERVICES_LINES)
    check("找不到音频文件" not in log and "AudioClip null" not in log, "a demo sound clip did not load")
    check("闹钟：2 秒到了" in result.stdout, "the alarm's line is not on the login screen")
    samples = wav_floats(sound)
    seconds = len(samples) / 2 / 48000
    check(seconds > 3, f"the sound file holds {seconds:.2f} s, less than the login screen was up")
    loudest = max(abs(v) for v in samples)
    check(0.01 < loudest <= 1.0, f"the sound file's peak is {loudest}: no music, or clipped")


def check_sdk_login(log):
    """The platform login's handler ran on the main thread at a later frame than the login, and
    the game server was contacted only after it."""
    asked = re.search(r"demo: sdk login at frame (\d+)", log)
    done = re.search(r"demo: sdk login finished at frame (\d+) on the main thread, account 10001", log)
    check(asked and done, "the platform login did not finish on the main thread")
    check(int(done.group(1)) > int(asked.group(1)), "the login handler ran in the frame of the login itself")
    check(log.find("demo: connecting to ") > done.end(), "the demo connected before the platform login ended")


def crash_reports(data):
    path = data / CRASH_REPORTS
    if not path.exists():
        return []
    return [json.loads(line) for line in path.read_text(encoding="utf-8").splitlines() if line.strip()]


def check_battle(log, result):
    # The runner's own notes (the touches) are on its output; the rest is in the log file.
    lines = [line for line in BATTLE_LINES if not line.startswith("kxshell:")]
    check_in_order(log, lines)
    check("kxshell: touch at 540,960 (--touch)" in result.stdout + result.stderr, "no scripted touch was delivered")
    check("英雄 1：knight" in result.stdout and "英雄 2：mage" in result.stdout,
          "the screen view does not show the battle view's heroes")


def first_run(build, data, server):
    builtin = files(build / "demo/app/assets/Bundles")
    served = files(build / "demo/server/Bundles/Android")
    downloads = data / "Bundles"
    downloads.mkdir(parents=True)
    (downloads / STALE).write_bytes(b"left from an older build")

    sound = data / "Log" / "demo-audio.wav"
    sound.parent.mkdir(parents=True)
    # The first run is recorded at half the phone's size (the UI scaled to fit), its last frame kept.
    pictures, last = data / "frames", data / "login.png"
    with_pictures = os.environ.get("KX_E2E_PICTURES", "1") != "0"
    recording = ["--screen", "540x960", "--record", str(pictures), "--record-fps", "30",
                 "--screenshot", str(last)] if with_pictures else []
    result = run_shell(build, data, server, ["--audio-out", str(sound), *recording])
    if with_pictures:
        failures = []
        shown = screens.check_run(pictures, last, failures.append)
        check(not failures, "pictures: " + "; ".join(failures))
        print(f"pictures checked: notice {shown[0]}, update {shown[1]}, login {last.name}")
    else:
        print("pictures not recorded in this run (KX_E2E_PICTURES=0)")
    log = new_log(data, set())
    check_in_order(log, BOOT_LINES)
    check_in_order(log, MODEL_LINES)
    check_battle(log, result)
    check("<LoginHero(Clone)>" in result.stdout, "the screen view does not show the pooled model")
    check_services(log, result, sound)
    check("Success to download " + server.url + "/Bundles/Android/kx" in log, "the manifest was not downloaded")
    check("no application id is set" not in log, "the crash-report id of the app's settings file was not used")
    check_sdk_login(log)
    check(not any(SCRIPT_ERROR in r["reason"] for r in crash_reports(data)),
          "the script error was raised without its demo switch")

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
    run_shell(build, data, server, ["--setting", "demo.scriptErrorAfterLogin=true"])
    log = new_log(data, known)
    check_sdk_login(log)
    reports = [r for r in crash_reports(data) if SCRIPT_ERROR in r["reason"]]
    check(len(reports) == 1, f"expected one crash report of the script error in {data / CRASH_REPORTS}")
    check(reports[0]["name"] == "LuaException" and reports[0]["category"] == 4 and not reports[0]["terminate"],
          f"the script error's crash report reads {reports[0]}")
    # Only the server's version file is fetched, and it says the local manifest is current.
    fetched = re.findall(r"Success to download (\S+)", log)
    check(fetched == [server.url + "/Bundles/Android/kx.version"], f"the second run downloaded {fetched}")
    check_in_order(log, ["====-----Http action 9 POST jsonStr :", "Skip to download kx, because nothing to update.",
                         "demo: Main, content v2", "demo: GoToLoginUI", "demo: login reply code 1 name 勇者",
                         "demo: battle ShowBattleView(0)", "demo: main UI scene ScMainUI"])
    check(snapshot(data / "Bundles") == before, "the download directory changed in the second run")


def main():
    build, source = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
    data = pathlib.Path(tempfile.mkdtemp(prefix="kx-e2e-"))
    demo = source / "demo"
    server = Server(build, build / "demo/server", demo / "server/config.json", demo / "server/replies.json")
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
