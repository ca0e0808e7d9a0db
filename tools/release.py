#!/usr/bin/env python3
"""Signs a release archive with minisign and writes the latest.json the updater reads.

The archive is what replaces the installed executable (the executable itself). Its trusted comment names
the version and the target, and the updater refuses a signature whose comment names another version than
the manifest or another target than its own build.

Usage:
  tools/release.py --version 2.4.0 --archive build/host/ombrel --secret-key ~/ombrel.key \\
                   --url https://updates.example.org/ombrel-2.4.0 [--target linux-x86_64] \\
                   [--notes "What changed"] [--out DIR]
Writes ARCHIVE.minisig beside the archive and DIR/latest.json (DIR defaults to the archive's folder).
"""

import argparse
import base64
import datetime
import json
import os
import platform
import re
import subprocess
import sys
import time

VERSION = re.compile(r"^\d+\.\d+\.\d+(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$")
# The updater takes no longer version: it is shown as it stands in a menu and a notification.
MAX_VERSION_LENGTH = 64
# A token of the trusted comment: no spaces, nothing a reader could mistake for another field.
TARGET = re.compile(r"^[0-9A-Za-z_.-]+$")


def main() -> int:
    parser = argparse.ArgumentParser(description="Sign a release archive and write latest.json.")
    parser.add_argument("--version", required=True)
    parser.add_argument("--archive", required=True)
    parser.add_argument("--secret-key", required=True, help="minisign secret key file")
    parser.add_argument("--url", required=True, help="https:// address the archive is served from")
    parser.add_argument("--target", default=f"linux-{platform.machine().lower()}")
    parser.add_argument("--notes", default="")
    parser.add_argument("--out", help="folder for latest.json (default: the archive's)")
    args = parser.parse_args()

    if not VERSION.match(args.version):
        parser.error(f"not a version: {args.version}")
    if len(args.version) > MAX_VERSION_LENGTH:
        parser.error(f"a version has at most {MAX_VERSION_LENGTH} characters")
    if not TARGET.match(args.target):
        parser.error(f"not a target: {args.target}")
    if not args.url.startswith("https://"):
        parser.error("the archive must be served over https://")

    signature_file = args.archive + ".minisig"
    comment = (
        f"timestamp:{int(time.time())} file:{os.path.basename(args.archive)} "
        f"version:{args.version} target:{args.target}"
    )
    subprocess.run(
        ["minisign", "-S", "-s", args.secret_key, "-m", args.archive, "-x", signature_file, "-t", comment],
        check=True,
    )
    with open(signature_file, "rb") as sig:
        signature = base64.b64encode(sig.read()).decode("ascii")

    manifest = {
        "version": args.version,
        "notes": args.notes,
        "pub_date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
        "platforms": {args.target: {"url": args.url, "signature": signature}},
    }
    out = args.out or os.path.dirname(os.path.abspath(args.archive))
    with open(os.path.join(out, "latest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
