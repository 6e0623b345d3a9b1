// The programs tests start (cmake/helpers.cmake, talvex_probe), as one
// executable: the name it is started by, a link to it, chooses the program.
#include <cstdio>
#include <cstring>

#define TALVEX_PROBE(name) int talvex_probe_##name(int argc, char **argv);
#include "talvex_probes.inc"
#undef TALVEX_PROBE

namespace {

struct Probe {
  const char *name;
  int (*run)(int, char **);
};

#define TALVEX_PROBE(name) {#name, talvex_probe_##name},
const Probe kProbes[] = {
#include "talvex_probes.inc"
};
#undef TALVEX_PROBE

}  // namespace

int main(int argc, char **argv) {
  const char *path = argc > 0 ? argv[0] : "";
  const char *slash = std::strrchr(path, '/');
  const char *name = slash ? slash + 1 : path;
  for (const Probe &p : kProbes) {
    if (std::strcmp(p.name, name) == 0) return p.run(argc, argv);
  }
  std::fprintf(stderr, "%s: start this through one of its links:\n", name);
  for (const Probe &p : kProbes) std::fprintf(stderr, "  %s\n", p.name);
  return 2;
}
