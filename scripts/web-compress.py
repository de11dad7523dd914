#!/usr/bin/env python3
"""Writes a gzip copy next to each file of the page (index.html, .js, .wasm, .data and the font
fetched on demand), which the server sends to browsers that accept it. Files already compressed
and current are left alone. The last line is the download of a page in a Latin or Cyrillic
language; the CJK font comes on top for Chinese and Japanese."""
import gzip
import os
import sys

folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
total = compressed = 0
for name in sorted(os.listdir(folder)):
    if not name.endswith((".html", ".js", ".wasm", ".data", ".ttf")):
        continue
    path = os.path.join(folder, name)
    target = path + ".gz"
    if not os.path.exists(target) or os.path.getmtime(target) < os.path.getmtime(path):
        with open(path, "rb") as src:
            data = src.read()
        with open(target + ".tmp", "wb") as out:
            # No name or time in the header: the same page compresses to the same bytes.
            with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as z:
                z.write(data)
        os.replace(target + ".tmp", target)
    size, packed = os.path.getsize(path), os.path.getsize(target)
    if not name.endswith(".ttf"):
        total += size
        compressed += packed
    print(f"web: {name:14} {size / 1024:9.0f} KiB  gzip {packed / 1024:8.0f} KiB")
print(f"web: {'page':14} {total / 1024:9.0f} KiB  gzip {compressed / 1024:8.0f} KiB")
