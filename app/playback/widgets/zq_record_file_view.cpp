// The record strip's lists, offset, pan, tap and drawing.
#include "app/playback/widgets/zq_record_file_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/foundation/zq_notched_screen.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/playback/widgets/zq_time_line_paint.h"
#include "app/playback/zq_record_file_strip.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/side_menu_container.h"

ZQRecordFileView::ZQRecordFileView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordFileView");
  font = systemFontOfSize(11);
  // A drag either way moves the line; none of it opens the side menu.
  platform::ui::SideMenuContainer::keepDragsOf(this);
}

// Worked out anew on each call, so a change of screen size or of isLandScreen takes effect without
// initialize. When the mode's pixel size is not known, the screen counts as not notched.
double ZQRecordFileView::centreWidth_() const {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  const bool notched = mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  const QSize screen = zqkit::screenSize();
  return zq_playback::zqRecordFileCentreWidth(screen.width(), screen.height(), isLandScreen,
                                              notched);
}

void ZQRecordFileView::initialize() {
  font = systemFontOfSize(11);
  offsetY_ = height();
  heightHour_ = 10;
  heightHalfHour_ = 5;
  // A width set earlier is kept. Otherwise a middle of 400 gives a slot of 50; since the middle
  // depends on isLandScreen, that flag should be set before the first call.
  if (halfHourWidth_ == 0) halfHourWidth_ = centreWidth_() * 0.125;
  update();
}

// The offset is stored before the delegate is told, so xOffset() already gives the new value
// inside the callback. It is not clamped, and no repaint is asked for: the caller does that.
void ZQRecordFileView::setXOffset(double offset) {
  xOffset_ = offset;
  if (delegate) delegate->recordFileView(this, xOffset_);
}

void ZQRecordFileView::setHalfHourWidth(double width) {
  if (width == heightHalfHour_) return;
  halfHourWidth_ = width;
}

double ZQRecordFileView::sectionMidnight_() const {
  // The owner sets the day before any record reaches the strip.
  return ZQPublicUtil::localCalendar().startOfDay(sectionDate.value_or(0));
}

double ZQRecordFileView::xOffsetFromAbsDate(Date date) const {
  return zq_playback::zqRecordingsXOffset(sectionMidnight_(), date, halfHourWidth_, gradutionState);
}

// Takes a snapshot of the mask's records and passes it on; a null mask becomes nullopt, which
// empties the marked range.
void ZQRecordFileView::changeRecordFileViewColor(const std::shared_ptr<ZQPlayDataBean> &segment,
                                                 const std::shared_ptr<ZQPlayDataBean> &mask,
                                                 const ZQFindData::List &videoList) {
  changeRecordFileViewColor(
      segment,
      mask ? std::optional<ZQFindData::List>(mask->videoRecordList.snapshot()) : std::nullopt,
      videoList);
}

void ZQRecordFileView::changeRecordFileViewColor(const std::shared_ptr<ZQPlayDataBean> &segment,
                                                 const std::optional<ZQFindData::List> &maskRecords,
                                                 const ZQFindData::List &videoList) {
  // All lists are measured from this one midnight with the same slot width and graduation, so they
  // line up on the strip. After any of these changes the lists must be rebuilt here.
  // videoRecordList is not touched.
  const Date midnight = sectionMidnight_();
  const auto pairs = [&](const ZQFindData::List &records) {
    return zq_playback::zqRecordFilePairs(records, midnight, halfHourWidth_, gradutionState);
  };
  autoSearchFileList = pairs(videoList);
  // The result is written into the shared bean, so other holders of the segment see the new
  // offsets too.
  if (segment) segment->offsetRecordList = pairs(segment->videoRecordList.snapshot());
  updateRecordList = maskRecords ? pairs(*maskRecords) : std::vector<double>{};
  playDataBean = segment;
  update();  // drawn on a later pass of the main loop
}

// --------------------------------------------------------------- gestures

void ZQRecordFileView::mousePressEvent(QMouseEvent *event) {
  press_ = event->position();
  panning_ = false;
  panLastX_ = event->position().x();
}

// Each move scrolls by the distance since the last one. Press at 100, move to 104 and then 110:
// the offset grows by 4 with state 1, then by 6 with state 2. There is no threshold, so a single
// move event turns the press into a pan.
void ZQRecordFileView::mouseMoveEvent(QMouseEvent *event) {
  if (!press_) return;
  const int state = panning_ ? 2 : 1;
  panning_ = true;
  const double t = event->position().x() - panLastX_;
  panLastX_ = event->position().x();
  // The delegate hears of the new offset here first, and of the translation and state below.
  setXOffset(xOffset_ + t);
  update();
  if (delegate) delegate->recordFileView(this, QPointF(t, 0), state);
}

// Ends the gesture as a pan if any move came after the press, else as a tap. The gesture's state
// is cleared before the delegate is called, and also when there is no delegate, so the next press
// starts fresh.
void ZQRecordFileView::mouseReleaseEvent(QMouseEvent *event) {
  if (!press_) return;
  const bool pan = panning_;
  press_.reset();
  panning_ = false;
  if (!delegate) return;
  if (pan)
    delegate->recordFileView(this, QPointF(event->position().x() - panLastX_, 0), 3);
  else
    delegate->recordFileViewTapState(this, 3);  // a tap is recognised when it ends
}

// ---------------------------------------------------------------- drawing

zq_playback::ZQTimeLineDrawList ZQRecordFileView::drawList() const {
  // Gathers the strip's present state into one input and leaves the layout to
  // zqRecordFileDrawList. paintEvent uses this same list, so what a caller reads here is what
  // would be painted.
  zq_playback::ZQRecordFileDrawInput in;
  in.centreWidth = centreWidth_();
  in.bounds = width();
  in.height = height();
  in.xOffset = xOffset_;
  in.halfHourWidth = halfHourWidth_;
  in.gradution = gradutionState;
  in.isLandScreen = isLandScreen;
  in.isAutoSearch = isAutoSearch;
  in.isFocus = isFocus;
  in.autoSearchFileList = autoSearchFileList;
  in.videoRecordList = videoRecordList;
  in.updateRecordList = updateRecordList;
  // With no segment in focus the input keeps its default list.
  if (playDataBean) in.focusRecordList = playDataBean->offsetRecordList;
  return zq_playback::zqRecordFileDrawList(in);
}

void ZQRecordFileView::paintEvent(QPaintEvent *) {
  const zq_playback::ZQTimeLineDrawList list = drawList();
  QPainter painter(this);
  // The labels in the base line's colour.
  zqPaintTimeLineDrawList(painter, list, width(), font, zqTimeLineQColor(list.lineColor));
}
