// The time line's offset, width, pan and drawing.
#include "app/playback/screens/zq_time_line_view.h"

#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "app/kit/ui/zq_kit_text.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/logger.h"

namespace {

// The minor ticks between two labelled ones, by graduation: every ten
// minutes of an hour or half hour, every five of ten, every minute of five.
int timeLineViewMinorTicks(int gradution) {
  switch (gradution) {
    case 60: return 6;
    case 30: return 3;
    case 10: return 2;
    case 5: return 5;
    default: return 2;
  }
}

}  // namespace

// The widths as the playback model's queue threads read them.
struct ZQTimeLineView::PublishedWidths {
  std::atomic<double> screenWidth{0}, halfHourWidth{0};
};

ZQTimeLineView::ZQTimeLineView(QWidget *parent)
    : QWidget(parent), publishedWidths_(std::make_shared<PublishedWidths>()) {
  setObjectName("ZQTimeLineView");
}

void ZQTimeLineView::initialize() {
  if (halfHourWidth_ <= 0 && width() > 0) halfHourWidth_ = width() / 8.0;
  publishWidths_();
  update();
}

void ZQTimeLineView::setXOffset(double offset) {
  xOffset_ = offset;
  if (delegate_) delegate_->timeLine(this, offset);
}

int ZQTimeLineView::gradution_() const {
  const auto model = recordModel_.lock();
  const auto pane = model ? model->getSelectRecordCell() : nullptr;
  return pane ? pane->gradutionState.load() : 0;
}

void ZQTimeLineView::setHalfHourWidth(double width) {
  if (width <= 0) return;
  const double screen = zqkit::screenSize().width();
  const int gradution = gradution_();
  if (gradution == 60 && width < screen / 16) {
    APP_LOG_INFO("TimeLine:Gesture zoom out critical point does not zoom%f", width);
    return;
  }
  if (gradution == 5 && width > screen / 4) {
    APP_LOG_INFO("TimeLine:Gestures enlarge critical points without zoom in%f", width);
    return;
  }
  if (halfHourWidth_ > 0) {
    const double ratio = width / halfHourWidth_;
    xOffset_ *= ratio;
    clipRecordStart_ *= ratio;
    const auto model = recordModel_.lock();
    if (const auto pane = model ? model->getSelectRecordCell() : nullptr) {
      std::vector<double> &spans = pane->offsetRecordList;
      for (size_t i = 0; i + 1 < spans.size(); i += 3) {
        spans[i] *= ratio;
        spans[i + 1] *= ratio;
      }
    }
  }
  halfHourWidth_ = width;
  publishWidths_();
  update();
}

void ZQTimeLineView::setIsClipRecord(bool clip) {
  isClipRecord_ = clip;
  update();
}

void ZQTimeLineView::setClipRecordStart(double xOffset) { clipRecordStart_ = xOffset; }

void ZQTimeLineView::setZeroClock(std::optional<double> zeroClock) {
  zeroClock_ = zeroClock;
  update();
}

void ZQTimeLineView::setDrawnRange(double left, double right) {
  drawnRange_ = std::make_pair(left, right);
  update();
}

std::pair<double, double> ZQTimeLineView::drawnRange() const {
  if (!drawnRange_) return {0.0, static_cast<double>(width())};
  return {std::max(0.0, drawnRange_->first), std::min<double>(width(), drawnRange_->second)};
}

QColor ZQTimeLineView::spanColor(int fileType) {
  switch (fileType) {
    case 2: return QColor("#f5a623");   // motion
    case 3: return QColor("#8e6cf0");   // smart
    case 4: return QColor("#e64340");   // alarm
    default: return QColor("#4d97e4");  // normal and unclassified
  }
}

// --------------------------------------------------------------------- pan

void ZQTimeLineView::panBegan(QPointF at) {
  panLast_ = at;
  if (delegate_) delegate_->timeLine(this, QPointF(), 1);
}

void ZQTimeLineView::panMoved(QPointF at) {
  const QPointF translation(at.x() - panLast_.x(), 0);
  panLast_ = at;
  setXOffset(xOffset_ + translation.x());
  update();
  if (delegate_) delegate_->timeLine(this, translation, 2);
}

void ZQTimeLineView::panEnded(QPointF at) {
  if (at != panLast_) panMoved(at);
  if (delegate_) delegate_->timeLine(this, QPointF(), 3);
}

void ZQTimeLineView::mousePressEvent(QMouseEvent *event) { panBegan(event->position()); }
void ZQTimeLineView::mouseMoveEvent(QMouseEvent *event) { panMoved(event->position()); }
void ZQTimeLineView::mouseReleaseEvent(QMouseEvent *event) { panEnded(event->position()); }

// ----------------------------------------------------------------- drawing

std::vector<double> ZQTimeLineView::spans_() const {
  if (isSectionPlay) return sectionOffsetRecordList;
  const auto model = recordModel_.lock();
  const auto pane = model ? model->getSelectRecordCell() : nullptr;
  return pane ? pane->offsetRecordList : std::vector<double>{};
}

void ZQTimeLineView::drawTicks_(QPainter &painter, double middle, double left, double right) {
  const int gradution = gradution_() > 0 ? gradution_() : 60;
  const double step = halfHourWidth_;
  if (step <= 1) return;
  // Graduation n lies at offset n × step; the ones in view:
  // 0 ≤ middle + xOffset − n·step ≤ width.
  const auto first = static_cast<int64_t>(std::floor((middle + xOffset_ - width()) / step));
  const auto last = static_cast<int64_t>(std::ceil((middle + xOffset_) / step));
  const int minor = timeLineViewMinorTicks(gradution);
  const QFont font = systemFontOfSize(10);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  for (int64_t n = first; n <= last; ++n) {
    const double x = middle + xOffset_ - static_cast<double>(n) * step;
    painter.setPen(QColor("#b2b2b2"));
    painter.drawLine(QPointF(x, height() - 12), QPointF(x, height()));
    for (int m = 1; m < minor; ++m) {
      const double mx = x + step * m / minor;
      painter.drawLine(QPointF(mx, height() - 6), QPointF(mx, height()));
    }
    if (!zeroClock_) continue;
    const double at = zq_playback::zqRecordingsDateAtOffset(
        *zeroClock_, static_cast<double>(n) * step, step, gradution);
    // The tool bar's reading of the same instant: the phone's daylight
    // saving taken off, as the labels under the middle line do.
    const double shown = at - std::trunc(platform::TimeZone::system().daylightSavingOffset(at));
    const QString text = QString::fromStdString(zq_playback::zqRecordingsTimeText(shown)).left(5);
    // A label cut at an end of the line would read as another time.
    const double half = metrics.horizontalAdvance(text) / 2;
    if (x - half < left || x + half > right) continue;
    if (labelGap_ && x + half > labelGap_->first && x - half < labelGap_->second) continue;
    painter.setPen(QColor("#999999"));
    painter.drawText(QRectF(x - 30, 2, 60, 16), Qt::AlignCenter, text);
  }
}

void ZQTimeLineView::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const double middle = width() / 2.0;
  const auto [left, right] = drawnRange();
  if (right <= left) return;
  painter.setClipRect(QRectF(left, 0, right - left, height()));
  const std::vector<double> spans = spans_();
  const QRectF band(0, 20, width(), std::max(0, height() - 20));
  for (size_t i = 0; i + 2 < spans.size(); i += 3) {
    const double x = middle + xOffset_ - spans[i];
    const QRectF span(x, band.top(), spans[i + 1], band.height());
    if (span.right() < 0 || span.left() > width()) continue;
    QColor fill = spanColor(static_cast<int>(spans[i + 2]));
    fill.setAlpha(200);
    painter.fillRect(span.intersected(QRectF(rect())), fill);
  }
  if (isClipRecord_) {
    const double x = middle + xOffset_ - clipRecordStart_;
    QRectF mark(std::min(x, middle), band.top(), std::abs(middle - x), band.height());
    painter.fillRect(mark, QColor(230, 67, 64, 110));
  }
  drawTicks_(painter, middle, left, right);
  painter.setPen(QColor("#b2b2b2"));
  painter.drawLine(QPointF(left, height() - 1), QPointF(right, height() - 1));
}

// ---- search: the widths the playback model reads

void ZQTimeLineView::publishWidths_() {
  publishedWidths_->screenWidth = zqkit::screenSize().width();
  publishedWidths_->halfHourWidth = halfHourWidth_;
}

zq_playback::ZQPlaybackModel::TimeLineBlock ZQTimeLineView::widthsForModel() const {
  return [widths = publishedWidths_] {
    return zq_playback::ZQPlaybackModel::TimeLineWidths{widths->screenWidth.load(),
                                                        widths->halfHourWidth.load()};
  };
}
