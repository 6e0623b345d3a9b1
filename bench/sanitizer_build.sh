# Sourced by bench/run_tsan.sh and bench/run_cleanup_stress.sh: a sanitized
# Debug tree, configured as scripts/test.sh configures build-asan.
#
#   sanitizer_build SANITIZE DIR [TARGET...]
#       configures DIR with -DTALVEX_SANITIZE=SANITIZE (ON: address and
#       undefined; thread) when it has no build files yet, and builds the
#       TARGETs (everything without) with ${TALVEX_JOBS:-$(nproc)} jobs
#
# The compilers are test.sh's (TALVEX_CC, TALVEX_CXX, default clang 16), and
# ccache is keyed on paths relative to the source root ($ROOT) as there.
sanitizer_build() {
  local sanitize="$1" dir="$2"
  shift 2
  export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1 CCACHE_COMPILERCHECK=content
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVEX_SANITIZE="$sanitize" \
      -DCMAKE_C_COMPILER="${TALVEX_CC:-clang-16}" -DCMAKE_CXX_COMPILER="${TALVEX_CXX:-clang++-16}" \
      >/dev/null
  fi
  local targets=() t
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "${TALVEX_JOBS:-$(nproc)}" "${targets[@]}"
}
