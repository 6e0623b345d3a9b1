// Time of one dewarped frame per display mode.
//
//   fisheye_bench --radius R [--frames N] [--write-input FILE]
//                 [--dump-mode M --dump FILE] [--only M]
//
// Makes a synthetic fisheye picture (a grey circle with coloured dots) of
// side 2R + 48, dewarps it in every display mode and prints one line per
// mode: the output size and the mean milliseconds per frame after a first
// frame that builds the tables. --write-input saves the picture as raw
// I420 for other tools; --dump saves the output picture of one mode; --only
// runs one mode (for profilers).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fisheye/isf_undistort.h"

namespace {

UD_QUERY_S Echo(UD_QUERY_S *q, void *) { return *q; }

struct Picture {
  uint32_t side = 0;
  std::vector<uint8_t> data;  // Y, U, V
};

Picture MakePicture(int r) {
  Picture p;
  p.side = static_cast<uint32_t>(2 * r + 48);
  const size_t luma = static_cast<size_t>(p.side) * p.side;
  p.data.assign(luma * 3 / 2, 128);
  const double c = p.side / 2.0, F = 2.0 * r / 3.141592653;
  for (uint32_t i = 0; i < p.side; ++i)
    for (uint32_t j = 0; j < p.side; ++j) {
      const double dx = j - c, dy = i - c;
      p.data[i * p.side + j] = dx * dx + dy * dy < double(r) * r ? 110 : 16;
    }
  uint8_t *u = p.data.data() + luma;
  uint8_t *v = u + luma / 4;
  int n = 0;
  for (double theta = 10; theta < 90; theta += 12) {
    for (int a = 0; a < 360; a += 20, ++n) {
      const double x =
          c + F * theta * 3.141592653 / 180 * std::cos((a + theta) * 3.141592653 / 180);
      const double y =
          c + F * theta * 3.141592653 / 180 * std::sin((a + theta) * 3.141592653 / 180);
      for (int i = int(y) - 8; i <= int(y) + 8; ++i)
        for (int j = int(x) - 8; j <= int(x) + 8; ++j) {
          if ((i - y) * (i - y) + (j - x) * (j - x) > 64) continue;
          p.data[size_t(i) * p.side + j] = static_cast<uint8_t>(40 + (n * 37) % 200);
          u[size_t(i / 2) * (p.side / 2) + j / 2] = static_cast<uint8_t>((n * 53) % 256);
          v[size_t(i / 2) * (p.side / 2) + j / 2] = static_cast<uint8_t>((n * 97) % 256);
        }
    }
  }
  return p;
}

bool WriteFile(const std::string &path, const uint8_t *data, size_t n) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, n, f) == n;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char **argv) {
  int r = 1000, frames = 30, dumpMode = -1, only = -1;
  std::string input, dump;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string a = argv[k];
    if (a == "--radius")
      r = std::atoi(argv[k + 1]);
    else if (a == "--frames")
      frames = std::atoi(argv[k + 1]);
    else if (a == "--write-input")
      input = argv[k + 1];
    else if (a == "--dump-mode")
      dumpMode = std::atoi(argv[k + 1]);
    else if (a == "--dump")
      dump = argv[k + 1];
    else if (a == "--only")
      only = std::atoi(argv[k + 1]);
  }
  Picture pic = MakePicture(r);
  if (!input.empty() && !WriteFile(input, pic.data.data(), pic.data.size())) {
    std::fprintf(stderr, "cannot write %s\n", input.c_str());
    return 1;
  }
  std::printf("picture=%ux%u radius=%d\n", pic.side, pic.side, r);
  ISF_UD_INIT_PARAM_S param{};
  param.width = param.height = param.stride = pic.side;
  param.radius = r;
  param.centerX = param.centerY = 5000;
  param.queryCallback = Echo;
  ISF_UD_PARAM_S *h = nullptr;
  if (ISF_Undistort_InterfaceInit(&param, &h) != 0) {
    std::fprintf(stderr, "creation failed\n");
    return 1;
  }
  const size_t luma = static_cast<size_t>(pic.side) * pic.side;
  for (uint32_t mode : {1u, 2u, 3u, 4u, 7u, 8u, 9u, 10u, 11u, 12u}) {
    if (only >= 0 && static_cast<int>(mode) != only) continue;
    ISF_UD_OUTPUT_S out{};
    auto frame = [&] {
      ISF_UD_FRAME_S f{};
      f.y = pic.data.data();
      f.chroma = pic.data.data() + luma;
      f.width = f.height = f.stride = pic.side;
      f.installMode = mode >= 9 ? INSTALL_WALL : INSTALL_CEILING;
      f.mode = mode;
      f.voiceAngle = 361;
      return f;
    };
    ISF_UD_FRAME_S f = frame();
    if (ISF_Undistort_InterfaceWork(h, &f, &out) != 0) return 1;  // builds the tables
    const auto t0 = std::chrono::steady_clock::now();
    for (int n = 0; n < frames; ++n) {
      f = frame();
      if (ISF_Undistort_InterfaceWork(h, &f, &out) != 0) return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        frames;
    long panes = 0;
    for (uint32_t k = 0; k < out.windowCount && k < 9; ++k)
      panes += static_cast<long>(out.windows[k].width) * out.windows[k].height;
    std::printf("mode=%u radius=%d size=%dx%d panes=%ld ms_per_frame=%.2f\n", mode, r, out.width,
                out.height, panes, ms);
    if (static_cast<int>(mode) == dumpMode && !dump.empty()) {
      const size_t n = static_cast<size_t>(out.width) * out.height;
      std::vector<uint8_t> img(n * 3 / 2);
      std::memcpy(img.data(), out.y, n);
      std::memcpy(img.data() + n, out.chroma, n / 4);
      std::memcpy(img.data() + n + n / 4, out.chroma + n / 4, n / 4);
      if (!WriteFile(dump, img.data(), img.size())) return 1;
    }
  }
  ISF_Undistort_InterfaceDestroy(h);
  return 0;
}
