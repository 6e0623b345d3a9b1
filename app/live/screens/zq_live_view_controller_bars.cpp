// The bottom tab bar and the tool columns that take over its buttons in
// landscape and full screen, the button styles and icons per orientation,
// full-screen mode, the bars' auto-hide, and the screen's rotation handling.
//
// Turning happens inside the write of the device orientation on a desktop
// (the window is reshaped at once), where a phone finishes a turn after the
// call that asked for it: what must follow a turn is ordered accordingly.
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>

#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_notice_alert_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_bars.h"
#include "app/panes/zq_play_time_alert_tool.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;
using zq_live_layout::placeIn;
using zq_live_layout::toRect;

namespace {

constexpr double kLiveIntercomLongPressSeconds = 0.5;

// The talk button's long press: held past the interval it reports the long
// press and swallows the tap that the release would make.
class LiveIntercomLongPress : public QObject {
 public:
  LiveIntercomLongPress(QPushButton *button, std::function<void()> tap,
                        std::function<void()> longPress)
      : QObject(button) {
    connect(button, &QPushButton::pressed, this, [this, longPress] {
      fired_ = false;
      if (timer_) timer_->invalidate();
      QPointer<LiveIntercomLongPress> self(this);
      timer_ = platform::Timer::scheduled(kLiveIntercomLongPressSeconds, false,
                                          [self, longPress](platform::Timer &) {
                                            if (!self) return;
                                            self->fired_ = true;
                                            longPress();
                                          });
    });
    connect(button, &QPushButton::released, this, [this] {
      if (timer_) timer_->invalidate();
    });
    connect(button, &QPushButton::clicked, this, [this, tap] {
      if (!fired_) tap();
    });
  }
  ~LiveIntercomLongPress() override {
    if (timer_) timer_->invalidate();
  }

 private:
  std::shared_ptr<platform::Timer> timer_;
  bool fired_ = false;
};

zq_live_layout::ZQLiveStateButton *liveBarButton(QWidget *parent, const char *name) {
  auto *b = new zq_live_layout::ZQLiveStateButton(parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

void ZQLiveViewController::initBarViews_() {
  auto *bar = new QScrollArea(this);
  bar->setObjectName("bottomTabBar");
  bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bar->setFrameShape(QFrame::NoFrame);
  bar->setWidgetResizable(false);
  auto *content = new QWidget;
  content->setObjectName("bottomTabBarContent");
  content->setAutoFillBackground(false);
  bar->setWidget(content);
  bar->viewport()->setAutoFillBackground(false);
  bottomTabBar = bar;

  alarmOutButton = liveBarButton(content, "alarmOutButton");
  connect(alarmOutButton, &QPushButton::clicked, this,
          [this] { alarmOutPanel().onAlarmOutButtonClick(); });
  ptzButton = liveBarButton(content, "ptzButton");
  connect(ptzButton, &QPushButton::clicked, this, [this] { onPTZButtonClick(); });
  voiceIntercomButton = liveBarButton(content, "voiceIntercomButton");
  new LiveIntercomLongPress(
      voiceIntercomButton,
      [this] { talkPanel().onIntercomButtonClickWithSelected(voiceIntercomButton->isChecked()); },
      [this] { talkPanel().onIntercomButtonLongPressed(); });
  collectionButton = liveBarButton(content, "collectionButton");
  connect(collectionButton, &QPushButton::clicked, this,
          [this] { favoritesPanel().onCollectButtonClick(); });
  remenberButton = liveBarButton(content, "remenberButton");
  remenberButton->setGeometry(0, 68, 48, 34);
  remenberButton->setFont(systemFontOfSize(12));
  zq_live_layout::setTitleColors(remenberButton, Qt::white, QColor(63, 209, 193), Qt::white);
  connect(remenberButton, &QPushButton::clicked, this,
          [this] { jumpsPanel().onRememberButtonClick(); });
  // Its place is the left tool column, shown only in landscape.
  playBackButton = liveBarButton(leftToolView(), "playBackButton");
  zqLiveSetButtonImage(playBackButton, ZQControlState::Normal, "playback1_normal");
  zqLiveSetButtonImage(playBackButton, ZQControlState::Highlighted, "playback1_selected", true);
  connect(playBackButton, &QPushButton::clicked, this,
          [this] { jumpsPanel().onPlayBackButtonClick(); });

  cancelFullScreenButton = liveBarButton(headView, "cancelFullScreenButton");
  cancelFullScreenButton->setGeometry(0, zq_live_layout::profile().isNotched() ? 44 : 0, 44, 44);
  zqLiveSetButtonImage(cancelFullScreenButton, ZQControlState::Normal, "return");
  connect(cancelFullScreenButton, &QPushButton::clicked, this,
          [this] { cancelFullScreenButtonClicked(); });
  cancelFullScreenButton->hide();
}

void ZQLiveViewController::setBottomTabBarViewFrameWithIsPortrait(bool portrait) {
  ZQButtonCategory::setViewBackgroundColor(voiceIntercomButton, Qt::transparent);
  zq_live_layout::setCornerRadius(voiceIntercomButton, 0);
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  auto *bar = static_cast<QScrollArea *>(bottomTabBar);
  if (portrait) {
    leftToolView()->hide();
    rightToolView()->hide();
    bar->show();
    zq_live_layout::setViewColor(bar, colorWithHexString("#353535"));
    bar->setGeometry(toRect(zq_live::zqLiveBottomTabBarFrame(p)));
    gridPanel().scrollViewDidEndDecelerating(bar);
    bar->widget()->resize(static_cast<int>(p.width), bar->height());
    QPushButton *buttons[] = {alarmOutButton, ptzButton, voiceIntercomButton, collectionButton,
                              remenberButton};
    for (int i = 0; i < 5; ++i) {
      placeIn(buttons[i], bar->widget());
      buttons[i]->setGeometry(toRect(zq_live::zqLiveBottomTabBarButton(p, i)));
      setButtonFrameWithIsPortrait(true, buttons[i]);
    }
    return;
  }
  bar->hide();
  QWidget *left = leftToolView();
  QWidget *right = rightToolView();
  left->show();
  right->show();
  QPushButton *buttons[] = {
      alarmOutButton,      screenButton, remenberButton, collectionButton,
      playBackButton,      cameraButton, videoButton,    streamPanel().streamButton,
      voiceIntercomButton, ptzButton};
  for (int i = 0; i < 10; ++i) {
    const bool inLeft = i < 5;
    placeIn(buttons[i], inLeft ? left : right);
    buttons[i]->setGeometry(toRect(zq_live::zqLiveToolColumnButton(inLeft, inLeft ? i : i - 5)));
    setButtonFrameWithIsPortrait(false, buttons[i]);
  }
}

void ZQLiveViewController::setBottomTabBarViewFrameWithIsFullScreen(bool fullScreen) {
  ZQButtonCategory::setViewBackgroundColor(voiceIntercomButton, Qt::transparent);
  zq_live_layout::setCornerRadius(voiceIntercomButton, 0);
  if (!fullScreen) return;
  QWidget *right = rightToolView();
  right->show();
  QPushButton *buttons[] = {cameraButton, videoButton, streamPanel().streamButton,
                            voiceIntercomButton};
  for (int i = 0; i < 4; ++i) {
    placeIn(buttons[i], right);
    buttons[i]->setGeometry(toRect(zq_live::zqLiveToolColumnButton(false, i)));
    setButtonFrameWithIsPortrait(false, buttons[i]);
  }
}

void ZQLiveViewController::setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) {
  if (!button) return;
  button->setProperty("borderWidth", 0);
  ZQButtonCategory::setBackgroundColor(
      button, portrait ? QColor(Qt::transparent) : QColor(0, 0, 0, 153), ZQControlState::Normal);
  zq_live_layout::setCornerRadius(button, portrait ? 0 : 22);
}

void ZQLiveViewController::setButtonImageInPortrait(bool portrait) {
  using B = zq_live::ZQLiveToolButton;
  const std::pair<QPushButton *, B> buttons[] = {{videoButton, B::Video},
                                                 {cameraButton, B::Camera},
                                                 {soundButton, B::Sound},
                                                 {alarmOutButton, B::AlarmOut},
                                                 {ptzButton, B::PTZ},
                                                 {collectionButton, B::Collection},
                                                 {voiceIntercomButton, B::VoiceIntercom}};
  for (const auto &[button, which] : buttons)
    zq_live_layout::applyLook(button, zq_live::zqLiveToolButtonLook(which, portrait));
  barStatePanel().updateStreamButtonStyle();
  streamPanel().streamButton->setFont(systemFontOfSize(14));
}

void ZQLiveViewController::fullScreenModel() {
  // A full screen entered from the pane's own button leaves the device as
  // the window shows it.
  zq_live_orientation::forgetDeviceOrientation();
  zqSetLiveFullScreen(true);
  bottomTabBar->hide();
  bottomView->hide();
  // The page label would float over the pane where the middle bar was.
  pageNumLabel->hide();
  startHideBottomTabBarTimer();
  setFullScreenFrame();
  setButtonImageForFullScreen();
  collectionView->reloadData();
  hiddenStatusBarWithHidden(true);
}

void ZQLiveViewController::onFullScreenButtonClick() {
  if (!checkLiveSelectCell()) return;
  enterFullScreenFromHeadBar_();
}

void ZQLiveViewController::enterFullScreenFromHeadBar_() {
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
  fullScreenModel();
  // Refused by the root while full screen is on: the interface stays
  // upright, the device is still held as before.
  zq_live_orientation::writeDeviceOrientation(this, held);
}

void ZQLiveViewController::cancelFullScreenButtonClicked() {
  zqSetLiveFullScreen(false);
  bottomTabBar->show();
  pageNumLabel->show();
  // Stopped before the turn below: the turn's end starts the landscape
  // count afresh.
  if (hideBottomTabBarTimer) {
    hideBottomTabBarTimer->invalidate();
    hideBottomTabBarTimer.reset();
  }
  const Orientation held = zq_live_orientation::deviceOrientation(this);
  if (!ScreenMetrics::isLandscape(held)) {
    bottomView->show();
    setFrame();
    hiddenStatusBarWithHidden(false);
    collectionView->reloadData();
    return;
  }
  zq_live_orientation::writeDeviceOrientation(this, Orientation::Portrait);
  zq_live_orientation::writeDeviceOrientation(this, held);
}

void ZQLiveViewController::setCollectionViewFrameWithFullScreen(bool fullScreen) {
  const int64_t page = liveModel ? liveModel->getCurrentPageNum() : 0;
  if (!fullScreen) {
    setCollectionViewFrameWithIsPortrait(true);
    return;
  }
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  zq_live_layout::setViewColor(this, Qt::black);
  const QRect pane = toRect(zq_live::zqLiveFullScreenPaneFrame(p));
  collectionView->setGeometry(pane);
  bgCollectionView->setGeometry(pane);
  collectionView->setContentOffset(QPointF(p.width * page, 0));
  updateLocationOfToastView();
}

void ZQLiveViewController::hiddenStatusBarWithHidden(bool hidden) { statusBarHidden = hidden; }

void ZQLiveViewController::updateFullScreenHidden() {
  if (!liveModel) return;
  ZQLiveCollectionViewCell *cellView = collectionView->cellForItem(liveModel->oldIndexPath.load());
  QPushButton *paneButton = cellView ? cellView->fullScreenButton : nullptr;
  if (!ptzButton->isChecked() && !imageSettingButton->isChecked()) {
    const Cell cell = liveModel->getSelectLiveCell();
    if (!cell || cell->picHeight <= cell->picWith) return;
    if (!gIsLandScreen.load()) {
      if (paneButton && paneButton->isHidden()) paneButton->show();
    } else if (fullScreenButton->isHidden()) {
      fullScreenButton->show();
    }
    return;
  }
  if (paneButton && !paneButton->isHidden()) paneButton->hide();
  if (!fullScreenButton->isHidden()) fullScreenButton->hide();
}

void ZQLiveViewController::startHideBottomTabBarTimer() {
  if (!zq_live::zqLiveBarsAutoHide(gIsLandScreen.load(), gIsFullScreen.load())) return;
  if (hideBottomTabBarTimer) hideBottomTabBarTimer->invalidate();
  QPointer<ZQLiveViewController> self(this);
  hideBottomTabBarTimer =
      platform::Timer::scheduled(zq_live::kZQLiveHideBarsSeconds, true, [self](platform::Timer &) {
        if (self) self->hideBottomTabBar();
      });
}

void ZQLiveViewController::hideBottomTabBar() {
  if (!zq_live::zqLiveBarsAutoHide(gIsLandScreen.load(), gIsFullScreen.load())) return;
  hideAction();
  if (remindPanel().remindView)
    remindPanel().updateRemindViewFrameWithOriginY(height() - remindPanel().remindView->height());
}

void ZQLiveViewController::hideAction() {
  headView->hide();
  rightToolView()->hide();
  if (gIsFullScreen.load()) return;
  if (QWidget *tools = ptzPanel().PTZToolView) tools->hide();
  leftToolView()->hide();
  screenButton->setChecked(false);
  if (gridPanel().landBgViewShowed) {
    showView(streamPanel().streamView, false, true);
    showView(gridPanel().screenBtnLandBgView, false, true);
  }
}

void ZQLiveViewController::showAction() {
  if (imageSettingButton->isChecked()) return;
  headView->show();
  rightToolView()->show();
  if (gIsFullScreen.load()) {
    streamPanel().streamView->hide();
    return;
  }
  leftToolView()->show();
  if (QWidget *tools = ptzPanel().PTZToolView) tools->setVisible(ptzButton->isChecked());
}

void ZQLiveViewController::hiddenMiddleView(bool hidden) {
  titleLabel->setText(localizedText(hidden ? "图像调节" : "实况"));
  if (gIsLandScreen.load()) return;
  for (QWidget *view :
       {middleView, static_cast<QWidget *>(leftBarButton), static_cast<QWidget *>(rightBarButton),
        static_cast<QWidget *>(pageNumLabel), bottomView})
    if (view) view->setHidden(hidden);
}

void ZQLiveViewController::willRotateToInterfaceOrientation(Orientation to, double) {
  hiddenStatusBarWithHidden(ScreenMetrics::isLandscape(to));
}

void ZQLiveViewController::willAnimateRotationToInterfaceOrientation(Orientation to, double) {
  const bool wasLand = gIsLandScreen.load();
  laidOutOrientation_ = to;
  if (PTZGuideView) PTZGuideView->hide();
  if (deleteGuideView) deleteGuideView->hide();
  if (alert) {
    alert->setGeometry(QRect(QPoint(0, 0), zqkit::screenSize()));
    if (alert->panel) {
      QRect r = alert->panel->geometry();
      r.moveCenter(alert->rect().center());
      alert->panel->setGeometry(r);
    }
  }
  if (!ScreenMetrics::isLandscape(to)) {
    pageNumLabel->show();
    gIsLandScreen = false;
    if (ptzButton->isChecked() && ptzPanel().PTZToolView) ptzPanel().PTZToolView->show();
    showAction();
    setFrame();
  } else {
    pageNumLabel->hide();
    gIsLandScreen = true;
    setLandFrame();
  }
  if (liveModel) {
    const bool turned = wasLand != gIsLandScreen.load();
    // A turn between the two landscapes starts every zoom afresh; a turn
    // between portrait and landscape keeps them for the re-sorted panes.
    for (const Cell &cell : liveModel->getCurrentPageCellList())
      if (cell) cell->isResumeZoom = !turned;
    if (turned)
      liveModel->updateScreenWithLandScreen(gIsLandScreen.load(),
                                            static_cast<int32_t>(screenNumbersState));
  }
  collectionView->reloadData();
  if (QWidget *mark = streamDefinePanel().markView) mark->hide();
  if (liveModel) refreshPlayerViewWithCurrentPage(liveModel->getCurrentPageNum());
  alarmOutPanel().reloadRotationAlarmOutView();
  ptzPanel().reloadRotationPtzPresetView();
  talkPanel().reloadRotationVoiceIntercomView();
  barStatePanel().updateRemberButtonStatus();
  imageSettingPanel().reloadRotationImageSettingView();
}

void ZQLiveViewController::didRotateFromInterfaceOrientation(Orientation) {
  zq_live_orientation::forgetDeviceOrientation();
  startHideBottomTabBarTimer();
}

void ZQLiveViewController::mousePressEvent(QMouseEvent *event) {
  ZQBaseHomeViewController::mousePressEvent(event);
  ZQPlayTimeAlertTool::shareInstance().resetTime();
  fishEyePanel().hideFishEyeViewWithTouch(event->position());
}
