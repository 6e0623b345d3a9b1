// Time of the copies the live picture callbacks make for one decoded
// picture, against libswscale doing the same copy or conversion:
//   flat      the whole I420 picture into the pane's planes (padded source
//             rows, packed destination) vs sws_scale yuv420p -> yuv420p;
//   bowl      the fisheye circle's square cut out into the planes vs
//             sws_scale of the same square (source pointers at its corner);
//   nv12      the hardware picture's hand-over (a copy of the decoder's
//             bi-planar buffer) vs sws_scale nv12 -> nv12;
//   nv12conv  the drawing side's conversion of that copy into the I420
//             planes vs sws_scale nv12 -> yuv420p.
//
//   live_copy_bench [--frames N] [--rounds K] [--size WxH]...
//
// Prints one line per case and size: the median over K rounds (default 5)
// of the mean milliseconds per picture over N pictures (default 200) for
// both sides, their ratio (ours / sws: at most 1 means ours is as fast) and
// our time's share of the 40 ms frame interval of a 25 fps stream. Both
// sides run single-threaded in this process, interleaved round by round.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "app/files/zq_hard_decode_util.h"
#include "app/panes/zq_fish_eye_picture.h"
#include "platform/videotoolbox/video_toolbox.h"

namespace {

constexpr double kFrameIntervalMs = 40.0;

struct Size {
  int w, h;
};

double nowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A decoded I420 picture with rows padded as decoders pad them.
struct Source {
  int w, h, lineY, lineUV;
  std::vector<uint8_t> y, u, v;
  Source(int w_, int h_)
      : w(w_), h(h_), lineY((w_ + 63) / 64 * 64), lineUV((w_ / 2 + 31) / 32 * 32) {
    y.resize(static_cast<size_t>(lineY) * h);
    u.resize(static_cast<size_t>(lineUV) * (h / 2));
    v.resize(u.size());
    for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<uint8_t>(i * 7);
    for (size_t i = 0; i < u.size(); ++i) u[i] = static_cast<uint8_t>(i * 3), v[i] = ~u[i];
  }
  tagTALVEXPictureDataV30 picture() {
    tagTALVEXPictureDataV30 d{};
    d.pucData[0] = y.data();
    d.pucData[1] = u.data();
    d.pucData[2] = v.data();
    d.dwLineSize[0] = lineY;
    d.dwLineSize[1] = d.dwLineSize[2] = lineUV;
    d.dwPicWidth = w;
    d.dwPicHeight = h;
    return d;
  }
};

// Mean milliseconds per picture of `frames` calls of `step`.
double timeSteps(int frames, const std::function<void()> &step) {
  step();  // first touch of the planes and tables
  const double t0 = nowMs();
  for (int i = 0; i < frames; ++i) step();
  return (nowMs() - t0) / frames;
}

struct Case {
  const char *name;
  std::function<void()> ours, sws;
};

void report(const char *name, Size s, const std::vector<double> &ours,
            const std::vector<double> &sws) {
  const double o = median(ours), r = median(sws);
  std::printf("case=%s size=%dx%d ours_ms=%.4f sws_ms=%.4f ratio=%.2f frame_share=%.2f%%\n", name,
              s.w, s.h, o, r, o / r, 100.0 * o / kFrameIntervalMs);
}

void runSize(Size s, int frames, int rounds) {
  Source src(s.w, s.h);
  const tagTALVEXPictureDataV30 d = src.picture();
  ZQPanePicture pane;
  pane.picWith = s.w;
  pane.picHeight = s.h;

  // The bowl: a centred circle as tall as the picture (its square inside
  // the planes), parameters made as the path makes them.
  tagFishEyeBowlParam bowl;
  bowl.radius = std::min(s.h / 2, ZQFishEyePicture::kMaxBowlWidth / 2) / 8 * 8;
  bowl.width = 2 * bowl.radius;
  bowl.centerX = s.w / 2;
  bowl.centerY = s.h / 2;
  bowl.bFullFlag = true;
  bowl.pictureWidth = s.w;
  bowl.pictureHeigth = s.h;
  const int side = bowl.width;
  const int x0 = bowl.centerX - bowl.radius, y0 = bowl.centerY - bowl.radius;

  // The hardware picture: a bi-planar buffer of the decoder's alignment.
  VtPixelBuffer *nv12 = nullptr;
  VtPixelBufferCreate(s.w, s.h, kVtPixelFormat420f, nullptr, &nv12);
  VtPixelBufferLockBaseAddress(nv12, 0);
  uint8_t *n0 = VtPixelBufferGetBaseAddressOfPlane(nv12, 0);
  uint8_t *n1 = VtPixelBufferGetBaseAddressOfPlane(nv12, 1);
  const int nl0 = static_cast<int>(VtPixelBufferGetBytesPerRowOfPlane(nv12, 0));
  const int nl1 = static_cast<int>(VtPixelBufferGetBytesPerRowOfPlane(nv12, 1));
  std::memset(n0, 90, static_cast<size_t>(nl0) * s.h);
  std::memset(n1, 128, static_cast<size_t>(nl1) * (s.h / 2));
  VtPixelBufferUnlockBaseAddress(nv12, 0);
  tagTALVEXPictureDataV30 hw{};
  hw.dwPicWidth = s.w;
  hw.dwPicHeight = s.h;
  hw.dwPicType = 2;
  hw.lpPixelBuffer = nv12;

  // libswscale's destinations: packed like the planes.
  std::vector<uint8_t> dy(static_cast<size_t>(s.w) * s.h), du(dy.size() / 4), dv(dy.size() / 4);
  std::vector<uint8_t> dnv(dy.size() * 3 / 2);
  SwsContext *copy = sws_getContext(s.w, s.h, AV_PIX_FMT_YUV420P, s.w, s.h, AV_PIX_FMT_YUV420P,
                                    SWS_POINT, nullptr, nullptr, nullptr);
  SwsContext *crop = sws_getContext(side, side, AV_PIX_FMT_YUV420P, side, side, AV_PIX_FMT_YUV420P,
                                    SWS_POINT, nullptr, nullptr, nullptr);
  SwsContext *nvCopy = sws_getContext(s.w, s.h, AV_PIX_FMT_NV12, s.w, s.h, AV_PIX_FMT_NV12,
                                      SWS_POINT, nullptr, nullptr, nullptr);
  SwsContext *nvConv = sws_getContext(s.w, s.h, AV_PIX_FMT_NV12, s.w, s.h, AV_PIX_FMT_YUV420P,
                                      SWS_POINT, nullptr, nullptr, nullptr);
  if (!copy || !crop || !nvCopy || !nvConv || !nv12) {
    std::fprintf(stderr, "set-up failed at %dx%d\n", s.w, s.h);
    std::exit(1);
  }
  // libswscale reads four planes' pointers and line sizes.
  const int srcLines[4] = {src.lineY, src.lineUV, src.lineUV, 0};
  const int packedLines[4] = {s.w, s.w / 2, s.w / 2, 0};
  const int cropLines[4] = {side, side / 2, side / 2, 0};
  uint8_t *packed[4] = {dy.data(), du.data(), dv.data(), nullptr};

  Case cases[] = {
      {"flat", [&] { ZQFishEyePicture::adjustFishEyeBowlModel("false", d, &pane, nullptr); },
       [&] {
         const uint8_t *in[4] = {src.y.data(), src.u.data(), src.v.data(), nullptr};
         sws_scale(copy, in, srcLines, 0, s.h, packed, packedLines);
       }},
      {"bowl",
       [&] {
         pane.picWith = s.w;
         pane.picHeight = s.h;
         pane.fisheyeBowlParam = bowl;
         ZQFishEyePicture::fishEyeBowlModel("true", &pane, nullptr, d, nullptr);
       },
       [&] {
         const uint8_t *in[4] = {src.y.data() + y0 * src.lineY + x0,
                                 src.u.data() + (y0 / 2) * src.lineUV + x0 / 2,
                                 src.v.data() + (y0 / 2) * src.lineUV + x0 / 2, nullptr};
         sws_scale(crop, in, srcLines, 0, side, packed, cropLines);
       }},
      {"nv12",
       [&] {
         ZQFishEyePicture::adjustFishEyeBowlModel("false", hw, &pane, nullptr);
         // Let the next picture in: what the drawing side does after it
         // converted (not timed here).
         if (VtPixelBuffer *held = pane.pixelBufferRef.exchange(nullptr))
           VtPixelBufferRelease(held);
         pane.hardLock.unlock();
       },
       [&] {
         VtPixelBufferLockBaseAddress(nv12, 0);
         const uint8_t *in[4] = {n0, n1, nullptr, nullptr};
         const int inLines[4] = {nl0, nl1, 0, 0};
         uint8_t *out[4] = {dnv.data(), dnv.data() + dy.size(), nullptr, nullptr};
         const int outLines[4] = {s.w, s.w, 0, 0};
         sws_scale(nvCopy, in, inLines, 0, s.h, out, outLines);
         VtPixelBufferUnlockBaseAddress(nv12, 0);
       }},
      {"nv12conv",
       [&] {
         // The hand-over (a buffer pointer swap) is not what is timed.
         pane.dwDataType = 2;
         pane.picWith = s.w;
         pane.picHeight = s.h;
         pane.pixelBufferRef.store(VtPixelBufferRetain(nv12));
         ZQHardDecodeUtil::isCreateYUVDateWithLiveCell(&pane);
       },
       [&] {
         VtPixelBufferLockBaseAddress(nv12, 0);
         const uint8_t *in[4] = {n0, n1, nullptr, nullptr};
         const int inLines[4] = {nl0, nl1, 0, 0};
         sws_scale(nvConv, in, inLines, 0, s.h, packed, packedLines);
         VtPixelBufferUnlockBaseAddress(nv12, 0);
       }},
  };
  for (Case &c : cases) {
    std::vector<double> ours, sws;
    for (int r = 0; r < rounds; ++r) {
      ours.push_back(timeSteps(frames, c.ours));
      sws.push_back(timeSteps(frames, c.sws));
    }
    report(c.name, s, ours, sws);
  }
  sws_freeContext(copy);
  sws_freeContext(crop);
  sws_freeContext(nvCopy);
  sws_freeContext(nvConv);
  VtPixelBufferRelease(nv12);
}

}  // namespace

int main(int argc, char **argv) {
  int frames = 200, rounds = 5;
  std::vector<Size> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--size" && i + 1 < argc) {
      Size s{};
      if (std::sscanf(argv[++i], "%dx%d", &s.w, &s.h) != 2 || s.w < 16 || s.h < 16 ||
          static_cast<long long>(s.w) * s.h > static_cast<long long>(ZQPanePicture::kPlaneYBytes)) {
        std::fprintf(stderr, "bad size %s\n", argv[i]);
        return 2;
      }
      sizes.push_back({s.w / 2 * 2, s.h / 2 * 2});
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--rounds K] [--size WxH]...\n", argv[0]);
      return 2;
    }
  }
  if (sizes.empty()) sizes = {{640, 360}, {1920, 1080}, {3840, 2160}};
  for (const Size &s : sizes) runSize(s, frames, rounds);
  return 0;
}
