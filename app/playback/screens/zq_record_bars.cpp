// The bar views: each takes its buttons from gRecordButton and lays them
// out in a row or a column of its own frame; the head bar and the date
// chooser of landscape also set their own frames, from the main screen.
#include "app/playback/screens/zq_record_bars.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "app/kit/ui/zq_base_navigation_button.h"
#include "app/kit/ui/zq_kit_colors.h"
#include "app/kit/ui/zq_kit_text.h"
#include "app/kit/ui/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/screens/zq_time_line_view.h"
#include "app/playback/zq_recordings_screen_layout.h"

namespace {

using zq_playback::ZQRecordingsRect;

// Moves the buttons into `bar`, button i at `frame(i)`, in the set's look
// for the bar (plain in portrait, a dark disc in landscape).
template <typename Frame>
void barsTake(QWidget *bar, std::initializer_list<QPushButton *> buttons, Frame frame,
              bool portrait) {
  // The index advances only past buttons that exist, so a null entry leaves no hole: with {a,
  // null, c}, a takes slot 0 and c takes slot 1.
  int i = 0;
  for (QPushButton *button : buttons) {
    if (!button) continue;
    // The bars share one set of buttons, so whichever bar laid itself out last holds a button. Qt
    // hides a widget that changes parent, hence the show() at the end, and a geometry is relative
    // to the parent, so it is set after the move.
    button->setParent(bar);
    button->setGeometry(zq_live_layout::toRect(frame(i++)));
    if (gRecordButton) gRecordButton->setButtonFrameWithIsPortrait(portrait, button);
    button->show();
  }
}

// Slots are 44 high with a gap of 10, so slot 2 starts at y = 108 and ends at 152.
ZQRecordingsRect barsColumnSlot(int i, double x = 0) { return {x, 54.0 * i, 44, 44}; }

// Slot i of a row of five across the main screen, `side` wide.
ZQRecordingsRect barsRowSlot(int i, double side, double y, double height) {
  // The fifths are of the main screen, not of the bar, so the slots line up only in a bar as wide
  // as the screen and starting at its left edge. On a width of 390 a fifth is 78, and slot 1 with
  // side 44 starts at 78 + 17 = 95.
  const double fifth = zqkit::screenSize().width() / 5.0;
  return {fifth * i + (fifth - side) / 2, y, side, height};
}

void barsLabel(QLabel *label, QWidget *parent, const QRect &frame, const char *colour,
               Qt::Alignment alignment) {
  // The date and time labels move between ZQChoseDateView and ZQTimeBgView in the same way as the
  // buttons: the last caller holds them. The move hides the label, so it is shown again and then
  // raised above what the new parent already contains.
  label->setParent(parent);
  label->setGeometry(frame);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setStyleSheet(QString("color: %1; background: transparent;").arg(colour));
  label->show();
  label->raise();
}

}  // namespace

// ------------------------------------------------------------------ head bar

ZQHeadView::ZQHeadView(QWidget *parent) : ZQBaseNavigationItemView(parent) {
  setObjectName("ZQHeadView");
  makeButtons_();
}

void ZQHeadView::makeButtons_() {
  titleLabel = new QLabel(localizedText("回放"), this);
  titleLabel->setObjectName("titleLabel");
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setFont(systemFontOfSize(16, true));
  titleLabel->setStyleSheet("color: white; background: transparent;");
  leftBarButton = new ZQBaseNavigationMenuButton(this);
  recordCameraListButton = new ZQBaseNavigationButton(this);
  zqRecordSetButtonImage(recordCameraListButton, ZQControlState::Normal, "live_videoBarButton");
  fullScreenButton = new zq_live_layout::ZQLiveStateButton(this);
  zqRecordSetButtonImage(fullScreenButton, ZQControlState::Normal, "rotate_canvas");
  cancelFullScreenButton = new ZQBaseNavigationBackButton(this);
  zqRecordSetButtonImage(cancelFullScreenButton, ZQControlState::Normal, "return");
  fishEyeModelButton = new zq_live_layout::ZQLiveStateButton(this);
  zqRecordSetButtonImage(fishEyeModelButton, ZQControlState::Normal, "eyefish_normal");
  zqRecordSetButtonImage(fishEyeModelButton, ZQControlState::Highlighted, "eyefish_selected", true);
  exitFishEyeModelButton = new ZQBaseNavigationBackButton(this);
  zqRecordSetButtonImage(exitFishEyeModelButton, ZQControlState::Normal, "return");
  const std::pair<QPushButton *, const char *> names[] = {
      {leftBarButton, "leftBarButton"},
      {recordCameraListButton, "recordCameraListButton"},
      {fullScreenButton, "fullScreenButton"},
      {cancelFullScreenButton, "cancelFullScreenButton"},
      {fishEyeModelButton, "fishEyeModelButton"},
      {exitFishEyeModelButton, "exitFishEyeModelButton"}};
  for (const auto &[button, name] : names) button->setObjectName(name);
  // These four start hidden. The layout methods show cancelFullScreenButton, for full screen; the
  // other three wait for their owner.
  for (QPushButton *b :
       {fullScreenButton, cancelFullScreenButton, fishEyeModelButton, exitFishEyeModelButton})
    b->hide();
  connect(leftBarButton, &QPushButton::clicked, this, [this] {
    if (!delegate) return;
    // Read at the click, so a later change of isAlram takes effect at once here, but the button's
    // picture follows only at the next layout, through placeBar_.
    if (isAlram)
      delegate->onLeftNavReturnButtonOnClick();
    else
      delegate->onLeftNavButtonOnClick();
  });
  connect(recordCameraListButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onRightNavButtonOnClick();
  });
  connect(fishEyeModelButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onEnterFishEyeModelButtonClick(fishEyeModelButton);
  });
  connect(exitFishEyeModelButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onExitFishEyeModeButtonClick(exitFishEyeModelButton);
  });
}

// Shared first step of the three layouts. The frame is set before the title is placed, because the
// title is centred from width(): a bar 390 wide puts it at x = 105. rowY comes back unchanged for
// the caller's own buttons.
int ZQHeadView::placeBar_(const QRect &frame, int rowY, bool land) {
  setGeometry(frame);
  setStyleWithIsLand(land);
  // Opened from an alarm the screen goes back; otherwise it opens the menu.
  zqRecordSetButtonImage(leftBarButton, ZQControlState::Normal, isAlram ? "return" : "menu");
  titleLabel->setGeometry((width() - 180) / 2, rowY, 180, 44);
  titleLabel->show();
  return rowY;
}

void ZQHeadView::addButton() {
  const auto s = zq_live_layout::profile();
  const int g = static_cast<int>(zq_playback::zqRecordingsInsets(s).g);
  // The buttons stand in the bottom 44 of the bar: a bar 88 high has its row at y = 44.
  const int row = placeBar_(QRect(0, 0, static_cast<int>(s.width), g), g - 44, false);
  leftBarButton->setGeometry(0, row, 44, 44);
  // Shares the slot of leftBarButton. Portrait and landscape leave its visibility as it was; only
  // the full-screen layout hides it.
  exitFishEyeModelButton->setGeometry(0, row, 44, 44);
  recordCameraListButton->setGeometry(width() - 44, row, 44, 44);
  leftBarButton->show();
  recordCameraListButton->show();
  for (QPushButton *b : {fullScreenButton, cancelFullScreenButton, fishEyeModelButton}) b->hide();
}

void ZQHeadView::addButtonForLandScreen() {
  const auto s = zq_live_layout::profile();
  const auto f =
      zq_playback::zqRecordingsFrames(s, zq_playback::ZQRecordingsLayout::Landscape, false);
  const int e = static_cast<int>(zq_playback::zqRecordingsInsets(s).e);
  const int row = placeBar_(zq_live_layout::toRect(f.head), 0, true);
  // The right-hand slots count back from here in steps of 44: channel list, sound, full screen,
  // fisheye. With width 844 and e = 44, right is 800 and they start at 756, 712, 668 and 624.
  const int right = width() - e;
  leftBarButton->setGeometry(e, row, 44, 44);
  exitFishEyeModelButton->setGeometry(e, row, 44, 44);
  recordCameraListButton->setGeometry(right - 44, row, 44, 44);
  // This button and the fisheye one are placed but not shown. The portrait and full-screen layouts
  // hide both, so after either of those the owner has to show them again.
  fullScreenButton->setGeometry(right - 132, row, 44, 44);
  fishEyeModelButton->setGeometry(right - 176, row, 44, 44);
  // The sound button belongs to the shared set, not to this bar. Without a set its slot stays
  // empty and the other buttons keep their places.
  if (gRecordButton) {
    QPushButton *sound = gRecordButton->soundButton();
    zq_live_layout::placeIn(sound, this);
    sound->setGeometry(right - 88, row, 44, 44);
    sound->show();
  }
  leftBarButton->show();
  recordCameraListButton->show();
  cancelFullScreenButton->hide();
}

void ZQHeadView::addButtonForFullScreen() {
  const auto s = zq_live_layout::profile();
  const auto f =
      zq_playback::zqRecordingsFrames(s, zq_playback::ZQRecordingsLayout::FullScreen, false);
  const int row =
      placeBar_(zq_live_layout::toRect(f.head), static_cast<int>(f.head.height) - 44, true);
  // Unlike the landscape layout, this one runs from edge to edge: the row starts at x = 0 and ends
  // at width(), with no inset.
  cancelFullScreenButton->setGeometry(0, row, 44, 44);
  recordCameraListButton->setGeometry(width() - 44, row, 44, 44);
  if (gRecordButton) {
    QPushButton *sound = gRecordButton->soundButton();
    zq_live_layout::placeIn(sound, this);
    sound->setGeometry(width() - 88, row, 44, 44);
    sound->show();
  }
  cancelFullScreenButton->show();
  recordCameraListButton->show();
  for (QPushButton *b :
       {leftBarButton, fullScreenButton, fishEyeModelButton, exitFishEyeModelButton})
    b->hide();
}

// ------------------------------------------------------------ the tool bars

ZQRecordMiddleView::ZQRecordMiddleView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordMiddleView");
}

void ZQRecordMiddleView::addButton() {
  // Without a tool set the call does nothing, so it has to be made again once gRecordButton is
  // set. The other tool bars follow the same rule.
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  // height() is read here, so the bar needs its frame first. A bar 60 high puts the buttons at y =
  // 8.
  barsTake(
      this,
      {b.cameraButton(), b.videoButton(), b.screenButton(), b.streamButton(), b.soundButton()},
      [this](int i) { return barsRowSlot(i, 44, (height() - 44) / 2.0, 44); }, true);
}

ZQRecordbottomView::ZQRecordbottomView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordbottomView");
  zq_live_layout::setViewColor(this, colorWithHexString("#353535"));
}

void ZQRecordbottomView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  // Narrower slots on the smallest phones.
  const double side = zqkit::screenSize().height() == 480 ? 49 : 70;
  // On a screen 320 wide a fifth is 64: slots of 70 would overlap by 6, while slots of 49 leave 15
  // between them. The bar's own height is not read; the slots take the top 57.
  barsTake(
      this,
      {b.liveButton(), b.sectionRecordButton(), b.pauseButton(), b.speedSelectButton(),
       b.rememberButton()},
      [side](int i) { return barsRowSlot(i, side, 0, 57); }, true);
}

ZQLeftToolView::ZQLeftToolView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQLeftToolView");
}

void ZQLeftToolView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  // Four slots end at 54 * 3 + 44 = 206, so a lower bar would cut off the last button. The 16
  // shifts the column in from the bar's left edge.
  barsTake(
      this, {b.screenButton(), b.rememberButton(), b.sectionRecordButton(), b.liveButton()},
      [](int i) { return barsColumnSlot(i, 16); }, false);
}

ZQRightToolView::ZQRightToolView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRightToolView");
}

void ZQRightToolView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  barsTake(
      this, {b.cameraButton(), b.videoButton(), b.streamButton()},
      [](int i) { return barsColumnSlot(i); }, false);
}

ZQFullSreenToolView::ZQFullSreenToolView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQFullSreenToolView");
}

void ZQFullSreenToolView::addButton() {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  // Five slots need a height of 260. Speed and pause stand here because the full-screen date
  // chooser leaves them out; this call also moves them out of the chooser if a landscape layout
  // had put them there.
  barsTake(
      this,
      {b.cameraButton(), b.videoButton(), b.streamButton(), b.speedSelectButton(), b.pauseButton()},
      [](int i) { return barsColumnSlot(i); }, false);
}

// ------------------------------------------------------------ date choosers

ZQLandChoseTimeView::ZQLandChoseTimeView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQLandChoseTimeView");
}

void ZQLandChoseTimeView::updateLandChoseTimeViewWith(bool supportsRecordType) {
  takeButtons_(false, supportsRecordType);
}

void ZQLandChoseTimeView::updateFullScreenChoseTimeViewWith(bool supportsRecordType) {
  takeButtons_(true, supportsRecordType);
}

// The row holds one to four buttons: search, then the alarm-event button if supported, then speed
// and pause outside full screen. Their number decides the view's frame, so the list is built
// before any geometry is set.
void ZQLandChoseTimeView::takeButtons_(bool fullScreen, bool supportsRecordType) {
  if (!gRecordButton) return;
  ZQrecordButton &b = *gRecordButton;
  std::vector<QPushButton *> row = {b.searchButton()};
  QPushButton *alarm = b.alarmEventButton();
  if (supportsRecordType) {
    row.push_back(alarm);
  } else if (alarm->parentWidget() == this) {
    // Hidden only while it is still a child of this view; if another chooser has taken the button
    // since, its visibility is that chooser's business.
    alarm->hide();
  }
  if (!fullScreen) {
    row.push_back(b.speedSelectButton());
    row.push_back(b.pauseButton());
  }
  const int n = static_cast<int>(row.size());
  // This view sets its own frame, from the screen profile and the button count, so it has to be
  // updated again whenever either changes.
  setGeometry(
      zq_live_layout::toRect(zq_playback::zqRecordingsChooserFrame(zq_live_layout::profile(), n)));
  const double w = zq_playback::kZQRecordingsChooserButtonWidth;
  for (int i = 0; i < n; ++i) {
    row[i]->setParent(this);
    row[i]->setGeometry(
        zq_live_layout::toRect({w * i, 0, w, zq_playback::kZQRecordingsChooserHeight}));
    // Passes true although the screen is in landscape: in this row the buttons keep the plain look
    // instead of the dark disc.
    b.setButtonFrameWithIsPortrait(true, row[i]);
    row[i]->show();
  }
  // Thin white lines between the buttons.
  while (static_cast<int>(separators_.size()) < n - 1) {
    // Lines are made on demand and kept for later layouts. Going from four buttons to two leaves
    // three lines in the list, of which the loop below shows one and hides two.
    auto *line = new QWidget(this);
    line->setObjectName("separator");
    zq_live_layout::setViewColor(line, QColor(255, 255, 255, 51));
    separators_.push_back(line);
  }
  for (int i = 0; i < static_cast<int>(separators_.size()); ++i) {
    QWidget *line = separators_[i];
    line->setVisible(i < n - 1);
    // Line i stands on the border between buttons i and i + 1. It is raised because buttons that
    // have just moved in are stacked above lines made earlier.
    line->setGeometry(static_cast<int>(w * (i + 1)), 10, 1, 30);
    line->raise();
  }
}

ZQChoseDateView::ZQChoseDateView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQChoseDateView");
  zq_live_layout::setViewColor(this, colorWithHexString("#ffffff"));
  searchButton = new QPushButton(this);
  searchButton->setObjectName("searchButton");
  searchButton->setFlat(true);
  searchButton->setStyleSheet("background: transparent; border: none;");
  searchImageView = new QLabel(this);
  searchImageView->setObjectName("searchImageView");
  searchImageView->setPixmap(zqRecordBarPicture("time_select_normal1", QSize(24, 24)));
  // The picture lets the mouse through, so it cannot swallow a tap meant for searchButton.
  searchImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(searchButton, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->onSearchButtonClick();
  });
}

// Everything is measured from width() and height(), so the view's frame must be set before this
// call, and the call repeated after the frame changes.
void ZQChoseDateView::updateChoseDateViewWith(bool supportsRecordType) {
  zq_live_layout::setCornerRadius(this, height() / 2.0);
  const int h = height();
  int x = 0;
  if (gRecordButton) {
    QPushButton *alarm = gRecordButton->alarmEventButton();
    if (supportsRecordType) {
      alarm->setParent(this);
      alarm->setGeometry(8, 0, h, h);
      gRecordButton->setButtonFrameWithIsPortrait(true, alarm);
      alarm->show();
      // The alarm-event button is a square of side h, 8 in from the left; the date group is
      // centred in what lies to the right of x.
      x = 8 + h;
    } else if (alarm->parentWidget() == this) {
      alarm->hide();
    }
  }
  // The date, the time and the calendar picture as one group, centred in
  // what the alarm-event button leaves.
  constexpr int kDate = 84, kTime = 64, kGap = 6, kIcon = 24;
  constexpr int kGroup = kDate + kGap + kTime + kGap + kIcon;
  // The group is 84 + 6 + 64 + 6 + 24 = 184 wide. In a view of 300 by 40 with the alarm button, x
  // is 48 and start is 48 + 34 = 82. When the room is under 184, max() keeps the group from
  // sliding under the alarm button, and it runs over the right edge instead.
  const int start = x + std::max(0, (width() - x - kGroup) / 2);
  if (gRecordButton) {
    // The date is aligned right and the time left, so the two texts meet at the gap whatever their
    // lengths.
    barsLabel(gRecordButton->dateLabel(), this, QRect(start, 0, kDate, h), "#424242",
              Qt::AlignRight);
    barsLabel(gRecordButton->timeLabel(), this, QRect(start + kDate + kGap, 0, kTime, h), "#424242",
              Qt::AlignLeft);
  }
  searchImageView->setGeometry(start + kGroup - kIcon, (h - kIcon) / 2, kIcon, kIcon);
  searchButton->setGeometry(start, 0, kGroup, h);
  searchImageView->raise();
  // The invisible button must end up on top: barsLabel raises the labels, and the picture was
  // raised just before, so raising it earlier would leave the labels covering it and taking the
  // taps.
  searchButton->raise();
}

// ----------------------------------------------------------------- time bar

ZQTimeBgView::ZQTimeBgView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQTimeBgView");
  timeLineView = new ZQTimeLineView(this);
  middleLine = new QWidget(this);
  middleLine->setObjectName("middleLine");
  // Presses on the middle line go through to the time line under it.
  middleLine->setAttribute(Qt::WA_TransparentForMouseEvents);
  zq_live_layout::setViewColor(middleLine, QColor("#ff0000"));
  // Asks Qt to recognise pinches on this widget; without it no gesture event would reach event()
  // below.
  grabGesture(Qt::PinchGesture);
}

void ZQTimeBgView::addView() {
  timeLineView->setGeometry(0, 0, width(), height());
  // Lowering the line keeps it under siblings added earlier. The middle line is then raised above
  // all that are present now; labels placed later by addDateLabe come above it again.
  timeLineView->lower();
  middleLine->setGeometry(width() / 2, 0, 1, height());
  middleLine->raise();
  timeLineView->initialize();
}

void ZQTimeBgView::addDateLabe() {
  if (!gRecordButton) return;
  // One above the other at the bar's left, over the line.
  const int half = height() / 2;
  // The two labels meet at half the height: in a bar 60 high the date takes y 10 to 30 and the
  // time 30 to 50. Both are taken from whichever view showed them before.
  barsLabel(gRecordButton->dateLabel(), this, QRect(10, half - 20, 90, 20), "#FFFFFF",
            Qt::AlignLeft);
  barsLabel(gRecordButton->timeLabel(), this, QRect(10, half, 90, 20), "#FFFFFF", Qt::AlignLeft);
}

// The recogniser is passed on by reference, so a delegate that sets scale back to 1 changes the
// caller's own running value.
void ZQTimeBgView::pinch(ZQPinchGestureRecognizer &gesture) {
  if (delegate) delegate->handlePinchAction(gesture);
}

bool zqRecordTouchPinch(QEvent *event, ZQPinchGestureRecognizer &running,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch) {
  if (event->type() != QEvent::Gesture) return false;
  auto *gestures = static_cast<QGestureEvent *>(event);
  auto *touch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture));
  if (!touch) return false;
  switch (touch->state()) {
    // A new pinch overwrites whatever scale and state the previous one left in `running`.
    case Qt::GestureStarted: running = {touch->scaleFactor(), 1}; break;
    case Qt::GestureUpdated:
      // scaleFactor() is the change since the last event, so the steps are multiplied: 1.1 and 1.1
      // give 1.21. If the handler sets the scale back to 1 after the first, the second reports
      // 1.1.
      running.scale *= touch->scaleFactor();
      running.state = 2;
      break;
    case Qt::GestureFinished: running.state = 3; break;
    // A cancelled pinch is reported too, as state 4, so a handler that began something at state 1
    // can end it.
    default: running.state = 4; break;
  }
  pinch(running);
  gestures->accept(touch);
  return true;
}

bool zqRecordWheelPinch(QWheelEvent *event, double stepPerNotch,
                        const std::function<void(ZQPinchGestureRecognizer &)> &pinch) {
  const int delta = event->angleDelta().y();
  // Without Ctrl, or with a purely sideways scroll, the event is refused before the handler hears
  // anything.
  if (!(event->modifiers() & Qt::ControlModifier) || delta == 0) return false;
  // A local recogniser, so the wheel leaves the state of a touch pinch alone.
  ZQPinchGestureRecognizer step{1.0, 1};
  pinch(step);
  // Qt reports 120 per wheel notch. With 1.1 per notch, a delta of 240 gives 1.21, -120 gives
  // about 0.91, and a fine step of 30 about 1.02. Multiplying keeps any scale the handler set
  // during the first call.
  step.scale *= std::pow(stepPerNotch, delta / 120.0);
  step.state = 2;
  pinch(step);
  step.state = 3;
  pinch(step);
  return true;
}

bool ZQTimeBgView::event(QEvent *event) {
  // A handled pinch stops here; every other event must reach QWidget::event, which also dispatches
  // wheelEvent.
  if (zqRecordTouchPinch(event, touchPinch_, [this](ZQPinchGestureRecognizer &g) { pinch(g); }))
    return true;
  return QWidget::event(event);
}

void ZQTimeBgView::wheelEvent(QWheelEvent *event) {
  // An ignored wheel event goes on to the parent widget, so plain scrolling over the bar is not
  // lost.
  if (zqRecordWheelPinch(event, 1.1, [this](ZQPinchGestureRecognizer &g) { pinch(g); }))
    event->accept();
  else
    event->ignore();
}

// -------------------------------------------------------- zoom-slider button

ZQPinchButton::ZQPinchButton(QWidget *parent) : QPushButton(parent) {
  setObjectName("ZQPinchButton");
  // Checkable so that the owner can mark the button as selected; a click does not toggle it,
  // because nextCheckState is overridden to do nothing.
  setCheckable(true);
  setFlat(true);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QPushButton::clicked, this, [this] {
    if (delegate) delegate->pinchButtonOnClick();
  });
  updateFrameWith(false);
}

// Call this after the button has its geometry, and again when that changes: the disc's radius is
// half of width(), and the slider panel is placed from the button's position.
void ZQPinchButton::updateFrameWith(bool land) {
  land_ = land;
  // On the white portrait time bar a dark glyph; in landscape a white one
  // on a dark disc, as the tool buttons there.
  zqRecordSetButtonImage(this, ZQControlState::Normal,
                         land ? "timeline_zoom_normal_land" : "timeline_zoom_normal");
  zqRecordSetButtonImage(this, ZQControlState::Selected, "timeline_zoom_selected", true);
  ZQButtonCategory::setBackgroundColor(this, land ? QColor(0, 0, 0, 153) : QColor(Qt::transparent),
                                       ZQControlState::Normal);
  zq_live_layout::setCornerRadius(this, land ? width() / 2.0 : 0);
  placeSlider_();
}

void ZQPinchButton::placeSlider_() {
  if (!timeSliderBgView) return;
  // A column above the button, the slider in it.
  constexpr int kHeight = 170;
  // The panel is a sibling of the button, so x() and y() are already in its coordinates. A button
  // 44 wide at (300, 200) gets a panel at (298, 22), 48 wide, ending at 192, which is 8 above the
  // button.
  timeSliderBgView->setGeometry(x() - 2, y() - 8 - kHeight, width() + 4, kHeight);
  if (sliderImageView)
    sliderImageView->setGeometry((timeSliderBgView->width() - 20) / 2, 6, 20, 20);
  // The slider starts below the picture, at 30, and is 130 high, so 10 stay free at the panel's
  // foot.
  if (timeLineSlider_)
    timeLineSlider_->setGeometry((timeSliderBgView->width() - 24) / 2, 30, 24, kHeight - 40);
}

QSlider *ZQPinchButton::timeLineSlider() {
  // Panel and slider are checked separately because resetTimeLineSlider drops the slider alone.
  // The panel becomes a child of the button's parent, so the button must already be in its final
  // parent at the first call.
  if (!timeSliderBgView) {
    timeSliderBgView = new QWidget(parentWidget());
    timeSliderBgView->setObjectName("timeSliderBgView");
    zq_live_layout::setViewColor(timeSliderBgView, QColor(0, 0, 0, 153));
    sliderImageView = new QLabel(timeSliderBgView);
    sliderImageView->setPixmap(zqRecordBarPicture("timeline_zoom_normal_land", QSize(20, 20)));
    // The panel starts hidden, and nothing in this class shows it; opening it is left to the
    // caller.
    timeSliderBgView->hide();
  }
  if (!timeLineSlider_) {
    timeLineSlider_ = new QSlider(Qt::Vertical, timeSliderBgView);
    timeLineSlider_->setObjectName("timeLineSlider");
    timeLineSlider_->setRange(0, 6);
    // valueChanged also fires when code sets a different value, so the delegate hears of those
    // changes as well as of drags.
    connect(timeLineSlider_, &QSlider::valueChanged, this, [this] {
      if (delegate) delegate->timeLineSliderValueChanged(timeLineSlider_);
    });
  }
  // Done on every call, not just the first, so the panel follows a button that has moved since.
  placeSlider_();
  zq_live_layout::setCornerRadius(timeSliderBgView, 8);
  return timeLineSlider_;
}

void ZQPinchButton::resetTimeLineSlider() {
  // The slider is destroyed at once, so do not call this from inside timeLineSliderValueChanged,
  // while the slider is still sending its signal. The next timeLineSlider() makes a new one,
  // starting at 0.
  delete timeLineSlider_;
  timeLineSlider_ = nullptr;
}

// ------------------------------------------------------ zoom-slider catcher

ZQRecordSliderCatcher::ZQRecordSliderCatcher(QWidget *parent, std::function<void()> action)
    : QWidget(parent), action_(std::move(action)) {
  setObjectName("sliderCatcher");
  zqkit::setTag(this, kTag);
}

void ZQRecordSliderCatcher::mousePressEvent(QMouseEvent *event) {
  pressedAt_ = event->position();
  // Accepting the press keeps it from the parent and makes Qt send the matching release here, even
  // if the finger ends outside the cover.
  event->accept();
}

void ZQRecordSliderCatcher::mouseReleaseEvent(QMouseEvent *event) {
  constexpr double kTapTravel = 10, kSwipeTravel = 30;
  // A move of (6, 3) sums to 9 and is a tap; (-40, 15) is a swipe. A move of (20, 0) is too long
  // for one and too short for the other, and (35, 50) is mostly vertical, so neither runs the
  // action.
  const QPointF d = event->position() - pressedAt_;
  const bool tap = std::abs(d.x()) + std::abs(d.y()) < kTapTravel;
  const bool swipe = std::abs(d.x()) >= kSwipeTravel && std::abs(d.x()) > std::abs(d.y());
  event->accept();
  // The action comes last, with the event already accepted, and no member is read after it. An
  // empty action is skipped.
  if ((tap || swipe) && action_) action_();
}

// -------------------------------------------------------------- delete area

ZQRecordDeleteView::ZQRecordDeleteView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordDeleteView");
  imageView = new QLabel(this);
  imageView->setObjectName("imageView");
  imageView->setAlignment(Qt::AlignCenter);
  // Starts in the closed look; it sets the picture, so imageView has to exist by now.
  dushbinCloseView();
}

void ZQRecordDeleteView::updateFrame(const QRect &frame) {
  setGeometry(frame);
  // Centred from the new size, so the frame must be set first: a view 60 high puts the picture at
  // y = 12.
  imageView->setGeometry((width() - 36) / 2, (height() - 36) / 2, 36, 36);
}

void ZQRecordDeleteView::dushbinOpenView() {
  zq_live_layout::setViewColor(this, QColor("#e64340"));
  imageView->setPixmap(zqRecordBarPicture("delete_camera_3.png", QSize(36, 36)));
}

void ZQRecordDeleteView::dushbinCloseView() {
  // The same red as in the open look, with the alpha in front as Qt reads it: b3 is 179 of 255,
  // about 70 percent opaque.
  zq_live_layout::setViewColor(this, QColor("#b3e64340"));
  imageView->setPixmap(zqRecordBarPicture("delete_camera_1.png", QSize(36, 36)));
}
