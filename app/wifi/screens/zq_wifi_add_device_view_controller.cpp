/*
 * Shows that a device was added, counts down and then leaves the add flow. initData builds the
 * model from the services, the device and the language test, so the device has to be set before it
 * runs; initViews already reads the model's countdown line. loadData then either queues the
 * daylight-saving screen or starts a one-second timer, or does whichever of the two the model asks
 * for. The model decides what each tick means, and the page only shows the text or leaves. The
 * close button, the finish button and the end of the countdown all go through finishAddWiFiDevice.
 */
#include "app/wifi/screens/zq_wifi_add_device_view_controller.h"
#include "app/wifi/screens/zq_wifi_flow_end.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QPointer>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

// Returns a reference to a static function object, so assigning to it changes the source for the
// whole process. It is read in initData, so a replacement has to be in place before then.
std::function<ZQDeviceAddBatchServices()> &ZQWifiAddDeviceViewController::servicesSource() {
  static std::function<ZQDeviceAddBatchServices()> source = [] {
    return ZQDeviceAddBatchServices::app();
  };
  return source;
}

// Asked once, in initData; a language change while the page is open does not reach its model.
std::function<bool()> &ZQWifiAddDeviceViewController::isSimplifiedChineseSource() {
  static std::function<bool()> source = [] { return !ZQPublicUtil::showEnglish(); };
  return source;
}

ZQWifiAddDeviceViewController::ZQWifiAddDeviceViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  setIdentifier("ZQWifiAddDeviceViewController");
}

ZQWifiAddDeviceViewController::~ZQWifiAddDeviceViewController() { stopCountdown(); }

// Can be called repeatedly, since a missing timer is skipped. The reset matters as well as the
// invalidate, because countdownRunning() judges by the pointer alone.
void ZQWifiAddDeviceViewController::stopCountdown() {
  if (countdownTimer_) countdownTimer_->invalidate();
  countdownTimer_.reset();
}

void ZQWifiAddDeviceViewController::initData() {
  ZQBaseViewController::initData();
  model_ = std::make_unique<ZQWifiAddDeviceFinished>(servicesSource()(), device_,
                                                     isSimplifiedChineseSource()());
}

void ZQWifiAddDeviceViewController::initViews() {
  ZQBaseViewController::initViews();
  // Without this attribute, a QWidget subclass does not paint the background given in its style
  // sheet.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQWifiAddDeviceViewController { background: $background; }"));
  installNavigationBar();
  navigationTitleLabel->setText(localizedText("添加设备"));
  // Only the close button leaves; there is no way back into the flow.
  navigationBar()->backButton->hide();
  navRightBarBtn = zqWiFiCloseCross(navigationBar(), "navRightBarBtn", ZQWiFiCrossLook::Glyph);
  connect(navRightBarBtn, &QPushButton::clicked, this,
          &ZQWifiAddDeviceViewController::onCloseVCButtonClick);

  addDevSucBgView = new QWidget(this);
  addDevSucBgView->setObjectName("addDevSucBgView");
  addDevSucImg = new QLabel(addDevSucBgView);
  addDevSucImg->setObjectName("addDevSucImg");
  addDevSucImg->setAlignment(Qt::AlignCenter);
  addDevSucTitle = new QLabel(localizedText("设备添加成功"), addDevSucBgView);
  addDevSucTitle->setObjectName("addDevSucTitle");
  addDevSucTitle->setAlignment(Qt::AlignCenter);
  QFont bold = addDevSucTitle->font();
  bold.setPixelSize(ZQKitPalette::kBodySize);
  bold.setBold(true);
  addDevSucTitle->setFont(bold);
  zqSetRole(addDevSucTitle, "text");
  addDevSucSubTitle = new QLabel(addDevSucBgView);
  addDevSucSubTitle->setObjectName("addDevSucSubTitle");
  addDevSucSubTitle->setAlignment(Qt::AlignCenter);
  QFont plain = addDevSucSubTitle->font();
  plain.setPixelSize(ZQKitPalette::kBodySize);
  addDevSucSubTitle->setFont(plain);
  zqSetRole(addDevSucSubTitle, "secondaryClear");
  // Gives the label a text before the countdown starts; loadData sets it again once the model has
  // started.
  addDevSucSubTitle->setText(QString::fromStdString(model_->countdownLine()));
  addDevSucFinishBtn = new QPushButton(localizedText("直接跳转"), addDevSucBgView);
  addDevSucFinishBtn->setObjectName("addDevSucFinishBtn");
  zqWiFiOutlinedButton(addDevSucFinishBtn, 16);
  connect(addDevSucFinishBtn, &QPushButton::clicked, this,
          &ZQWifiAddDeviceViewController::onFinishBtnClicked);
}

void ZQWifiAddDeviceViewController::loadData() {
  ZQBaseViewController::loadData();
  if (model_->switchesToDaylightSavingTimeView()) {
    // Once this page's own push has settled.
    QPointer<ZQWifiAddDeviceViewController> self(this);
    // The page can be destroyed before the queued block runs, so the block holds a QPointer, which
    // turns null, and not a bare this.
    platform::mainQueue()->async([self] {
      if (self) self->switchToDaylightSavingTimeView();
    });
  }
  // The timer exists only when the model says it is counting. It repeats each second until a tick,
  // a button or the page's disappearance stops it.
  if (model_->start()) {
    QPointer<ZQWifiAddDeviceViewController> self(this);
    countdownTimer_ = platform::Timer::scheduled(1, true, [self](platform::Timer &) {
      if (self) self->timerMethodPerform();
    });
  }
  addDevSucSubTitle->setText(QString::fromStdString(model_->countdownLine()));
}

void ZQWifiAddDeviceViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  setFrameWithIsLand(platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(window())));
}

// Coming back does not resume the countdown: the timer is made in loadData, and viewWillAppear
// only sets the frames.
void ZQWifiAddDeviceViewController::viewDidDisappear(bool animated) {
  ZQBaseViewController::viewDidDisappear(animated);
  // Never leaves by itself while covered or gone.
  model_->stop();
  stopCountdown();
}

void ZQWifiAddDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews has made the views, and setFrameWithIsLand uses them
  // unchecked.
  if (addDevSucBgView)
    setFrameWithIsLand(platform::ui::ScreenMetrics::isLandscape(
        platform::ui::ScreenMetrics::statusBarOrientation(window())));
}

void ZQWifiAddDeviceViewController::setFrameWithIsLand(bool land) {
  ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  // The caller's orientation replaces the one in the measured metrics before the layout is
  // computed.
  m.isLand = land;
  layout_ = ZQWifiAddDeviceLayout::compute(m, width(), height());
  const auto &l = layout_;
  navigationBar()->setMetrics(qRound(l.barHeight), qRound(l.barSide), qRound(l.barSide));
  navigationBar()->setGeometry(0, 0, width(), qRound(l.barHeight));
  zqWiFiPlaceCloseCross(navRightBarBtn, navigationBar(), qRound(l.barSide));
  zqWiFiPlace(addDevSucBgView, l.content, ZQWiFiRounding::OriginAndSize);
  // Placed before the picture is scaled, because the scaling reads the label's new size. The
  // picture is fetched again on each layout, so repeated resizing does not blur an already scaled
  // copy.
  zqWiFiPlace(addDevSucImg, l.image, ZQWiFiRounding::OriginAndSize);
  // The picture keeps its shape inside its frame.
  addDevSucImg->setPixmap(
      zqWiFiPicture("loaded_successfully", QSize())
          .scaled(addDevSucImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  zqWiFiPlace(addDevSucTitle, l.title, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(addDevSucSubTitle, l.subTitle, ZQWiFiRounding::OriginAndSize);
  zqWiFiPlace(addDevSucFinishBtn, l.finishButton, ZQWiFiRounding::OriginAndSize);
  navigationBar()->raise();
}

// Shown refreshes the text, Finish leaves the flow, and None means the model is no longer
// counting, so the timer is dropped without leaving.
void ZQWifiAddDeviceViewController::timerMethodPerform() {
  switch (model_->tick()) {
    case ZQWifiAddDeviceFinished::Tick::Shown:
      addDevSucSubTitle->setText(QString::fromStdString(model_->countdownLine()));
      break;
    case ZQWifiAddDeviceFinished::Tick::Finish:
      stopCountdown();
      finishAddWiFiDevice();
      break;
    case ZQWifiAddDeviceFinished::Tick::None: stopCountdown(); break;
  }
}

void ZQWifiAddDeviceViewController::onCloseVCButtonClick() { finishAddWiFiDevice(); }

void ZQWifiAddDeviceViewController::onFinishBtnClicked() { finishAddWiFiDevice(); }

void ZQWifiAddDeviceViewController::switchToDaylightSavingTimeView() {
  zqWiFiPushDaylightSavingPage(navigationController(), device_);
}

void ZQWifiAddDeviceViewController::finishAddWiFiDevice() {
  // The timer goes first so that no further tick can ask to leave again. The model then does its
  // closing work before the page is popped from the stack.
  stopCountdown();
  model_->finishAddWiFiDevice();
  // Back where the add-device menu was opened from.
  zqWiFiPopToBeforeAddMenu(navigationController());
}

// Refuses the stack's swipe back, matching the hidden back button; other gestures keep the base
// class's answer.
bool ZQWifiAddDeviceViewController::gestureRecognizerShouldBegin(
    platform::ui::InteractivePopGesture *gesture) {
  if (gesture && gesture->navigationController() &&
      gesture == gesture->navigationController()->interactivePopGestureRecognizer())
    return false;
  return ZQBaseViewController::gestureRecognizerShouldBegin(gesture);
}
