// What the ONVIF benches share: their options, a run's tally and libcurl's
// reply collector.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

struct OnvifBenchArgs {
  std::string host = "127.0.0.1";
  std::string user = "admin";
  std::string password = "Sim-Pass-2024";
  unsigned port = 0;
  long count = 0;
  // A program's own way of running ("" its default).
  std::string mode;
};

// Reads the options over the defaults in `args`; false, after the usage line
// of the program `name`, when the port or the count is missing.
inline bool parseOnvifBenchArgs(int argc, char **argv, const char *name, OnvifBenchArgs &args) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const char *v = argv[i + 1];
    if (a == "--host")
      args.host = v;
    else if (a == "--port")
      args.port = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
    else if (a == "--count")
      args.count = std::strtol(v, nullptr, 10);
    else if (a == "--user")
      args.user = v;
    else if (a == "--password")
      args.password = v;
    else if (a == "--mode")
      args.mode = v;
  }
  if (args.port == 0 || args.count <= 0) {
    std::fprintf(stderr, "usage: %s --port N [--host H] [--count N]\n", name);
    return false;
  }
  return true;
}

struct OnvifBenchResult {
  long calls = 0;
  long failures = 0;
  double seconds = 0;
  double rps() const { return seconds > 0 ? static_cast<double>(calls) / seconds : 0; }
};

// libcurl's write callback appending to the std::string in `out`.
inline size_t onvifBenchCollect(char *data, size_t size, size_t n, void *out) {
  static_cast<std::string *>(out)->append(data, size * n);
  return size * n;
}
