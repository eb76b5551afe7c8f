#!/usr/bin/env python3
"""Groups the heap calls that bench_workshop traces by where they come from, most first.

    BENCH_TRACE_ALLOCS=steady build/default/bench/bench_workshop \
        --benchmark_filter=logic/replay 2> trace.txt >/dev/null
    python3 bench/heap_sites.py build/default/bench/bench_workshop < trace.txt [DEPTH]

Each line is a count and the first DEPTH frames of the project's own code (the standard
library's frames left out), symbolised with addr2line. The counts are of every iteration of the
benchmark together.
"""
import collections
import re
import subprocess
import sys


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    depth = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    name = binary.rsplit("/", 1)[-1]
    blocks = sys.stdin.read().split("--- allocation\n")[1:]
    symbols = {}
    for line in subprocess.run(["nm", binary], capture_output=True, text=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 3:
            symbols[parts[2]] = int(parts[0], 16)
    stacks, addresses = [], set()
    for block in blocks:
        frames = []
        for line in block.splitlines():
            m = re.match(r"(.*?)\((.*?)\+0x([0-9a-f]+)\)\[", line)
            if not m or not m.group(1).endswith(name):
                continue
            sym, offset = m.group(2), int(m.group(3), 16)
            if sym in ("malloc", "calloc", "realloc") or (sym and sym not in symbols):
                continue
            frames.append((symbols[sym] if sym else 0) + offset - 1)  # the call, not the return
        frames = frames[1:]  # the counting hook itself
        stacks.append(frames)
        addresses.update(frames)
    ordered = sorted(addresses)
    out = subprocess.run(["addr2line", "-a", "-f", "-C", "-i", "-e", binary] + [hex(a) for a in ordered],
                         capture_output=True, text=True).stdout.splitlines()
    where, current, i = {}, None, 0
    while i < len(out):
        if re.match(r"^0x[0-9a-f]+$", out[i]):
            current = int(out[i], 16)
            where[current] = []
            i += 1
            continue
        where[current].append((out[i], out[i + 1] if i + 1 < len(out) else ""))
        i += 2

    def short(function):
        before = None
        while before != function:
            before, function = function, re.sub(r"<[^<>]*>", "", function)
        return re.sub(r"\(.*$", "", function)

    groups = collections.Counter()
    for frames in stacks:
        chain = []
        for a in frames:
            for function, place in where.get(a, []):
                if "/usr/include" in place or function.startswith(("std::", "__")) or "operator new" in function:
                    continue
                place = re.sub(r" \(discriminator \d+\)", "", re.sub(r".*?/(engine|game|adsdk|app|bench)/", r"\1/", place))
                chain.append(f"{short(function)} {place}")
        groups[" < ".join(chain[:depth])] += 1
    for key, count in groups.most_common():
        print(f"{count:5d}  {key}")
    print(f"{len(stacks)} heap calls")


if __name__ == "__main__":
    main()
