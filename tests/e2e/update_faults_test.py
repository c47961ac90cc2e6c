#!/usr/bin/env python3
"""The demo's first start against a content server that misbehaves in one way. The update screen
must show a tip with a retry button and hand nothing over; nothing outside the data directory may
change. Then the fault is removed, the runner clicks retry (the toolkit's simulated click, a
command on its standard input), the update completes with exactly the server's files and the
scripts start.

usage: update_faults_test.py BUILD_DIR SOURCE_DIR CASE
"""
import http.server
import pathlib
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from e2e_support import Failure, check, crc, files


DOWNLOAD_FAIL = "资源下载失败，请检测网络连接后重试。"
STORAGE_FULL = "存储空间不足，请清理空间后重试。"
MANIFEST_FAIL = "更新版本信息失败，请检测网络连接后重试。"
RETRY = "[ 重试 ]"
CLICK_RETRY = "click 更新提示界面/Btn_Sure\n"
# Below the script bundle, above the manifests and scenes the first start writes before it. The log
# file is larger, so the log is read from the console echo instead.
FILE_SIZE_LIMIT = 4096

# case -> (fault, the file it hits, the tip it must bring up)
CASES = {
    "script_500": ("status500", "lua", DOWNLOAD_FAIL),
    "script_dropped": ("drop1000", "lua", DOWNLOAD_FAIL),
    "script_too_long": ("long100", "lua", DOWNLOAD_FAIL),
    "script_corrupt": ("corrupt1", "lua", DOWNLOAD_FAIL),
    "other_bundle_fails": ("status500", "news", DOWNLOAD_FAIL),
    "server_gone": ("gone", "bundle", DOWNLOAD_FAIL),
    "stall": ("stall", "lua", DOWNLOAD_FAIL),
    "full_disk": ("file_size_limit", None, STORAGE_FULL),
    "manifest_contradicts_version": ("stale_manifest", "manifest", MANIFEST_FAIL),
}


def tree(root, skip):
    """Every file under root (skip excluded) with its CRC and modification time."""
    out = {}
    for path in sorted(root.rglob("*")):
        if skip in path.parents or path == skip or not path.is_file():
            continue
        out[str(path.relative_to(root))] = (crc(path), path.stat().st_mtime_ns)
    return out


def wait_until(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


class FaultServer:
    """Configuration reply and content in one, on 127.0.0.1. `fault` names what goes wrong with
    the requests of files whose name contains `target`; None serves everything as it is."""

    def __init__(self, content):
        self.content = content
        self.fault = None
        self.target = None
        self.port = 0
        self.requests = []
        self.released = threading.Event()
        self.httpd = None
        self.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}"

    def start(self):
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_POST(self):
                self.rfile.read(int(self.headers.get("Content-Length", "0")))
                body = ('{"code": 0, "updateUrl": "%s/Bundles/", "isss": "0"}' % owner.url).encode()
                self.reply(200, body)

            def do_GET(self):
                name = self.path.rsplit("/", 1)[-1]
                owner.requests.append(name)
                path = owner.content / "Bundles" / "Android" / name
                if not self.path.startswith("/Bundles/Android/") or not path.is_file():
                    self.reply(404, b"")
                    return
                data = path.read_bytes()
                if owner.hits(name):
                    if owner.fault == "status500":
                        self.reply(500, b"busy")
                        return
                    if owner.fault == "drop1000":
                        self.reply(200, data[:1000], declared=len(data))
                        return
                    if owner.fault == "long100":
                        data += b"x" * 100
                    if owner.fault == "corrupt1":
                        middle = len(data) // 2
                        data = data[:middle] + bytes([data[middle] ^ 0xFF]) + data[middle + 1:]
                    if owner.fault == "stale_manifest":
                        data += b"# an older copy than the version file describes\n"
                    if owner.fault == "gone":
                        # The server goes away in the middle of the request.
                        threading.Thread(target=owner.stop).start()
                        self.close_connection = True
                        return
                    if owner.fault == "stall":
                        self.reply(200, data[:len(data) // 2], declared=len(data))
                        owner.released.wait(60)
                        return
                self.reply(200, data)

            def reply(self, status, body, declared=None):
                self.send_response(status)
                self.send_header("Content-Length", str(len(body) if declared is None else declared))
                self.send_header("Connection", "close")
                self.end_headers()
                try:
                    self.wfile.write(body)
                    self.wfile.flush()
                except OSError:
                    pass
                self.close_connection = True

        class Server(http.server.ThreadingHTTPServer):
            allow_reuse_address = True
            daemon_threads = True

        self.httpd = Server(("127.0.0.1", self.port), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def hits(self, name):
        if self.fault is None or self.target is None:
            return False
        if self.target == "manifest":
            return name == "kx"
        return self.target in name and name.endswith(".bundle")

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    def heal(self):
        self.fault = None
        self.released.set()
        if self.httpd is None:
            self.start()


class Shell:
    def __init__(self, build, data, server, settings, limit_file_size):
        def child_setup():
            if limit_file_size:
                # A write beyond the limit fails with EFBIG instead of ending the process.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, resource.RLIM_INFINITY))

        command = [str(build / "tools/kxshell/kxshell"), "--app", str(build / "demo/kxdemo.apk"),
                   "--data", str(data), "--seconds", "150", "--log-console",
                   "--setting", "config.host=" + server.url + "/config"]
        for setting in settings:
            command += ["--setting", setting]
        self.data = data
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, preexec_fn=child_setup)
        self.out = []
        self.err = []
        self.lock = threading.Lock()
        for stream, sink in ((self.process.stdout, self.out), (self.process.stderr, self.err)):
            threading.Thread(target=self.drain, args=(stream, sink), daemon=True).start()

    def drain(self, stream, sink):
        for line in iter(stream.readline, b""):
            with self.lock:
                sink.append(line.decode("utf-8", "replace"))

    def screens(self):
        """The screens printed so far, each a list of lines."""
        with self.lock:
            lines = list(self.out)
        shown, current = [], None
        for line in lines:
            if "] screen:" in line:
                current = []
                shown.append(current)
            elif current is not None and line.startswith("    "):
                current.append(line.strip())
        return shown

    def showing_tip(self, text):
        shown = self.screens()
        return bool(shown) and "== 更新提示界面 ==" in shown[-1] and text in shown[-1] and RETRY in shown[-1]

    def log(self):
        """The engine log as echoed on the console."""
        with self.lock:
            return "".join(self.err)

    def send(self, command):
        self.process.stdin.write(command.encode())
        self.process.stdin.flush()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        return status

    def transcript(self):
        with self.lock:
            return "".join(self.out[-80:]) + "\n--- stderr ---\n" + "".join(self.err[-40:])


def run_case(build, name):
    fault, target, tip = CASES[name]
    served = build / "demo/server"
    root = pathlib.Path(tempfile.mkdtemp(prefix="kx-e2e-fault-"))
    data = root / "data"
    (root / "outside").mkdir()
    (root / "outside" / "keep.txt").write_text("untouched")
    watched = {"root": lambda: tree(root, data), "served": lambda: tree(served, served / "none"),
               "package": lambda: (crc(build / "demo/kxdemo.apk"), (build / "demo/kxdemo.apk").stat().st_mtime_ns)}
    before = {key: snap() for key, snap in watched.items()}

    server = FaultServer(served)
    server.fault, server.target = fault, target
    settings = ["content.stallSeconds=1"] if fault == "stall" else []
    shell = Shell(build, data, server, settings, limit_file_size=fault == "file_size_limit")
    try:
        wait_until(f"the tip {tip!r} with a retry button", lambda: shell.showing_tip(tip), 60)
        # The player reads it; nothing goes on by itself meanwhile.
        time.sleep(1.5)
        check(shell.showing_tip(tip), "the tip went away by itself\n" + shell.transcript())
        log = shell.log()
        check("Success to initialize Runtime with:" in log, "the console shows no engine log")
        check("Lua.DoFile main before" not in log and "demo: Main" not in log,
              "the scripts were started although the update failed")
        expected_line = {"status500": "with error The requested URL returned error: 500",
                         "drop1000": "bytes remaining to read", "long100": "不符合期望",
                         "corrupt1": "crc ", "gone": "Unable to download", "stall": "No data received for 1 s",
                         "file_size_limit": "File too large",
                         "stale_manifest": "does not match its version file"}[fault]
        check(expected_line in log, f"the log does not say {expected_line!r}")
        for key, snap in watched.items():
            check(snap() == before[key], f"files outside the data directory changed ({key})")
        if fault == "stale_manifest":
            check(server.requests.count("kx") == 2, f"the manifest was asked for {server.requests.count('kx')} times")
            check(not (data / "Bundles" / "kx").exists(), "a manifest that contradicts its version file was installed")

        server.heal()
        if fault == "file_size_limit":
            resource.prlimit(shell.process.pid, resource.RLIMIT_FSIZE,
                             (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        shell.send(CLICK_RETRY)
        wait_until("the scripts to start", lambda: "demo: GoToLoginUI" in shell.log(), 60)
        log = shell.log()
        check("demo: Main, content v2" in log, "the scripts did not start with content v2")

        builtin = files(build / "demo/app/assets/Bundles")
        server_files = files(served / "Bundles/Android")
        expected = {"kx", "kx.version"} | {n for n in server_files if n.endswith(".bundle") and n not in builtin}

        def exact():
            got = files(data / "Bundles")
            return set(got) == expected and all(crc(path) == crc(server_files[n]) for n, path in got.items())

        wait_until("exactly the server's files in the download directory", exact, 20)
        for key, snap in watched.items():
            if key != "root":
                check(snap() == before[key], f"files outside the data directory changed ({key})")
        check(tree(root, data) == before["root"], "files outside the data directory changed")
    except Failure as failure:
        raise Failure(f"{failure}\n{shell.transcript()}")
    finally:
        status = shell.stop()
        server.heal()
        server.stop()
    check(status == 0, f"kxshell exit status {status}")
    shutil.rmtree(root)


def main():
    build, name = pathlib.Path(sys.argv[1]).resolve(), sys.argv[3]
    started = time.monotonic()
    try:
        run_case(build, name)
    except Failure as failure:
        print(f"FAILED {name}: {failure}")
        return 1
    print(f"{name} passed in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
