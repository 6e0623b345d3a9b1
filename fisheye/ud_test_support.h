// Helpers shared by the engine's tests: handles, pictures and an independent
// double-precision model of the equidistant lens.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fisheye/ud.h"

namespace udtest {

inline UD_QUERY_S echo_query(UD_QUERY_S *q, void *) { return *q; }

struct Picture {
  uint32_t width = 0, height = 0, stride = 0;
  std::vector<uint8_t> y, chroma;  // chroma: U plane then V plane
};

inline Picture blank_picture(uint32_t w, uint32_t h, uint8_t luma = 0) {
  Picture p;
  p.width = w;
  p.height = h;
  p.stride = w;
  p.y.assign(static_cast<size_t>(w) * h, luma);
  p.chroma.assign(static_cast<size_t>(w / 2) * (h / 2) * 2, 128);
  return p;
}

inline ISF_UD_INIT_PARAM_S init_param(uint32_t w, uint32_t h, int32_t r, uint16_t cx = 5000,
                                      uint16_t cy = 5000) {
  ISF_UD_INIT_PARAM_S p{};
  p.width = w;
  p.height = h;
  p.stride = w;
  p.radius = r;
  p.centerX = cx;
  p.centerY = cy;
  p.queryCallback = echo_query;
  return p;
}

inline ISF_UD_FRAME_S frame_of(Picture &p, uint32_t mode, uint32_t install = INSTALL_CEILING) {
  ISF_UD_FRAME_S f{};
  f.y = p.y.data();
  f.chroma = p.chroma.data();
  f.width = p.width;
  f.height = p.height;
  f.stride = p.stride;
  f.installMode = install;
  f.mode = mode;
  f.voiceAngle = 361;
  return f;
}

// A ray (unit vector, z along the lens axis) projected by the equidistant
// model: offset from the circle centre, in pixels.
inline void project(double x, double y, double z, double r, double *px, double *py) {
  const double F = 2.0 * r / 3.141592653;
  const double theta =
      std::acos(std::max(-1.0, std::min(1.0, z / std::sqrt(x * x + y * y + z * z))));
  const double len = std::sqrt(x * x + y * y);
  if (len < 1e-12) {
    *px = *py = 0;
    return;
  }
  *px = F * theta * x / len;
  *py = F * theta * y / len;
}

// Collects the engine's log lines (one "\n"-ended line each) while alive.
class LogCapture {
 public:
  LogCapture() {
    text().clear();
    ISF_SetLogCallBack(&append);
  }
  ~LogCapture() { ISF_SetLogCallBack(nullptr); }
  LogCapture(const LogCapture &) = delete;
  LogCapture &operator=(const LogCapture &) = delete;
  std::string said() const { return text(); }

 private:
  static std::string &text() {
    static std::string lines;
    return lines;
  }
  static void append(const char *line) { text() += std::string(line) + "\n"; }
};

}  // namespace udtest
