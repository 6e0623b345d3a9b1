/*
 * Builds the chooser's views, lays them out for the window's orientation and turns the two
 * pickers' choice into a start and end text for the caller. initViews runs initMainView before
 * layoutFor, because the layout sets frames on views that must exist by then. The pickers are made
 * during that first layout from startTime and endTime, so the input fields have to be filled
 * before the view loads. OK reads both pickers, checks the range, compares it with the opening one
 * and pops the screen. laidOutOrientation_ links the first layout with later turns, which
 * viewDidLayoutSubviews passes on.
 */
#include "app/playback/segments/zq_section_time_select_view_controller.h"

#include <QFont>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_custom_picker_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_scroll_view.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_device_present_time.h"
#include "app/playback/zq_section_range_check.h"
#include "app/playback/zq_section_time_select_layout.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/ui/navigation_controller.h"

namespace {

using TimeSelectScreen = ZQSectionTimeSelectViewController;
using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// The keys given here are the Chinese wording itself; fromStdString reads the result as UTF-8.
QString localizedText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// The parent may be null: the two captions start without one, and makePicker moves them into their
// pickers.
QLabel *timeSelectLabel(QWidget *parent, const char *name, const char *role) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPixelSize(ZQKitPalette::kButtonSize);
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  zqSetRole(label, role);
  return label;
}

ZQBaseNavigationMenuButton *timeSelectButton(QWidget *parent, const char *name, const char *image) {
  auto *button = new ZQBaseNavigationMenuButton(parent);
  button->setObjectName(name);
  // Neither a click nor the Tab key gives the button focus, so pressing it does not take focus
  // from another widget.
  button->setFocusPolicy(Qt::NoFocus);
  zqRecordSetButtonImage(button, ZQControlState::Normal, image);
  return button;
}

}  // namespace

TimeSelectScreen::ZQSectionTimeSelectViewController(QWidget *parent)
    : ZQBaseHomeViewController(parent) {
  setObjectName("ZQSectionTimeSelectViewController");
}

TimeSelectScreen::~ZQSectionTimeSelectViewController() { APP_LOG_INFO("dealloc"); }

// ------------------------------------------------------------- set-up

void TimeSelectScreen::viewDidLoad() { ZQBaseHomeViewController::viewDidLoad(); }
void TimeSelectScreen::initData() { ZQBaseHomeViewController::initData(); }

void TimeSelectScreen::initViews() {
  ZQBaseHomeViewController::initViews();
  const QSize screen = zqkit::screenSize();
  setGeometry(0, 0, screen.width(), screen.height());
  initMainView();
  // An orientation that is neither portrait nor landscape leaves the views without frames here,
  // and the pickers unmade until something asks for them.
  layoutFor(ScreenMetrics::statusBarOrientation(window()));
}

void TimeSelectScreen::loadTheme() { ZQBaseHomeViewController::loadTheme(); }
void TimeSelectScreen::initListener() { ZQBaseHomeViewController::initListener(); }
void TimeSelectScreen::loadData() { ZQBaseHomeViewController::loadData(); }

// Makes the views without frames. The buttons and the title are children of the head, so their
// later frames count from the head's corner, not the screen's.
void TimeSelectScreen::initMainView() {
  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  leftBarButton = timeSelectButton(headView, "leftBarButton", "return");
  connect(leftBarButton, &QPushButton::clicked, this,
          [this] { onLeftBarBackButtonClick(leftBarButton); });
  rightBarButton = timeSelectButton(headView, "rightBarButton", "split_timeline_ok_normal");
  connect(rightBarButton, &QPushButton::clicked, this,
          [this] { onRightBarButtonClick(rightBarButton); });
  titleLabel = timeSelectLabel(headView, "titleLabel", "onDark");
  titleLabel->setText(localizedText("分段查询"));

  scrollView = new ZQScrollView(this);
  scrollView->setObjectName("scrollView");
  scrollView->setFrameShape(QFrame::NoFrame);
  zqSetRole(scrollView, "clear");
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Made without a parent: setWidget below hands it to the scroll view, which then owns it.
  content_ = new QWidget;
  content_->setObjectName("scrollContent");
  scrollView->setWidget(content_);
  // The content keeps the size the layout gives it; a resizable one would be stretched to the
  // viewport.
  scrollView->setWidgetResizable(false);

  startLabel = timeSelectLabel(nullptr, "startLabel", "listTextClear");
  startLabel->setText(localizedText("开始时间"));
  endLabel = timeSelectLabel(nullptr, "endLabel", "listTextClear");
  endLabel->setText(localizedText("结束时间"));
}

// Needs content_ from initMainView. The time is set once, at creation, so the caller's field must
// already hold the opening value.
ZQCustomPickerView *TimeSelectScreen::makePicker(QLabel *caption, const tagVEXTALTime &time) {
  ZQCustomPickerView *picker = ZQCustomPickerView::instanceView(content_);
  picker->setHasSecond(false);
  picker->setIsSectionView(true);
  picker->resetTime(time);
  picker->setBottomBarHidden(true);
  // setParent hides a widget, so the caption needs the show() below; raise() puts it above the
  // picker's own children.
  caption->setParent(picker);
  caption->raise();
  caption->show();
  picker->show();
  return picker;
}

// Later calls return the same picker. Changing startTime after the first call no longer moves the
// wheels, yet it still changes what OK compares the choice with.
ZQCustomPickerView *TimeSelectScreen::startPickerView() {
  if (!startPickerView_) {
    startPickerView_ = makePicker(startLabel, startTime);
    startPickerView_->setObjectName("startPickerView");
  }
  return startPickerView_;
}

ZQCustomPickerView *TimeSelectScreen::endPickerView() {
  if (!endPickerView_) {
    endPickerView_ = makePicker(endLabel, endTime);
    endPickerView_->setObjectName("endPickerView");
  }
  return endPickerView_;
}

// ------------------------------------------------------------- layouts

void TimeSelectScreen::layoutFor(Orientation orientation) {
  if (ScreenMetrics::isLandscape(orientation)) {
    statusBarHidden = true;
    setLandFrame();
  } else if (ScreenMetrics::isPortrait(orientation)) {
    statusBarHidden = false;
    setFrame();
  } else {
    // The frames, the status bar flag and the remembered orientation stay as they were.
    return;
  }
  laidOutOrientation_ = orientation;
}

// Leaves statusBarHidden alone; layoutFor and willRotateToInterfaceOrientation set it.
void TimeSelectScreen::setFrame() {
  zq_live_layout::setViewColor(this, ZQKitStyle::colour(ZQKitPalette::kBackground));
  setHeadViewFrameWithIsPortrait(true);
  setTimeSelectPickerViewFrameWithIsPortrait(true);
}

void TimeSelectScreen::setLandFrame() {
  zq_live_layout::setViewColor(this, ZQKitStyle::colour(ZQKitPalette::kBackground));
  setHeadViewFrameWithIsPortrait(false);
  setTimeSelectPickerViewFrameWithIsPortrait(false);
}

void TimeSelectScreen::setHeadViewFrameWithIsPortrait(bool portrait) {
  using zq_live_layout::toRect;
  const auto f = zq_playback::zqSectionTimeSelectFrames(zq_live_layout::profile(), portrait);
  headView->setGeometry(toRect(f.head));
  headView->show();
  leftBarButton->setGeometry(toRect(f.back));
  rightBarButton->setGeometry(toRect(f.ok));
  titleLabel->setGeometry(toRect(f.title));
}

void TimeSelectScreen::setTimeSelectPickerViewFrameWithIsPortrait(bool portrait) {
  using zq_live_layout::toRect;
  const auto f = zq_playback::zqSectionTimeSelectFrames(zq_live_layout::profile(), portrait);
  scrollView->setGeometry(toRect(f.scroll));
  // A scroll area clips to its content, which a phone's scroll view does
  // not: the content reaches at least the pickers' bottom (landscape centres
  // them below the content's top).
  const double bottom = std::max({f.contentHeight, f.startPicker.bottom(), f.endPicker.bottom()});
  // The height is rounded up so that a fraction of a pixel does not cut the lower picker. On an
  // 844 by 390 screen the pickers start at 13 and are 320 high, which makes the content 333 high.
  content_->resize(static_cast<int>(f.contentWidth), static_cast<int>(std::ceil(bottom)));
  // Filling this table calls both getters, so the first layout is also what creates the pickers.
  const struct {
    ZQCustomPickerView *picker;
    zq_playback::ZQSectionTimeSelectRect frame;
    QLabel *caption;
  } pickers[] = {{startPickerView(), f.startPicker, startLabel},
                 {endPickerView(), f.endPicker, endLabel}};
  for (const auto &p : pickers) {
    p.picker->setGeometry(toRect(p.frame));
    // Wheel and caption frames count from the picker's own corner, which is why one set serves
    // both pickers.
    p.picker->setWheelFrames(toRect(f.dateWheel), toRect(f.timeWheel));
    p.caption->setGeometry(toRect(f.caption));
  }
}

// ------------------------------------------------------------- actions

void TimeSelectScreen::close() {
  // Without a navigation controller there is nothing to pop and the screen stays.
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void TimeSelectScreen::onLeftBarBackButtonClick(QPushButton *) { close(); }

void TimeSelectScreen::onRightBarButtonClick(QPushButton *) {
  const std::string startText = startPickerView()->selectTime();
  const std::string endText = endPickerView()->selectTime();
  const auto startDate = ZQPublicUtil::getDateWithGregorianDateString(startText);
  const auto endDate = ZQPublicUtil::getDateWithGregorianDateString(endText);
  // The wheels always name a moment; a text that does not read is no range.
  if (!startDate || !endDate) return;
  // The end is held against the device's time, which can differ from the local one; without a pane
  // there is no device to name.
  const ZQPublicUtil::Date now = recordCellBean ? zq_playback::zqDevicePresentDate(*recordCellBean)
                                                : zq_playback::zqDevicePresentDate(nullptr);
  // The number of segments matters to the shortest range: 4 minutes pass with 4 segments, 8
  // minutes are refused with 9.
  const auto fault =
      zq_playback::zqCheckSectionRange(*startDate, *endDate, screenNumbersState, now);
  if (fault != zq_playback::ZQSectionRangeFault::None) {
    QMTKToast::showWithText(
        platform::Localizer::localizedString(zq_playback::zqSectionRangeFaultKey(fault)));
    return;
  }
  // Tested after the range check, so a bad range still gets its toast when no block is set.
  if (!timeBlock) return;
  // Converted back to the struct because the opening range is kept in that form.
  const tagVEXTALTime start = ZQPublicUtil::getGregorianTimeStructWithDate(*startDate);
  const tagVEXTALTime end = ZQPublicUtil::getGregorianTimeStructWithDate(*endDate);
  // One changed end is enough, and both texts are then passed. A screen opened with zeroed times
  // counts a valid choice as changed.
  if (!isEqual(start, startTime) || !isEqual(end, endTime)) {
    // A copy: the block may replace the one this screen holds.
    const TimeBlock block = timeBlock;
    block(startText, endText);
  }
  close();  // the screen may be gone after this
}

double TimeSelectScreen::getTimeIntervalWithStartTime(const tagVEXTALTime &start,
                                                      const tagVEXTALTime &end, uint64_t segments) {
  return zq_playback::zqSectionSegmentSeconds(start, end, segments);
}

bool TimeSelectScreen::isEqual(const tagVEXTALTime &time, const tagVEXTALTime &anotherTime) {
  return zq_playback::zqSectionSameTime(time, anotherTime);
}

void TimeSelectScreen::enterBackgroundForRecordSection(const platform::Notification &) {
  // The queued work holds its own shared pointers and not this screen, so pane and model stay
  // alive until it has run, even if the chooser closes first.
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model) return;
  platform::DispatchQueue::global()->async(
      [model, pane] { model->stopPlayWithRecordCellBean(pane); });
}

void TimeSelectScreen::enterForegroundForRecordSection(const platform::Notification &) {
  const Pane pane = recordCellBean;
  const Model model = recordModel;
  if (!pane || !model) return;
  platform::DispatchQueue::global()->async(
      [model, pane] { model->startPlayWithRecordCellBean(pane); });
}

// ---------------------------------------------------------------- rotation

bool TimeSelectScreen::gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) {
  return false;
}

unsigned TimeSelectScreen::supportedInterfaceOrientations() const {
  return platform::ui::kMaskAllButUpsideDown;
}

void TimeSelectScreen::willRotateToInterfaceOrientation(Orientation to, double) {
  // Changes the flag alone; the frames follow in willAnimateRotationToInterfaceOrientation.
  statusBarHidden = ScreenMetrics::isLandscape(to);
}

void TimeSelectScreen::willAnimateRotationToInterfaceOrientation(Orientation to, double) {
  // Unlike layoutFor, whatever is not landscape gets the portrait frames here.
  if (ScreenMetrics::isLandscape(to))
    setLandFrame();
  else
    setFrame();
  laidOutOrientation_ = to;
}

void TimeSelectScreen::didRotateFromInterfaceOrientation(Orientation) {}

void TimeSelectScreen::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  // A layout pass can come before the views exist, and laying out then would reach null view
  // pointers.
  if (isViewLoaded()) zq_live_orientation::turnByWindowShape(*this, laidOutOrientation_);
}
