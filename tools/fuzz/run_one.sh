#!/usr/bin/env bash
# Runs one libFuzzer harness over a fresh copy of its seeds (the fuzzer adds
# to the corpus it is given; the seeds in the tree stay as they are):
#   run_one.sh SECONDS HARNESS SEEDS [LIBFUZZER-FLAG...]
# A finding fails it; the log and the input stay in the scratch folder the
# failure names. What the code under test prints on standard output is
# dropped: libFuzzer reports on standard error.
set -euo pipefail
seconds=$1 harness=$2 seeds=$3
shift 3
name=$(basename "$harness")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
mkdir -p "$scratch/corpus"
if [ -d "$seeds" ]; then cp -r "$seeds/." "$scratch/corpus/"; fi
if "$harness" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$scratch/crash_" "$@" "$scratch/corpus" > /dev/null 2> "$scratch/log"; then
  echo "$name: at most ${seconds}s, $(awk '/^stat::number_of_executed_units/ {print $2}' "$scratch/log") runs," \
    "$(find "$scratch/corpus" -type f | wc -l) inputs, no finding"
  rm -rf "$scratch"
else
  echo "$name: a finding or a failure; its log and input are in $scratch"
  tail -60 "$scratch/log"
  exit 1
fi
