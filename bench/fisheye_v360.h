// The reference side of the fisheye bench: ffmpeg's v360 filter making the
// same views as the engine's panes, or, for views v360 has no projection
// for, ffmpeg's remap filter taking the engine's own sample positions; in
// this process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavutil/frame.h>
}

// Where each pixel of a pane takes its sample from, in picture pixels
// (x right, y down). A sample outside the lens circle marks a pixel that
// shows no picture (the black corners of a view past the rim).
struct SampleMap {
  int width = 0;
  int height = 0;
  std::vector<float> x, y;
  void resize(int w, int h) {
    width = w;
    height = h;
    x.assign(static_cast<size_t>(w) * h, 0);
    y.assign(x.size(), 0);
  }
};

// The fisheye picture: its side and lens (equidistant, 180 degrees, the
// circle centred in the picture).
struct Lens {
  int side = 0;
  double radius = 0;
};

// v360 options (after "input=fisheye:...") that make the view of `engine`,
// a pane of kind `kind` (WND_PTZ ... WND_WALL_PANORAMA): a flat view turned
// as the PTZ view is (off-axis where the engine's is: a wall mount's views
// keep their image plane upright and move the picture's centre instead),
// fitted over the whole pane; the circle as a fisheye, a ceiling panorama as
// an equirectangular band whose rows are circles round the lens axis, a wall
// panorama as a cylindrical view, their spacings fitted over the pane's
// middle row and column. Empty when the kind is not known.
std::string FitV360View(const SampleMap &engine, int kind, const Lens &lens);

// Where v360 with `view` samples each pixel of a w x h picture.
bool V360Samples(const Lens &lens, const std::string &view, int w, int h, SampleMap *out);

// How far v360's samples lie from the engine's, in picture pixels: the
// median and the 90th percentile over the pixels both take from the circle.
void SampleDistance(const SampleMap &engine, const SampleMap &v360, const Lens &lens,
                    double *median, double *p90);

// A v360 view: its options after "input=fisheye:..." and its size.
struct V360View {
  std::string options;
  int width = 0;
  int height = 0;
};

// One filter graph making every view of a layout (split, then a v360 per
// view; four slice threads: the caller and three workers, nearest
// sampling), fed the same I420 picture every frame.
class V360Views {
 public:
  V360Views() = default;
  V360Views(const V360Views &) = delete;
  V360Views &operator=(const V360Views &) = delete;
  ~V360Views();
  // Builds the graph and makes a first frame, which builds v360's maps.
  bool Open(const uint8_t *i420, const Lens &lens, const std::vector<V360View> &views);
  bool Frame();

 private:
  AVFilterGraph *graph_ = nullptr;
  AVFilterContext *src_ = nullptr;
  std::vector<AVFilterContext *> sinks_;
  AVFrame *in_ = nullptr;
  AVFrame *out_ = nullptr;
  int64_t pts_ = 0;
};

// ffmpeg's remap filter sampling the picture where the engine does: the
// luma plane at the frame's size and both chroma planes at half of it (each
// chroma pixel from half its luma pixel's position), so it does the
// engine's per-pixel work on the same planes. Four slice threads.
class RemapFrame {
 public:
  RemapFrame() = default;
  RemapFrame(const RemapFrame &) = delete;
  RemapFrame &operator=(const RemapFrame &) = delete;
  ~RemapFrame();
  // `frame` holds, for each pixel of the output (even sizes), where it
  // takes its sample; a position outside the picture takes none. Builds the
  // graph and makes a first frame, whose luma is kept in `luma`.
  bool Open(const uint8_t *i420, const Lens &lens, const SampleMap &frame,
            std::vector<uint8_t> *luma);
  bool Frame();

 private:
  AVFilterGraph *graph_ = nullptr;
  AVFilterContext *src_[3] = {};
  AVFilterContext *mapSrc_[3][2] = {};
  AVFilterContext *sink_[3] = {};
  AVFrame *plane_[3] = {};
  AVFrame *map_[2][2] = {};  // [luma, chroma][x, y]
  AVFrame *out_ = nullptr;
  int64_t pts_ = 0;
};
