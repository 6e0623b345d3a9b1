#!/usr/bin/env bash
# Prints the app's structure measures: where the device kind is still a
# string, the screens' globals, screens opened by name, playback reaching
# into the live screen, and the largest include circle of each screen area.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
product() {
  # Product sources of app/: no tests, flows, shots or test support.
  find app -name '*.cpp' -o -name '*.h' | grep -vE '(_test|_gltest|test_support|/flows/|/shots/|/testsupport/)' | sort
}
count() { product | xargs grep -oE "$1" 2>/dev/null | wc -l; }
files() { product | xargs grep -lE "$1" 2>/dev/null | wc -l; }
# Comments are left out: a comment may name the stored text.
kinds=$(product | xargs sed -e 's://.*$::' | grep -oE '"(SDK2|SDK3|VMSSDK)"' | wc -l)
echo "device kind strings in code (\"SDK2\"/\"SDK3\"/\"VMSSDK\", comments left out): $kinds"
echo "screen globals (gIsLandScreen, gIsFullScreen, gIsFishEyeModel, gRecordButton and its accessor zqRecordButton): $(count '\b(g(IsLandScreen|IsFullScreen|IsFishEyeModel|RecordButton)|zqRecordButton)\b')"
echo "screens opened by identifier: $(count 'ZQInstantiateViewControllerWithidentifier\(')"
echo "string property writes (setProperty(\"…\")): $(count 'setProperty\("')"
echo "DynamicPropertyChange mentions: $(count 'DynamicPropertyChange')"
pb=$( (find app/playback -name '*.cpp' -o -name '*.h' | xargs grep -lE '#include "app/live/screens/' 2>/dev/null || true) | wc -l)
echo "playback files including app/live/screens: $pb"
python3 - <<'PY'
import os, re, sys
inc = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
def circle(folder):
    files = {}
    for d, _, fs in os.walk(folder):
        for f in fs:
            if f.endswith(('.h', '.cpp')) and not re.search(r'(_test|_gltest|test_support)', f):
                files[os.path.join(d, f)] = None
    stem = lambda p: os.path.splitext(p)[0]
    nodes = {stem(p) for p in files}
    edges = {n: set() for n in nodes}
    for p in files:
        for m in inc.findall(open(p, errors='replace').read()):
            t = stem(m)
            if t in nodes and t != stem(p):
                edges[stem(p)].add(t)
    # Tarjan's strongly connected components, iteratively.
    index, low, on, st, out, n = {}, {}, set(), [], [], [0]
    for root in nodes:
        if root in index: continue
        work = [(root, iter(edges[root]))]
        index[root] = low[root] = n[0]; n[0] += 1; st.append(root); on.add(root)
        while work:
            v, it = work[-1]
            for w in it:
                if w not in index:
                    index[w] = low[w] = n[0]; n[0] += 1; st.append(w); on.add(w)
                    work.append((w, iter(edges[w]))); break
                elif w in on: low[v] = min(low[v], index[w])
            else:
                work.pop()
                if work: low[work[-1][0]] = min(low[work[-1][0]], low[v])
                if low[v] == index[v]:
                    c = []
                    while True:
                        w = st.pop(); on.discard(w); c.append(w)
                        if w == v: break
                    out.append(c)
    return max((len(c) for c in out), default=0), sum(len(c) for c in out if len(c) > 1)
for f in ['app/live', 'app/alarm', 'app/playback', 'app/devices', 'app/settings']:
    if os.path.isdir(f):
        big, total = circle(f)
        print(f"include circles in {f}: largest {big}, {total} in all (a header and its source count once)")
PY
