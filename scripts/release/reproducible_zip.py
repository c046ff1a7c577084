#!/usr/bin/env python3
"""Zips a folder the same way every time: entries sorted by name, under one top folder, each
dated SOURCE_DATE_EPOCH (a zip holds no date before 1980), mode 0644 (0755 for folders), with
no owner, no extra fields and the same compression.

Usage: reproducible_zip.py ARCHIVE TOP_FOLDER FOLDER
"""
import os
import sys
import time
import zipfile


def main() -> int:
    archive, top, folder = sys.argv[1:4]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    names = []
    for directory, subdirectories, files in os.walk(folder):
        subdirectories.sort()
        for file in files:
            names.append(os.path.relpath(os.path.join(directory, file), folder))
    with zipfile.ZipFile(archive, "w") as zip_file:
        entry = zipfile.ZipInfo(top + "/", stamp)
        entry.external_attr = (0o40755 << 16) | 0x10
        zip_file.writestr(entry, b"")
        for name in sorted(names):
            entry = zipfile.ZipInfo(f"{top}/{name}", stamp)
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3
            with open(os.path.join(folder, name), "rb") as source:
                zip_file.writestr(entry, source.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
