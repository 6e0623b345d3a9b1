#!/usr/bin/env bash
# Fails when a C or C++ file of ours is not in the tree's clang-format style
# (.clang-format at the root; player/ and platform/ have their own). Run
# `clang-format -i FILE` to put a file right.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
mapfile -t files < <(find wire sdk player fisheye platform app testsupport tools bench cloud vextal discovery \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -not -path '*/corpus/*' | sort)
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files in style"
