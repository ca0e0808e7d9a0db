#!/usr/bin/env python3
"""Checks that the folders of a source tree include one another only downwards: no two folders reach
each other, directly or round a cycle. Prints every cycle with one include that closes it.

Usage: tools/check-layers.py host|ui
  host  host/src: C++ includes "folder/file.hpp", each file's folder its path under src
  ui    ui: TypeScript imports by relative path, each file's folder its path under ui
A folder's `testing` helpers count as part of the folder they help test.
"""
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import PurePosixPath

CPP_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TS_IMPORT = re.compile(r'''(?:^|\s)(?:import|export)\b[^'"]*?\bfrom\s+['"](\.[^'"]+)['"]|import\(\s*['"](\.[^'"]+)['"]''', re.M)


def folder(path):
    path = PurePosixPath(path)
    return str(path.parent if path.name == "testing" else path)


def tracked(pattern):
    out = subprocess.run(["git", "ls-files", pattern], capture_output=True, text=True, check=True).stdout
    return [PurePosixPath(line) for line in out.splitlines() if line]


def host_edges():
    root = PurePosixPath("host/src")
    edges = defaultdict(dict)
    for path in tracked("host/src/*"):
        if path.suffix not in (".cpp", ".hpp", ".in"):
            continue
        here = folder(path.parent.relative_to(root))
        for target in CPP_INCLUDE.findall(open(path, encoding="utf-8").read()):
            there = folder(PurePosixPath(target).parent)
            if "/" in target and there != here:
                edges[here].setdefault(there, f"{path} includes {target}")
    return edges


def ui_edges():
    root = PurePosixPath("ui")
    edges = defaultdict(dict)
    for path in tracked("ui/*"):
        if path.suffix not in (".ts", ".tsx") or "node_modules" in path.parts:
            continue
        here = path.parent.relative_to(root)
        for groups in TS_IMPORT.findall(open(path, encoding="utf-8").read()):
            target = next(g for g in groups if g)
            parts = []
            for part in (here / target).parts:
                if part == "..":
                    parts.pop()
                elif part != ".":
                    parts.append(part)
            there = folder(PurePosixPath(*parts).parent)
            if there != folder(here):
                edges[folder(here)].setdefault(there, f"{path} imports {target}")
    return edges


def cycles(edges):
    """The strongly connected components of more than one folder (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in edges.get(node, {}):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in list(edges):
        if node not in index:
            visit(node)
    return found


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("host", "ui"):
        sys.exit(__doc__)
    edges = host_edges() if sys.argv[1] == "host" else ui_edges()
    bad = cycles(edges)
    for component in bad:
        print(f"folders reaching each other: {', '.join(component)}", file=sys.stderr)
        for a in component:
            for b, why in sorted(edges[a].items()):
                if b in component:
                    print(f"  {why}", file=sys.stderr)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
