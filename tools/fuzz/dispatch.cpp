// The entry of a family's fuzz executable: the name it is started by
// (fuzz_<family>_<target>, a link to it) chooses the harness, whose own entry
// point was renamed talvex_fuzz_<family>_<target> when it was compiled.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define TALVEX_FUZZ_HARNESS(name) extern "C" int talvex_##name(const uint8_t *, size_t);
#include TALVEX_FUZZ_TABLE
#undef TALVEX_FUZZ_HARNESS

namespace {

struct Harness {
  const char *name;
  int (*run)(const uint8_t *, size_t);
};

#define TALVEX_FUZZ_HARNESS(name) {#name, talvex_##name},
const Harness kHarnesses[] = {
#include TALVEX_FUZZ_TABLE
};
#undef TALVEX_FUZZ_HARNESS

int (*chosen)(const uint8_t *, size_t) = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  const char *path = (*argc > 0) ? (*argv)[0] : "";
  const char *slash = std::strrchr(path, '/');
  const char *name = slash ? slash + 1 : path;
  for (const Harness &h : kHarnesses) {
    if (std::strcmp(h.name, name) == 0) chosen = h.run;
  }
  if (!chosen) {
    std::fprintf(stderr, "%s: start this through one of its harness links:\n", name);
    for (const Harness &h : kHarnesses) std::fprintf(stderr, "  %s\n", h.name);
    std::exit(2);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return chosen(data, size);
}
