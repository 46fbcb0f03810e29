#!/usr/bin/env python3
"""Adds up GoogleTest's XML reports into one closing line."""
import sys, pathlib, xml.etree.ElementTree as ET

tests = failures = skipped = 0
for report in sorted(pathlib.Path(sys.argv[1]).glob("*.xml")):
    root = ET.parse(report).getroot()
    t, f = int(root.get("tests", 0)), int(root.get("failures", 0)) + int(root.get("errors", 0))
    s = int(root.get("skipped", 0) or 0) + int(root.get("disabled", 0) or 0)
    print(f"{report.stem}: {t - f - s} passed, {f} failed")
    tests, failures, skipped = tests + t, failures + f, skipped + s
print(f"GoogleTest: {tests - failures - skipped} passed, {failures} failed, {skipped} skipped")
