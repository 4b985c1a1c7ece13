#!/usr/bin/env python3
"""finish_page.py PAGE_DIR [--icon-shot RUN.png]: makes the built page ready to serve.

In PAGE_DIR (morvalen.html, .js, .wasm, .data, as the link wrote them):
  - writes the byte counts of the .wasm and the .data into the page, whose
    loading bar counts both downloads together;
  - writes the service worker (sw.js, named after this build, so that a new
    build replaces the cached copy), the web app manifest and, from her face
    on the game's HUD in RUN.png (a screenshot of a run), the icons and the
    favicon;
  - with --board ORIGIN, lets the page reach that shared board (and no
    other): its Content-Security-Policy's connect-src names the origin, and
    so does the page's morvalen-board meta tag, which the settings' "Board"
    holds an address to;
  - precompresses every file the page loads (FILE.gz beside FILE), for
    scripts/serve-web.py to send with Content-Encoding: gzip.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = ["morvalen.html", "morvalen.js", "morvalen.wasm", "morvalen.data"]
ICONS = [("favicon.png", 32), ("icon-192.png", 192), ("icon-512.png", 512)]
# Her face on the HUD, in design pixels from the top left.
FACE = (12, 12, 32, 32)


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    at, chunks, idat = 8, {}, b""
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + n]
        at += 12 + n
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
    w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA PNGs without interlacing")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if bpp == 3:
            line = bytearray(b for i in range(w) for b in (*line[i * 3:i * 3 + 3], 255))
        rows.append(bytes(line))
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


BOARD_ORIGIN = re.compile(r"^https?://([a-z0-9]([a-z0-9-]*[a-z0-9])?(\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*"
                          r"|\[[0-9a-f:.]+\])(:[0-9]{1,5})?$")


def board_origin(text):
    """The origin scheme://host[:port] of a board's address, lower case; ValueError for anything else
    (it goes into the page's policy, so nothing but an origin may)."""
    origin = text.strip().lower().rstrip("/")
    if not BOARD_ORIGIN.match(origin):
        raise ValueError("not a board's origin (http[s]://host[:port]): %r" % text)
    return origin


def set_board(html, origin):
    """The page's text with `origin` (already checked) as the one board it may reach."""
    html, n = re.subn(r"(connect-src 'self' data: blob:)[^;\"]*", lambda m: m.group(1) + " " + origin, html)
    html, k = re.subn(r'<meta name="morvalen-board" content="[^"]*">',
                      lambda m: '<meta name="morvalen-board" content="%s">' % origin, html)
    if n != 1 or k != 1:
        raise ValueError("the page has no place for the board's origin")
    return html


def icons(shot, out_dir):
    w, h, rows = read_png(shot)
    # The shot may be any whole multiple of the design size.
    scale = max(1, w // 240)
    x0, y0, fw, fh = (v * scale for v in FACE)
    face = [rows[y0 + y][x0 * 4:(x0 + fw) * 4] for y in range(fh)]
    for name, size in ICONS:
        # Nearest sampling: the face's pixels stay square at every size.
        out = []
        for y in range(size):
            src = face[y * fh // size]
            out.append(b"".join(src[(x * fw // size) * 4:(x * fw // size) * 4 + 4] for x in range(size)))
        write_png(os.path.join(out_dir, name), size, size, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir")
    parser.add_argument("--icon-shot", help="a screenshot of a run, for the icons")
    parser.add_argument("--board", help="the origin of the shared board the page may reach")
    args = parser.parse_args()
    d = args.page_dir
    for name in PAGE:
        if not os.path.isfile(os.path.join(d, name)):
            sys.exit("finish_page.py: no %s in %s" % (name, d))

    html_path = os.path.join(d, "morvalen.html")
    with open(html_path, encoding="utf-8") as f:
        html = f.read()
    sizes = {"wasm": os.path.getsize(os.path.join(d, "morvalen.wasm")),
             "data": os.path.getsize(os.path.join(d, "morvalen.data"))}
    html, n = re.subn(r"/\*MORVALEN_SIZES\*/.*?/\*END\*/", "/*MORVALEN_SIZES*/" + json.dumps(sizes) + "/*END*/",
                      html)
    if n != 1:
        sys.exit("finish_page.py: the page has no place for the download sizes")
    if args.board:
        try:
            html = set_board(html, board_origin(args.board))
        except ValueError as e:
            sys.exit("finish_page.py: --board: %s" % e)
    with open(html_path, "w", encoding="utf-8") as f:
        f.write(html)

    if args.icon_shot:
        icons(args.icon_shot, d)
    for name, _ in ICONS:
        if not os.path.isfile(os.path.join(d, name)):
            sys.exit("finish_page.py: no %s (give --icon-shot)" % name)

    with open(os.path.join(HERE, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = f.read()
    with open(os.path.join(d, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        f.write(manifest)

    # The build's name: whatever the page loads, hashed.
    digest = hashlib.sha256()
    for name in PAGE + ["manifest.webmanifest"] + [n for n, _ in ICONS]:
        with open(os.path.join(d, name), "rb") as f:
            digest.update(f.read())
    build = digest.hexdigest()[:16]
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("__MORVALEN_BUILD__", build)
    with open(os.path.join(d, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in PAGE + ["manifest.webmanifest", "sw.js"]:
        path = os.path.join(d, name)
        with open(path, "rb") as f, open(path + ".gz.tmp", "wb") as out:
            # No name or time in the header: the same build gives the same bytes.
            with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as z:
                z.write(f.read())
        os.replace(path + ".gz.tmp", path + ".gz")
    total = sum(os.path.getsize(os.path.join(d, n)) for n in PAGE)
    packed = sum(os.path.getsize(os.path.join(d, n + ".gz")) for n in PAGE)
    print("finish_page.py: build %s, %.1f MB (%.1f MB gzipped)" % (build, total / 1048576, packed / 1048576))


if __name__ == "__main__":
    main()
