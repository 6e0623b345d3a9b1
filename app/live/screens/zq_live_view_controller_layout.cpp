// The screen's views and their three mode layouts: portrait, landscape and
// portrait full screen; the head bar, the middle bar and the bottom view,
// the tool columns and the fisheye strip. The numbers come from
// zq_live_screen_layout.h; this file puts them on the widgets. On a
// desktop the window's shape is the phone's orientation: a resize that
// turns it runs the rotation, any other only lays out again.
#include <QDateTime>
#include <QEvent>
#include <QLayout>
#include <QMouseEvent>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_check_recording_view.h"
#include "app/live/screens/zq_image_setting_view.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/live/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_bars.h"
#include "app/panes/zq_live_screen_layout.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/logger.h"

using zq_live_layout::bottomOf;
using zq_live_layout::placeIn;
using zq_live_layout::toRect;

namespace {

// A double tap with one finger on the head bar.
class LiveHeadDoubleTap : public QObject {
 public:
  // Parenting the filter to the view ties their lifetimes together: Qt deletes it with the view,
  // so the caller can drop the pointer. The action may therefore capture anything that lives at
  // least as long as the view.
  LiveHeadDoubleTap(QWidget *view, std::function<void()> action)
      : QObject(view), action_(std::move(action)) {
    view->installEventFilter(this);
  }

 protected:
  // Always returns false, so the double click still reaches the view after the action has run; the
  // filter watches and consumes nothing. Other mouse buttons pass without a call.
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
      action_();
    return false;
  }

 private:
  std::function<void()> action_;
};

// Sets the Normal picture alone. A button that needs a Highlighted or Disabled picture gets it
// from a separate zqLiveSetButtonImage call.
void liveLayoutButtonImage(QPushButton *button, const char *name) {
  zqLiveSetButtonImage(button, ZQControlState::Normal, name);
}

}  // namespace

// Builds the widgets from top to bottom, since each area is measured from the one above: the panes
// start at the head bar's bottom, and the middle bar and bottom view at the panes' bottom. The
// frames given here are starting values; the mode layouts below replace them later and move
// several buttons between parents. Those layouts use most of these pointers without a null check,
// so this has to run before any of them.
void ZQLiveViewController::initMainView() {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const int status = static_cast<int>(p.statusBarOffset());

  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  headView->setGeometry(0, 0, static_cast<int>(p.width), static_cast<int>(p.portraitHeadHeight()));
  // The pointer is not kept because the head bar owns the object.
  new LiveHeadDoubleTap(headView, [this] { printingNowTime(); });
  const int headRight = headView->x() + headView->width();

  leftBarButton = new ZQBaseNavigationMenuButton(QRect(0, status, 44, 44), headView);
  // Which button stands on the left is settled once, here: with alarm channels set before the
  // build it is a back button, otherwise the menu button. Filling alarmEventChannels later changes
  // neither the picture nor the slot.
  if (alarmEventChannels.empty()) {
    liveLayoutButtonImage(leftBarButton, "btn_navigation_menu");
    connect(leftBarButton, &QPushButton::clicked, this,
            [this] { jumpsPanel().onLeftBarButtonClick(); });
  } else {
    liveLayoutButtonImage(leftBarButton, "return");
    connect(leftBarButton, &QPushButton::clicked, this,
            [this] { jumpsPanel().onLeftBarBackButtonClick(); });
  }
  rightBarButton = new ZQBaseNavigationMenuButton(QRect(headRight - 44, status, 44, 44), headView);
  liveLayoutButtonImage(rightBarButton, "live_videoBarButton");
  connect(rightBarButton, &QPushButton::clicked, this,
          [this] { jumpsPanel().onRightBarButtonClick(); });

  titleLabel = new QLabel(localizedText("实况"), headView);
  // Centres a 180 wide label by starting 90 left of the head bar's middle: on a 390 wide head it
  // runs from 105 to 285.
  titleLabel->setGeometry((headView->x() + headView->width()) / 2 - 90, status, 180, 44);
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setFont(systemFontOfSize(16, true));
  titleLabel->setStyleSheet("color: white; background: transparent;");

  fullScreenButton = new zq_live_layout::ZQLiveStateButton(headView);
  // Leaves a gap of 20 before the right bar button. With a 390 wide head this one covers 282 to
  // 326 and the right one starts at 346.
  fullScreenButton->setGeometry(headRight - 108, status, 44, 44);
  liveLayoutButtonImage(fullScreenButton, "rotate_canvas");
  connect(fullScreenButton, &QPushButton::clicked, this,
          [this] { barsPanel().onFullScreenButtonClick(); });
  fullScreenButton->hide();

  fishEyeModelButton = new zq_live_layout::ZQLiveStateButton(headView);
  // The corner position is a placeholder while the button is hidden.
  // setHeadViewFrameWithIsPortrait gives it the full screen button's frame when the head layout
  // moves that one.
  fishEyeModelButton->setGeometry(0, 0, 44, 44);
  liveLayoutButtonImage(fishEyeModelButton, "eyefish_normal");
  zqLiveSetButtonImage(fishEyeModelButton, ZQControlState::Highlighted, "eyefish_selected", true);
  connect(fishEyeModelButton, &QPushButton::clicked, this,
          [this] { onEnterFishEyeModelButtonClick(fishEyeModelButton); });
  fishEyeModelButton->hide();

  exitFishEyeModelButton = new ZQBaseNavigationMenuButton(QRect(0, 0, 44, 44), headView);
  liveLayoutButtonImage(exitFishEyeModelButton, "return");
  connect(exitFishEyeModelButton, &QPushButton::clicked, this,
          [this] { fishEyePanel().onExitFishEyeModeButtonClick(); });
  exitFishEyeModelButton->hide();

  const int headBottom = bottomOf(headView);
  bgCollectionView = new QWidget(this);
  bgCollectionView->setObjectName("bgCollectionView");
  bgCollectionView->setGeometry(toRect(zq_live::zqLivePaneBackgroundFrame(p, headBottom)));
  zq_live_layout::setViewColor(bgCollectionView, colorWithHexString("#94989d"));
  bgCollectionView->stackUnder(headView);

  collectionView = new ZQLivePaneGrid(this);
  collectionView->setObjectName("collectionView");
  collectionView->setGeometry(toRect(zq_live::zqLivePaneAreaFrame(p, headBottom)));
  // The rule names the grid's class so that the grey and the missing border stay on the grid; a
  // bare declaration would cascade to the widgets inside it.
  collectionView->setStyleSheet("ZQLivePaneGrid { background: #94989d; border: none; }");
  // Its data source and scroll delegate are the grid panel's (makeGridViews).
  collectionView->stackUnder(headView);
  // The resulting order from back to front is the background, the panes, the head bar. The head
  // bar has to be in front because in full screen the panes take the whole window and it lies over
  // them.
  bgCollectionView->stackUnder(collectionView);

  const int paneBottom = bottomOf(collectionView);
  middleView = new QWidget(this);
  middleView->setObjectName("middleView");
  middleView->setGeometry(toRect(zq_live::zqLiveMiddleBarBuiltFrame(p, paneBottom)));
  zq_live_layout::setViewColor(middleView, colorWithHexString("#595A66"));
  // Makes a button at its first place in the middle bar. Slots 0, 1, 2 and 4 are filled through
  // it; slot 3 belongs to the stream panel's streamButton, which setMiddleViewFrameWithIsPortrait
  // puts there.
  const auto slotButton = [&](int slot) {
    auto *b = new zq_live_layout::ZQLiveStateButton(middleView);
    b->setGeometry(toRect(zq_live::zqLiveMiddleSlotBuilt(p.width, slot)));
    return b;
  };
  cameraButton = slotButton(0);
  cameraButton->setObjectName("cameraButton");
  connect(cameraButton, &QPushButton::clicked, this,
          [this] { capturePanel().onCameraButtonClick(); });
  videoButton = slotButton(1);
  videoButton->setObjectName("videoButton");
  connect(videoButton, &QPushButton::clicked, this,
          [this] { capturePanel().onVideoButtonClickWithButton(videoButton); });
  screenButton = slotButton(2);
  screenButton->setObjectName("screenButton");
  connect(screenButton, &QPushButton::clicked, this, [this] { gridPanel().onScreenButtonClick(); });
  streamPanel().initStreamViews();
  soundButton = slotButton(4);
  soundButton->setObjectName("soundButton");
  connect(soundButton, &QPushButton::clicked, this,
          [this] { soundPanel().onSoundButtonClickWithButton(soundButton); });

  // The layouts read bottomTabBar, ptzButton and remenberButton without a null check, so the bars
  // have to be built before the first layout pass.
  barsPanel().initBarViews();

  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  bottomView->setGeometry(0, paneBottom, static_cast<int>(p.width), 69);
  checkRecordingView = ZQCheckRecordingView::instanceView(bottomView);
  checkRecordingView->titleLabel->setText(localizedText("查看回放"));
  // The button is the bar's rounded face, under its picture and title,
  // which let a touch through to it.
  if (auto *layout = checkRecordingView->layout())
    layout->removeWidget(checkRecordingView->checkRecordingBtn);
  checkRecordingView->checkRecordingBtn->lower();
  for (QWidget *over : {static_cast<QWidget *>(checkRecordingView->titleLabel),
                        static_cast<QWidget *>(checkRecordingView->checkImageView)})
    over->setAttribute(Qt::WA_TransparentForMouseEvents);
  ZQButtonCategory::setViewBackgroundColor(checkRecordingView->checkRecordingBtn, Qt::white);
  connect(checkRecordingView->checkRecordingBtn, &QPushButton::clicked, this,
          [this] { jumpsPanel().onPlayBackButtonClick(); });
  imageSettingButton = new zq_live_layout::ZQLiveStateButton(bottomView);
  imageSettingButton->setObjectName("imageSettingButton");
  connect(imageSettingButton, &QPushButton::clicked, this,
          [this] { imageSettingPanel().onImageSettingButtonClick(); });
  remoteConfigButton = new zq_live_layout::ZQLiveStateButton(bottomView);
  remoteConfigButton->setObjectName("remoteConfigButton");
  connect(remoteConfigButton, &QPushButton::clicked, this,
          [this] { jumpsPanel().onRemoteConfigButtonClick(); });
  // Loops over the addresses of the two members, not their values, so that each new label is
  // stored in the member itself.
  for (QLabel **label : {&imageSetLabel, &remoteCfgLabel}) {
    *label = new QLabel(bottomView);
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->setFont(systemFontOfSize(12));
    (*label)->setStyleSheet("color: #333333; background: transparent;");
  }
  imageSetLabel->setText(localizedText("图像调节"));
  remoteCfgLabel->setText(localizedText("远程配置"));

  pageNumLabel = new QLabel("1/1", this);
  pageNumLabel->setObjectName("pageNumLabel");
  pageNumLabel->setAlignment(Qt::AlignCenter);
  pageNumLabel->setFont(systemFontOfSize(12));
  pageNumLabel->setStyleSheet("color: black; background: transparent;");
  // Made after its sibling views, so it starts out in front of those already there, as Qt stacks a
  // new child on top. Alpha 128 of 255 lets about half of the screen show through.
  blackView = new QWidget(this);
  blackView->setObjectName("blackView");
  blackView->setGeometry(rect());
  zq_live_layout::setViewColor(blackView, QColor(0, 0, 0, 128));
  blackView->hide();
}

// The portrait layout, and the order of its steps matters. The middle bar and the bottom view hang
// from the panes' bottom, and the bottom view also needs the tab bar's height, so the panes and
// the tab bar come first. The fisheye strip is measured from the middle bar's bottom and so comes
// after it. Running it again is how a resize in portrait is handled, so a step added here also
// runs on such resizes.
void ZQLiveViewController::setFrame() {
  APP_LOG_INFO("[device login live]:setFrame S ");
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  zq_live_layout::setViewColor(this, colorWithHexString("#f2f3f7"));
  setHeadViewFrameWithIsPortrait(true);
  setCollectionViewFrameWithIsPortrait(true);
  barsPanel().setBottomTabBarViewFrameWithIsPortrait(true);
  setMiddleViewFrameWithIsPortrait(true);
  gridPanel().setScreenToolViewFrameWithIsPortrait(true);
  streamPanel().setStreamViewFrameWithIsPortrait(true);
  barStatePanel().updateStreamAndBottomBarStatus();
  updateViewsStatusWithDirection(true);
  setFishEyeViewWithIsPortrait(true);
  if (QWidget *toastView = capturePanel().toastView)
    toastView->setGeometry(toRect(zq_live::zqLiveToastFrame(p, true, bottomOf(collectionView))));
  brightnessPanel().setPortraitFrame();
  fullScreenButton->hide();
  placeIn(imageSettingButton, bottomView);
  placeIn(remoteConfigButton, bottomView);
  // Remembers the size this layout was made for. viewDidLayoutSubviews compares against it, so a
  // pass at the same size and orientation does no work.
  laidOutSize_ = size();
  APP_LOG_INFO("[device login live]:setFrame E");
}

namespace {

// The landscape frames alone: what a resize that stays in landscape redoes.
void liveLayoutLandscapeFrames(ZQLiveViewController &s) {
  // Here the middle bar may go before the tab bar, unlike in setFrame, since its landscape branch
  // does not read the tab bar's height. It still goes before the fisheye strip, whose frame is
  // worked out from it.
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  s.setHeadViewFrameWithIsPortrait(false);
  s.setCollectionViewFrameWithIsPortrait(false);
  s.setMiddleViewFrameWithIsPortrait(false);
  s.barsPanel().setBottomTabBarViewFrameWithIsPortrait(false);
  s.gridPanel().setScreenToolViewFrameWithIsPortrait(false);
  s.streamPanel().setStreamViewFrameWithIsPortrait(false);
  s.updateViewsStatusWithDirection(false);
  s.setFishEyeViewWithIsPortrait(false);
  if (QWidget *toastView = s.capturePanel().toastView)
    toastView->setGeometry(toRect(zq_live::zqLiveToastFrame(p, false, 0)));
  // A reminder that is showing is put against the lower edge: with a 390 high screen and a
  // reminder 100 high its top goes to 290. A hidden one is left alone.
  if (s.remindPanel().remindView && !s.remindPanel().remindView->isHidden())
    s.remindPanel().updateRemindViewFrameWithOriginY(s.height() -
                                                     s.remindPanel().remindView->height());
  // The profile's width serves for both sides. With a width of 844 the square reaches past the
  // bottom of a 390 high window, so the full area is dimmed.
  s.blackView->setGeometry(0, 0, static_cast<int>(p.width), static_cast<int>(p.width));
  s.laidOutSize_ = s.size();
}

}  // namespace

// Entering landscape, as opposed to being resized in it. Beyond the frames it closes what belongs
// to the mode being left: a presented controller, full screen and the pane-count chooser. These
// steps are kept out of liveLayoutLandscapeFrames so that dragging the window's edge does not
// close something the user has open.
void ZQLiveViewController::setLandFrame() {
  // With alarm channels the area around the panes turns black in landscape; setFrame puts the
  // light grey back on the way to portrait.
  if (!alarmEventChannels.empty()) zq_live_layout::setViewColor(this, Qt::black);
  liveLayoutLandscapeFrames(*this);
  if (presentedViewController()) dismissViewControllerAnimated(false);
  zqSetLiveFullScreen(false);
  if (QWidget *chooser = gridPanel().screenBtnLandBgView) chooser->hide();
  barsPanel().hiddenStatusBarWithHidden(true);
}

// Portrait full screen. It reuses the landscape style of the head bar and the non-portrait stream
// frame, although the window is upright. It sets no mode flag itself, so gIsFullScreen has to be
// right already for later passes to come back here.
void ZQLiveViewController::setFullScreenFrame() {
  // Hides the full screen button on the pane last chosen. The grid, the model, the cell and its
  // button are each checked, because a layout can run without a cell at that index.
  if (collectionView && liveModel)
    if (ZQLiveCollectionViewCell *cell =
            collectionView->cellForItem(liveModel->oldIndexPath.load()))
      if (cell->fullScreenButton && !cell->fullScreenButton->isHidden())
        cell->fullScreenButton->hide();
  setHeadViewFrameWithIsFullScreen(true);
  streamPanel().setStreamViewFrameWithIsFullScreen(true);
  streamPanel().setStreamViewFrameWithIsPortrait(false);
  barsPanel().setCollectionViewFrameWithFullScreen(true);
  barsPanel().setBottomTabBarViewFrameWithIsFullScreen(true);
  laidOutSize_ = size();
}

// Takes all positions from one head layout and lets its flags decide what moves. An unset flag
// leaves the widget where it was: portrait, for instance, relies on
// setMiddleViewFrameWithIsPortrait to fetch the sound and settings buttons back from the head bar.
void ZQLiveViewController::setHeadViewFrameWithIsPortrait(bool portrait) {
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
  // The button changes parent before it gets its frame, because a frame counts from the parent's
  // corner. On a notched 812 by 375 screen the head is 724 wide and holds sound at 636, image
  // settings at 592 and remote configuration at 548, each 44 further left.
  if (l.soundInHead) {
    placeIn(soundButton, headView);
    soundButton->setGeometry(toRect(l.sound));
  }
  if (l.settingsInHead) {
    placeIn(imageSettingButton, headView);
    imageSettingButton->setGeometry(toRect(l.imageSetting));
    placeIn(remoteConfigButton, headView);
    remoteConfigButton->setGeometry(toRect(l.remoteConfig));
  }
  // Both buttons get the same frame, so they are meant to be shown in turn. The full screen button
  // was hidden at the top of this method and setFishEyeViewWithIsPortrait hides the other.
  if (l.fullScreenButtonMoved) {
    fullScreenButton->setGeometry(toRect(l.fullScreenButton));
    fishEyeModelButton->setGeometry(toRect(l.fullScreenButton));
  }
  ZQLivePaneGridPanel &grid = gridPanel();
  // The delete area is skipped while the grid has none. Its picture is a 36 square centred in it:
  // in an area 390 by 64 it goes to x 177, y 14. Raising the area keeps it in front of the head
  // bar it overlaps.
  if (QWidget *deleteView = grid.deleteView; deleteView && l.deleteViewMoved) {
    deleteView->setGeometry(toRect(l.deleteView));
    if (QLabel *deleteImageView = grid.deleteImageView)
      deleteImageView->setGeometry((deleteView->width() - 36) / 2, (deleteView->height() - 36) / 2,
                                   36, 36);
    deleteView->raise();
  }
  // A layout always ends with the head bar in view, undoing an earlier hide by the timer or by
  // full screen.
  headView->show();
  rightBarButton->show();
  leftBarButton->show();
}

// Passing false restores visibility and nothing else; the frames stay those of full screen until
// setHeadViewFrameWithIsPortrait runs.
void ZQLiveViewController::setHeadViewFrameWithIsFullScreen(bool fullScreen) {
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
  // The cancel button may not have been made yet, hence the check. It is raised because it has to
  // stay reachable: the left and right bar buttons are hidden in this mode.
  if (cancelFullScreenButton) {
    cancelFullScreenButton->setGeometry(toRect(l.cancel));
    cancelFullScreenButton->show();
    cancelFullScreenButton->raise();
  }
  headView->show();
}

// Portrait gathers the five buttons into the middle bar and the settings buttons into the bottom
// view, from wherever the previous mode left them. Landscape hides the bar and hangs the stream
// options and the chooser on the screen itself. Both branches swap the settings buttons' pictures,
// as they stand on white in one mode and on a transparent ground in the other.
void ZQLiveViewController::setMiddleViewFrameWithIsPortrait(bool portrait) {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  if (portrait) {
    // Reads the panes' present frame, so setCollectionViewFrameWithIsPortrait has to come first;
    // otherwise both bars would be placed under the old panes.
    const int paneBottom = bottomOf(collectionView);
    middleView->show();
    zq_live_layout::setViewColor(middleView, Qt::white);
    middleView->setGeometry(toRect(zq_live::zqLiveMiddleBarFrame(p, paneBottom)));
    bottomView->setGeometry(
        toRect(zq_live::zqLiveBottomViewFrame(p, paneBottom, bottomTabBar->height())));
    const auto b = zq_live::zqLiveBottomViewLayout(p, bottomView->width(), bottomView->height());
    checkRecordingView->setGeometry(toRect(b.checkRecording));
    // initMainView took this button out of the bar's layout, so nothing stretches it and its frame
    // is set by hand. It follows the bar's own frame, whose rect it copies.
    checkRecordingView->checkRecordingBtn->setGeometry(checkRecordingView->rect());
    zq_live_layout::setCornerRadius(checkRecordingView->checkRecordingBtn, 22);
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
    // The position in this array is the slot number, from left to right. Reordering it moves the
    // buttons on screen.
    QPushButton *inSlots[] = {cameraButton, videoButton, screenButton, streamPanel().streamButton,
                              soundButton};
    for (int i = 0; i < 5; ++i) {
      // A button may come from the head bar or from a tool column, so it is given its parent on
      // every pass, before the frame that is relative to it.
      placeIn(inSlots[i], middleView);
      inSlots[i]->setGeometry(
          toRect(zq_live::zqLiveMiddleSlot(middleView->width(), middleView->height(), i)));
      barsPanel().setButtonFrameWithIsPortrait(true, inSlots[i]);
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
    // The bar is hidden but its geometry is not touched here. The page label below, and the
    // fisheye strip later, still take the bottom of the frame it had last.
    middleView->hide();
    // The option buttons and their container move as a unit: the container goes onto the screen,
    // then the options go into the container. The hidden middle bar could not show them.
    placeIn(streamPanel().streamView, this);
    for (QPushButton *option : {streamPanel().streamButton1, streamPanel().streamButton2,
                                streamPanel().streamButton3, streamPanel().streamButton4})
      placeIn(option, streamPanel().streamView);
    ZQLivePaneGridPanel &grid = gridPanel();
    if (QWidget *chooser = grid.screenBtnLandBgView) {
      placeIn(chooser, this);
      for (QPushButton *choice :
           {grid.screenButton_1, grid.screenButton_4, grid.screenButton_9, grid.screenButton_16})
        placeIn(choice, chooser);
      // The six and twelve pane choices are placed on long screens alone; the other four are
      // placed on any shape.
      if (p.isLongScreen())
        for (QPushButton *choice : {grid.screenButton_6, grid.screenButton_12})
          placeIn(choice, chooser);
    }
  }
  pageNumLabel->setGeometry(toRect(zq_live::zqLivePageLabelFrame(p.width, bottomOf(middleView))));
}

// Puts the fisheye widgets back to their resting state for the new layout: the entry button, the
// strip and the mark are hidden, and the strip is framed for its next showing. It has to follow
// the middle bar's layout, as the strip hangs from that bar's bottom.
void ZQLiveViewController::setFishEyeViewWithIsPortrait(bool portrait) {
  fishEyeModelButton->hide();
  // Fisheye mode outlives a layout pass, so it is applied again here, after the button was hidden
  // and before the strip is touched.
  if (gIsFishEyeModel.load()) fishEyePanel().setFishEyeModelWithIsFishEyeModel(true);
  if (!fishEyePanel().hasFishEyeView()) return;
  zq_live::ZQFishEyeView *strip = fishEyePanel().fishEyeView();
  strip->hide();
  if (QWidget *mark = fishEyePanel().fisheyeMarkView()) mark->hide();
  strip->setGeometry(toRect(
      zq_live::zqLiveFishEyeStripFrame(zq_live_layout::profile(), portrait, bottomOf(middleView))));
  strip->setFrameWithIsPortrait(portrait);
}

// Brings visibility and the optional overlays in line with the direction. Overlays that do not
// exist are skipped, so this may run before any of them has been opened. The middle bar is not
// handled here.
void ZQLiveViewController::updateViewsStatusWithDirection(bool portrait) {
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  barsPanel().hiddenStatusBarWithHidden(!portrait);
  headView->show();
  // An open PTZ panel wins over the direction: the bottom view stays hidden even in portrait, and
  // remenberButton is disabled for that time. With PTZ closed the bottom view shows in portrait
  // and hides in landscape.
  if (ptzButton->isChecked()) {
    bottomView->hide();
    remenberButton->setEnabled(false);
  } else {
    bottomView->setVisible(portrait);
    remenberButton->setEnabled(true);
  }
  if (deviceAlertView) deviceAlertView->refreshFrameWithIsPortrait(portrait);
  if (favoritesPanel().favoCoverView) favoritesPanel().setFavoriteViewFrameWithIsPortrait(portrait);
  if (ptzPanel().presetCoverView) ptzPanel().setPreSetViewFrameWithIsPortrait(portrait);
  if (ptzPanel().PTZToolView) ptzPanel().setPTZViewFrameWithIsPortrait(portrait);
  if (remindPanel().remindView) remindPanel().setRemindViewFrameWithIsPortrait(portrait);
  APP_LOG_INFO("[device login live]initViews E18");
  barsPanel().setButtonImageInPortrait(portrait);
  APP_LOG_INFO("[device login live]initViews E19");
  if (ptzButton->isChecked()) playStyle = 1;
  if (QWidget *question = talkPanel().voiceIntercomAlertView) {
    QRect r = question->geometry();
    r.moveCenter(
        QPoint(static_cast<int>(p.shortSide() / 2), static_cast<int>(p.longSide() / 2 - 20)));
    question->setGeometry(r);
  }
}

// The intercom button's state is worked out first and the full screen looks go on afterwards, so
// that the looks have the last word where both set a picture. The stream button carries text, so
// it gets a font and title colours instead.
void ZQLiveViewController::setButtonImageForFullScreen() {
  barStatePanel().checkVoiceIntercomButtonState();
  using B = zq_live::ZQLiveToolButton;
  const std::pair<QPushButton *, B> buttons[] = {{videoButton, B::Video},
                                                 {cameraButton, B::Camera},
                                                 {soundButton, B::Sound},
                                                 {voiceIntercomButton, B::VoiceIntercom}};
  for (const auto &[button, which] : buttons)
    zq_live_layout::applyLook(button, zq_live::zqLiveFullScreenButtonLook(which));
  streamPanel().streamButton->setFont(systemFontOfSize(12));
  zq_live_layout::setTitleColors(streamPanel().streamButton, Qt::white, Qt::white,
                                 colorWithHexString("#b2b2b2"));
}

// Six decimals are printed and the point is dropped, so the last six digits are the fraction of a
// second: a reading of 12.5 becomes 12.500000 and is logged as 12500000.
void ZQLiveViewController::printingNowTime() {
  QString now = QString::asprintf("%f", platform::Clock::current()->wallNow());
  now.remove('.');
  APP_LOG_INFO("now Time is %@", now.toStdString());
}

// Made on first use, but framed again on every call, so asking for the column also refreshes its
// place. The frame depends on the mode flags and on the panes' frame, so both should be up to date
// before a call. collectionView must exist.
QWidget *ZQLiveViewController::leftToolView() {
  if (!leftToolView_) {
    leftToolView_ = new QWidget(this);
    leftToolView_->setObjectName("leftToolView");
    // Qt keeps a child added to a visible parent hidden until it is shown. This runs at creation
    // alone, so a column hidden later by the bars' timer stays hidden when it is asked for again.
    leftToolView_->show();
    // The column stands over the first panes' bottom-left corners, where
    // their titles are.
    collectionView->keepTitlesClearOf(leftToolView_);
  }
  const auto columns = zq_live::zqLiveToolColumns(zq_live_layout::profile(),
                                                  {0, static_cast<double>(collectionView->y()), 0,
                                                   static_cast<double>(collectionView->height())},
                                                  gIsLandScreen.load(), gIsFullScreen.load(),
                                                  gIsFishEyeModel.load());
  leftToolView_->setGeometry(toRect(columns.left));
  return leftToolView_;
}

// The counterpart of leftToolView, with the same lazy build and the same refresh on each call. It
// makes no request to the grid about the panes' titles.
QWidget *ZQLiveViewController::rightToolView() {
  if (!rightToolView_) {
    rightToolView_ = new QWidget(this);
    rightToolView_->setObjectName("rightToolView");
    rightToolView_->show();
  }
  const auto columns = zq_live::zqLiveToolColumns(zq_live_layout::profile(),
                                                  {0, static_cast<double>(collectionView->y()), 0,
                                                   static_cast<double>(collectionView->height())},
                                                  gIsLandScreen.load(), gIsFullScreen.load(),
                                                  gIsFishEyeModel.load());
  rightToolView_->setGeometry(toRect(columns.right));
  return rightToolView_;
}

// Full screen is asked about first, so it wins over the landscape flag. Landscape runs the frames
// alone, because setLandFrame would also dismiss a presented controller and end full screen.
void ZQLiveViewController::relayoutForCurrentMode_() {
  if (gIsFullScreen.load())
    setFullScreenFrame();
  else if (gIsLandScreen.load())
    liveLayoutLandscapeFrames(*this);
  else
    setFrame();
}

// Sorts a layout pass into one of three cases: a new orientation runs the whole rotation sequence,
// a new size in the same orientation lays out again, and anything else does nothing.
void ZQLiveViewController::viewDidLayoutSubviews() {
  ZQBaseHomeViewController::viewDidLayoutSubviews();
  // A pass can come before initMainView has made the head bar; the layouts would then work on null
  // pointers.
  if (!isViewLoaded() || !headView) return;
  using platform::ui::Orientation;
  using platform::ui::ScreenMetrics;
  const Orientation now = zq_live_orientation::interfaceOrientation(window());
  // Before the first pass this is Unknown, and the previous orientation is inferred from the
  // landscape flag. With the flag on and the window in LandscapeLeft, it is taken as LandscapeLeft
  // and nothing rotates. With the flag off in the same window, it is taken as Portrait and the
  // rotation runs.
  Orientation was = laidOutOrientation_;
  // The first layout went by the status bar alone.
  if (was == Orientation::Unknown)
    was = gIsLandScreen.load() == ScreenMetrics::isLandscape(now)
              ? now
              : (gIsLandScreen.load() ? Orientation::LandscapeRight : Orientation::Portrait);
  // Stored before the rotation starts: resizing widgets there can bring on another layout pass,
  // which then finds the orientation unchanged and does not rotate a second time.
  laidOutOrientation_ = now;
  if (was != now) {
    // The three steps of a rotation in their usual order, with no duration. The first two are told
    // the new orientation, the last one the orientation that was left.
    barsPanel().willRotateToInterfaceOrientation(now, 0);
    barsPanel().willAnimateRotationToInterfaceOrientation(now, 0);
    barsPanel().didRotateFromInterfaceOrientation(was);
  } else if (size() != laidOutSize_) {
    // Reached when the shape still gives the same orientation, such as 844 by 390 dragged to 900
    // by 420. The mode's frames are redone and no rotation step runs.
    relayoutForCurrentMode_();
  }
}
