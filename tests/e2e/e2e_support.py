"""What the end-to-end tests share: failing checks, file CRCs and listings, and kxserve on
loopback with free ports."""
import re
import subprocess
import time
import zlib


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
    """kxserve serving `root`, with `config` as the configuration reply and `replies` as the game
    server's answers; `url` is its HTTP address."""

    def __init__(self, build, root, config, replies):
        self.process = subprocess.Popen(
            [str(build / "tools/kxserve/kxserve"), "--root", str(root), "--http", "127.0.0.1:0",
             "--game", "127.0.0.1:0", "--quiet", "--config", str(config), "--replies", str(replies)],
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
