// The live screen's views and their three mode layouts, the pane area's
// frame and the layout pass that tells a turn of the window from a resize.
#include "app/live/screens/zq_live_layout_panel.h"
#include "app/live/screens/zq_live_pane_selection.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QDateTime>
#include <cmath>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>

#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_check_recording_view.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_collection_view_cell.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/zq_live_screen_state.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_bars.h"
#include "app/panes/zq_live_screen_grid.h"
#include "app/panes/zq_live_screen_layout.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"
#include "platform/ui/ground_view.h"
#include "platform/ui/view_controller.h"

using zq_live_layout::bottomOf;
using zq_live_layout::placeIn;
using zq_live_layout::toRect;

namespace {

// A double tap with one finger on the head bar.
class LiveHeadDoubleTap : public QObject {
 public:
  // The filter is a child of the view it watches, so Qt deletes it along with that view and nobody
  // has to keep the pointer that `new` returns.
  LiveHeadDoubleTap(QWidget *view, std::function<void()> action)
      : QObject(view), action_(std::move(action)) {
    view->installEventFilter(this);
  }

 protected:
  // Only a left-button double click runs the action. The answer is false even then, so the head
  // bar and whatever else handles the event still receive it.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
      action_();
    return false;
  }

 private:
  std::function<void()> action_;
};

// Sets the picture of the Normal state alone. A button that needs another picture when pressed or
// disabled has to be given it separately, as fishEyeModelButton is below.
void liveLayoutButtonImage(QPushButton *button, const char *name) {
  zqLiveSetButtonImage(button, ZQControlState::Normal, name);
}

}  // namespace

// No widget is made here; initMainView makes them. It does not make cancelFullScreenButton, which
// is why the head layouts test that one for null before they touch it, while they use the other
// head buttons unchecked.
ZQLiveLayoutPanel::ZQLiveLayoutPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                                     const ZQLivePanelLinks &links)
    : headView(links.views->headView),
      leftBarButton(links.views->leftBarButton),
      rightBarButton(links.views->rightBarButton),
      titleLabel(links.views->titleLabel),
      fullScreenButton(links.views->fullScreenButton),
      cancelFullScreenButton(links.views->cancelFullScreenButton),
      fishEyeModelButton(links.views->fishEyeModelButton),
      exitFishEyeModelButton(links.views->exitFishEyeModelButton),
      bgCollectionView(links.views->bgCollectionView),
      collectionView(links.views->collectionView),
      middleView(links.views->middleView),
      bottomView(links.views->bottomView),
      blackView(links.views->blackView),
      cameraButton(links.views->cameraButton),
      videoButton(links.views->videoButton),
      soundButton(links.views->soundButton),
      screenButton(links.views->screenButton),
      pageNumLabel(links.views->pageNumLabel),
      imageSettingButton(links.views->imageSettingButton),
      remoteConfigButton(links.views->remoteConfigButton),
      imageSetLabel(links.views->imageSetLabel),
      remoteCfgLabel(links.views->remoteCfgLabel),
      checkRecordingView(links.views->checkRecordingView),
      host_(std::move(host)),
      state_(state),
      links_(links) {}

// Builds the views from the top down, since each band starts where the one above ends: the head,
// the pane area under headBottom, then the middle and bottom bars under paneBottom. Many frames
// set here are provisional and are replaced by the first mode layout. The click handlers capture
// this panel, while their connections end with the button or the screen, so the panel has to live
// for as long as a click can still arrive.
void ZQLiveLayoutPanel::initMainView() {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const int status = static_cast<int>(p.statusBarOffset());

  headView = new ZQBaseNavigationItemView(&host_->screen());
  headView->setObjectName("headView");
  headView->setGeometry(0, 0, static_cast<int>(p.width), static_cast<int>(p.portraitHeadHeight()));
  new LiveHeadDoubleTap(headView, [this] { printingNowTime(); });
  // The x just past the head's right edge, from which the right-hand buttons are measured. With a
  // head 375 wide at x 0, rightBarButton starts at 331 and fullScreenButton at 267; the latter
  // ends at 311, which leaves a gap of 20 between them.
  const int headRight = headView->x() + headView->width();

  leftBarButton = new ZQBaseNavigationMenuButton(QRect(0, status, 44, 44), headView);
  // The same corner button has two roles. On a screen opened on alarm channels it leads back;
  // otherwise it opens the menu. The choice is made once, when the views are built, so the host's
  // answer has to be settled before then.
  if (!host_->openedOnAlarmChannels()) {
    liveLayoutButtonImage(leftBarButton, "btn_navigation_menu");
    QObject::connect(leftBarButton, &QPushButton::clicked, &host_->screen(),
                     [this] { links_.jumps->onLeftBarButtonClick(); });
  } else {
    liveLayoutButtonImage(leftBarButton, "return");
    QObject::connect(leftBarButton, &QPushButton::clicked, &host_->screen(),
                     [this] { links_.jumps->onLeftBarBackButtonClick(); });
  }
  rightBarButton = new ZQBaseNavigationMenuButton(QRect(headRight - 44, status, 44, 44), headView);
  liveLayoutButtonImage(rightBarButton, "live_videoBarButton");
  QObject::connect(rightBarButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.jumps->onRightBarButtonClick(); });

  titleLabel = new QLabel(localizedText("实况"), headView);
  // Half of the title's width of 180 is taken off the head's centre. The halving is done in whole
  // numbers: a head 375 wide at x 0 gives 187 - 90 = 97.
  titleLabel->setGeometry((headView->x() + headView->width()) / 2 - 90, status, 180, 44);
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setFont(systemFontOfSize(16, true));
  zqSetRole(titleLabel, "onDark");

  fullScreenButton = new zq_live_layout::ZQLiveStateButton(headView);
  fullScreenButton->setGeometry(headRight - 108, status, 44, 44);
  liveLayoutButtonImage(fullScreenButton, "rotate_canvas");
  QObject::connect(fullScreenButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.bars->onFullScreenButtonClick(); });
  fullScreenButton->hide();

  fishEyeModelButton = new zq_live_layout::ZQLiveStateButton(headView);
  // A placeholder frame in the corner where the left bar button stands.
  // setHeadViewFrameWithIsPortrait later gives this button the same rectangle as fullScreenButton,
  // when the head layout asks for those to move.
  fishEyeModelButton->setGeometry(0, 0, 44, 44);
  liveLayoutButtonImage(fishEyeModelButton, "eyefish_normal");
  zqLiveSetButtonImage(fishEyeModelButton, ZQControlState::Highlighted, "eyefish_selected", true);
  QObject::connect(fishEyeModelButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.fishEye->onEnterFishEyeModelButtonClick(); });
  fishEyeModelButton->hide();

  exitFishEyeModelButton = new ZQBaseNavigationMenuButton(QRect(0, 0, 44, 44), headView);
  liveLayoutButtonImage(exitFishEyeModelButton, "return");
  QObject::connect(exitFishEyeModelButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.fishEye->onExitFishEyeModeButtonClick(); });
  exitFishEyeModelButton->hide();

  const int headBottom = bottomOf(headView);
  // The grid's colour between the panes, drawn there alone: not under each
  // new picture.
  bgCollectionView =
      new platform::ui::GroundView(ZQKitStyle::colour(ZQKitPalette::kPaneGrid), &host_->screen());
  bgCollectionView->setObjectName("bgCollectionView");
  bgCollectionView->setGeometry(toRect(zq_live::zqLivePaneBackgroundFrame(p, headBottom)));
  bgCollectionView->stackUnder(headView);

  collectionView = new ZQLivePaneGrid(&host_->screen());
  collectionView->setObjectName("collectionView");
  collectionView->setGeometry(toRect(zq_live::zqLivePaneAreaFrame(p, headBottom)));
  zqSetRole(collectionView, "paneGrid");
  // Its data source and scroll delegate are the grid panel's (makeGridViews).
  collectionView->stackUnder(headView);
  // The order from the bottom up is now ground, grid, head. The ground has to stay beneath the
  // grid, or it would cover the panes, and the head stays above both where their frames overlap.
  bgCollectionView->stackUnder(collectionView);

  const int paneBottom = bottomOf(collectionView);
  middleView = new QWidget(&host_->screen());
  middleView->setObjectName("middleView");
  middleView->setGeometry(toRect(zq_live::zqLiveMiddleBarBuiltFrame(p, paneBottom)));
  zq_live_layout::setViewColor(middleView, ZQKitStyle::colour(ZQKitPalette::kMiddleBarGround));
  // Makes a button in one of the middle bar's numbered slots. Slots 0, 1, 2 and 4 are filled from
  // here; slot 3 is left for the stream button, which setMiddleViewFrameWithIsPortrait puts there.
  const auto slotButton = [&](int slot) {
    auto *b = new zq_live_layout::ZQLiveStateButton(middleView);
    b->setGeometry(toRect(zq_live::zqLiveMiddleSlotBuilt(p.width, slot)));
    return b;
  };
  cameraButton = slotButton(0);
  cameraButton->setObjectName("cameraButton");
  QObject::connect(cameraButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.capture->onCameraButtonClick(); });
  videoButton = slotButton(1);
  videoButton->setObjectName("videoButton");
  QObject::connect(videoButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.capture->onVideoButtonClickWithButton(videoButton); });
  screenButton = slotButton(2);
  screenButton->setObjectName("screenButton");
  QObject::connect(screenButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.grid->onScreenButtonClick(); });
  links_.stream->initStreamViews();
  soundButton = slotButton(4);
  soundButton->setObjectName("soundButton");
  QObject::connect(soundButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.sound->onSoundButtonClickWithButton(soundButton); });

  links_.bars->initBarViews();

  bottomView = new QWidget(&host_->screen());
  bottomView->setObjectName("bottomView");
  // A first frame only, directly under the panes and so overlapping the middle bar. The portrait
  // layout works out the real one once the height of the bottom tab bar is known.
  bottomView->setGeometry(0, paneBottom, static_cast<int>(p.width), 69);
  checkRecordingView = ZQCheckRecordingView::instanceView(bottomView);
  checkRecordingView->titleLabel->setText(localizedText("查看回放"));
  // The button is the bar's rounded face, under its picture and title,
  // which let a touch through to it.
  if (auto *layout = checkRecordingView->layout())
    layout->removeWidget(checkRecordingView->checkRecordingBtn);
  // Once out of the layout, the button keeps the frame that the portrait pass gives it, the whole
  // of checkRecordingView, instead of being squeezed into a cell. Lowering it keeps the title and
  // picture visible on top of that face.
  checkRecordingView->checkRecordingBtn->lower();
  for (QWidget *over : {static_cast<QWidget *>(checkRecordingView->titleLabel),
                        static_cast<QWidget *>(checkRecordingView->checkImageView)})
    over->setAttribute(Qt::WA_TransparentForMouseEvents);
  ZQButtonCategory::setViewBackgroundColor(checkRecordingView->checkRecordingBtn, Qt::white);
  QObject::connect(checkRecordingView->checkRecordingBtn, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.jumps->onPlayBackButtonClick(); });
  imageSettingButton = new zq_live_layout::ZQLiveStateButton(bottomView);
  imageSettingButton->setObjectName("imageSettingButton");
  QObject::connect(imageSettingButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.imageSetting->onImageSettingButtonClick(); });
  remoteConfigButton = new zq_live_layout::ZQLiveStateButton(bottomView);
  remoteConfigButton->setObjectName("remoteConfigButton");
  QObject::connect(remoteConfigButton, &QPushButton::clicked, &host_->screen(),
                   [this] { links_.jumps->onRemoteConfigButtonClick(); });
  // The loop goes over the addresses of the two members, not their values, so that the new labels
  // are stored in the members themselves. The texts set just below depend on that.
  for (QLabel **label : {&imageSetLabel, &remoteCfgLabel}) {
    *label = new QLabel(bottomView);
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->setFont(systemFontOfSize(12));
    zqSetRole(*label, "text");
  }
  imageSetLabel->setText(localizedText("图像调节"));
  remoteCfgLabel->setText(localizedText("远程配置"));

  pageNumLabel = new QLabel("1/1", &host_->screen());
  pageNumLabel->setObjectName("pageNumLabel");
  pageNumLabel->setAlignment(Qt::AlignCenter);
  pageNumLabel->setFont(systemFontOfSize(12));
  zqSetRole(pageNumLabel, "blackClear");
  // As a new child goes on top of its siblings, the dimming view lies above the views that are
  // already on the screen at this point. It starts hidden, so it takes no touches until something
  // shows it.
  blackView = new QWidget(&host_->screen());
  blackView->setObjectName("blackView");
  blackView->setGeometry(host_->screen().rect());
  zq_live_layout::setViewColor(blackView,
                               ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kDimAlpha));
  blackView->hide();
}

// The portrait layout, in an order that matters. The pane area and the bottom tab bar come before
// the middle views, which read the bottom edge of the one and the height of the other. The
// fish-eye strip comes after the middle bar, because it is placed from that bar's bottom edge.
void ZQLiveLayoutPanel::setFrame() {
  APP_LOG_INFO("[device login live]:setFrame S ");
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  // Puts the normal ground back, since setLandFrame paints the screen black when it was opened on
  // alarm channels.
  zq_live_layout::setViewColor(&host_->screen(), ZQKitStyle::colour(ZQKitPalette::kBackground));
  setHeadViewFrameWithIsPortrait(true);
  setCollectionViewFrameWithIsPortrait(true);
  links_.bars->setBottomTabBarViewFrameWithIsPortrait(true);
  setMiddleViewFrameWithIsPortrait(true);
  links_.grid->setScreenToolViewFrameWithIsPortrait(true);
  links_.stream->setStreamViewFrameWithIsPortrait(true);
  links_.barState->updateStreamAndBottomBarStatus();
  updateViewsStatusWithDirection(true);
  setFishEyeViewWithIsPortrait(true);
  links_.capture->moveToastView(
      toRect(zq_live::zqLiveToastFrame(p, true, bottomOf(collectionView))));
  links_.brightness->setPortraitFrame();
  fullScreenButton->hide();
  placeIn(imageSettingButton, bottomView);
  placeIn(remoteConfigButton, bottomView);
  // Remembers the size these frames were made for. viewDidLayoutSubviews compares against it, so a
  // later layout pass at the same size and orientation does no work.
  laidOutSize_ = host_->screen().size();
  APP_LOG_INFO("[device login live]:setFrame E");
}

// The frames of landscape mode and nothing more: it leaves the full-screen state, the presented
// screen and the grid's side panel alone, so it can be repeated for a plain resize. The bottom tab
// bar may come after the middle views here, because their landscape branch does not read its
// height.
void ZQLiveLayoutPanel::setLandscapeFrames_() {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  setHeadViewFrameWithIsPortrait(false);
  setCollectionViewFrameWithIsPortrait(false);
  setMiddleViewFrameWithIsPortrait(false);
  links_.bars->setBottomTabBarViewFrameWithIsPortrait(false);
  links_.grid->setScreenToolViewFrameWithIsPortrait(false);
  links_.stream->setStreamViewFrameWithIsPortrait(false);
  updateViewsStatusWithDirection(false);
  setFishEyeViewWithIsPortrait(false);
  links_.capture->moveToastView(toRect(zq_live::zqLiveToastFrame(p, false, 0)));
  // Keeps a reminder that is already up on the bottom edge: on a screen 375 high, a view 60 high
  // gets the y 315.
  if (links_.remind->remindShown())
    links_.remind->updateRemindViewFrameWithOriginY(host_->screen().height() -
                                                    links_.views->remindView->height());
  // A square with the profile's width on both sides, so it also covers the screen from top to
  // bottom as long as the height is no greater than that width.
  blackView->setGeometry(0, 0, static_cast<int>(p.width), static_cast<int>(p.width));
  laidOutSize_ = host_->screen().size();
}

// Enters landscape mode. Beyond the frames it closes a presented screen, ends full screen, hides
// the grid's side panel and hides the status bar. These belong to the change of mode, so
// relayoutForCurrentMode_ calls setLandscapeFrames_ instead; otherwise a mere resize would close
// what the user has open.
void ZQLiveLayoutPanel::setLandFrame() {
  if (host_->openedOnAlarmChannels()) zq_live_layout::setViewColor(&host_->screen(), Qt::black);
  setLandscapeFrames_();
  if (host_->screen().presentedViewController())
    host_->screen().dismissViewControllerAnimated(false);
  // relayoutForCurrentMode_ asks about full screen before landscape. If the flag stayed set, the
  // next resize would bring the full-screen frames back.
  state_.setFullScreen(false);
  if (QWidget *chooser = links_.grid->screenButtonSidePanel()) chooser->hide();
  links_.bars->hiddenStatusBarWithHidden(true);
}

// Lays out full screen. The pane's own full-screen button is hidden first, and each step towards
// it is checked, because there may be no model yet, or no cell at the remembered index. The stream
// views get their full-screen frame and then the landscape one, so where both set the same thing
// the landscape value stands.
void ZQLiveLayoutPanel::setFullScreenFrame() {
  if (collectionView && host_->liveModel())
    if (ZQLiveCollectionViewCell *cell =
            collectionView->cellForItem(host_->liveModel()->oldIndexPath.load()))
      if (cell->fullScreenButton && !cell->fullScreenButton->isHidden())
        cell->fullScreenButton->hide();
  setHeadViewFrameWithIsFullScreen(true);
  links_.stream->setStreamViewFrameWithIsFullScreen(true);
  links_.stream->setStreamViewFrameWithIsPortrait(false);
  links_.bars->setCollectionViewFrameWithFullScreen(true);
  links_.bars->setBottomTabBarViewFrameWithIsFullScreen(true);
  laidOutSize_ = host_->screen().size();
}

// Lays out the head for portrait or landscape and also undoes full screen: both full-screen
// buttons are hidden first, and the bar buttons that full screen hid are shown at the end. The
// flags in the layout say which optional controls to place. One whose flag is off keeps its
// present parent and frame.
void ZQLiveLayoutPanel::setHeadViewFrameWithIsPortrait(bool portrait) {
  fullScreenButton->hide();
  if (cancelFullScreenButton) cancelFullScreenButton->hide();
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const auto l = zq_live::zqLiveHeadLayout(
      p, portrait ? zq_live::ZQLiveLayoutMode::Portrait : zq_live::ZQLiveLayoutMode::Landscape);
  headView->setGeometry(toRect(l.head));
  headView->setStyleWithIsLand(!portrait);
  titleLabel->setGeometry(toRect(l.title));
  rightBarButton->setGeometry(toRect(l.rightBar));
  leftBarButton->setGeometry(toRect(l.leftBar));
  if (l.soundInHead) {
    placeIn(soundButton, headView);
    soundButton->setGeometry(toRect(l.sound));
  }
  // Takes the two settings buttons out of the bottom view and into the head. The portrait branch
  // of setMiddleViewFrameWithIsPortrait is what brings them back, so a return to portrait needs
  // that call as well as this one.
  if (l.settingsInHead) {
    placeIn(imageSettingButton, headView);
    imageSettingButton->setGeometry(toRect(l.imageSetting));
    placeIn(remoteConfigButton, headView);
    remoteConfigButton->setGeometry(toRect(l.remoteConfig));
  }
  if (l.fullScreenButtonMoved) {
    fullScreenButton->setGeometry(toRect(l.fullScreenButton));
    fishEyeModelButton->setGeometry(toRect(l.fullScreenButton));
  }
  if (l.deleteViewMoved) links_.grid->placeDeleteView(toRect(l.deleteView));
  headView->show();
  rightBarButton->show();
  leftBarButton->show();
}

// The two values are not mirror images. With true, it places the head, moves the sound button into
// it and swaps the bar buttons for the cancel button. With false, it only changes what is visible:
// frames and the sound button's parent stay as they were until an orientation layout sets them.
void ZQLiveLayoutPanel::setHeadViewFrameWithIsFullScreen(bool fullScreen) {
  if (!fullScreen) {
    leftBarButton->show();
    rightBarButton->show();
    headView->show();
    if (cancelFullScreenButton) cancelFullScreenButton->hide();
    return;
  }
  const auto l =
      zq_live::zqLiveHeadLayout(zq_live_layout::profile(), zq_live::ZQLiveLayoutMode::FullScreen);
  headView->setGeometry(toRect(l.head));
  headView->setStyleWithIsLand(true);
  titleLabel->setGeometry(toRect(l.title));
  rightBarButton->hide();
  leftBarButton->hide();
  placeIn(soundButton, headView);
  soundButton->setGeometry(toRect(l.sound));
  if (cancelFullScreenButton) {
    cancelFullScreenButton->setGeometry(toRect(l.cancel));
    cancelFullScreenButton->show();
    // Brings the cancel button above its siblings, so that no view beside it covers the button
    // that leads out of full screen.
    cancelFullScreenButton->raise();
  }
  headView->show();
}

// In portrait this fills the middle bar and the bottom view, and collects the buttons that other
// modes have moved into the head. In landscape it hides the middle bar and gives the settings
// buttons their landscape look. The portrait branch needs the pane area and the bottom tab bar to
// have their new frames already.
void ZQLiveLayoutPanel::setMiddleViewFrameWithIsPortrait(bool portrait) {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  if (portrait) {
    const int paneBottom = bottomOf(collectionView);
    middleView->show();
    zq_live_layout::setViewColor(middleView, Qt::white);
    middleView->setGeometry(toRect(zq_live::zqLiveMiddleBarFrame(p, paneBottom)));
    bottomView->setGeometry(toRect(
        zq_live::zqLiveBottomViewFrame(p, paneBottom, links_.views->bottomTabBar->height())));
    // Worked out from the size bottomView has just been given, so this has to come after its
    // setGeometry. Taken earlier, it would place the controls for the previous size.
    const auto b = zq_live::zqLiveBottomViewLayout(p, bottomView->width(), bottomView->height());
    checkRecordingView->setGeometry(toRect(b.checkRecording));
    // The child's frame is in its parent's own coordinates, hence rect(), which starts at 0,0, and
    // not geometry(), which would add the parent's offset a second time.
    checkRecordingView->checkRecordingBtn->setGeometry(checkRecordingView->rect());
    zq_live_layout::setCornerRadius(checkRecordingView->checkRecordingBtn, 22);
    // Each button with its Normal and Disabled pictures. The landscape branch has its own table
    // for the same two states, so both states have to be set in both branches, or a turn would
    // leave a picture from the other orientation behind.
    const std::pair<QPushButton *, std::pair<const char *, const char *>> round[] = {
        {imageSettingButton, {"adjust", "adjust_disable"}},
        {remoteConfigButton, {"remote_configuration_selected", "remote_configuration_disable"}}};
    for (const auto &[button, images] : round) {
      ZQButtonCategory::setBackgroundColor(button, Qt::white, ZQControlState::Normal);
      zqLiveSetButtonImage(button, ZQControlState::Normal, images.first);
      zqLiveSetButtonImage(button, ZQControlState::Disabled, images.second);
      placeIn(button, bottomView);
    }
    imageSettingButton->setGeometry(toRect(b.imageSetting));
    remoteConfigButton->setGeometry(toRect(b.remoteConfig));
    zq_live_layout::setCornerRadius(imageSettingButton, 22);
    zq_live_layout::setCornerRadius(remoteConfigButton, 22);
    imageSetLabel->setGeometry(toRect(b.imageSetLabel));
    remoteCfgLabel->setGeometry(toRect(b.remoteCfgLabel));
    // The position in this list is the slot number: camera 0, video 1, screen 2, stream 3, sound
    // 4. Reordering it moves the buttons on the bar. The sound button may come from the head, so
    // each one is put back into middleView before its frame is set in that view's coordinates.
    QPushButton *inSlots[] = {cameraButton, videoButton, screenButton, links_.views->streamButton,
                              soundButton};
    for (int i = 0; i < 5; ++i) {
      placeIn(inSlots[i], middleView);
      inSlots[i]->setGeometry(
          toRect(zq_live::zqLiveMiddleSlot(middleView->width(), middleView->height(), i)));
      links_.bars->setButtonFrameWithIsPortrait(true, inSlots[i]);
    }
  } else {
    const std::pair<QPushButton *, std::pair<const char *, const char *>> round[] = {
        {imageSettingButton, {"adjust1", "adjust_disable1"}},
        {remoteConfigButton, {"remote_configuration1", "remote_configuration_disable1"}}};
    for (const auto &[button, images] : round) {
      ZQButtonCategory::setBackgroundColor(button, Qt::transparent, ZQControlState::Normal);
      zqLiveSetButtonImage(button, ZQControlState::Normal, images.first, true);
      zqLiveSetButtonImage(button, ZQControlState::Disabled, images.second);
    }
    // Hiding the bar hides everything still inside it. The stream view is therefore put on the
    // screen itself, with its four option buttons inside it, and the grid's chooser is given the
    // screen as its parent too.
    middleView->hide();
    const ZQLiveScreenViews &v = *links_.views;
    placeIn(v.streamView, &host_->screen());
    for (QPushButton *option : {v.streamButton1, v.streamButton2, v.streamButton3, v.streamButton4})
      placeIn(option, v.streamView);
    links_.grid->placeLandScreenChooser(&host_->screen());
  }
  // Done for both orientations, and after the branch above, because the label hangs from the
  // middle bar's bottom edge, which the portrait branch may just have moved.
  pageNumLabel->setGeometry(toRect(zq_live::zqLivePageLabelFrame(p.width, bottomOf(middleView))));
}

// Sets the frame of the pane area, on which the middle bar, the toast and the tool columns depend,
// so it runs early in each orientation layout. The frame depends on the orientation, the screen's
// size and notch, the number of panes and the fish-eye state, so a change in one of these calls
// for it again.
void ZQLiveLayoutPanel::setCollectionViewFrameWithIsPortrait(bool portrait) {
  if (!collectionView) return;
  links_.grid->makeGridViews();
  const QSize screen = zqkit::screenSize();
  const auto pixels = platform::ui::ScreenMetrics::modePixelSize();
  // When the display reports no pixel size, the screen counts as not notched.
  const bool notched = pixels && zqIsNotchedScreenPixelSize(pixels->width(), pixels->height());
  if (!portrait) collectionView->setContentSize({0, 0});
  const zq_live::ZQGridRect r = zq_live::zqPaneAreaFrame(
      {portrait, static_cast<double>(screen.width()), static_cast<double>(screen.height()), notched,
       state_.paneCount(), state_.fishEye()});
  // Each value is rounded to the nearest whole number, not cut off: a height of 210.9 becomes 211,
  // where a plain cast would give 210 and leave a line uncovered.
  const QRect frame(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                    static_cast<int>(std::lround(r.width)),
                    static_cast<int>(std::lround(r.height)));
  collectionView->setPageWidth(
      static_cast<int>(zq_live::zqGridPageWidth(host_->screen().width(), !portrait, notched)));
  collectionView->setGeometry(frame);
  // The ground takes exactly the frame of the grid, since it supplies the colour seen between the
  // panes.
  if (bgCollectionView) bgCollectionView->setGeometry(frame);
  links_.bars->updateLocationOfToastView();
}

// Hides the button that enters fish-eye mode and, if the mode is on, applies it again for the new
// layout. The strip is placed from the middle bar's bottom edge, so this must follow
// setMiddleViewFrameWithIsPortrait, as it does in both orientation layouts.
void ZQLiveLayoutPanel::setFishEyeViewWithIsPortrait(bool portrait) {
  fishEyeModelButton->hide();
  if (state_.fishEye()) links_.fishEye->setFishEyeModelWithIsFishEyeModel(true);
  links_.fishEye->setFishEyeViewFrameWithIsPortrait(
      toRect(zq_live::zqLiveFishEyeStripFrame(zq_live_layout::profile(), portrait,
                                              bottomOf(middleView))),
      portrait);
}

// Brings visibility and the other panels' views into line with the orientation. A checked
// ptzButton overrides it: bottomView then stays hidden even in portrait and remenberButton is
// disabled. The favourites cover and the reminder are laid out only if they exist.
void ZQLiveLayoutPanel::updateViewsStatusWithDirection(bool portrait) {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  links_.bars->hiddenStatusBarWithHidden(!portrait);
  headView->show();
  if (links_.views->ptzButton->isChecked()) {
    bottomView->hide();
    links_.views->remenberButton->setEnabled(false);
  } else {
    bottomView->setVisible(portrait);
    links_.views->remenberButton->setEnabled(true);
  }
  links_.launch->refreshDeviceAlertFrameWithIsPortrait(portrait);
  if (links_.views->favoCoverView) links_.favorites->setFavoriteViewFrameWithIsPortrait(portrait);
  links_.ptz->setPtzViewsFrameWithIsPortrait(portrait);
  if (links_.views->remindView) links_.remind->setRemindViewFrameWithIsPortrait(portrait);
  APP_LOG_INFO("[device login live]initViews E18");
  links_.bars->setButtonImageInPortrait(portrait);
  APP_LOG_INFO("[device login live]initViews E19");
  if (links_.views->ptzButton->isChecked()) state_.setPlayStyle(zq_live::ZQLivePlayStyle::Ptz);
  // A question already on the screen is moved by its centre and keeps its size. With sides of 375
  // and 667 the centre comes to 187, 313, the fractions being cut off.
  if (QWidget *question = links_.talk->conflictQuestion()) {
    QRect r = question->geometry();
    r.moveCenter(
        QPoint(static_cast<int>(p.shortSide() / 2), static_cast<int>(p.longSide() / 2 - 20)));
    question->setGeometry(r);
  }
}

// The intercom button's state is checked before the looks are applied, so the full-screen look has
// the last word on that button. The stream button carries text, so it gets a font and title
// colours in place of a look.
void ZQLiveLayoutPanel::setButtonImageForFullScreen() {
  links_.barState->checkVoiceIntercomButtonState();
  using B = zq_live::ZQLiveToolButton;
  const std::pair<QPushButton *, B> buttons[] = {
      {videoButton, B::Video},
      {cameraButton, B::Camera},
      {soundButton, B::Sound},
      {links_.views->voiceIntercomButton, B::VoiceIntercom}};
  for (const auto &[button, which] : buttons)
    zq_live_layout::applyLook(button, zq_live::zqLiveFullScreenButtonLook(which));
  links_.views->streamButton->setFont(systemFontOfSize(12));
  zq_live_layout::setTitleColors(links_.views->streamButton, Qt::white, Qt::white,
                                 ZQKitStyle::colour(ZQKitPalette::kFaint));
}

// Logs the wall clock as one run of digits. The format prints six decimals and the point is then
// removed, so 12.5 is logged as 12500000.
void ZQLiveLayoutPanel::printingNowTime() {
  QString now = QString::asprintf("%f", platform::Clock::current()->wallNow());
  now.remove('.');
  APP_LOG_INFO("now Time is %@", now.toStdString());
}

// The column is made on first use, but its frame is worked out on every call. After the pane area
// or the mode changes, calling this again is what moves it. collectionView is used unchecked, so
// initMainView has to have run.
QWidget *ZQLiveLayoutPanel::leftToolView() {
  if (!leftToolView_) {
    leftToolView_ = new QWidget(&host_->screen());
    leftToolView_->setObjectName("leftToolView");
    // A child added to a parent that is already visible stays hidden until it is shown.
    leftToolView_->show();
    // The column stands over the first panes' bottom-left corners, where
    // their titles are.
    collectionView->keepTitlesClearOf(leftToolView_);
  }
  const auto columns =
      zq_live::zqLiveToolColumns(zq_live_layout::profile(),
                                 {0, static_cast<double>(collectionView->y()), 0,
                                  static_cast<double>(collectionView->height())},
                                 state_.landscape(), state_.fullScreen(), state_.fishEye());
  leftToolView_->setGeometry(toRect(columns.left));
  return leftToolView_;
}

// The counterpart of leftToolView for the other column, with the same rules: made once, placed on
// every call. Both give zqLiveToolColumns the same inputs, so a change to those belongs in both,
// or the two columns would no longer line up.
QWidget *ZQLiveLayoutPanel::rightToolView() {
  if (!rightToolView_) {
    rightToolView_ = new QWidget(&host_->screen());
    rightToolView_->setObjectName("rightToolView");
    rightToolView_->show();
    // And this one over the last panes' bottom-right corners.
    collectionView->keepTitlesClearOf(rightToolView_);
  }
  const auto columns =
      zq_live::zqLiveToolColumns(zq_live_layout::profile(),
                                 {0, static_cast<double>(collectionView->y()), 0,
                                  static_cast<double>(collectionView->height())},
                                 state_.landscape(), state_.fullScreen(), state_.fishEye());
  rightToolView_->setGeometry(toRect(columns.right));
  return rightToolView_;
}

// Repeats the frames of the present mode after a resize. Full screen is tested first, so it wins
// when the landscape flag is set as well. Each of the three layouts stores laidOutSize_ at its
// end, which stops the next pass from starting over.
void ZQLiveLayoutPanel::relayoutForCurrentMode_() {
  if (state_.fullScreen())
    setFullScreenFrame();
  else if (state_.landscape())
    setLandscapeFrames_();
  else
    setFrame();
}

void ZQLiveLayoutPanel::viewDidLayoutSubviews() {
  // A layout pass can come before the views have been built; there is nothing to place then.
  if (!headView) return;
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  const Orientation now = zq_live_orientation::interfaceOrientation(host_->screen().window());
  // With no earlier orientation on record, one is derived from the state. If state and window
  // agree on landscape or portrait, it is the present one and no turn is seen. If the state says
  // portrait and the window is landscape, it becomes Portrait and the turn below is carried out;
  // the reverse case takes LandscapeRight.
  Orientation was = laidOutOrientation_;
  // The first layout went by the status bar alone.
  if (was == Orientation::Unknown)
    was = state_.landscape() == ScreenMetrics::isLandscape(now)
              ? now
              : (state_.landscape() ? Orientation::LandscapeRight : Orientation::Portrait);
  // Stored before the turn is announced, so that a layout pass set off by those calls finds the
  // new orientation and does not announce the same turn again.
  laidOutOrientation_ = now;
  if (was != now) {
    // The three steps of a turn in their fixed order, before, during and after, with a duration of
    // 0. The first two are told the new orientation, the last one the old.
    links_.bars->willRotateToInterfaceOrientation(now, 0);
    links_.bars->willAnimateRotationToInterfaceOrientation(now, 0);
    links_.bars->didRotateFromInterfaceOrientation(was);
  } else if (host_->screen().size() != laidOutSize_) {
    // Reached only when the orientation is unchanged, so a turn that also alters the size is left
    // to the calls above and is not laid out a second time in this pass.
    relayoutForCurrentMode_();
  }
}
