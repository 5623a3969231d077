#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when the folders under src/ include a folder that is not a layer below them.

Every directory is a node of its own (a sub-folder is not part of its parent);
an edge A -> B means a file in A has `#include "B/..."`. Includes are resolved
the way the build resolves them: against src/, then against the including
file's own directory.

The layers and what each stands on are the `brevanto_layer(FOLDER BELOW ...)` lines
of src/CMakeLists.txt, from the bottom up. Where that file declares layers:
- every folder of src/ must be a declared layer (a new folder is not taken in silently);
- a layer may name after BELOW only layers declared before it;
- a folder may include only the layers below it (those it names and what they stand on).
fuzz/ may include any layer. In every tree, each circle between folders is named, once.

  tools/check_include_layers.py [--graph] [ROOT]

--graph prints the folder graph (folder: {included folder: count}) and exits 0.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_graph(root):
    src = os.path.join(root, "src")
    graph = defaultdict(lambda: defaultdict(int))
    for top in ("src", "fuzz"):
        base = os.path.join(root, top)
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                path = os.path.join(dirpath, name)
                here = os.path.relpath(dirpath, root if top == "fuzz" else src)
                graph.setdefault(here, defaultdict(int))
                with open(path, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(src, dirpath, m.group(1))
                        if target is None:
                            continue
                        there = os.path.relpath(os.path.dirname(target), src)
                        if there != here:
                            graph[here][there] += 1
                        else:
                            graph.setdefault(here, defaultdict(int))
    return graph


def resolve(src, dirpath, name):
    for base in (src, dirpath):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate) and candidate.startswith(src + os.sep):
            return candidate
    return None


def circles(graph):
    """Strongly connected components of more than one node (Tarjan), then
    one shortest circle through each edge of a component, deduplicated."""
    index, low, on_stack, stack, comps = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in graph.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                comps.append(set(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)

    found = set()
    for comp in comps:
        for a in sorted(comp):
            for b in sorted(graph[a]):
                if b not in comp:
                    continue
                path = shortest_path(graph, comp, b, a)
                cycle = [a] + path
                # Rotate so the smallest name leads: one spelling per circle.
                ring = cycle[:-1]
                i = ring.index(min(ring))
                ring = ring[i:] + ring[:i]
                found.add(tuple(ring))
    return sorted(found, key=lambda c: (len(c), c))


def shortest_path(graph, comp, start, goal):
    from collections import deque
    prev = {start: None}
    queue = deque([start])
    while queue:
        v = queue.popleft()
        if v == goal:
            break
        for w in sorted(graph[v]):
            if w in comp and w not in prev:
                prev[w] = v
                queue.append(w)
    path, v = [], goal
    while v is not None:
        path.append(v)
        v = prev[v]
    return list(reversed(path))


LAYER_LINE = re.compile(r"^\s*brevanto_layer\(\s*([A-Za-z0-9_]+)((?:[^)]|\n)*)\)", re.M)


def declared_layers(root):
    """[(folder, [folders it names after BELOW])] from src/CMakeLists.txt, in order."""
    path = os.path.join(root, "src", "CMakeLists.txt")
    if not os.path.isfile(path):
        return []
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"#.*", "", f.read())
    layers = []
    for m in LAYER_LINE.finditer(text):
        words = m.group(2).split()
        below = []
        if "BELOW" in words:
            for w in words[words.index("BELOW") + 1:]:
                if w == "EXTERNAL":
                    break
                below.append(w)
        layers.append((m.group(1), below))
    return layers


def layer_faults(root, graph, layers):
    """Each fault as one line: undeclared folders, layers named out of order, upward includes."""
    faults = []
    allowed = {}
    for name, below in layers:
        reach = set()
        for b in below:
            if b not in allowed:
                faults.append(f"layer {name} names {b}, which is not a layer declared before it")
                continue
            reach |= {b} | allowed[b]
        allowed[name] = reach
    for folder in sorted(graph):
        if folder == "fuzz":
            continue
        if folder not in allowed:
            faults.append(f"folder {folder} is no layer of src/CMakeLists.txt")
            continue
        for there in sorted(graph[folder]):
            if there in allowed and there not in allowed[folder]:
                faults.append(f"upward include: {folder} -> {there} ({there} is not below {folder})")
    return faults


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    graph = folder_graph(os.path.abspath(root))
    if "--graph" in argv:
        for folder in sorted(graph):
            edges = ", ".join(f"{k} {v}" for k, v in sorted(graph[folder].items()))
            print(f"{folder}: {{{edges}}}")
        return 0
    found = circles(graph)
    for ring in found:
        print("include circle: " + " -> ".join(ring + (ring[0],)), file=sys.stderr)
    if found:
        print(f"{len(found)} include circle(s) between folders", file=sys.stderr)
    layers = declared_layers(os.path.abspath(root))
    faults = layer_faults(root, graph, layers) if layers else []
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if found or faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
