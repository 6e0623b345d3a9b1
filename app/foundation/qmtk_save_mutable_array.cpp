/*
 * Holds the process-wide sink for out-of-range reports and falls back to stderr while none is set.
 */
#include "app/foundation/qmtk_save_mutable_array.h"

#include <cstdio>

namespace {
std::mutex g_sinkLock;
QMTKLogSink &sink() {
  static QMTKLogSink s;
  return s;
}
}  // namespace

void setQMTKSaveMutableArrayLogSink(QMTKLogSink s) {
  std::lock_guard<std::mutex> g(g_sinkLock);
  sink() = std::move(s);
}

// The sink runs with g_sinkLock held, so it must not log here or replace the sink.
void qmtkSaveMutableArrayLog(const std::string &line) {
  std::lock_guard<std::mutex> g(g_sinkLock);
  if (sink())
    sink()(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}
