// The segment overview's record strip: its scale for the range, the bars
// of the current level centred on its middle, the two sliders and the
// times under them, the range title; moving and pinching the strip, the
// search of the part of the day that comes into view, and the adjustment
// mode with its sliders, cancel and OK.

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_layout_support.h"
#include "app/playback/screens/zq_record_bar_pictures.h"
#include "app/playback/screens/zq_section_recording_view_controller.h"
#include "app/playback/zq_section_record_search.h"
#include "app/playback/zq_section_strip_gestures.h"
#include "platform/foundation/localizer.h"

using Overview = ZQSectionRecordingViewController;

namespace {

constexpr int kLongPressMs = 500;

QString stripText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

QString themeColourName() {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  return theme.alpha() ? theme.name() : QString("#1b86fc");
}

// A range title as rich text: the styled runs in their colours and sizes,
// the rest in the button's own look.
QString styledTitle(const std::string &title, const QString &plainColour,
                    const std::vector<zq_playback::ZQSectionTitleRun> &runs) {
  const QString text = QString::fromStdString(title);
  QString out;
  int at = 0;
  auto plain = [&](int to) {
    if (to > at) out += text.mid(at, to - at).toHtmlEscaped();
    at = std::max(at, to);
  };
  std::vector<zq_playback::ZQSectionTitleRun> sorted = runs;
  std::sort(sorted.begin(), sorted.end(),
            [](const auto &a, const auto &b) { return a.from < b.from; });
  for (const auto &run : sorted) {
    plain(static_cast<int>(run.from));
    const QString colour = run.themeColour ? themeColourName() : plainColour;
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

// The label over a button that shows its title as rich text.
QLabel *titleLabelOf(QPushButton *button) {
  auto *label = button->findChild<QLabel *>("richTitle", Qt::FindDirectChildrenOnly);
  if (!label) {
    label = new QLabel(button);
    label->setObjectName("richTitle");
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet("background: transparent;");
  }
  label->setGeometry(button->rect());
  label->show();
  return label;
}

}  // namespace

// -------------------------------------------------------------- the views

QWidget *Overview::timeBgView() {
  if (!timeBgView_) {
    timeBgView_ = new QWidget(this);
    timeBgView_->setObjectName("timeBgView");
    timeBgView_->setAttribute(Qt::WA_TranslucentBackground);
  }
  return timeBgView_;
}

ZQRecordFileView *Overview::recordFileView() {
  if (!recordFileView_) {
    recordFileView_ = new ZQRecordFileView(timeBgView());
    recordFileView_->setObjectName("recordFileView");
    recordFileView_->grabGesture(Qt::PinchGesture);
    recordFileView_->installEventFilter(this);
    recordFileView_->lower();
  }
  return recordFileView_;
}

QWidget *Overview::maskView() {
  if (!maskView_) {
    maskView_ = new QWidget(this);
    maskView_->setObjectName("maskView");
    zq_live_layout::setViewColor(maskView_, QColor(0, 0, 0, 178));
    maskView_->hide();
  }
  return maskView_;
}

QLabel *Overview::maskTipsLabelOne() {
  if (!maskTipsLabelOne_) {
    maskTipsLabelOne_ = new QLabel(maskView());
    maskTipsLabelOne_->setObjectName("maskTipsLabelOne");
    maskTipsLabelOne_->setText(stripText("拖动时间轴或者"));
    maskTipsLabelOne_->setAlignment(Qt::AlignCenter);
    maskTipsLabelOne_->setWordWrap(true);
    maskTipsLabelOne_->setStyleSheet(
        "color: white; background: transparent; font-weight: bold; font-size: 20px;");
  }
  return maskTipsLabelOne_;
}

QLabel *Overview::maskTipsLabelTwo() {
  if (!maskTipsLabelTwo_) {
    maskTipsLabelTwo_ = new QLabel(maskView());
    maskTipsLabelTwo_->setObjectName("maskTipsLabelTwo");
    maskTipsLabelTwo_->setText(stripText("移动游标可调整时间段"));
    maskTipsLabelTwo_->setAlignment(Qt::AlignCenter);
    maskTipsLabelTwo_->setWordWrap(true);
    maskTipsLabelTwo_->setStyleSheet(
        "color: white; background: transparent; font-weight: bold; font-size: 20px;");
  }
  return maskTipsLabelTwo_;
}

QPushButton *Overview::timeChangeButton() {
  if (!timeChangeButton_) {
    timeChangeButton_ = new QPushButton(maskView());
    timeChangeButton_->setObjectName("timeChangeButton");
    timeChangeButton_->setFocusPolicy(Qt::NoFocus);
    timeChangeButton_->setStyleSheet(
        "QPushButton { background: #0F0F10; border: 1px solid #DEE2ED; border-radius: 22px; }");
  }
  return timeChangeButton_;
}

QWidget *Overview::bottomBgView() {
  if (!bottomBgView_) {
    bottomBgView_ = new QWidget(this);
    bottomBgView_->setObjectName("bottomBgView");
    bottomBgView_->hide();
  }
  return bottomBgView_;
}

QPushButton *Overview::bottomCancleButton() {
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

QPushButton *Overview::bottomOKButton() {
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

QLabel *Overview::leftLineImageView() {
  if (!leftLineImageView_) {
    leftLineImageView_ = new QLabel(timeBgView());
    leftLineImageView_->setObjectName("leftLineImageView");
    leftLineImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    zq_live_layout::setViewColor(leftLineImageView_, QColor("#FF0000"));
  }
  return leftLineImageView_;
}

QLabel *Overview::rightLineImageView() {
  if (!rightLineImageView_) {
    rightLineImageView_ = new QLabel(timeBgView());
    rightLineImageView_->setObjectName("rightLineImageView");
    rightLineImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    zq_live_layout::setViewColor(rightLineImageView_, QColor("#FF0000"));
  }
  return rightLineImageView_;
}

void Overview::installSliderGestures_(QPushButton *slider) {
  slider->setFocusPolicy(Qt::NoFocus);
  slider->setFlat(true);
  slider->setStyleSheet("QPushButton { background: transparent; border: none; }");
  slider->setIconSize(QSize(24, 24));
  zqRecordSetButtonImage(slider, ZQControlState::Normal, "split_timeline_sliders1");
  slider->installEventFilter(this);
  if (!longPressTimer_) {
    longPressTimer_ = new QTimer(this);
    longPressTimer_->setSingleShot(true);
    longPressTimer_->setInterval(kLongPressMs);
    connect(longPressTimer_, &QTimer::timeout, this, [this] {
      if (!sliderPress_.slider || sliderPress_.moved) return;
      longPressed_ = true;
      if (sliderPress_.slider == leftButton_)
        leftButtonLongPress(1);
      else
        rightButtonLongPress(1);
    });
  }
}

QPushButton *Overview::leftButton() {
  if (!leftButton_) {
    leftButton_ = new QPushButton(timeBgView());
    leftButton_->setObjectName("leftButton");
    installSliderGestures_(leftButton_);
  }
  return leftButton_;
}

QPushButton *Overview::rightButton() {
  if (!rightButton_) {
    rightButton_ = new QPushButton(timeBgView());
    rightButton_->setObjectName("rightButton");
    installSliderGestures_(rightButton_);
  }
  return rightButton_;
}

// ------------------------------------------------------------ the scale

double Overview::stripWidth() const {
  const zq_live::ZQLiveScreenProfile screen = zq_live_layout::profile();
  return zq_playback::zqSectionStripWidth(screen.width, screen.height, isLandScreen,
                                          screen.isNotched());
}

void Overview::updateRecordFileViewHalfHourWidthAndGradutionState() {
  const double seconds =
      zq_playback::zqSectionSegmentSeconds(startTime, endTime, screenNumbersState) *
      static_cast<double>(screenNumbersState);
  const auto scale = zq_playback::zqSectionStripScaleForRange(seconds, stripWidth());
  ZQRecordFileView *strip = recordFileView();
  strip->setHalfHourWidth(scale.halfHourWidth);
  strip->gradutionState = scale.gradutionState;
}

std::optional<Overview::Date> Overview::middleDateFromFirstPlayDataBeanAndLastPlayDataBean() const {
  return zq_playback::zqSectionMiddleDate(segments());
}

void Overview::placeSliders_(double leftX, double rightX) {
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

void Overview::timeToSpaceWithSelectPlayDataBean(const Segment &segment, bool isNeedUpdate,
                                                 bool isShowMaskView, bool isShowAutoFile) {
  if (!middleDate) return;
  ZQRecordFileView *strip = recordFileView();
  const zq_playback::ZQSectionStripScale scale{strip->halfHourWidth(), strip->gradutionState};
  const Records level = levels.hasRecords() ? dealVideoFile() : Records{};
  const auto drawing = zq_playback::zqSectionStripForLevel(level, startTime, endTime, zeroClock,
                                                           *middleDate, scale, stripWidth());
  strip->setXOffset(drawing.xOffset);
  strip->isFocus = !isShowMaskView;
  strip->isAutoSearch = isShowAutoFile;
  strip->videoRecordList = drawing.bars;
  if (isNeedUpdate && drawing.sliders) {
    placeSliders_(drawing.sliders->leftX, drawing.sliders->rightX);
    leftSliderTime = drawing.sliders->leftTime;
    rightSliderTime = drawing.sliders->rightTime;
  }
  if (!levels.hasRecords()) {
    strip->changeRecordFileViewColor(nullptr, std::optional<Records>(), Records{});
    return;
  }
  strip->changeRecordFileViewColor(segment, updateLeftSliderAndRightSliderRecordFiles(),
                                   autoSearchFileList());
}

std::optional<Overview::Records> Overview::updateLeftSliderAndRightSliderRecordFiles() const {
  if (!maskView_ || maskView_->isHidden()) return std::nullopt;
  return zq_playback::zqSectionClipped(autoSearchFileList(), leftSliderTime, rightSliderTime);
}

// ------------------------------------------------------------ the title

void Overview::showTime() {
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  const zq_playback::ZQSectionRange range = zq_playback::zqSectionLevelRange(list);
  setTimeSelectButtonTitleColorWithTitle(zq_playback::zqSectionRangeTitle(range.start, range.end));
}

void Overview::setTimeSelectButtonTitleColorWithTitle(const std::string &title) {
  timeSelectButton->setProperty("title", QString::fromStdString(title));
  const auto runs = zq_playback::zqSectionRangeTitleRuns(title, isLandScreen);
  const QString plain = isLandScreen ? "#FFFFFF" : "#424242";
  QLabel *label = titleLabelOf(timeSelectButton);
  label->setTextFormat(Qt::RichText);
  if (runs.empty()) {
    label->setText(QString("<span style=\"color:%1; font-size:14px\">%2</span>")
                       .arg(plain, QString::fromStdString(title).toHtmlEscaped()));
    return;
  }
  label->setText(styledTitle(title, plain, runs));
}

void Overview::setTimeChangeButtonTitle_() {
  const std::string title = zq_playback::zqSectionRangeTitle(leftSliderTime, rightSliderTime);
  std::vector<zq_playback::ZQSectionTitleRun> runs;
  if (title.size() > 34)
    runs = {{0, 10, false, 16}, {17, 12, false, 16}, {11, 5, true, 18}, {30, 5, true, 18}};
  QPushButton *button = timeChangeButton();
  button->setProperty("title", QString::fromStdString(title));
  QLabel *label = titleLabelOf(button);
  label->setTextFormat(Qt::RichText);
  label->setText(styledTitle(title, "#FFFFFF", runs));
}

// ------------------------------------------------------- strip gestures

void Overview::recordFileView(ZQRecordFileView *view, double offset) {
  const zq_playback::ZQSectionStripScale scale{view->halfHourWidth(), view->gradutionState};
  middleDate = zq_playback::zqSectionMiddleDateAtOffset(zeroClock, offset, scale);
  const double width = timeBgView()->width();
  leftSliderTime = zq_playback::zqSectionSliderLineTime(
      zeroClock, width, leftLineImageView()->property("centreX").toDouble(), offset, scale);
  rightSliderTime = zq_playback::zqSectionSliderLineTime(
      zeroClock, width, rightLineImageView()->property("centreX").toDouble(), offset, scale);
  if (!maskView()->isHidden()) setTimeChangeButtonTitle_();
}

void Overview::recordFileViewTapState(ZQRecordFileView *, int64_t) {
  showBottomBgViewAndMaskView();
  updateVideoFile();
}

void Overview::recordFileView(ZQRecordFileView *, QPointF, int state) {
  // The strip has moved itself and reported its offset: moving it again
  // here would scroll it twice as far as the finger.
  showBottomBgViewAndMaskView();
  if (state == 3) updateVideoFile();
}

void Overview::handlePinch(ZQPinchGestureRecognizer &gesture) {
  showBottomBgViewAndMaskView();
  ZQRecordFileView *strip = recordFileView();
  const auto step = pinch_->handle(gesture.state, gesture.scale, strip->gradutionState,
                                   strip->halfHourWidth(), stripWidth());
  strip->setHalfHourWidth(step.unitWidth);
  strip->gradutionState = step.gradutionState;
  if (step.stepped) {
    updateRecordFileView();
    gesture.scale = 1;
  }
  if (!step.redraw) return;
  updateRecordFileView();
  if (gesture.state == 3) updateVideoFile();
}

void Overview::updateRecordFileView() {
  if (!middleDate) return;
  ZQRecordFileView *strip = recordFileView();
  strip->setXOffset(strip->xOffsetFromAbsDate(*middleDate));
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  const Segment segment = row >= 0 && row < static_cast<int64_t>(list.size())
                              ? list[static_cast<size_t>(row)]
                              : nullptr;
  timeToSpaceWithSelectPlayDataBean(segment, false, true, true);
}

void Overview::updateScreenBeginDatewAndEndDate() {
  if (!middleDate) return;
  ZQRecordFileView *strip = recordFileView();
  const auto window = zq_playback::zqSectionVisibleWindow(
      *middleDate, stripWidth(), {strip->halfHourWidth(), strip->gradutionState});
  screenBeginDate = window.from;
  screenEndDate = window.to;
}

void Overview::updateVideoFile() {
  if (!search_) return;
  search_->scheduleStripSearch(
      [this, life = lifeWeak_]() -> std::optional<zq_playback::ZQSectionDateSpan> {
        if (!life.lock() || !middleDate) return std::nullopt;
        updateScreenBeginDatewAndEndDate();
        return zq_playback::ZQSectionDateSpan{screenBeginDate, screenEndDate};
      },
      [this, life = lifeWeak_] {
        if (!life.lock()) return;
        const Segments list = segments();
        const int64_t row = currentSectionIndexPath.row;
        if (list.size() > 1 && row >= 0 && row < static_cast<int64_t>(list.size()) &&
            !maskView()->isHidden())
          timeToSpaceWithSelectPlayDataBean(list[static_cast<size_t>(row)], false, true, true);
      });
}

// ----------------------------------------------------- adjustment mode

void Overview::showBottomBgViewAndMaskView() {
  bottomBgView()->show();
  bottomBgView()->raise();
  maskView()->show();
  timeBgView()->raise();
  bottomBgView()->raise();
  bottomTabBar->setVisible(!isLandScreen);
  setTimeChangeButtonTitle_();
}

void Overview::hideBottomBgViewAndMaskView() {
  bottomBgView()->hide();
  maskView()->hide();
  showAction();
  buttonRestoreAndHideLineImageView();
}

void Overview::buttonRestoreAndHideLineImageView() {
  zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
  zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
}

void Overview::leftButtonLargenAndShowLeftLineImageView() {
  const double x = leftButton()->property("centreX").toDouble();
  leftLineImageView()->setGeometry(static_cast<int>(std::lround(x - 0.6)), 24, 2,
                                   recordFileView()->height());
  leftLineImageView()->setProperty("centreX", x);
  zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders2");
}

void Overview::rightButtonLargenAndShowRightLineImageView() {
  const double x = rightButton()->property("centreX").toDouble();
  rightLineImageView()->setGeometry(static_cast<int>(std::lround(x - 0.6)), 24, 2,
                                    recordFileView()->height());
  rightLineImageView()->setProperty("centreX", x);
  zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders2");
}

bool Overview::leftButtonHandlePan(double translation, int state) {
  ZQRecordFileView *strip = recordFileView();
  const zq_playback::ZQSectionStripScale scale{strip->halfHourWidth(), strip->gradutionState};
  const double p = leftButton()->property("centreX").toDouble();
  const double q = rightButton()->property("centreX").toDouble();
  const auto t = zq_playback::zqSectionLeftSliderMove(p, q, translation, screenNumbersState, scale);
  if (!t) {
    zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
    return false;
  }
  placeSliders_(p + *t, q);
  leftSliderTime = zq_playback::zqSectionSliderLineTime(zeroClock, timeBgView()->width(), p + *t,
                                                        strip->xOffset(), scale);
  showBottomBgViewAndMaskView();
  leftButtonLargenAndShowLeftLineImageView();
  updateVideoFile();
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
  return true;
}

bool Overview::rightButtonHandlePan(double translation, int state) {
  ZQRecordFileView *strip = recordFileView();
  const zq_playback::ZQSectionStripScale scale{strip->halfHourWidth(), strip->gradutionState};
  const double p = rightButton()->property("centreX").toDouble();
  const double q = leftButton()->property("centreX").toDouble();
  const auto t = zq_playback::zqSectionRightSliderMove(q, p, translation, screenNumbersState, scale,
                                                       zq_live_layout::profile().width);
  if (!t) {
    zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
    return false;
  }
  placeSliders_(q, p + *t);
  rightSliderTime = zq_playback::zqSectionSliderLineTime(zeroClock, timeBgView()->width(), p + *t,
                                                         strip->xOffset(), scale);
  showBottomBgViewAndMaskView();
  rightButtonLargenAndShowRightLineImageView();
  updateVideoFile();
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
  return true;
}

void Overview::leftButtonLongPress(int state) {
  showBottomBgViewAndMaskView();
  leftButtonLargenAndShowLeftLineImageView();
  updateVideoFile();
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(leftButton(), ZQControlState::Normal, "split_timeline_sliders1");
}

void Overview::rightButtonLongPress(int state) {
  showBottomBgViewAndMaskView();
  rightButtonLargenAndShowRightLineImageView();
  updateVideoFile();
  if (state == 3 || state == 4)
    zqRecordSetButtonImage(rightButton(), ZQControlState::Normal, "split_timeline_sliders1");
}

void Overview::leftCancleButtonClick(QPushButton *) {
  hideBottomBgViewAndMaskView();
  startHideBottomTabBarTimer();
  updateRecordFileViewHalfHourWidthAndGradutionState();
  const Segments list = segments();
  const int64_t row = currentSectionIndexPath.row;
  if (list.size() <= 1 || row < 0 || row >= static_cast<int64_t>(list.size())) return;
  middleDate = middleDateFromFirstPlayDataBeanAndLastPlayDataBean();
  timeToSpaceWithSelectPlayDataBean(list[static_cast<size_t>(row)], true, false, false);
}

void Overview::rightOKButtonClick(QPushButton *) {
  const Segments list = segments();
  const auto ok =
      zq_playback::zqSectionStripOk(leftSliderTime, rightSliderTime, screenNumbersState,
                                    deviceNow(), zq_playback::zqSectionLevelRange(list));
  using Outcome = zq_playback::ZQSectionStripOk::Outcome;
  if (ok.outcome == Outcome::Refused) {
    QMTKToast::showWithText(
        platform::Localizer::localizedString(zq_playback::zqSectionRangeFaultKey(ok.fault)));
    return;
  }
  hideBottomBgViewAndMaskView();
  startHideBottomTabBarTimer();
  if (ok.outcome == Outcome::NewRange) {
    resetTimeSectionWithStartTime(ok.start, ok.end);
    return;
  }
  updateRecordFileViewHalfHourWidthAndGradutionState();
  const int64_t row = currentSectionIndexPath.row;
  if (row < 0 || row >= static_cast<int64_t>(list.size())) return;
  middleDate = middleDateFromFirstPlayDataBeanAndLastPlayDataBean();
  timeToSpaceWithSelectPlayDataBean(list[static_cast<size_t>(row)], true, false, false);
}

// ------------------------------------------- slider and strip events

bool Overview::eventFilter(QObject *watched, QEvent *event) {
  if (watched == recordFileView_) {
    const auto pinch = [this](ZQPinchGestureRecognizer &g) { handlePinch(g); };
    if (event->type() == QEvent::Wheel)
      return zqRecordWheelPinch(static_cast<QWheelEvent *>(event), 1.25, pinch);
    return zqRecordTouchPinch(event, touchPinch_, pinch);
  }
  auto *slider = qobject_cast<QPushButton *>(watched);
  if (!slider || (slider != leftButton_ && slider != rightButton_))
    return ZQBaseHomeViewController::eventFilter(watched, event);
  const bool left = slider == leftButton_;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      sliderPress_ = {slider, mouse->scenePosition().x(), false};
      longPressed_ = false;
      if (longPressTimer_) longPressTimer_->start();
      return true;
    }
    case QEvent::MouseMove: {
      if (sliderPress_.slider != slider) return false;
      auto *mouse = static_cast<QMouseEvent *>(event);
      const double x = mouse->scenePosition().x();
      const int state = sliderPress_.moved ? 2 : 1;
      sliderPress_.moved = true;
      if (longPressTimer_) longPressTimer_->stop();
      const bool used = left ? leftButtonHandlePan(x - sliderPress_.lastX, state)
                             : rightButtonHandlePan(x - sliderPress_.lastX, state);
      if (used) sliderPress_.lastX = x;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (sliderPress_.slider != slider) return false;
      auto *mouse = static_cast<QMouseEvent *>(event);
      if (longPressTimer_) longPressTimer_->stop();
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
      sliderPress_ = {};
      return true;
    }
    default: return false;
  }
}
