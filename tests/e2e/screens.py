"""Checks of the pictures a demo run writes (kxshell --record / --screenshot): the health notice's
text is drawn, the update screen's bar is filled to its value, the login button's title lies in
its box. Reads the runner's PNGs itself (8-bit RGBA, as the runner writes them).
"""
import json
import pathlib
import struct
import zlib

BACKGROUND = (0, 0, 0, 255)
BAR = (0x3D, 0xBE, 0x5A, 255)
# Boxes in design units (1080x1920), as the demo's packages place them.
HEALTH_TEXT = (140, 760, 800, 400)
UPDATE_BAR = (90, 1700, 900, 30)
LOGIN_BUTTON = (390, 1000, 300, 90)
DESIGN = (1080, 1920)


class Image:
    def __init__(self, path):
        data = pathlib.Path(path).read_bytes()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path} is not a PNG")
        at, idat = 8, b""
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if (depth, colour, interlace) != (8, 6, 0):
                    raise ValueError(f"{path}: not 8-bit RGBA without interlace")
            elif kind == b"IDAT":
                idat += body
            at += 12 + length
        raw, stride = zlib.decompress(idat), self.width * 4
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            if kind == 1:
                for i in range(4, stride):
                    row[i] = (row[i] + row[i - 4]) & 0xFF
            elif kind == 2:
                for i in range(stride):
                    row[i] = (row[i] + previous[i]) & 0xFF
            elif kind == 3:
                for i in range(stride):
                    row[i] = (row[i] + ((row[i - 4] if i >= 4 else 0) + previous[i]) // 2) & 0xFF
            elif kind == 4:
                for i in range(stride):
                    a = row[i - 4] if i >= 4 else 0
                    b, c = previous[i], previous[i - 4] if i >= 4 else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            rows.append(bytes(row))
            previous = row
        self.rows = rows

    def pixel(self, x, y):
        r = self.rows[y]
        return tuple(r[x * 4:x * 4 + 4])


def on_screen(box, image):
    """A design-unit box in the image's pixels (the UI is scaled to fit the screen)."""
    scale = min(image.width / DESIGN[0], image.height / DESIGN[1])
    x, y, w, h = box
    return round(x * scale), round(y * scale), round((x + w) * scale), round((y + h) * scale)


def windows(ui):
    return [o["name"] for o in ui["objects"] if o.get("visible")]


def window(ui, name):
    return next(o for o in ui["objects"] if o.get("visible") and o["name"] == name)


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def frames(record_dir):
    lines = (pathlib.Path(record_dir) / "frames.jsonl").read_text(encoding="utf-8").splitlines()
    return [json.loads(line) for line in lines]


def check_health_notice(image, fail):
    x0, y0, x1, y1 = on_screen(HEALTH_TEXT, image)
    inked_rows = [y for y in range(y0, y1) if any(image.pixel(x, y) != BACKGROUND for x in range(x0, x1, 2))]
    # Five lines of text: five bands of rows with ink.
    bands = sum(1 for i, y in enumerate(inked_rows) if i == 0 or y != inked_rows[i - 1] + 1)
    if bands < 5:
        fail(f"the health notice shows {bands} lines of text in its box, expected 5")
    outside = sum(1 for y in range(image.height) for x in range(0, image.width, 4)
                  if not (x0 <= x < x1 and y0 <= y < y1) and image.pixel(x, y) != BACKGROUND)
    if outside:
        fail(f"the health notice draws {outside} sampled pixels outside its text box")


def check_update_bar(image, bar, fail):
    x0, y0, x1, y1 = on_screen(UPDATE_BAR, image)
    row = (y0 + y1) // 2
    filled = sum(1 for x in range(x0, x1) if image.pixel(x, row) == BAR)
    expected = (x1 - x0) * min(max(bar["value"] / bar["max"], 0), 1)
    if abs(filled - expected) > 1.5:
        fail(f"the update bar fills {filled} of {x1 - x0} pixels at {bar['value']}/{bar['max']}, "
             f"expected {expected:.1f}")


def check_login_button(image, fail):
    x0, y0, x1, y1 = on_screen(LOGIN_BUTTON, image)
    margin = 20
    title, outside = 0, []
    for y in range(max(0, y0 - margin), min(image.height, y1 + margin)):
        for x in range(max(0, x0 - margin), min(image.width, x1 + margin)):
            r, g, b, _ = image.pixel(x, y)
            if r > 200 and g > 200 and b > 200:  # the white title, not the blue face or its edge
                if x0 <= x < x1 and y0 <= y < y1:
                    title += 1
                else:
                    outside.append((x, y))
    if title < 20:
        fail(f"the login button shows {title} title pixels")
    if outside:
        fail(f"title pixels outside the login button's box at {outside[:5]}")


def check_run(record_dir, last_shot, fail):
    """The recorded frames hold the notice, the update screen and the login screen; the last frame
    is written at exit."""
    record_dir = pathlib.Path(record_dir)
    listed = frames(record_dir)
    notice = [f for f in listed if "HealthTips" in windows(f["ui"])]
    updating = [f for f in listed if "资源更新界面" in windows(f["ui"])]
    if not notice:
        fail("no recorded frame shows the health notice")
    if not updating:
        fail("no recorded frame shows the update screen")
    if not notice or not updating:
        return None, None
    # The notice's last frame has its text in full; of the update frames, one with the bar under way.
    check_health_notice(Image(record_dir / notice[-1]["file"]), fail)
    under_way = [f for f in updating if 0 < find(window(f["ui"], "资源更新界面"), "pb")["value"] < 100]
    shown = (under_way or updating)[-1]
    bar = find(window(shown["ui"], "资源更新界面"), "pb")
    check_update_bar(Image(record_dir / shown["file"]), bar, fail)
    # The login screen's last recorded frame (the run goes on to the battle after it).
    login = [f for f in listed if "登录界面" in windows(f["ui"])]
    if not login:
        fail("no recorded frame shows the login screen")
    else:
        check_login_button(Image(record_dir / login[-1]["file"]), fail)
    if not pathlib.Path(last_shot).is_file():
        fail(f"the last frame was not written to {last_shot}")
    return notice[-1]["file"], shown["file"]
