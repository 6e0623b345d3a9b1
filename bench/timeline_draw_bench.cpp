// The time line's drawing pass: a ZQTimeLineView 390x50 and 1280x50 (each
// in a key window of its width, so the middle is the view's) holding a day
// of 2,000 recordings of the four record types and 200 spans of the
// segment in focus, panned across the whole day in FRAMES equal steps of
// its offset, each frame rendered into an offscreen image of its size
// (QWidget::render: the paint event, its draw list, its painter). Cases:
// each size at graduation 60, 30, 10 and 5, on a plain day and on a day
// inside the device's daylight saving whose start and end lie three months
// away (so no change is in view and the period's run labels the scale).
//
// The reference, in the same rounds: a plain QPainter loop filling that
// frame's rectangles, stroking the same base line and ticks and drawing the
// same labels into an image of the same size (clipped to it, as the view's
// painter is), the primitives taken from the view's own draw list for that
// frame (built outside the timing). The two sides take turns first from
// round to round. The first frame of each case is compared pixel for
// pixel: the two sides must paint the same (with TIMELINE_DRAW_DUMP=DIR,
// two that differ are saved there as PNGs).
//
//   timeline_draw_bench ROUNDS FRAMES
//
// Prints a line per case (per-frame median and p99 of each side, ms) and
// last "all ours_median M ours_p99 P ref_median M ref_p99 P" over every
// frame. Run with QT_QPA_PLATFORM=offscreen (bench/run_timeline_draw.sh).
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/screens/zq_recordings_model_fake.h"
#include "app/playback/widgets/zq_time_line_view.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "bench_round_times.h"

namespace {

using recordings_view_test::RecordingModel;

constexpr int kLineHeight = 50;
constexpr int kRecordings = 2000;
constexpr int kFocusSpans = 200;
constexpr double kDay = 86400;
constexpr int kLevels[] = {60, 30, 10, 5};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Nearest rank.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::min(v.size(), std::max<size_t>(rank, 1)) - 1];
}

// A day of recordings, one every 43.2 s of 10 to 35 s, of types 2 to 5, and
// the focus segment's spans, one every 432 s of one to five minutes: the
// same day at every level.
struct Day {
  double zero = 0;
  ZQFindData::List recordings;
  std::vector<std::pair<double, double>> focus;  // start, stop
};

Day makeDay() {
  Day day;
  day.zero = zq_playback::zqRecordingsZeroClock(
      *ZQPublicUtil::getDateWithGregorianDateString("2025-6-30 12:00:00"));
  std::mt19937 random(20250630);
  std::uniform_real_distribution<double> length(10, 35);
  std::uniform_int_distribution<int> type(2, 5);
  const double every = kDay / kRecordings;
  for (int i = 0; i < kRecordings; ++i) {
    const double start = day.zero + i * every;
    day.recordings.push_back(
        recordings_view_test::segment(start, start + length(random), type(random)));
  }
  std::uniform_real_distribution<double> focusLength(60, 300);
  const double focusEvery = kDay / kFocusSpans;
  for (int i = 0; i < kFocusSpans; ++i) {
    const double start = day.zero + i * focusEvery;
    day.focus.emplace_back(start, start + focusLength(random));
  }
  return day;
}

// One view in a key window of its width; the window owns the model.
struct Strip {
  std::unique_ptr<QWidget> window;
  std::shared_ptr<RecordingModel> model = std::make_shared<RecordingModel>();
  std::shared_ptr<ZQDeviceZoneAndDstTimeBean> dst = std::make_shared<ZQDeviceZoneAndDstTimeBean>();
  ZQTimeLineView *line = nullptr;
  QImage ours, reference;

  explicit Strip(int width) {
    window = std::make_unique<QWidget>();
    window->resize(width, 844);
    line = new ZQTimeLineView(window.get());
    line->setRecordModel(model);
    line->setGeometry(0, 0, width, kLineHeight);
    auto channel = std::make_shared<ZQChannelInfoBean>();
    dst->beginTime = std::make_shared<ZQDSTTimeConfigBean>();
    dst->beginTime->hour = 2;
    dst->endTime = std::make_shared<ZQDSTTimeConfigBean>();
    dst->endTime->hour = 3;
    channel->setPreviewDstTimeBean(dst);
    model->bind(0, channel);
    ours = QImage(width, kLineHeight, QImage::Format_ARGB32_Premultiplied);
    reference = QImage(width, kLineHeight, QImage::Format_ARGB32_Premultiplied);
  }
};

struct Case {
  int width = 0, level = 0;
  bool dst = false;
  std::vector<double> ours, reference;  // ms a frame, every round
  std::string name() const {
    char text[48];
    std::snprintf(text, sizeof text, "%4dx%d level %2d %-5s", width, kLineHeight, level,
                  dst ? "dst" : "plain");
    return text;
  }
};

// The view laid out for a case as the owners do it: its frame's slot
// width, the pane's level and spans, the focus spans, the device's daylight
// saving from 2:00 three months before the day to 3:00 three months after.
// Answers the points the day spans.
double setUp(Strip &strip, const Day &day, const Case &c) {
  zqkit::setKeyWindow(strip.window.get());
  const auto pane = strip.model->getSelectRecordCell();
  pane->gradutionState = c.level;
  strip.line->initialize();
  const double hw = strip.line->halfHourWidth();
  pane->offsetRecordList = zq_playback::zqRecordingsSpans(day.recordings, day.zero, hw, c.level);
  std::vector<double> focus;
  for (const auto &[from, to] : day.focus) {
    focus.push_back(zq_playback::zqRecordingsXOffset(day.zero, from, hw, c.level));
    focus.push_back(zq_playback::zqRecordingsPoints(to - from, hw, c.level));
  }
  strip.line->focusOffsetRecordList = focus;
  strip.dst->deviceTimeDST = c.dst ? 3600 : 0;
  pane->offsetDstStart =
      zq_playback::zqRecordingsXOffset(day.zero, day.zero - 91 * kDay + 2 * 3600, hw, c.level);
  pane->offsetDstEnd =
      zq_playback::zqRecordingsXOffset(day.zero, day.zero + 92 * kDay + 3 * 3600, hw, c.level);
  return zq_playback::zqRecordingsPoints(kDay, hw, c.level);
}

// The reference's primitives for one frame, in the draw list's order.
struct Plain {
  struct Rect {
    QRectF rect;
    QColor color;
    bool stroked;
  };
  std::vector<Rect> rects;
  QColor lineColor;
  std::vector<QLineF> lines;  // the base line, then the ticks
  std::vector<std::pair<QPointF, QString>> labels;
};

QColor plainColor(const zq_playback::ZQTimeLineColor &c) {
  QColor color(c.r, c.g, c.b);
  color.setAlphaF(c.alpha);
  return color;
}

Plain plainFrame(const zq_playback::ZQTimeLineDrawList &list, double width, double ascent) {
  Plain p;
  for (const auto &s : list.spans)
    p.rects.push_back({QRectF(s.x, s.y, s.width, s.height), plainColor(s.color), s.stroked});
  p.lineColor = plainColor(list.lineColor);
  p.lines.emplace_back(0, list.offsetY, width, list.offsetY);
  for (const auto &t : list.runs.ticks) p.lines.emplace_back(t.x, t.y, t.x, t.y - t.height);
  for (const auto &l : list.runs.labels)
    p.labels.emplace_back(QPointF(l.x, l.y + ascent), QString::fromStdString(l.text));
  return p;
}

void paintPlain(QImage &image, const Plain &p, const QFont &font) {
  QPainter painter(&image);
  // The view's painter is clipped to its drawn stretch (here the whole
  // view); without a clip Qt strokes every span off the image before
  // dropping it, a third slower at graduation 60, where two thirds of the
  // day lie off screen.
  painter.setClipRect(QRectF(0, 0, image.width(), image.height()));
  for (const auto &r : p.rects) {
    painter.fillRect(r.rect, r.color);
    if (r.stroked) {
      painter.setPen(r.color);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(r.rect);
    }
  }
  painter.setPen(p.lineColor);
  painter.drawLines(p.lines.data(), static_cast<int>(p.lines.size()));
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (const auto &[at, text] : p.labels) painter.drawText(at, text);
}

// One side's pan over the day: FRAMES frames from midnight under the middle
// to the next, each frame's paint timed.
void panOurs(Strip &strip, double dayPoints, int frames, std::vector<double> &out) {
  for (int f = 0; f < frames; ++f) {
    strip.ours.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    strip.line->setXOffset(-dayPoints * f / frames);
    strip.line->render(&strip.ours, QPoint(), QRegion(), QWidget::DrawChildren);
    out.push_back(msSince(start));
  }
}

void panReference(Strip &strip, double dayPoints, int frames, const QFont &font, double ascent,
                  std::vector<double> &out) {
  for (int f = 0; f < frames; ++f) {
    strip.line->setXOffset(-dayPoints * f / frames);
    const Plain plain = plainFrame(strip.line->drawList(), strip.line->width(), ascent);
    strip.reference.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    paintPlain(strip.reference, plain, font);
    out.push_back(msSince(start));
  }
}

// The first frame of a case on both sides: the same pixels, and a draw
// list that holds every span and a scale.
bool checkFirstFrame(Strip &strip, const Case &c, const QFont &font, double ascent) {
  strip.line->setXOffset(0);
  const auto list = strip.line->drawList();
  if (list.spans.size() != kRecordings + kFocusSpans || list.runs.ticks.empty() ||
      list.runs.labels.empty()) {
    std::fprintf(stderr, "%s: the draw list holds %zu spans, %zu ticks, %zu labels\n",
                 c.name().c_str(), list.spans.size(), list.runs.ticks.size(),
                 list.runs.labels.size());
    return false;
  }
  strip.ours.fill(Qt::white);
  strip.line->render(&strip.ours, QPoint(), QRegion(), QWidget::DrawChildren);
  strip.reference.fill(Qt::white);
  paintPlain(strip.reference, plainFrame(list, strip.line->width(), ascent), font);
  long differ = 0;
  for (int y = 0; y < strip.ours.height(); ++y)
    for (int x = 0; x < strip.ours.width(); ++x)
      if (strip.ours.pixel(x, y) != strip.reference.pixel(x, y)) ++differ;
  const char *dump = std::getenv("TIMELINE_DRAW_DUMP");
  if (differ != 0 && dump) {
    strip.ours.save(QString(dump) + "/ours.png");
    strip.reference.save(QString(dump) + "/reference.png");
  }
  if (differ != 0) {
    std::fprintf(stderr, "%s: the two sides' pictures differ in %ld pixels\n", c.name().c_str(),
                 differ);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROUNDS FRAMES\n", argv[0]);
    return 2;
  }
  const int rounds = std::atoi(argv[1]), frames = std::atoi(argv[2]);
  if (rounds < 1 || frames < 1) {
    std::fprintf(stderr, "ROUNDS and FRAMES must be at least 1\n");
    return 2;
  }
  QApplication app(argc, argv);
  zqSetVideoLandScreen(false);
  zqSetVideoFullScreen(false);
  const QFont font = systemFontOfSize(11);
  const double ascent = QFontMetricsF(font).ascent();

  const Day day = makeDay();
  std::vector<std::unique_ptr<Strip>> strips;
  std::vector<Case> cases;
  for (int width : {390, 1280}) {
    strips.push_back(std::make_unique<Strip>(width));
    for (int level : kLevels)
      for (bool dst : {false, true}) {
        Case c;
        c.width = width;
        c.level = level;
        c.dst = dst;
        cases.push_back(c);
      }
  }
  auto stripOf = [&](const Case &c) -> Strip & { return *strips[c.width == 390 ? 0 : 1]; };

  for (Case &c : cases) {
    setUp(stripOf(c), day, c);
    if (!checkFirstFrame(stripOf(c), c, font, ascent)) return 1;
  }
  for (int round = 0; round < rounds; ++round)
    for (Case &c : cases) {
      Strip &strip = stripOf(c);
      const double dayPoints = setUp(strip, day, c);
      if (round % 2 == 0) {
        panOurs(strip, dayPoints, frames, c.ours);
        panReference(strip, dayPoints, frames, font, ascent, c.reference);
      } else {
        panReference(strip, dayPoints, frames, font, ascent, c.reference);
        panOurs(strip, dayPoints, frames, c.ours);
      }
    }
  zqkit::setKeyWindow(nullptr);

  std::vector<double> allOurs, allReference;
  for (const Case &c : cases) {
    const double ourP99 = percentile(c.ours, 0.99), refP99 = percentile(c.reference, 0.99);
    std::printf(
        "%s: ours median %.3f p99 %.3f ms | reference median %.3f p99 %.3f ms | p99 ratio %.2f\n",
        c.name().c_str(), benchMedian(c.ours), ourP99, benchMedian(c.reference), refP99,
        refP99 > 0 ? ourP99 / refP99 : 0.0);
    allOurs.insert(allOurs.end(), c.ours.begin(), c.ours.end());
    allReference.insert(allReference.end(), c.reference.begin(), c.reference.end());
  }
  std::printf("all ours_median %.4f ours_p99 %.4f ref_median %.4f ref_p99 %.4f frames %zu\n",
              benchMedian(allOurs), percentile(allOurs, 0.99), benchMedian(allReference),
              percentile(allReference, 0.99), allOurs.size());
  return 0;
}
