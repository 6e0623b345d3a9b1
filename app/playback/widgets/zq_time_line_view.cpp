// The time line's offset, width, pan and drawing.
#include "app/playback/widgets/zq_time_line_view.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <algorithm>
#include <atomic>

#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/zq_kit_palette.h"
#include "app/panes/zq_video_screen_modes.h"
#include "app/playback/widgets/zq_time_line_paint.h"
#include "platform/foundation/logger.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

namespace {

// Shared by drawList(), which measures labels, and paintEvent(), which draws them; with two
// different fonts the fitting test would be wrong.
QFont timeLineFont() { return systemFontOfSize(11); }

}  // namespace

// The widths as the playback model's queue threads read them.
struct ZQTimeLineView::PublishedWidths {
  // Atomic because the view writes them while the model's queue threads read them through
  // widthsForModel().
  std::atomic<double> screenWidth{0}, halfHourWidth{0};
};

ZQTimeLineView::ZQTimeLineView(QWidget *parent)
    : QWidget(parent), publishedWidths_(std::make_shared<PublishedWidths>()) {
  setObjectName("ZQTimeLineView");
  // Without this attribute Qt sends the widget no touch events, and event() would see none of its
  // touch cases.
  setAttribute(Qt::WA_AcceptTouchEvents);
  // A drag either way moves the line; none of it opens the side menu.
  platform::ui::SideMenuContainer::keepDragsOf(this);
  // Set up as for an empty frame (a widget's own default size is none the
  // owner chose): no slot width yet.
  heightHour_ = heightHalfHour_ = 5;
  publishWidths_();
}

void ZQTimeLineView::initialize() {
  // Goes through the zoom setter, so 390 points give a slot of 48.75. With a pane selected, the
  // first call starts from width 0, which counts as the lower limit, so the pane's spans are not
  // multiplied by an infinite ratio.
  setHalfHourWidth(width() / 8.0);
  focusOffsetRecordList.clear();
  offsetY_ = height();
  heightHour_ = heightHalfHour_ = 5;
  isClipRecord_ = false;
  // Published again because the setter returns early on an ignored width, and the screen's width
  // may have changed all the same.
  publishWidths_();
  update();
}

// The view holds the model weakly and does not keep it alive. Null means no model or no selected
// pane, and callers have to handle both.
zq_playback::ZQPlaybackModel::Pane ZQTimeLineView::selectedPane_() const {
  const auto model = recordModel_.lock();
  return model ? model->getSelectRecordCell() : nullptr;
}

// Tells the delegate even when the value is unchanged. It schedules no repaint; the zoom setter
// and the pan call update() themselves.
void ZQTimeLineView::setXOffset(double offset) {
  xOffset_ = offset;
  if (delegate_) delegate_->timeLine(this, xOffset_);
}

void ZQTimeLineView::setYOffset(double offset) {
  yOffset_ = offset;
  offsetY_ = offset;
}

// The zoom is worked out from the old width before anything is stored. From 48.75 to 97.5 on a 390
// point screen the ratio is 2: a span {100, 20, 2} becomes {200, 40, 2} and an offset of 40
// becomes 80.
void ZQTimeLineView::setHalfHourWidth(double width) {
  const auto pane = selectedPane_();
  const zq_playback::ZQTimeLineZoom zoom = zq_playback::zqTimeLineZoom(
      halfHourWidth_, width, heightHalfHour_, zqkit::screenSize().width(),
      pane ? std::optional<int32_t>(pane->gradutionState.load()) : std::nullopt);
  if (!zoom.applies) return;
  // Stored before the limit is checked, so a refused zoom still changes the slot width while the
  // offsets stay as they were.
  halfHourWidth_ = width;
  publishWidths_();
  update();
  // At a limit the owner changes the graduation and recomputes every
  // offset from the playing time: nothing is rescaled here.
  if (zoom.refusal) {
    APP_LOG_INFO("%@", *zoom.refusal);
    return;
  }
  if (!zoom.rescales) return;
  // Spans come in threes: start offset, width, record type. The 3 is that stride, which leaves the
  // type unscaled.
  if (pane) zq_playback::zqTimeLineRescaleSpans(pane->offsetRecordList, zoom.ratio, 3);
  setClipRecordStart(zoom.ratio * clipRecordStart_);
  // Comes last, so the delegate is called when the spans and the recording mark already match the
  // new width.
  setXOffset(zoom.ratio * xOffset_);
}

void ZQTimeLineView::setIsClipRecord(bool clip) {
  isClipRecord_ = clip;
  update();
}

void ZQTimeLineView::setClipRecordStart(double xOffset) {
  clipRecordStart_ = xOffset;
  clipRecordEnd_ = xOffset;
}

void ZQTimeLineView::setDrawnRange(double left, double right) {
  drawnRange_ = std::make_pair(left, right);
  update();
}

// Clamped on reading rather than when set, so the stretch follows a later resize: -20 to 500 reads
// as 0 to 390 in a view 390 wide. The result can be empty, which paintEvent() checks.
std::pair<double, double> ZQTimeLineView::drawnRange() const {
  if (!drawnRange_) return {0.0, static_cast<double>(width())};
  return {std::max(0.0, drawnRange_->first), std::min<double>(width(), drawnRange_->second)};
}

// Taken from the screen, not from this view's width. On a notched screen 844 points long in
// landscape the middle falls at 844 / 2 - 44 = 378. With no known pixel size the screen counts as
// not notched.
double ZQTimeLineView::centreWidth() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  const bool notched = mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  return zq_playback::zqTimeLineCentreWidth(zqkit::screenSize().width(), zqVideoLandScreen(),
                                            notched);
}

// --------------------------------------------------------------------- pan

void ZQTimeLineView::panPressed_(QPointF at) {
  // Having a value marks a press in progress; moves are ignored without it, as after a cancel.
  panPress_ = at;
  panning_ = false;
  panLastX_ = at.x();
}

void ZQTimeLineView::panMovedTo_(QPointF at) {
  if (!panPress_) return;
  const int state = panning_ ? 2 : 1;
  panning_ = true;
  // Measured from the previous step: a press at 100 and moves to 130 and 150 give 30 with state 1,
  // then 20 with state 2.
  const double t = at.x() - panLastX_;
  panLastX_ = at.x();  // the translation starts again from here
  setXOffset(xOffset_ + t);
  update();
  if (delegate_) delegate_->timeLine(this, QPointF(t, 0), state);
  // Read after both delegate calls, so an offset the delegate sets during them is the one the
  // mark's end takes.
  clipRecordEnd_ = xOffset_;
}

void ZQTimeLineView::panReleased_(QPointF at) {
  // Kept before the state is cleared; the delegate is then called with the pan already over.
  const bool began = panning_;
  panPress_.reset();
  panning_ = false;
  if (!began) return;  // a press without a move is no pan
  // The last stretch is reported but not applied: a move to 90 and a release at 85 send -5 and
  // leave the offset alone.
  if (delegate_) delegate_->timeLine(this, QPointF(at.x() - panLastX_, 0), 3);
  clipRecordEnd_ = xOffset_;
}

// Keeps the offset reached so far and, unlike a release, tells the delegate nothing.
void ZQTimeLineView::panCancelled_() {
  const bool began = panning_;
  panPress_.reset();
  panning_ = false;
  if (began) clipRecordEnd_ = xOffset_;
}

void ZQTimeLineView::mousePressEvent(QMouseEvent *event) { panPressed_(event->position()); }
void ZQTimeLineView::mouseMoveEvent(QMouseEvent *event) { panMovedTo_(event->position()); }
void ZQTimeLineView::mouseReleaseEvent(QMouseEvent *event) { panReleased_(event->position()); }

bool ZQTimeLineView::event(QEvent *event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto *touch = static_cast<QTouchEvent *>(event);
      // Consumed, since there is no position to pan to and first() needs a non-empty list.
      if (touch->points().isEmpty()) return true;
      // Only the first point listed drives the pan; other fingers are not looked at.
      const QPointF at = touch->points().first().position();
      if (event->type() == QEvent::TouchBegin)
        panPressed_(at);
      else if (event->type() == QEvent::TouchUpdate)
        panMovedTo_(at);
      else
        panReleased_(at);
      // Qt sends the later updates of a touch only if its begin was accepted, and otherwise may
      // turn the touch into mouse events, which would reach the same pan methods.
      event->accept();
      return true;
    }
    case QEvent::TouchCancel:
      panCancelled_();
      event->accept();
      return true;
    default: return QWidget::event(event);
  }
}

// ----------------------------------------------------------------- drawing

zq_playback::ZQTimeLineDrawList ZQTimeLineView::drawList() const {
  zq_playback::ZQTimeLineDrawInput in;
  in.centreWidth = centreWidth();
  in.bounds = width();
  in.height = height();
  in.xOffset = xOffset_;
  in.halfHourWidth = halfHourWidth_;
  in.isSectionPlay = isSectionPlay;
  in.focusOffsetRecordList = focusOffsetRecordList;
  in.landscapeOrFullScreen = zqVideoLandScreen() || zqVideoFullScreen();
  // Without a pane the input keeps its defaults, which label every 20 minutes.
  if (const auto pane = selectedPane_()) {
    in.hasPane = true;
    in.gradution = pane->gradutionState.load();
    in.offsetRecordList = pane->offsetRecordList;
    const auto bean = pane->channelInfo ? pane->channelInfo->previewDstTimeBean() : nullptr;
    // Daylight saving is passed on only for a non-zero shift; otherwise the day is one plain
    // scale. A missing begin or end time counts as hour 0.
    if (bean && bean->deviceTimeDST != 0) {
      in.dst.shift = bean->deviceTimeDST;
      in.dst.offsetStart = pane->offsetDstStart;
      in.dst.offsetEnd = pane->offsetDstEnd;
      in.dst.beginHour = bean->beginTime ? bean->beginTime->hour : 0;
      in.dst.endHour = bean->endTime ? bean->endTime->hour : 0;
    }
  }
  zq_playback::ZQTimeLineDrawList list = zq_playback::zqTimeLineDrawList(in);
  // A label cut at an end of the drawn stretch, or under the date and time,
  // would read as another time.
  const auto [left, right] = drawnRange();
  const QFontMetricsF metrics(timeLineFont());
  auto &labels = list.runs.labels;
  // Only labels are dropped here; their ticks stay in the list.
  labels.erase(
      std::remove_if(labels.begin(), labels.end(),
                     [&](const zq_playback::ZQTimeLineLabel &l) {
                       const double w = metrics.horizontalAdvance(QString::fromStdString(l.text));
                       // A label that just touches an end is kept. In a range of 0 to 390, one
                       // starting at -6 is dropped, as is one starting at 384 that is wider than 6
                       // points.
                       if (l.x < left || l.x + w > right) return true;
                       return labelGap_ && l.x + w > labelGap_->first && l.x < labelGap_->second;
                     }),
      labels.end());
  return list;
}

void ZQTimeLineView::paintEvent(QPaintEvent *) {
  const auto [left, right] = drawnRange();
  if (right <= left) return;
  const zq_playback::ZQTimeLineDrawList list = drawList();
  QPainter painter(this);
  // The list covers the full width, so the clip is what keeps spans, ticks and the base line
  // inside the drawn stretch.
  painter.setClipRect(QRectF(left, 0, right - left, height()));
  // Black labels vanish on the dark bar of landscape and full screen; there
  // they take the white the base line is drawn in.
  const bool darkBar = zqVideoLandScreen() || zqVideoFullScreen();
  const QColor labels = ZQKitStyle::colour(darkBar ? ZQKitPalette::kWhite : ZQKitPalette::kBlack);
  zqPaintTimeLineDrawList(painter, list, width(), timeLineFont(), labels);
}

// ---- search: the widths the playback model reads

void ZQTimeLineView::publishWidths_() {
  // The screen is read here, on the view's side, so the model's threads need only the stored
  // numbers.
  publishedWidths_->screenWidth = zqkit::screenSize().width();
  publishedWidths_->halfHourWidth = halfHourWidth_;
}

zq_playback::ZQPlaybackModel::TimeLineBlock ZQTimeLineView::widthsForModel() const {
  // Captures the shared record and not the view, so the block can be called after the view is
  // gone, and it sees widths published after it was made.
  return [widths = publishedWidths_] {
    return zq_playback::ZQPlaybackModel::TimeLineWidths{widths->screenWidth.load(),
                                                        widths->halfHourWidth.load()};
  };
}
