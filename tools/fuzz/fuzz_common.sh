# Steps every fuzz script in tools/fuzz shares. A script sets SRC (the source
# root), HARNESS_DIR (its fuzz_<target>.cpp files and corpus/), OUT (its build
# folder), CXX and FLAGS (the harness flags, with
# -fsanitize=fuzzer,address,undefined), sources this file and calls, in
# order: fuzz_args "$@", fuzz_archive, fuzz_link, fuzz_run.

# [seconds-per-fuzzer, default 60] [target...]; no target means every
# fuzz_<target>.cpp in HARNESS_DIR.
fuzz_args() {
  SECONDS_EACH=${1:-60}
  shift || true
  TARGETS=("$@")
  if [ ${#TARGETS[@]} -eq 0 ]; then
    mapfile -t TARGETS < <(cd "$HARNESS_DIR" && ls fuzz_*.cpp | sed -E 's/^fuzz_(.*)\.cpp$/\1/')
  fi
}

# fuzz_archive ARCHIVE HEADER_ROOT SOURCE...: compiles the sources (paths from
# SRC) for the harnesses, FUZZ_JOBS (default 3) at once, each again only when
# it or a header under HEADER_ROOT (a folder from SRC; empty for none) is
# newer than its object, and archives them, so that a harness links only what
# it reaches. A script may define `fuzz_extra_flags SOURCE` to print extra
# compiler flags for one source; such an object gets a name of its own.
fuzz_archive() {
  local archive=$1 headers=$2
  shift 2
  local obj_flags=("${FLAGS[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}")
  local objs=() s o extra
  mkdir -p "$OUT/obj"
  for s in "$@"; do
    extra=""
    if declare -F fuzz_extra_flags > /dev/null; then extra=$(fuzz_extra_flags "$s"); fi
    o="$OUT/obj/$(echo "${s%.cpp}" | tr / _)${extra:+_$(printf %s "$extra" | cksum | cut -d' ' -f1)}.o"
    if [ ! -f "$o" ] || [ "$SRC/$s" -nt "$o" ] ||
       { [ -n "$headers" ] && [ -n "$(find "$SRC/$headers" -name '*.h' -newer "$o" -print -quit)" ]; }; then
      while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-3}" ]; do wait -n; done
      # shellcheck disable=SC2086 # extra holds separate flags
      "$CXX" "${obj_flags[@]}" $extra -Wno-format-zero-length -c "$SRC/$s" -o "$o" &
    fi
    objs+=("$o")
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
  rm -f "$archive"
  ar rcs "$archive" "${objs[@]}"
}

# fuzz_link ARCHIVE LINK_ARG...: builds every target's harness and gives it a
# copy of its seed corpus (the fuzzer adds to the copy, never to the seeds).
fuzz_link() {
  local archive=$1 t
  shift
  for t in "${TARGETS[@]}"; do
    "$CXX" "${FLAGS[@]}" -Wno-format-zero-length "$HARNESS_DIR/fuzz_$t.cpp" "$archive" "$@" \
      -o "$OUT/fuzz_$t"
    mkdir -p "$OUT/corpus_$t"
    cp -n "$HARNESS_DIR/corpus/$t/"* "$OUT/corpus_$t/" 2>/dev/null || true
  done
}

# fuzz_run MAX_LEN: runs the fuzzers side by side for SECONDS_EACH and reports
# each; fails when any of them found something. What the code under test logs
# on standard output is dropped: the findings are on standard error. A script
# may define `fuzz_target_args TARGET` to print libFuzzer flags for one target
# (e.g. a smaller -max_len); they come after the shared ones and win.
fuzz_run() {
  local max_len=$1 t status=0 extra
  declare -A pids
  for t in "${TARGETS[@]}"; do
    extra=""
    if declare -F fuzz_target_args > /dev/null; then extra=$(fuzz_target_args "$t"); fi
    echo "== fuzz_$t: ${SECONDS_EACH}s${extra:+ ($extra)}"
    # shellcheck disable=SC2086 # extra holds separate flags
    "$OUT/fuzz_$t" -max_total_time="$SECONDS_EACH" -max_len="$max_len" -rss_limit_mb=2048 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$OUT/crash_${t}_" $extra "$OUT/corpus_$t" \
      > /dev/null 2> "$OUT/fuzz_$t.log" &
    pids[$t]=$!
  done
  for t in "${TARGETS[@]}"; do
    if wait "${pids[$t]}"; then
      echo "fuzz_$t: ok, $(grep -E "^stat::number_of_executed_units" "$OUT/fuzz_$t.log" | awk '{print $2}') runs," \
        "$(grep -E "DONE" "$OUT/fuzz_$t.log" | tail -1 | sed -E 's/[[:space:]]+/ /g')"
    else
      status=1
      echo "fuzz_$t FAILED, see $OUT/fuzz_$t.log"
      grep -E "ERROR|SUMMARY|Test unit written" "$OUT/fuzz_$t.log" | head -20 || true
    fi
  done
  return $status
}

# fuzz_plain_objects INCLUDE_DIR SOURCE...: compiles generated code (gSOAP's
# serialisers, namespace tables: not ours to fuzz) plainly into $OUT/obj,
# each again only when its source is newer, and adds the objects to
# PLAIN_OBJS. They are linked as objects, not archived: libgsoap++ refers to
# symbols that no archive member would be pulled for.
fuzz_plain_objects() {
  local inc=$1 s o
  shift
  mkdir -p "$OUT/obj"
  for s in "$@"; do
    o="$OUT/obj/plain_$(basename "$(dirname "$s")")_$(basename "${s%.*}").o"
    if [ ! -f "$o" ] || [ "$s" -nt "$o" ]; then
      while [ "$(jobs -rp | wc -l)" -ge "${FUZZ_JOBS:-3}" ]; do wait -n; done
      # shellcheck disable=SC2086 # PKG_CFLAGS holds separate flags
      "$CXX" -x c++ -std=c++20 -O0 -w -I"$inc" ${PKG_CFLAGS:-} -c "$s" -o "$o" &
    fi
    PLAIN_OBJS+=("$o")
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
}
