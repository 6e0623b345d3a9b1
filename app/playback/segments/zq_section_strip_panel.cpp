// The segment overview's record strip panel: its scale for the range, the
// bars of the current level centred on its middle, the two sliders and the
// times under them; moving and pinching the strip, the search of the part
// of the day that comes into view, and the adjustment mode with its
// sliders, range title, cancel and OK.

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/segments/zq_section_strip_panel.h"
#include "app/playback/zq_section_overview_layout.h"
#include "app/playback/zq_section_record_search.h"
#include "app/playback/zq_section_strip_gestures.h"
#include "platform/foundation/localizer.h"

using Strip = ZQSectionStripPanel;
using zq_live_layout::toRect;

namespace {

// How long a slider must be held without moving before the hold counts as a long press.
constexpr int kLongPressMs = 500;

// The adjustment mode's two lines of help over the mask.
constexpr const char *kMaskTipsLook =
    "color: $white; background: transparent; font-weight: bold; font-size: $displaySize;";

QString stripText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// The colour as text for a style. A fully transparent theme colour (alpha 0) would make the
// title's runs invisible, so the kit's blue stands in for it.
QString themeColourName() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  return theme.alpha() ? theme.name() : ZQKitStyle::hex(ZQKitPalette::kThemeBlue);
}

// The cancel and OK buttons' look: plain in portrait, round on the
// picture in landscape.
void stripButtonLook(bool portrait, QPushButton *button) {
  if (!button) return;
  zqSetRole(button, portrait ? "plainButton" : "roundOnPicture");
}

}  // namespace

// The view is also the QObject parent, so the panel is deleted with it.
Strip::ZQSectionStripPanel(QWidget *view, ZQSectionStripHost &host)
    : QObject(view),
      view_(view),
      host_(host),
      pinch_(std::make_unique<zq_playback::ZQSectionStripPinch>()) {}

Strip::~ZQSectionStripPanel() = default;

// Builds rich text from the title: the stretches in `runs` become spans with their own colour and
// size, the text between them is passed on escaped. `at` is the first character not yet written.
// With runs {0, 10} and {11, 5}, characters 0 to 9 go in a span, 10 goes out plain, 11 to 15 go in
// the next span, and `at` ends at 16.
QString Strip::styledTitle(const std::string &title, const QString &plainColour,
                           const std::vector<zq_playback::ZQSectionTitleRun> &runs) {
  const QString text = QString::fromStdString(title);
  QString out;
  int at = 0;
  auto plain = [&](int to) {
    if (to > at) out += text.mid(at, to - at).toHtmlEscaped();
    at = std::max(at, to);
  };
  // The walk goes forward through the title, so the runs must be in order of their start;
  // setTimeChangeButtonTitle_ lists them grouped by look instead.
  std::vector<zq_playback::ZQSectionTitleRun> sorted = runs;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto &a, const auto &b) { return a.from < b.from; });
  for (const auto &run : sorted) {
    plain(static_cast<int>(run.from));
    const QString colour = run.themeColour ? themeColourName() : plainColour;
    // The title's text is filled in last: a percent sign followed by a digit in it would otherwise
    // be taken for a place to fill by a later arg().
    out +=
        QString("<span style=\"color:%1; font-size:%2px\">%3</span>")
            .arg(colour)
            .arg(run.pointSize)
            .arg(text.mid(static_cast<int>(run.from), static_cast<int>(run.count)).toHtmlEscaped());
    at = static_cast<int>(run.from + run.count);
  }
  plain(static_cast<int>(text.size()));
  return out;
}

// One label per button, found again by its object name among the direct children. It lets the
// mouse through so the button still gets it, and its geometry is set on each call because the
// button may have been resized since.
QLabel *Strip::titleLabelOf(QPushButton *button) {
  auto *label = button->findChild<QLabel *>("richTitle", Qt::FindDirectChildrenOnly);
  if (!label) {
    label = new QLabel(button);
    label->setObjectName("richTitle");
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    zqSetRole(label, "clear");
  }
  label->setGeometry(button->rect());
  label->show();
  return label;
}

// -------------------------------------------------------------- the views

QWidget *Strip::timeBgView() {
  // Parent of the strip, the sliders and their lines, which therefore move and stack together when
  // this one view is raised over the mask.
  if (!timeBgView_) {
    timeBgView_ = new QWidget(view_);
    timeBgView_->setObjectName("timeBgView");
    timeBgView_->setAttribute(Qt::WA_TranslucentBackground);
  }
  return timeBgView_;
}

// Made on first use, with the panel as its delegate and event filter: offsets, taps and pans come
// back through the delegate, wheel and touch pinches through eventFilter.
ZQRecordFileView *Strip::recordFileView() {
  if (!recordFileView_) {
    recordFileView_ = new ZQRecordFileView(timeBgView());
    recordFileView_->setObjectName("recordFileView");
    recordFileView_->delegate = this;
    recordFileView_->grabGesture(Qt::PinchGesture);
    recordFileView_->installEventFilter(this);
    // Put at the bottom of its parent, so the sliders and lines lie over it whichever of them was
    // made first.
    recordFileView_->lower();
  }
  return recordFileView_;
}

// Its visibility also tells whether the adjustment mode is on: the title, the clipped records and
// the redraw after a search depend on it. It starts hidden.
QWidget *Strip::maskView() {
  if (!maskView_) {
    maskView_ = new QWidget(view_);
    maskView_->setObjectName("maskView");
    zq_live_layout::setViewColor(
        maskView_, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kMaskAlpha));
    maskView_->hide();
  }
  return maskView_;
}

QLabel *Strip::maskTipsLabelOne() {
  if (!maskTipsLabelOne_) {
    maskTipsLabelOne_ = new QLabel(maskView());
    maskTipsLabelOne_->setObjectName("maskTipsLabelOne");
    maskTipsLabelOne_->setText(stripText("拖动时间轴或者"));
    maskTipsLabelOne_->setAlignment(Qt::AlignCenter);
    maskTipsLabelOne_->setWordWrap(true);
    maskTipsLabelOne_->setStyleSheet(ZQKitStyle::sheet(kMaskTipsLook));
  }
  return maskTipsLabelOne_;
}

QLabel *Strip::maskTipsLabelTwo() {
  if (!maskTipsLabelTwo_) {
    maskTipsLabelTwo_ = new QLabel(maskView());
    maskTipsLabelTwo_->setObjectName("maskTipsLabelTwo");
    maskTipsLabelTwo_->setText(stripText("移动游标可调整时间段"));
    maskTipsLabelTwo_->setAlignment(Qt::AlignCenter);
    maskTipsLabelTwo_->setWordWrap(true);
    maskTipsLabelTwo_->setStyleSheet(ZQKitStyle::sheet(kMaskTipsLook));
  }
  return maskTipsLabelTwo_;
}

// Carries the chosen range. A push button draws plain text only, so the coloured title goes into a
// label laid over it by titleLabelOf.
QPushButton *Strip::timeChangeButton() {
  if (!timeChangeButton_) {
    timeChangeButton_ = new QPushButton(maskView());
    timeChangeButton_->setObjectName("timeChangeButton");
    timeChangeButton_->setFocusPolicy(Qt::NoFocus);
    timeChangeButton_->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton { background: $rangeTitleGround; border: 1px solid $paleBlue;"
        " border-radius: $roundButtonRadius; }"));
  }
  return timeChangeButton_;
}

QWidget *Strip::bottomBgView() {
  if (!bottomBgView_) {
    bottomBgView_ = new QWidget(view_);
    bottomBgView_->setObjectName("bottomBgView");
    bottomBgView_->hide();
  }
  return bottomBgView_;
}

QPushButton *Strip::bottomCancleButton() {
  if (!bottomCancleButton_) {
    bottomCancleButton_ = new QPushButton(bottomBgView());
    bottomCancleButton_->setObjectName("bottomCancleButton");
    bottomCancleButton_->setFocusPolicy(Qt::NoFocus);
    bottomCancleButton_->setIconSize(QSize(44, 44));
    zqRecordSetButtonImage(bottomCancleButton_, ZQControlState::Normal,
                           "split_timeline_close_normal");
    zqRecordSetButtonImage(bottomCancleButton_, ZQControlState::Highlighted,
                           "split_timeline_close_selected", true);
    connect(bottomCancleButton_, &QPushButton::clicked, this,
            [this] { leftCancleButtonClick(bottomCancleButton_); });
  }
  return bottomCancleButton_;
}

QPushButton *Strip::bottomOKButton() {
  if (!bottomOKButton_) {
    bottomOKButton_ = new QPushButton(bottomBgView());
    bottomOKButton_->setObjectName("bottomOKButton");
    bottomOKButton_->setFocusPolicy(Qt::NoFocus);
    bottomOKButton_->setIconSize(QSize(44, 44));
    zqRecordSetButtonImage(bottomOKButton_, ZQControlState::Normal, "split_timeline_ok_normal");
    zqRecordSetButtonImage(bottomOKButton_, ZQControlState::Highlighted,
                           "split_timeline_ok_selectde", true);
    connect(bottomOKButton_, &QPushButton::clicked, this,
            [this] { rightOKButtonClick(bottomOKButton_); });
  }
  return bottomOKButton_;
}

// The line's centreX property, not its pixel position, is what the slider times are worked out
// from when the strip moves; placeSliders_ sets it.
QLabel *Strip::leftLineImageView() {
  if (!leftLineImageView_) {
    leftLineImageView_ = new QLabel(timeBgView());
    leftLineImageView_->setObjectName("leftLineImageView");
    leftLineImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    zq_live_layout::setViewColor(leftLineImageView_, ZQKitStyle::colour(ZQKitPalette::kRangeEdge));
  }
  return leftLineImageView_;
}

QLabel *Strip::rightLineImageView() {
  if (!rightLineImageView_) {
    rightLineImageView_ = new QLabel(timeBgView());
    rightLineImageView_->setObjectName("rightLineImageView");
    rightLineImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    zq_live_layout::setViewColor(rightLineImageView_, ZQKitStyle::colour(ZQKitPalette::kRangeEdge));
  }
  return rightLineImageView_;
}

// Shared set-up of both sliders. Their mouse events are handled in eventFilter, not by the button,
// so the filter has to be on each of them.
void Strip::installSliderGestures_(QPushButton *slider) {
  slider->setFocusPolicy(Qt::NoFocus);
  slider->setFlat(true);
  zqSetRole(slider, "plainButton");
  slider->setIconSize(QSize(24, 24));
  zqRecordSetButtonImage(slider, ZQControlState::Normal, "split_timeline_sliders1");
  slider->installEventFilter(this);
  // One timer serves both sliders, as one press is tracked at a time; sliderPress_.slider tells
  // which slider it was started for.
  if (!longPressTimer_) {
    longPressTimer_ = new QTimer(this);
    longPressTimer_->setSingleShot(true);
    longPressTimer_->setInterval(kLongPressMs);
    connect(longPressTimer_, &QTimer::timeout, this, [this] {
      // A release clears the slider and a move sets `moved`, so in either case a late timeout does
      // nothing.
      if (!sliderPress_.slider || sliderPress_.moved) return;
      // Remembered for the release, which then ends the long press with state 3.
      longPressed_ = true;
      if (sliderPress_.slider == leftButton_)
        leftButtonLongPress(1);
      else
        rightButtonLongPress(1);
    });
  }
}

QPushButton *Strip::leftButton() {
  if (!leftButton_) {
    leftButton_ = new QPushButton(timeBgView());
    leftButton_->setObjectName("leftButton");
    installSliderGestures_(leftButton_);
  }
  return leftButton_;
}

QPushButton *Strip::rightButton() {
  if (!rightButton_) {
    rightButton_ = new QPushButton(timeBgView());
    rightButton_->setObjectName("rightButton");
    installSliderGestures_(rightButton_);
  }
  return rightButton_;
}

// ------------------------------------------------------------ layouts

void Strip::setRecordFileAndTimeFrameWithIsPortrait(bool portrait) {
  // Lays out the strip and its panel for one orientation, then draws the current segment anew. The
  // views are made by their accessors if this is their first use.
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  QWidget *panel = bottomBgView();
  panel->hide();
  panel->setGeometry(toRect(f.bottomBg));
  zq_live_layout::setViewColor(panel, portrait ? QColor(Qt::black) : QColor(Qt::transparent));
  stripButtonLook(portrait, bottomCancleButton());
  stripButtonLook(portrait, bottomOKButton());
  bottomCancleButton()->setGeometry(toRect(f.cancel));
  bottomOKButton()->setGeometry(toRect(f.ok));

  ZQRecordFileView *strip = recordFileView();
  strip->isLandScreen = !portrait;
  timeBgView()->setGeometry(toRect(f.timeBg));
  strip->setGeometry(toRect(f.recordFile));
  strip->setStyleSheet(ZQKitStyle::groundColour(portrait
                                                    ? ZQKitStyle::hex(ZQKitPalette::kWhite)
                                                    : ZQKitStyle::cover(ZQKitPalette::kMaskAlpha)));
  zq_live_layout::setViewColor(
      strip, portrait ? ZQKitStyle::colour(ZQKitPalette::kWhite)
                      : ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kMaskAlpha));
  // These frames give the sliders a size and height but no centreX. That property, and the place
  // along the strip, come from placeSliders_ in the drawing at the end.
  leftButton()->setGeometry(toRect(f.leftButton));
  leftLineImageView()->setGeometry(toRect(f.leftLine));
  rightButton()->setGeometry(toRect(f.rightButton));
  rightLineImageView()->setGeometry(toRect(f.rightLine));
  strip->initialize();
  timeBgView()->show();
  // The scale has to be on the strip before the drawing below, which reads the half-hour width and
  // the graduation back from it.
  updateRecordFileViewHalfHourWidthAndGradutionState();
  const Segments list = host_.segments();
  const int64_t row = host_.stripLevel().row;
  // A level of one segment or none, or a row outside the list, is left undrawn.
  if (list.size() > 1 && row >= 0 && row < static_cast<int64_t>(list.size())) {
    // Set first, because timeToSpaceWithSelectPlayDataBean returns at once while there is no
    // middle time.
    middleDate = middleDateFromFirstPlayDataBeanAndLastPlayDataBean();
    timeToSpaceWithSelectPlayDataBean(list[static_cast<size_t>(row)], true, false, false);
  }
}

void Strip::setMaskViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  QWidget *mask = maskView();
  mask->setGeometry(toRect(f.mask));
  timeChangeButton()->setGeometry(toRect(f.timeChange));
  maskTipsLabelOne()->setGeometry(toRect(f.tipsOne));
  maskTipsLabelTwo()->setGeometry(toRect(f.tipsTwo));
  // A new layout starts with the mask down; showBottomBgViewAndMaskView brings it back.
  mask->hide();
  // The strip and the panel stay usable over the mask.
  timeBgView()->raise();
  bottomBgView()->raise();
}

// ------------------------------------------------------------ the scale

double Strip::stripWidth() const {
  // The width comes from the screen's profile and the level's orientation, not from the widget, so
  // it can be used whether or not the strip has been laid out.
  const zq_live::ZQLiveScreenProfile screen = zq_live_layout::profile();
  return zq_playback::zqSectionStripWidth(screen.width, screen.height, host_.stripLevel().landscape,
                                          screen.isNotched());
}

// Fits the scale to the level's whole range, taken as one segment's seconds times the number of
// segments. It sets the strip's scale and nothing else: callers draw afterwards, as offset and
// bars depend on it.
void Strip::updateRecordFileViewHalfHourWidthAndGradutionState() {
  const ZQSectionStripHost::Level level = host_.stripLevel();
  const double seconds = zq_playback::zqSectionSegmentSeconds(level.start, level.end, level.count) *
                         static_cast<double>(level.count);
  const auto scale = zq_playback::zqSectionStripScaleForRange(seconds, stripWidth());
  ZQRecordFileView *strip = recordFileView();
  strip->setHalfHourWidth(scale.halfHourWidth);
  strip->gradutionState = scale.gradutionState;
}

std::optional<Strip::Date> Strip::middleDateFromFirstPlayDataBeanAndLastPlayDataBean() const {
  return zq_playback::zqSectionMiddleDate(host_.segments());
}

// Centres each slider and its line on an x, keeping their y. The exact x is kept as centreX
// because a widget's place is whole pixels: a slider 30 wide at 100.4 goes to lround(85.4) = 85,
// whose centre reads back as 100. Drags that started from the pixels would lose a fraction at each
// step.
void Strip::placeSliders_(double leftX, double rightX) {
  const auto centre = [](QWidget *view, double x) {
    view->move(static_cast<int>(std::lround(x - view->width() / 2.0)), view->y());
  };
  centre(leftButton(), leftX);
  centre(leftLineImageView(), leftX);
  centre(rightButton(), rightX);
  centre(rightLineImageView(), rightX);
  leftButton()->setProperty("centreX", leftX);
  rightButton()->setProperty("centreX", rightX);
  leftLineImageView()->setProperty("centreX", leftX);
  rightLineImageView()->setProperty("centreX", rightX);
}

// The one place that draws the level on the strip, around middleDate. `isNeedUpdate` also puts the
// sliders and their times back to the level's own range; pass false while the user is adjusting,
// or the chosen range is lost. `isShowMaskView` turns the strip's focus off, and `isShowAutoFile`
// marks the bars as found by the automatic search.
void Strip::timeToSpaceWithSelectPlayDataBean(const Segment &segment, bool isNeedUpdate,
                                              bool isShowMaskView, bool isShowAutoFile) {
  if (!middleDate) return;
  ZQRecordFileView *strip = recordFileView();
  const zq_playback::ZQSectionStripScale scale{strip->halfHourWidth(), strip->gradutionState};
  const ZQSectionStripHost::Level level = host_.stripLevel();
  // No records at all is not the same as an empty list: both draw no bars, but without records the
  // segment is not coloured either.
  const std::optional<Records> records = host_.stripLevelRecords();
  const auto drawing =
      zq_playback::zqSectionStripForLevel(records ? *records : Records{}, level.start, level.end,
                                          level.zeroClock, *middleDate, scale, stripWidth());
  strip->setXOffset(drawing.xOffset);
  strip->isFocus = !isShowMaskView;
  strip->isAutoSearch = isShowAutoFile;
  strip->videoRecordList = drawing.bars;
  // The drawing may come without sliders; they and their times then stay as they were.
  if (isNeedUpdate && drawing.sliders) {
    placeSliders_(drawing.sliders->leftX, drawing.sliders->rightX);
    leftSliderTime = drawing.sliders->leftTime;
    rightSliderTime = drawing.sliders->rightTime;
  }
  if (!records) {
    strip->changeRecordFileViewColor(nullptr, std::optional<Records>(), Records{});
    return;
  }
  // This must follow the slider update above, since the records are clipped to leftSliderTime and
  // rightSliderTime.
  strip->changeRecordFileViewColor(segment, updateLeftSliderAndRightSliderRecordFiles(),
                                   host_.autoSearchFileList());
}

std::optional<Strip::Records> Strip::updateLeftSliderAndRightSliderRecordFiles() const {
  // Outside the adjustment mode there is nothing to clip. The field is tested instead of calling
  // maskView(), which would make the mask just to find it hidden.
  if (!maskView_ || maskView_->isHidden()) return std::nullopt;
  return zq_playback::zqSectionClipped(host_.autoSearchFileList(), leftSliderTime, rightSliderTime);
}

// ------------------------------------------------------------ the title

void Strip::setTimeChangeButtonTitle_() {
  // Shows the range between the two slider times, so these must be up to date before the call.
  const std::string title = zq_playback::zqSectionRangeTitle(leftSliderTime, rightSliderTime);
  std::vector<zq_playback::ZQSectionTitleRun> runs;
  // The runs are fixed positions that reach character 30 + 5 = 35, so a title of 34 or fewer gets
  // none and is shown unstyled. In a full one, characters 0 to 9 and 17 to 28 are white at 16 px,
  // 11 to 15 and 30 to 34 in the theme colour at 18 px.
  if (title.size() > 34)
    runs = {{0, 10, false, 16}, {17, 12, false, 16}, {11, 5, true, 18}, {30, 5, true, 18}};
  QPushButton *button = timeChangeButton();
  button->setProperty("title", QString::fromStdString(title));
  QLabel *label = titleLabelOf(button);
  label->setTextFormat(Qt::RichText);
  label->setText(styledTitle(title, ZQKitStyle::hex(ZQKitPalette::kWhite), runs));
}

// ------------------------------------------------------- strip gestures

void Strip::recordFileView(ZQRecordFileView *view, double offset) {
  // The strip reports a new offset. The sliders stay where they are on the screen while the strip
  // runs beneath them, so the times they point at change with the centre's, and all three are
  // worked out again from the same offset and scale.
  const zq_playback::ZQSectionStripScale scale{view->halfHourWidth(), view->gradutionState};
  const Date zeroClock = host_.stripLevel().zeroClock;
  middleDate = zq_playback::zqSectionMiddleDateAtOffset(zeroClock, offset, scale);
  const double width = timeBgView()->width();
  leftSliderTime = zq_playback::zqSectionSliderLineTime(
      zeroClock, width, leftLineImageView()->property("centreX").toDouble(), offset, scale);
  rightSliderTime = zq_playback::zqSectionSliderLineTime(
      zeroClock, width, rightLineImageView()->property("centreX").toDouble(), offset, scale);
  // Outside the adjustment mode the title is not on show; it is set when the mode opens.
  if (!maskView()->isHidden()) setTimeChangeButtonTitle_();
}

// A tap on the strip opens the adjustment mode and has the part of the day in view searched,
// without moving the strip or the sliders.
void Strip::recordFileViewTapState(ZQRecordFileView *, int64_t) {
  showBottomBgViewAndMaskView();
  updateVideoFile();
}

void Strip::recordFileView(ZQRecordFileView *, QPointF, int state) {
  // The strip has moved itself and reported its offset: moving it again
  // here would scroll it twice as far as the finger.
  showBottomBgViewAndMaskView();
  // The search waits for state 3, so the steps of the pan before it do not each ask for one.
  if (state == 3) updateVideoFile();
}

// One step of a pinch, from the wheel or from touch. pinch_ lives across calls and turns the
// gesture's scale into a new half-hour width and graduation; the strip takes both before any
// redraw, as the drawing reads them back from it.
void Strip::handlePinch(ZQPinchGestureRecognizer &gesture) {
  showBottomBgViewAndMaskView();
  ZQRecordFileView *strip = recordFileView();
  const auto step = pinch_->handle(gesture.state, gesture.scale, strip->gradutionState,
                                   strip->halfHourWidth(), stripWidth());
  strip->setHalfHourWidth(step.unitWidth);
  strip->gradutionState = step.gradutionState;
  if (step.stepped) {
    updateRecordFileView();
    // After a step to another graduation the pinch is measured afresh. Without this the scale
    // already used up would count again in the next call.
    gesture.scale = 1;
  }
  if (!step.redraw) return;
  updateRecordFileView();
  if (gesture.state == 3) updateVideoFile();
}

// Draws again at the present scale with the same time in the centre: the offset of middleDate
// depends on the scale, so it is worked out anew. The sliders are not moved, and a row outside the
// list draws with no segment.
void Strip::updateRecordFileView() {
  if (!middleDate) return;
  ZQRecordFileView *strip = recordFileView();
  strip->setXOffset(strip->xOffsetFromAbsDate(*middleDate));
  const Segments list = host_.segments();
  const int64_t row = host_.stripLevel().row;
  const Segment segment = row >= 0 && row < static_cast<int64_t>(list.size())
                              ? list[static_cast<size_t>(row)]
                              : nullptr;
  timeToSpaceWithSelectPlayDataBean(segment, false, true, true);
}

// Works out the times at the strip's two edges from its centre, width and scale; updateVideoFile
// hands them on as the span to search.
void Strip::updateScreenBeginDatewAndEndDate() {
  if (!middleDate) return;
  ZQRecordFileView *strip = recordFileView();
  const auto window = zq_playback::zqSectionVisibleWindow(
      *middleDate, stripWidth(), {strip->halfHourWidth(), strip->gradutionState});
  screenBeginDate = window.from;
  screenEndDate = window.to;
}

// Asks the host for a search and gives it two callbacks: one names the span, the other draws the
// result. Both hold the life token weakly, as the host may call them after the panel has gone.
void Strip::updateVideoFile() {
  const std::weak_ptr<int> lifeWeak = life_;
  host_.stripScheduleSearch(
      [this, life = lifeWeak]() -> std::optional<zq_playback::ZQSectionDateSpan> {
        // The span is worked out when the host calls, not when the search is asked for, so moves
        // made in between are counted. No span is given without a middle time.
        if (!life.lock() || !middleDate) return std::nullopt;
        updateScreenBeginDatewAndEndDate();
        return zq_playback::ZQSectionDateSpan{screenBeginDate, screenEndDate};
      },
      [this, life = lifeWeak] {
        if (!life.lock()) return;
        const Segments list = host_.segments();
        const int64_t row = host_.stripLevel().row;
        // The result is drawn only while the mask is still up. After a cancel the strip is back on
        // the level's own range and is left so; the sliders are not moved in either case.
        if (list.size() > 1 && row >= 0 && row < static_cast<int64_t>(list.size()) &&
            !maskView()->isHidden())
          timeToSpaceWithSelectPlayDataBean(list[static_cast<size_t>(row)], false, true, true);
      });
}

// ----------------------------------------------------- adjustment mode

void Strip::showBottomBgViewAndMaskView() {
  // Opens the adjustment mode; the gestures call it at every step, so it must bear repeating. The
  // order of the raises gives the stack: mask, then the strip, then the cancel and OK panel on
  // top.
  bottomBgView()->show();
  bottomBgView()->raise();
  maskView()->show();
  timeBgView()->raise();
  bottomBgView()->raise();
  host_.stripAdjustmentShown(true);
  // The title is built from the slider times, which is why the slider pans set theirs before they
  // call this.
  setTimeChangeButtonTitle_();
}

// Closes the mode without touching the scale, the middle time or the slider times: cancel and OK
// put these right themselves.
void Strip::hideBottomBgViewAndMaskView() {
  bottomBgView()->hide();
  maskView()->hide();
  buttonRestoreAndHideLineImageView();
  host_.stripAdjustmentShown(false);
}

// Gives both sliders their resting picture again. The lines are left as they are.
void Strip::buttonRestoreAndHideLineImageView() {
  zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
  zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
}

void Strip::leftButtonLargenAndShowLeftLineImageView() {
  const double x = leftButton()->property("centreX").toDouble();
  leftLineImageView()->setGeometry(static_cast<int>(std::lround(x - 0.6)), 24, 2,
                                   recordFileView()->height());
  leftLineImageView()->setProperty("centreX", x);
  zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders2");
}

void Strip::rightButtonLargenAndShowRightLineImageView() {
  const double x = rightButton()->property("centreX").toDouble();
  rightLineImageView()->setGeometry(static_cast<int>(std::lround(x - 0.6)), 24, 2,
                                    recordFileView()->height());
  rightLineImageView()->setProperty("centreX", x);
  zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders2");
}

// Moves the left slider by `translation`, counted from the last move that was taken. The playback
// rules answer with the distance to move, or with nothing if the move is refused. False tells
// eventFilter to keep its reference point, so that the refused distance is still in the next
// translation.
bool Strip::leftButtonHandlePan(double translation, int state) {
  ZQRecordFileView *strip = recordFileView();
  const zq_playback::ZQSectionStripScale scale{strip->halfHourWidth(), strip->gradutionState};
  const double p = leftButton()->property("centreX").toDouble();
  const double q = rightButton()->property("centreX").toDouble();
  const ZQSectionStripHost::Level level = host_.stripLevel();
  const auto t = zq_playback::zqSectionLeftSliderMove(p, q, translation, level.count, scale);
  if (!t) {
    zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
    return false;
  }
  placeSliders_(p + *t, q);
  // The time is read at the slider's new centre, with the strip's present offset, and before the
  // mode is shown, as that call writes the title from it.
  leftSliderTime = zq_playback::zqSectionSliderLineTime(level.zeroClock, timeBgView()->width(),
                                                        p + *t, strip->xOffset(), scale);
  showBottomBgViewAndMaskView();
  leftButtonLargenAndShowLeftLineImageView();
  updateVideoFile();
  // The call above has just set the enlarged picture, so the resting one is put back last, once
  // the drag is over.
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
  return true;
}

bool Strip::rightButtonHandlePan(double translation, int state) {
  ZQRecordFileView *strip = recordFileView();
  const zq_playback::ZQSectionStripScale scale{strip->halfHourWidth(), strip->gradutionState};
  const double p = rightButton()->property("centreX").toDouble();
  const double q = leftButton()->property("centreX").toDouble();
  const ZQSectionStripHost::Level level = host_.stripLevel();
  // The right slider's move is also given the screen's width. Here p is the right slider and q the
  // left, the reverse of the left slider's pan, while the rule and placeSliders_ still take the
  // left one first.
  const auto t = zq_playback::zqSectionRightSliderMove(q, p, translation, level.count, scale,
                                                       zq_live_layout::profile().width);
  if (!t) {
    zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
    return false;
  }
  placeSliders_(q, p + *t);
  rightSliderTime = zq_playback::zqSectionSliderLineTime(level.zeroClock, timeBgView()->width(),
                                                         p + *t, strip->xOffset(), scale);
  showBottomBgViewAndMaskView();
  rightButtonLargenAndShowRightLineImageView();
  updateVideoFile();
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
  return true;
}

// Called with 1 when the hold has lasted long enough and with 3 at the release. Both open the mode
// and ask for a search; the release also puts the small picture back.
void Strip::leftButtonLongPress(int state) {
  showBottomBgViewAndMaskView();
  leftButtonLargenAndShowLeftLineImageView();
  updateVideoFile();
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
}

void Strip::rightButtonLongPress(int state) {
  showBottomBgViewAndMaskView();
  rightButtonLargenAndShowRightLineImageView();
  updateVideoFile();
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
}

// Drops the adjusted range and goes back to the level's. The mask is hidden first, so the drawing
// at the end gets no clipped records; scale and middle time come before it because it reads both,
// and passing true returns the sliders to the level's range.
void Strip::leftCancleButtonClick(QPushButton *) {
  hideBottomBgViewAndMaskView();
  updateRecordFileViewHalfHourWidthAndGradutionState();
  const Segments list = host_.segments();
  const int64_t row = host_.stripLevel().row;
  if (list.size() <= 1 || row < 0 || row >= static_cast<int64_t>(list.size())) return;
  middleDate = middleDateFromFirstPlayDataBeanAndLastPlayDataBean();
  timeToSpaceWithSelectPlayDataBean(list[static_cast<size_t>(row)], true, false, false);
}

void Strip::rightOKButtonClick(QPushButton *) {
  const Segments list = host_.segments();
  // Judges the chosen range against the number of segments, the device's present time and the
  // level's own range. A refused one shows why and leaves the mode open for another try.
  const auto ok =
      zq_playback::zqSectionStripOk(leftSliderTime, rightSliderTime, host_.stripLevel().count,
                                    host_.deviceNow(), zq_playback::zqSectionLevelRange(list));
  using Outcome = zq_playback::ZQSectionStripOk::Outcome;
  if (ok.outcome == Outcome::Refused) {
    QMTKToast::showWithText(
        platform::Localizer::localizedString(zq_playback::zqSectionRangeFaultKey(ok.fault)));
    return;
  }
  hideBottomBgViewAndMaskView();
  // A new range is handed to the host and nothing is drawn here. With neither outcome the level
  // stays, and the strip is drawn back to it as after a cancel.
  if (ok.outcome == Outcome::NewRange) {
    host_.resetTimeSectionWithStartTime(ok.start, ok.end);
    return;
  }
  updateRecordFileViewHalfHourWidthAndGradutionState();
  const int64_t row = host_.stripLevel().row;
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  middleDate = middleDateFromFirstPlayDataBeanAndLastPlayDataBean();
  timeToSpaceWithSelectPlayDataBean(list[static_cast<size_t>(row)], true, false, false);
}

// ------------------------------------------- slider and strip events

bool Strip::eventFilter(QObject *watched, QEvent *event) {
  // Takes the strip's pinches and the sliders' mouse events. It compares with the fields, not the
  // accessors, so that an event never makes a view. The touch pinch keeps its progress in
  // touchPinch_ from one event to the next.
  if (watched == recordFileView_) {
    const auto pinch = [this](ZQPinchGestureRecognizer &g) { handlePinch(g); };
    if (event->type() == QEvent::Wheel)
      return zqRecordWheelPinch(static_cast<QWheelEvent *>(event), 1.25, pinch);
    return zqRecordTouchPinch(event, touchPinch_, pinch);
  }
  auto *slider = qobject_cast<QPushButton *>(watched);
  if (!slider || (slider != leftButton_ && slider != rightButton_))
    return QObject::eventFilter(watched, event);
  const bool left = slider == leftButton_;
  // The events handled here end with true and do not reach the button, so a slider never sinks or
  // sends clicked. A move or release without a tracked press on this slider is passed on.
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      // Positions are taken in the window, not in the slider: the slider moves under the pointer,
      // and an x relative to it would shift with each step.
      sliderPress_ = {slider, mouse->scenePosition().x(), false};
      longPressed_ = false;
      if (longPressTimer_) longPressTimer_->start();
      return true;
    }
    case QEvent::MouseMove: {
      if (sliderPress_.slider != slider) return false;
      auto *mouse = static_cast<QMouseEvent *>(event);
      const double x = mouse->scenePosition().x();
      // The first move is state 1 and later ones 2. Any move stops the timer, so a press becomes
      // either a drag or a long press; one held long enough first can still turn into a drag.
      const int state = sliderPress_.moved ? 2 : 1;
      sliderPress_.moved = true;
      if (longPressTimer_) longPressTimer_->stop();
      const bool used = left ? leftButtonHandlePan(x - sliderPress_.lastX, state)
                             : rightButtonHandlePan(x - sliderPress_.lastX, state);
      // The reference point advances only with moves that were taken. If the last was at 200 and a
      // move to 210 is refused, a next one at 215 asks for 15, not 5, and the slider catches up
      // with the pointer.
      if (used) sliderPress_.lastX = x;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (sliderPress_.slider != slider) return false;
      auto *mouse = static_cast<QMouseEvent *>(event);
      if (longPressTimer_) longPressTimer_->stop();
      // A drag ends with one last move in state 3, even after a long press, since `moved` is
      // tested first. A short press without a move does nothing.
      if (sliderPress_.moved) {
        const double x = mouse->scenePosition().x();
        if (!(left ? leftButtonHandlePan(x - sliderPress_.lastX, 3)
                   : rightButtonHandlePan(x - sliderPress_.lastX, 3)))
          zqRecordSetButtonImage(slider, ZQControlState::Normal, "split_timeline_sliders1");
      } else if (longPressed_) {
        if (left)
          leftButtonLongPress(3);
        else
          rightButtonLongPress(3);
      }
      // Cleared so that moves after the release, or a late timer, find no slider.
      sliderPress_ = {};
      return true;
    }
    default: return false;
  }
}
