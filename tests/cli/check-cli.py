#!/usr/bin/env python3
"""The command line: each case runs ringflight and checks its exit code and what it printed.
Usage: check-cli.py RINGFLIGHT SOURCE_DIR"""
import glob
import os
import re
import subprocess
import sys
import tempfile

ringflight, source = sys.argv[1], sys.argv[2]
failures = []
# Runs without --data-dir keep their progress here, never in the user's own folder (whose lock a
# game running beside the tests holds).
xdg_home = tempfile.TemporaryDirectory()


def run(args, stdin="", env=None):
    full_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "RINGFLIGHT_DATA_ROOT")}
    full_env["XDG_DATA_HOME"] = xdg_home.name
    full_env.update(env or {})
    p = subprocess.run([ringflight, *args], input=stdin, capture_output=True, text=True, env=full_env, timeout=120)
    return p.returncode, p.stdout + p.stderr


def check(name, args, code, pattern, stdin="", env=None, absent=None):
    rc, out = run(args, stdin, env)
    if rc != code or not re.search(pattern, out, re.M) or (absent and absent in out):
        failures.append(f"{name}: {args}: exit {rc} (expected {code}), printed:\n{out}")


with tempfile.TemporaryDirectory() as tmp:
    data = os.path.join(tmp, "progress")
    # name, arguments, exit code, a line it must print (regular expression)
    cases = [
        ("help", ["--help"], 0, r"^Usage: ringflight \[OPTION\]"),
        ("help names the exit codes", ["--help"], 0, r"2 bad usage or bad data"),
        ("version", ["--version"], 0, r"^ringflight \d+\.\d+\.\d+$"),
        ("unknown option", ["--fly"], 2, r'unknown option "--fly" \(ringflight --help'),
        ("size of zero", ["--size", "0x5"], 2, r'--size "0x5": expected WIDTHxHEIGHT'),
        ("size without height", ["--size", "640x"], 2, r'--size "640x": expected WIDTHxHEIGHT'),
        ("size with trailing text", ["--size", "640x480px"], 2, r'"640x480px": expected'),
        ("missing value", ["--size"], 2, r"--size needs a value: WIDTHxHEIGHT"),
        ("mission out of range", ["--mission", "11"], 2, r'--mission "11": expected a mission from 0'),
        ("negative frames", ["--frames", "-1"], 2, r'--frames "-1": expected a whole number of frames'),
        ("scene not a number", ["--scene", "two"], 2, r'--scene "two": expected a build index'),
        ("scene past the table", ["--scene", "99", "--screenshot", os.path.join(tmp, "x.png")], 2,
         r"--scene 99: expected a build index from 0 to 8"),
        ("empty script name", ["--headless", "--script", ""], 2, r'--script "": expected a file name or -'),
        ("missing data root", ["--data-root", os.path.join(tmp, "none"), "--check-scenes"], 2,
         r"no game data \(scenes/build.json\) in .*/none; give --data-root"),
        ("explicit data root", ["--data-root", source, "--check-scenes"], 0, r""),
        ("script that cannot be read", ["--headless", "--script", os.path.join(tmp, "none")], 1,
         r"cannot read the script"),
        ("screenshot that cannot be written", ["--screenshot", os.path.join(tmp, "no", "x.png"), "--frames", "1",
                                               "--data-dir", data], 1, r""),
    ]
    for name, args, code, pattern in cases:
        check(name, args, code, pattern)
    check("size 0x5 is not a missing value", ["--size", "0x5"], 2, r"expected", absent="needs a value")
    check("data root from the environment", ["--check-scenes"], 2, r"no game data .* in /nowhere/ringflight;",
          env={"RINGFLIGHT_DATA_ROOT": "/nowhere/ringflight"})

    # Standard input as the script, and --reset-progress moving the store aside without a question.
    console = ["--headless", "--data-dir", data, "--script", "-"]
    check("script from standard input", console, 0, r"^ok 7$", stdin="prefs set Cash 7\nprefs get Cash\n")
    check("reset moves the store", ["--reset-progress", "--headless", "--data-dir", data], 0,
          r"saved progress moved to .*/progress/reset-\d{8}T\d{6}Z")
    check("the next start is a first start", console, 0, r"^ok 0$", stdin="prefs get Cash\n")
    aside = glob.glob(os.path.join(data, "reset-*"))
    if len(aside) != 1:
        failures.append(f"reset: expected one reset folder, found {aside}")
    else:
        check("the old store is kept", ["--headless", "--data-dir", aside[0], "--script", "-"], 0, r"^ok 7$",
              stdin="prefs get Cash\n")
    empty = os.path.join(tmp, "empty")
    check("nothing to reset", ["--reset-progress", "--headless", "--data-dir", empty], 0, r"no saved progress in")

    # Share codes: a mission file's code, read back into a fresh data folder's missions/.
    rc, out = run(["--export-mission", os.path.join(source, "scenes", "missions", "mission-06.json")])
    code = out.strip()
    if rc != 0 or not re.fullmatch(r"RF1-[A-Za-z0-9_-]+", code):
        failures.append(f"export: exit {rc}, printed:\n{out}")
    fresh = os.path.join(tmp, "fresh")
    check("import a code", ["--import-mission", code, "--data-dir", fresh], 0, r"/fresh/missions/imported-1\.json$")
    check("the imported file reads as the original", ["--export-mission",
          os.path.join(fresh, "missions", "imported-1.json")], 0, "^" + re.escape(code) + "$")
    check("a damaged code", ["--import-mission", code[:-3] + "AAA", "--data-dir", fresh], 2,
          r"^ringflight: share code: damaged \(")
    check("a bad mission file", ["--export-mission", os.path.join(tmp, "none.json")], 2,
          r"^ringflight: .*none\.json: not a readable file$")

for failure in failures:
    print("check-cli:", failure)
print(f"check-cli: {'FAILED' if failures else 'all cases as expected'}")
sys.exit(1 if failures else 0)
