#!/usr/bin/env python3
"""Names the entries of a trace written by StrokeCount_test.cpp and counts them.

trace_report.py PROGRAM SOURCE_ROOT TRACE [--list]

Prints the calls of project functions (every entry counts), how many functions and files they
are, and how many of the calls go from one source folder into another (a call made from Qt or
from the test counts as no crossing). --list adds each function with its calls, its callers and
its file, most called first. Code in the test and under /usr is not counted.
"""
import collections
import os
import subprocess
import sys


def main():
    program, root, trace = sys.argv[1:4]
    listing = "--list" in sys.argv
    with open(trace) as f:
        events = [tuple(line.split()) for line in f if line.strip()]
    addrs = sorted({a for e in events for a in e})
    out = subprocess.run(["addr2line", "-f", "-C", "-e", program] + ["0x" + a for a in addrs],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    root = os.path.realpath(root) + "/"
    names = {}
    for i, a in enumerate(addrs):
        fn, where = out[2 * i], out[2 * i + 1].rsplit(":", 1)[0]
        if where.startswith("/"):
            where = os.path.realpath(where)
        names[a] = (fn, where[len(root):] if where.startswith(root) else where)

    def project(where):
        return where.startswith("src/") or "_autogen/" in where

    def folder(where):
        # moc's files live in the build folder, named after the library of the class.
        if "_autogen/" in where:
            return "src/" + where.split("_autogen/")[0].rsplit("/glyphorix_", 1)[-1]
        return os.path.dirname(where)

    calls = collections.Counter()
    callers = collections.defaultdict(collections.Counter)
    crossings = 0
    for fn, site in events:
        name, where = names[fn]
        if not project(where) or "_test.cpp" in where:
            continue
        calls[fn] += 1
        caller, caller_where = names[site]
        callers[fn][caller] += 1
        if project(caller_where) and "_test.cpp" not in caller_where and \
                folder(caller_where) != folder(where):
            crossings += 1
    files = {names[a][1] for a in calls}
    print(f"{sum(calls.values())} calls of {len(calls)} functions in {len(files)} files, "
          f"{crossings} calls between folders")
    if listing:
        for a, n in calls.most_common():
            by = ", ".join(f"{c[:60]} x{k}" for c, k in callers[a].most_common(3))
            print(f"{n:6} {names[a][0][:100]}  [{names[a][1]}]  <- {by}")


main()
