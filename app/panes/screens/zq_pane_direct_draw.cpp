/*
 * Converts a pane's picture to BGRA in shared memory and puts it into the window over an X
 * connection of its own, past Qt's painting. The view arms a plan from its widget tree: the
 * window, the place, the clip and what lies over the picture. present() copies that plan, converts
 * under `drawing_`, and puts only if the plan's generation still stands. Two segments alternate,
 * so the last picture put stays whole for drawLatest() while the next is converted. Where both
 * locks are held, `drawing_` is taken before `lock_`, which guards the plan and the record of the
 * last put.
 */
#include "app/panes/screens/zq_pane_direct_draw.h"

#include "app/panes/screens/zq_pane_cpu_view.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

// In the top-level window's coordinates and not clipped by the widget's parents; the window itself
// lies at the origin.
QRect windowRectOf(const QWidget *w) {
  const QWidget *top = w->window();
  return QRect(w == top ? QPoint() : w->mapTo(top, QPoint()), w->size());
}

bool isAncestorOrSelf(const QObject *maybe, const QWidget *of) {
  for (const QWidget *w = of; w; w = w->parentWidget())
    if (w == maybe) return true;
  return false;
}

// Each pixel's alpha over the image's pixels: 255 everywhere, 0 everywhere
// or neither.
enum class DirectCover { None, Opaque, Translucent };
// Alphas of 255 and 128 together give Translucent, and so do 255 and 0. An image without pixels
// would count as Opaque, so the caller leaves empty rectangles out first.
DirectCover coverOf(const QImage &image) {
  bool any = false, all = true;
  for (int y = 0; y < image.height(); ++y) {
    const auto *row = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t a = row[x] >> 24;
      any = any || a != 0;
      all = all && a == 255;
    }
  }
  return all ? DirectCover::Opaque : any ? DirectCover::Translucent : DirectCover::None;
}

// Source-over of premultiplied `over` onto the BGRA pixels at `first`.
void compositeOver(uint8_t *first, int stride, const QImage &over) {
  for (int y = 0; y < over.height(); ++y) {
    const auto *src = reinterpret_cast<const uint32_t *>(over.constScanLine(y));
    auto *dst = reinterpret_cast<uint32_t *>(first + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < over.width(); ++x) {
      const uint32_t s = src[x];
      const uint32_t a = s >> 24;
      if (a == 0) continue;
      if (a == 255) {
        dst[x] = s;
        continue;
      }
      // `over` is premultiplied, so its channel is added as it is and only the pixel below is
      // weighted. With alpha 128, a channel of 64 over 200 gives 64 + (200 * 127 + 127) / 255 =
      // 164. The result's alpha is always 255, as the picture below counts as opaque.
      const uint32_t d = dst[x], keep = 255 - a;
      uint32_t out = 0xff000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = ((s >> shift) & 0xff) + (((d >> shift) & 0xff) * keep + 127) / 255;
        out |= std::min<uint32_t>(c, 255) << shift;
      }
      dst[x] = out;
    }
  }
}

}  // namespace

// `picture` is in window coordinates. The result splits what lies over it in two: opaque widgets
// are cut out of the clip, so Qt's pixels stay there, and translucent ones are kept as images to
// blend into each picture.
ZQPaneDirectCover zqPaneDirectCoverOf(QWidget *view, QRect picture) {
  ZQPaneDirectCover cover;
  // Qt paints a widget only inside each widget that holds it.
  QRect inside = picture;
  // Goes up to the window itself and stops there, so the clip ends at the window's edges as well.
  for (QWidget *w = view->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
    inside &= windowRectOf(w);
  cover.clip = QRegion(inside);
  std::vector<QWidget *> over;
  // The view's own children come first, then the later siblings at each level going up. That is
  // the stacking order from the bottom, and the overlays must keep it because convert() blends
  // them in turn.
  for (QObject *o : view->children())
    if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow()) over.push_back(w);
  for (QWidget *w = view; w && !w->isWindow(); w = w->parentWidget()) {
    QWidget *parent = w->parentWidget();
    if (!parent) break;
    const QObjectList &siblings = parent->children();
    // Children later in the list are stacked higher.
    for (auto it = siblings.begin() + siblings.indexOf(w) + 1; it != siblings.end(); ++it)
      if (auto *s = qobject_cast<QWidget *>(*it); s && !s->isWindow()) over.push_back(s);
  }
  for (QWidget *w : over) {
    if (!w->isVisible()) continue;
    const QRect at = windowRectOf(w) & picture;
    if (at.isEmpty()) continue;
    // A new QImage's pixels are uninitialised; without the fill, coverOf() would judge leftover
    // memory where the widget paints nothing.
    QImage pixels(at.size(), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    // The overlapping part in the widget's own coordinates: a widget at (90, 40) under a picture
    // starting at (100, 50) is rendered from its (10, 10). DrawChildren without
    // DrawWindowBackground leaves unpainted places transparent.
    const QPoint local = at.topLeft() - windowRectOf(w).topLeft();
    w->render(&pixels, QPoint(), QRegion(QRect(local, at.size())), QWidget::DrawChildren);
    switch (coverOf(pixels)) {
      case DirectCover::None: break;
      case DirectCover::Opaque: cover.clip -= at; break;
      case DirectCover::Translucent: cover.overlays.push_back({at, std::move(pixels)}); break;
    }
  }
  return cover;
}

// True when the event may have changed what the plan was built from: the picture's place, the
// clip, the overlays or the window's id. Event types not listed leave the plan in force.
bool zqPaneDirectEventDrops(const QWidget *view, QRect picture, const QObject *watched,
                            const QEvent *event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
    case QEvent::ParentAboutToChange:
    case QEvent::WindowStateChange:
    case QEvent::Paint:
    case QEvent::Close:
    case QEvent::WinIdChange: break;
    default: return false;
  }
  if (!watched || !watched->isWidgetType()) return false;
  const auto *w = static_cast<const QWidget *>(watched);
  if (w->window() != view->window()) return false;
  if (event->type() == QEvent::Paint) {
    // The view's own paint (an expose, a widget's repaint over it): Qt's
    // flush of it lands after pictures put meanwhile, so none is put until
    // the paint is done and the plan made again. Another widget's paint
    // over the picture is one Qt lays over it.
    if (w == view) return true;
    // The event's rectangle is in the painted widget's coordinates, while the picture is in the
    // window's.
    const QRect reach =
        static_cast<const QPaintEvent *>(event)->rect().translated(windowRectOf(w).topLeft());
    return reach.intersects(picture);
  }
  // Whatever the view or what holds it does moves the picture or what is
  // around it.
  if (isAncestorOrSelf(w, view)) return true;
  // The widget already has its new geometry here, so the old one is added: what it uncovered
  // matters as much as what it covers now. After a move from x = 10 to x = 50 the rectangle is
  // also taken 40 to the left.
  QRect reach = windowRectOf(w);
  if (event->type() == QEvent::Move) {
    const auto *m = static_cast<const QMoveEvent *>(event);
    reach |= reach.translated(m->oldPos() - m->pos());
  } else if (event->type() == QEvent::Resize) {
    reach |= QRect(reach.topLeft(), static_cast<const QResizeEvent *>(event)->oldSize());
  }
  return reach.intersects(picture);
}

struct ZQPaneDirectDraw::Connection {
  xcb_connection_t *c = nullptr;
  // The event code of a finished put. The server assigns the extension's first code, so it is
  // worked out for each connection.
  uint8_t completion = 0;
  xcb_atom_t pidAtom = XCB_ATOM_NONE;
  ~Connection() {
    if (c) xcb_disconnect(c);
  }
};

// Null where direct drawing cannot work: another platform, no connection, or a server without the
// shared memory extension. The early returns close the connection through `x`.
std::shared_ptr<ZQPaneDirectDraw> ZQPaneDirectDraw::create(QWidget *view) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto x = std::make_unique<Connection>();
  x->c = xcb_connect(nullptr, nullptr);
  if (!x->c || xcb_connection_has_error(x->c)) return nullptr;
  const xcb_query_extension_reply_t *ext = xcb_get_extension_data(x->c, &xcb_shm_id);
  if (!ext || !ext->present) return nullptr;
  // Only whether a reply comes matters; the version numbers in it are not read.
  xcb_shm_query_version_reply_t *version =
      xcb_shm_query_version_reply(x->c, xcb_shm_query_version(x->c), nullptr);
  if (!version) return nullptr;
  std::free(version);
  x->completion = static_cast<uint8_t>(ext->first_event + XCB_SHM_COMPLETION);
  return std::shared_ptr<ZQPaneDirectDraw>(new ZQPaneDirectDraw(view, std::move(x)));
}

ZQPaneDirectDraw::ZQPaneDirectDraw(QWidget *view, std::unique_ptr<Connection> connection)
    : view_(view), x_(std::move(connection)) {}

ZQPaneDirectDraw::~ZQPaneDirectDraw() {
  std::lock_guard<std::mutex> drawing(drawing_);
  // The server may still read a segment: wait for its completions.
  while (!lost_.load() && (segments_[0].busy || segments_[1].busy))
    if (!readEvents(true)) break;
  for (Segment &s : segments_) freeSegment(s);
  if (gc_) xcb_free_gc(x_->c, gc_);
  // Detaching and freeing the context are only queued by xcb, so they are sent before the
  // connection closes with `x_`.
  xcb_flush(x_->c);
  sws_freeContext(scaler_);
  sws_freeContext(converter_);
}

// Waits for the server's reply. A missing atom, a missing property or one of another form all
// count as not this process's window. The atom is looked up until found, then kept.
bool ZQPaneDirectDraw::ownWindow(uint32_t window) {
  // The connection is opened on the display the environment names; Qt's
  // may be another (its -display option): the window must be this
  // process's own there, as Qt marks its windows.
  if (x_->pidAtom == XCB_ATOM_NONE) {
    static const char kPid[] = "_NET_WM_PID";
    // The 1 asks for the atom only if it already exists, so a server where no client has made it
    // answers with XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(x_->c, xcb_intern_atom(x_->c, 1, sizeof kPid - 1, kPid), nullptr);
    if (!atom) return false;
    x_->pidAtom = atom->atom;
    std::free(atom);
    if (x_->pidAtom == XCB_ATOM_NONE) return false;
  }
  const xcb_atom_t pidAtom = x_->pidAtom;
  xcb_get_property_reply_t *property = xcb_get_property_reply(
      x_->c, xcb_get_property(x_->c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  if (!property) return false;
  bool own = false;
  if (property->format == 32 && xcb_get_property_value_length(property) == 4) {
    uint32_t pid = 0;
    std::memcpy(&pid, xcb_get_property_value(property), 4);
    own = pid == static_cast<uint32_t>(getpid());
  }
  std::free(property);
  return own;
}

// Reads the widget tree, so it belongs on the main thread. The old plan goes first, so a false
// return leaves none in force.
bool ZQPaneDirectDraw::arm(const ZQPanePicture *pane, QSize source, QRect picture,
                           platform::YuvColor color) {
  drop();
  QWidget *view = view_;
  if (!view || !pane || lost_.load() || picture.isEmpty() || !view->isVisible()) return false;
  QWidget *top = view->window();
  QWindow *native = top ? top->windowHandle() : nullptr;
  if (!native || !native->isExposed()) return false;
  const auto window = static_cast<uint32_t>(native->winId());
  xcb_get_geometry_reply_t *geometry =
      xcb_get_geometry_reply(x_->c, xcb_get_geometry(x_->c, window), nullptr);
  if (!geometry) return false;
  const uint8_t depth = geometry->depth;
  std::free(geometry);
  // The converter writes four bytes a pixel, which is the layout the put hands over for these two
  // depths.
  if ((depth != 24 && depth != 32) || !ownWindow(window)) return false;
  Plan plan;
  plan.armed = true;
  plan.pane = pane;
  plan.window = window;
  plan.depth = depth;
  plan.source = source;
  // From the view's coordinates to the window's, which the clip, the overlays and the put all
  // share.
  plan.at = picture.translated(view->mapTo(top, QPoint()));
  plan.color = color;
  // Built before `lock_` is taken, since rendering the overlays can take long and present() needs
  // that lock.
  auto cover = std::make_shared<ZQPaneDirectCover>(zqPaneDirectCoverOf(view, plan.at));
  if (cover->clip.isEmpty()) return false;
  plan.cover = std::move(cover);
  std::lock_guard<std::mutex> guard(lock_);
  plan.generation = ++generation_;
  plan_ = std::move(plan);
  return true;
}

// Once this returns, no put of the dropped plan follows: present() checks the generation and puts
// under the same lock. A conversion already running is finished but not shown.
void ZQPaneDirectDraw::drop() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!plan_.armed) return;
  plan_ = {};
  ++generation_;
}

bool ZQPaneDirectDraw::armed() const {
  std::lock_guard<std::mutex> guard(lock_);
  return plan_.armed;
}

QRect ZQPaneDirectDraw::plannedAt() const {
  std::lock_guard<std::mutex> guard(lock_);
  return plan_.armed ? plan_.at : QRect();
}

// Paints the last picture put, if it was put after the count `after` and has exactly `size`. With
// `after` 5, a last count of 5 paints nothing and 6 does. The pixels hold still meanwhile, as
// present() converts only into the other segment.
bool ZQPaneDirectDraw::drawLatest(QPainter &painter, QPoint at, QSize size, uint64_t after) {
  std::lock_guard<std::mutex> guard(lock_);
  if (latest_ < 0 || latestCount_ <= after) return false;
  const Segment &s = segments_[latest_];
  if (!s.memory || s.size != size) return false;
  // Wraps the segment's memory without copying. Rows lie at the padded stride, which can be wider
  // than the picture.
  const QImage image(s.memory, size.width(), size.height(),
                     static_cast<qsizetype>(ZQPaneScaledPicture::stride(size.width())) * 4,
                     QImage::Format_RGB32);
  painter.drawImage(at, image);
  // The segment has the translucent widgets blended in. Their places get the picture's bare pixels
  // back, since Qt paints those widgets over the view itself and they would otherwise show twice.
  for (const ZQPaneDirectCover::Overlay &u : s.under)
    painter.drawImage(at + u.at.topLeft(), u.pixels);
  return true;
}

// Handles all events at hand; with `wait` it blocks for the first one only, then polls. False
// means the connection is lost, which `lost_` then records for good.
bool ZQPaneDirectDraw::readEvents(bool wait) {
  for (;;) {
    xcb_generic_event_t *e = wait ? xcb_wait_for_event(x_->c) : xcb_poll_for_event(x_->c);
    wait = false;
    if (!e) {
      if (xcb_connection_has_error(x_->c)) {
        lost_.store(true);
        return false;
      }
      return true;
    }
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    const uint8_t type = e->response_type & 0x7f;
    if (type == x_->completion) {
      const auto *done = reinterpret_cast<const xcb_shm_completion_event_t *>(e);
      for (Segment &s : segments_)
        if (s.seg == done->shmseg) s.busy = false;
    } else if (type == 0) {
      // A put the server refused (its window gone): no completion comes.
      const auto *error = reinterpret_cast<const xcb_generic_error_t *>(e);
      // An error carries only the low 16 bits of the request's number: a put numbered 0x12345 is
      // matched by 0x2345.
      for (Segment &s : segments_)
        if (s.busy && (s.sequence & 0xffff) == error->sequence) s.busy = false;
    }
    std::free(e);
  }
}

// Only for a segment the server has finished reading. The reset also clears `busy` and `under`,
// and makes a second call do nothing.
void ZQPaneDirectDraw::freeSegment(Segment &s) {
  if (s.seg) xcb_shm_detach(x_->c, s.seg);
  if (s.memory) shmdt(s.memory);
  s = {};
}

// A segment only grows: a smaller picture reuses the memory and changes just `size`, from which
// the stride follows. On failure the segment is left empty, as the old one was freed first.
bool ZQPaneDirectDraw::segmentFor(Segment &s, QSize size) {
  const size_t bytes = static_cast<size_t>(ZQPaneScaledPicture::stride(size.width())) * 4 *
                           static_cast<size_t>(ZQPaneScaledPicture::rows(size.height())) +
                       ZQPaneScaledPicture::kPadding;
  if (s.memory && s.bytes >= bytes) {
    s.size = size;
    return true;
  }
  freeSegment(s);
  // The owner's alone: no other user reads the pictures.
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void *memory = shmat(id, nullptr, 0);
  // shmat reports failure as -1, not as null.
  if (memory == reinterpret_cast<void *>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  const xcb_shm_seg_t seg = xcb_generate_id(x_->c);
  // The checked attach waits for the server's answer, so the id is removed only after the server
  // has attached or refused. The last argument makes the server's mapping read-only.
  xcb_generic_error_t *error =
      xcb_request_check(x_->c, xcb_shm_attach_checked(x_->c, seg, static_cast<uint32_t>(id), 1));
  // Attached by the server (or refused): the segment goes once both let go.
  shmctl(id, IPC_RMID, nullptr);
  // `s` does not own the memory yet, so it is detached here. Setting `lost_` keeps later arm() and
  // present() calls from trying again.
  if (error) {
    std::free(error);
    shmdt(memory);
    lost_.store(true);
    return false;
  }
  s.seg = seg;
  s.memory = static_cast<uint8_t *>(memory);
  s.id = id;
  s.bytes = bytes;
  s.size = size;
  return true;
}

// Fills `into` with the picture at the plan's size, overlays blended in; false where the pane's
// picture does not fit the plan. The pane's own picture is only read, and its `fresh` mark is left
// as it is.
bool ZQPaneDirectDraw::convert(ZQPanePicture &pane, const Plan &plan, Segment &into) {
  const QSize size = plan.at.size();
  const int w = size.width(), h = size.height();
  const ZQPaneScaledPicture::Planes *yuv = nullptr;
  ZQPaneScaledPicture::Planes own;
  if (!pane.planesHoldPicture()) {
    ZQPaneScaledPicture &kept = pane.scaledPicture();
    if (!kept.fresh || kept.width != w || kept.height != h ||
        QSize(kept.sourceWidth, kept.sourceHeight) != plan.source ||
        kept.bytes.size() != ZQPaneScaledPicture::bytesFor(w, h))
      return false;
    own = ZQPaneScaledPicture::planesIn(kept.bytes.data(), w, h);
    yuv = &own;
  } else {
    const QSize from(pane.picWith, pane.picHeight);
    // Chroma planes are read at half the width and height, which is exact only for even sides.
    if (from != plan.source || (from.width() & 1) || (from.height() & 1)) return false;
    if (from == size) {
      // Drawn at its own size: the planes themselves, padded by what
      // follows them in the pane's buffers.
      own.plane[0] = pane.pucDataY();
      own.plane[1] = pane.pucDataU();
      own.plane[2] = pane.pucDataV();
      own.stride[0] = from.width();
      own.stride[1] = own.stride[2] = from.width() / 2;
      // The converter works on the padded width, but these planes have no spare columns at the end
      // of a row. Only a width that needs no padding can be read in place.
      if (ZQPaneScaledPicture::stride(w) != w) return false;
    } else {
      if (!scaler_ || scalerFrom_ != from || scalerTo_ != size) {
        sws_freeContext(scaler_);
        scaler_ = sws_getContext(from.width(), from.height(), AV_PIX_FMT_YUV420P, w, h,
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        scalerFrom_ = from;
        scalerTo_ = size;
        if (!scaler_) return false;
      }
      scaled_.resize(ZQPaneScaledPicture::bytesFor(w, h));
      own = ZQPaneScaledPicture::planesIn(scaled_.data(), w, h);
      const uint8_t *in[3] = {pane.pucDataY(), pane.pucDataU(), pane.pucDataV()};
      const int inStrides[3] = {from.width(), from.width() / 2, from.width() / 2};
      sws_scale(scaler_, in, inStrides, 0, from.height(), own.plane, own.stride);
    }
    yuv = &own;
  }
  const int paddedW = ZQPaneScaledPicture::stride(w), paddedH = ZQPaneScaledPicture::rows(h);
  // Made for the padded size, so different picture sizes that pad to the same one share a
  // converter. The extra columns and rows stay in the segment; the put leaves them out.
  if (!converter_ || converterColor_ != plan.color || scalerKeyOf_ != QSize(paddedW, paddedH)) {
    sws_freeContext(converter_);
    converter_ = zqPaneCpuConverter(paddedW, paddedH, plan.color);
    converterColor_ = plan.color;
    scalerKeyOf_ = QSize(paddedW, paddedH);
    if (!converter_) return false;
  }
  uint8_t *out[1] = {into.memory};
  const int outStrides[1] = {paddedW * 4};
  sws_scale(converter_, yuv->plane, yuv->stride, 0, paddedH, out, outStrides);
  // What Qt would paint over the picture, laid over it here; the
  // picture's own pixels there kept for the view's paint.
  into.under.clear();
  for (const ZQPaneDirectCover::Overlay &o : plan.cover->overlays) {
    const QRect local = o.at.translated(-plan.at.topLeft());
    // Four bytes a pixel: with a padded width of 640, an overlay at (10, 2) in the picture starts
    // at byte 2 * 2560 + 40 = 5160.
    uint8_t *first =
        into.memory + static_cast<ptrdiff_t>(local.y()) * outStrides[0] + local.x() * 4;
    // Copied before the blending below overwrites these pixels. Where overlays overlap, the later
    // copy already holds the earlier overlay.
    QImage under(local.size(), QImage::Format_RGB32);
    for (int y = 0; y < local.height(); ++y)
      std::memcpy(under.scanLine(y), first + static_cast<ptrdiff_t>(y) * outStrides[0],
                  static_cast<size_t>(local.width()) * 4);
    into.under.push_back({local, std::move(under)});
    compositeOver(first, outStrides[0], o.pixels);
  }
  return true;
}

// True only once the picture's put has been sent. May block until the server has finished reading
// the segment to be reused.
bool ZQPaneDirectDraw::present(ZQPanePicture &pane) {
  Plan plan;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!plan_.armed || plan_.pane != &pane) return false;
    // Worked on as a copy, so that `lock_` is free during the conversion and the main thread can
    // drop the plan meanwhile. The copy shares the cover, which therefore outlives a drop.
    plan = plan_;
  }
  // The plan holds only for a flat picture in the colour it was armed with; the colour is resolved
  // by the source height, so the comparison is between final values.
  if (lost_.load() || pane.dwDataType.load() != 0 || pane.isFishEyeBowl.load() ||
      pane.fishEyeDataCount.load() != 0 || zqFishEyeModeActive() ||
      pane.picColor.resolved(plan.source.height()) != plan.color)
    return false;
  std::lock_guard<std::mutex> drawing(drawing_);
  if (!readEvents(false)) return false;
  // The segment not last put; the server may still read it.
  Segment &into = segments_[latest_ == 0 ? 1 : 0];
  while (into.busy)
    if (!readEvents(true) || lost_.load()) return false;
  if (!segmentFor(into, plan.at.size()) || !convert(pane, plan, into)) return false;
  std::lock_guard<std::mutex> guard(lock_);
  // Dropped meanwhile: what now lies over the picture is Qt's to paint.
  if (!plan_.armed || plan_.generation != plan.generation) return false;
  // A graphics context is made for one window's root and depth, so a new window gets a new one. It
  // starts without a clip; resetting `clipGeneration_` makes the step below set one. Exposure
  // events are turned off, as readEvents() has no use for them.
  if (gcWindow_ != plan.window) {
    if (gc_) xcb_free_gc(x_->c, gc_);
    gc_ = xcb_generate_id(x_->c);
    const uint32_t noExposures = 0;
    xcb_create_gc(x_->c, gc_, plan.window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    gcWindow_ = plan.window;
    clipGeneration_ = 0;
  }
  // The clip changes only with the plan, so pictures under the same plan skip this.
  if (clipGeneration_ != plan.generation) {
    std::vector<xcb_rectangle_t> rects;
    for (const QRect &r : plan.cover->clip)
      rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                       static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
    xcb_set_clip_rectangles(x_->c, XCB_CLIP_ORDERING_UNSORTED, gc_, 0, 0,
                            static_cast<uint32_t>(rects.size()), rects.data());
    clipGeneration_ = plan.generation;
  }
  const QSize size = plan.at.size();
  // The padded size describes the image in memory and the plain size the part copied from it. The
  // 1 after the format asks for the completion event, without which `busy` would never be cleared
  // after a successful put.
  const xcb_void_cookie_t put = xcb_shm_put_image(
      x_->c, plan.window, gc_, static_cast<uint16_t>(ZQPaneScaledPicture::stride(size.width())),
      static_cast<uint16_t>(ZQPaneScaledPicture::rows(size.height())), 0, 0,
      static_cast<uint16_t>(size.width()), static_cast<uint16_t>(size.height()),
      static_cast<int16_t>(plan.at.x()), static_cast<int16_t>(plan.at.y()), plan.depth,
      XCB_IMAGE_FORMAT_Z_PIXMAP, 1, into.seg, 0);
  xcb_flush(x_->c);
  // Set while `drawing_` is still held, so no other present() can read the completion before the
  // segment is marked. The sequence number lets readEvents() match a refusal to this put.
  into.busy = true;
  into.sequence = put.sequence;
  latest_ = static_cast<int>(&into - segments_);
  latestCount_ = presented_.fetch_add(1) + 1;
  return true;
}
