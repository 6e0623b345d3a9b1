#pragma once
// A CPU view's new pictures put into the window by the thread that stored
// them, on the xcb platform: no bell, no main-thread paint, no round trip
// per picture. The main thread keeps a plan of where the picture goes and
// what lies over it (the window, the picture's rectangle in the window's
// pixels, the part of it no opaque widget covers, and the translucent
// widgets' pixels composited source-over onto each picture as Qt would
// paint them); the thread that stored a picture converts it into one of
// two MIT-SHM segments of the view's own X connection and puts it there,
// reading the completion events off its own connection before it reuses
// a segment. The plan is dropped at once (back to Qt's own paints) on
// anything that may change what lies over or under the picture: the view
// or an ancestor moved, resized, hidden or restacked, a widget shown,
// hidden, moved or painted over the picture, the view's own paint, the
// window's state changed;
// the view drops it on a zoom, a new picture size or colour too. The last
// picture put stays where the view's own paint finds it (drawLatest), so
// that a Qt paint of the view never shows an older one.
//
// Off the xcb platform, or where the X server has no MIT-SHM, create()
// gives none and nothing changes.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "app/files/zq_pane_picture.h"
#include "platform/foundation/yuv_color.h"

class QPainter;
struct SwsContext;

// What lies over a view's picture in its window, as the plan keeps it.
struct ZQPaneDirectCover {
  // The picture's part no opaque widget covers, in window pixels.
  QRegion clip;
  // The translucent widgets' pixels over the picture, premultiplied, each
  // at its place in window pixels.
  struct Overlay {
    QRect at;
    QImage pixels;
  };
  std::vector<Overlay> overlays;
};

// The part of `picture` (window pixels) inside every widget holding
// `view`, less the widgets stacked over it (its children, its later
// siblings and those of each ancestor up to its window) that are visible
// and reach it: those whose pixels over it are all opaque are cut out of
// the clip, the others kept as overlays. Main thread.
ZQPaneDirectCover zqPaneDirectCoverOf(QWidget *view, QRect picture);

// Whether `event` on `watched` may change what lies over or under a
// picture drawn at `picture` (window pixels) by `view`. Main thread.
bool zqPaneDirectEventDrops(const QWidget *view, QRect picture, const QObject *watched,
                            const QEvent *event);

class ZQPaneDirectDraw : public ZQPaneDirectSink {
 public:
  // None off xcb, or where the X server cannot take MIT-SHM puts.
  static std::shared_ptr<ZQPaneDirectDraw> create(QWidget *view);
  ~ZQPaneDirectDraw() override;

  // Main thread: the plan for pictures of `source` size from `pane` drawn
  // at `picture` (the view's pixels, device pixels at a ratio of 1) in the
  // colour `color`. False, no plan, where the view is not where it can be
  // drawn straight (not shown, no native window).
  bool arm(const ZQPanePicture *pane, QSize source, QRect picture, platform::YuvColor color);
  // Main thread: back to Qt's paints; the pictures already put stay.
  void drop();
  bool armed() const;
  // Where the plan puts pictures, in window pixels; empty without one.
  QRect plannedAt() const;
  // Pictures put so far (any thread).
  uint64_t presented() const { return presented_.load(); }

  // The view's paint: the last picture put, at `at` in the view, when it
  // was put after `after` (a presented() count) and is of `size`; false,
  // nothing drawn, otherwise.
  bool drawLatest(QPainter &painter, QPoint at, QSize size, uint64_t after);

  // Under the pane's lock, on the thread that stored its picture.
  bool present(ZQPanePicture &pane) override;

 private:
  struct Connection;
  struct Segment {
    uint32_t seg = 0;
    uint8_t *memory = nullptr;
    int id = -1;
    size_t bytes = 0;
    bool busy = false;
    unsigned int sequence = 0;
    QSize size;
    // The picture's pixels under the overlays (picture coordinates), as
    // they were before the overlays were composited: the view's paint
    // lays these back, Qt painting the widgets over them itself.
    std::vector<ZQPaneDirectCover::Overlay> under;
  };
  struct Plan {
    uint64_t generation = 0;
    bool armed = false;
    const ZQPanePicture *pane = nullptr;
    uint32_t window = 0;
    uint8_t depth = 0;
    QSize source;
    QRect at;  // window pixels
    platform::YuvColor color;
    std::shared_ptr<const ZQPaneDirectCover> cover;
  };
  ZQPaneDirectDraw(QWidget *view, std::unique_ptr<Connection> connection);
  // The completion events and errors waiting; with `wait`, blocks for one.
  // False once the connection is lost.
  bool readEvents(bool wait);
  bool segmentFor(Segment &s, QSize size);
  // Whether `window` on this connection is one of this process's.
  bool ownWindow(uint32_t window);
  void freeSegment(Segment &s);
  bool convert(ZQPanePicture &pane, const Plan &plan, Segment &into);

  QPointer<QWidget> view_;
  std::unique_ptr<Connection> x_;
  // The plan and the last picture put: the paint reads under it.
  mutable std::mutex lock_;
  Plan plan_;
  uint64_t generation_ = 0;
  int latest_ = -1;
  uint64_t latestCount_ = 0;
  std::atomic<uint64_t> presented_{0};
  // The drawing thread's own: segments, GC, scalers.
  std::mutex drawing_;
  Segment segments_[2];
  uint32_t gc_ = 0, gcWindow_ = 0;
  uint64_t clipGeneration_ = 0;
  SwsContext *scaler_ = nullptr, *converter_ = nullptr;
  QSize scalerFrom_, scalerTo_;
  platform::YuvColor converterColor_;
  QSize scalerKeyOf_;
  std::vector<uint8_t> scaled_;
  std::atomic<bool> lost_{false};
};
