// The bottom tab bar and the tool columns that take over its buttons in
// landscape and full screen, the button styles and icons per orientation,
// full-screen mode, the bars' auto-hide, the screen's rotation handling and
// the saved-file toast's place.
#include "app/live/screens/zq_live_bars_panel.h"
#include "app/live/screens/zq_live_screen_views.h"

#include <QPointer>
#include <QScrollArea>

#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/panes/screens/zq_live_button_images.h"
#include "app/kit/screens/zq_live_device_orientation.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_pointer_bars.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_layout_panel.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_bars.h"
#include "app/panes/zq_live_screen_layout.h"
#include "platform/ui/navigation_controller.h"

using platform::ui::Orientation;
using platform::ui::ScreenMetrics;
using zq_live_layout::bottomOf;
using zq_live_layout::placeIn;
using zq_live_layout::toRect;

namespace {

// A press shorter than this stays a tap: let go after 0.3 s and the timer is stopped before it
// fires, held for 0.7 s and the long press is reported at 0.5 s.
constexpr double kLiveIntercomLongPressSeconds = 0.5;

// The talk button's long press: held past the interval it reports the long
// press and swallows the tap that the release would make.
class LiveIntercomLongPress : public QObject {
 public:
  // The button is the parent, so this object dies with it and whoever makes one keeps no pointer
  // to delete.
  LiveIntercomLongPress(QPushButton *button, std::function<void()> tap,
                        std::function<void()> longPress)
      : QObject(button) {
    connect(button, &QPushButton::pressed, this, [this, longPress] {
      // Cleared at the start of a press, or the tap following a long press would be swallowed too.
      fired_ = false;
      if (timer_) timer_->invalidate();
      QPointer<LiveIntercomLongPress> self(this);
      timer_ = platform::Timer::scheduled(kLiveIntercomLongPressSeconds, false,
                                          [self, longPress](platform::Timer &) {
                                            if (!self) return;
                                            // Set before the callback runs and kept until the next
                                            // press, because the click comes later, on release,
                                            // and has to find it true.
                                            self->fired_ = true;
                                            longPress();
                                          });
    });
    // Qt emits released before clicked, so the timer is already stopped when the tap runs and one
    // short press cannot report both.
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

// The button members are references bound to the views record's pointer fields, not to widgets.
// They can therefore be bound before initBarViews() has made a button, and assigning to one later
// writes the record.
ZQLiveBarsPanel::ZQLiveBarsPanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links)
    : bottomTabBar(screen.views().bottomTabBar),
      alarmOutButton(screen.views().alarmOutButton),
      ptzButton(screen.views().ptzButton),
      collectionButton(screen.views().collectionButton),
      voiceIntercomButton(screen.views().voiceIntercomButton),
      remenberButton(screen.views().remenberButton),
      playBackButton(screen.views().playBackButton),
      s_(screen),
      links_(links),
      state_(screen.screenState()) {
  // The callback holds this panel, so the token has to be kept and given back in the destructor.
  // Changes other than PanelOverPanes are ignored here.
  observing_ = state_.observe([this](zq_live::ZQLiveStateChange change) {
    if (change == zq_live::ZQLiveStateChange::PanelOverPanes) updateFullScreenHidden();
  });
}

ZQLiveBarsPanel::~ZQLiveBarsPanel() {
  // The hooks given to this object call into the panel, so it must not outlive it. If it has
  // already been destroyed the QPointer reads null, and deleting null does nothing.
  delete pointer_.data();
  state_.unobserve(observing_);
  if (hideBottomTabBarTimer) hideBottomTabBarTimer->invalidate();
}

QWidget *ZQLiveBarsPanel::window() const { return s_.screenView().window(); }

// The layout panel's left tool column and the record's head view have to exist before this runs,
// since two of the buttons are made as their children. The handlers look up links_ when they fire,
// not while they are being connected.
void ZQLiveBarsPanel::initBarViews() {
  ZQLiveScreenViews &v = *links_.views;
  auto *bar = new QScrollArea(&s_.screenView());
  bar->setObjectName("bottomTabBar");
  bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  bar->setFrameShape(QFrame::NoFrame);
  // The content widget keeps the size it is given, so setBottomTabBarViewFrameWithIsPortrait() has
  // to resize it whenever it places the bar.
  bar->setWidgetResizable(false);
  auto *content = new QWidget;
  content->setObjectName("bottomTabBarContent");
  content->setAutoFillBackground(false);
  bar->setWidget(content);
  bar->viewport()->setAutoFillBackground(false);
  bottomTabBar = bar;

  alarmOutButton = liveBarButton(content, "alarmOutButton");
  QObject::connect(alarmOutButton, &QPushButton::clicked, &s_.screenView(),
                   [this] { links_.alarmOut->onAlarmOutButtonClick(); });
  ptzButton = liveBarButton(content, "ptzButton");
  QObject::connect(ptzButton, &QPushButton::clicked, &s_.screenView(),
                   [this] { links_.ptzMode->onPTZButtonClick(); });
  voiceIntercomButton = liveBarButton(content, "voiceIntercomButton");
  // Not stored, as the button owns it. It takes the place of a plain clicked connection, which
  // would also run the tap after a long press. The checked state is read at the moment of the tap.
  new LiveIntercomLongPress(
      voiceIntercomButton,
      [this] { links_.talk->onIntercomButtonClickWithSelected(voiceIntercomButton->isChecked()); },
      [this] { links_.talk->onIntercomButtonLongPressed(); });
  collectionButton = liveBarButton(content, "collectionButton");
  QObject::connect(collectionButton, &QPushButton::clicked, &s_.screenView(),
                   [this] { links_.favorites->onCollectButtonClick(); });
  remenberButton = liveBarButton(content, "remenberButton");
  // A starting place only: the portrait and landscape layouts both give this button a new
  // geometry.
  remenberButton->setGeometry(0, 68, 48, 34);
  remenberButton->setFont(systemFontOfSize(12));
  zq_live_layout::setTitleColors(remenberButton, Qt::white,
                                 ZQKitStyle::colour(ZQKitPalette::kRememberChosen), Qt::white);
  QObject::connect(remenberButton, &QPushButton::clicked, &s_.screenView(),
                   [this] { links_.jumps->onRememberButtonClick(); });
  // Its place is the left tool column, shown only in landscape.
  playBackButton = liveBarButton(links_.layout->leftToolView(), "playBackButton");
  // Made in the column already shown, unlike its neighbours moved into it:
  // the column alone decides whether it shows.
  playBackButton->show();
  zqLiveSetButtonImage(playBackButton, ZQControlState::Normal, "playback1_normal");
  zqLiveSetButtonImage(playBackButton, ZQControlState::Highlighted, "playback1_selected", true);
  QObject::connect(playBackButton, &QPushButton::clicked, &s_.screenView(),
                   [this] { links_.jumps->onPlayBackButtonClick(); });

  v.cancelFullScreenButton = liveBarButton(v.headView, "cancelFullScreenButton");
  // On a notched profile the button covers y 44 to 88, otherwise 0 to 44.
  v.cancelFullScreenButton->setGeometry(0, zq_live_layout::profile().isNotched() ? 44 : 0, 44, 44);
  zqLiveSetButtonImage(v.cancelFullScreenButton, ZQControlState::Normal, "return");
  QObject::connect(v.cancelFullScreenButton, &QPushButton::clicked, &s_.screenView(),
                   [this] { cancelFullScreenButtonClicked(); });
  v.cancelFullScreenButton->hide();

  // The hooks ask for the current state when they are called, so a change of orientation, full
  // screen or side panel needs no new ZQPointerBars.
  ZQPointerBars::Hooks hooks;
  hooks.hiding = [this] {
    return zq_live::zqLiveBarsAutoHide(s_.screenState().landscape(), s_.screenState().fullScreen());
  };
  hooks.shown = [this] { return !links_.views->headView->isHidden(); };
  hooks.show = [this] {
    // A side panel stands in for the bars while it is open.
    if (links_.grid->landSidePanelShown()) return;
    // Showing restarts the count, so the bars get a full interval from this moment and not the
    // rest of an older one.
    showAction();
    startHideBottomTabBarTimer();
  };
  // The list is built anew on each call, so a view made or replaced after initBarViews() is still
  // the one returned.
  hooks.bars = [this] {
    ZQLiveScreenViews &views = *links_.views;
    return std::vector<QWidget *>{views.headView,
                                  links_.layout->leftToolView(),
                                  links_.layout->rightToolView(),
                                  links_.ptz->ptzToolView(),
                                  views.streamView,
                                  links_.grid->screenButtonSidePanel()};
  };
  hooks.menuOpen = [this] { return links_.grid->landSidePanelShown(); };
  hooks.leaveMode = [this] { return leaveOverlayMode(); };
  pointer_ = new ZQPointerBars(&s_.screenView(), std::move(hooks));
}

// Leaves one mode per call, the topmost first: side panel, PTZ, image setting, then full screen.
// With PTZ on in full screen, the first call goes to the PTZ button's handler and returns true
// while full screen is still on.
bool ZQLiveBarsPanel::leaveOverlayMode() {
  ZQLiveScreenViews &v = *links_.views;
  if (links_.grid->landSidePanelShown()) {
    links_.grid->showView(links_.grid->screenButtonSidePanel(), false, false);
    if (v.streamView) links_.grid->showView(v.streamView, false, false);
    return true;
  }
  if (ptzButton && ptzButton->isChecked()) {
    links_.ptzMode->onPTZButtonClick();
    return true;
  }
  if (links_.imageSetting && links_.imageSetting->imageSettingShown()) {
    links_.imageSetting->dismissImageSettingView();
    return true;
  }
  if (s_.screenState().fullScreen()) {
    cancelFullScreenButtonClicked();
    return true;
  }
  return false;
}

// The same button widgets serve both layouts and are moved between the bar and the columns. The
// portrait branch takes back its five; the camera, video, stream and screen buttons, which the
// landscape branch also moves, are not placed by it.
void ZQLiveBarsPanel::setBottomTabBarViewFrameWithIsPortrait(bool portrait) {
  ZQLiveScreenViews &v = *links_.views;
  // Clears the talk button's own background and rounding before either layout. The loops below
  // then style it like its neighbours, with radius 22 in a column and 0 in the bar.
  ZQButtonCategory::setViewBackgroundColor(voiceIntercomButton, Qt::transparent);
  zq_live_layout::setCornerRadius(voiceIntercomButton, 0);
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  // The field is a plain QWidget pointer. The cast holds because initBarViews() stores a
  // QScrollArea there, so that must have run first.
  auto *bar = static_cast<QScrollArea *>(bottomTabBar);
  if (portrait) {
    links_.layout->leftToolView()->hide();
    links_.layout->rightToolView()->hide();
    bar->show();
    zq_live_layout::setViewColor(bar, ZQKitStyle::colour(ZQKitPalette::kToolBarDark));
    bar->setGeometry(toRect(zq_live::zqLiveBottomTabBarFrame(p)));
    links_.grid->scrollViewDidEndDecelerating(bar);
    // Comes after the bar's setGeometry(), because the content takes its height from the bar's new
    // one.
    bar->widget()->resize(static_cast<int>(p.width), bar->height());
    // The position in this array is the slot number handed to the layout function, so reordering
    // the array moves the buttons on screen.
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
  QWidget *left = links_.layout->leftToolView();
  QWidget *right = links_.layout->rightToolView();
  left->show();
  right->show();
  // The first five fill the left column and the last five the right, with slots counted from 0 in
  // both. The stream button at index 7 gets right slot 7 - 5 = 2.
  QPushButton *buttons[] = {alarmOutButton,      v.screenButton, remenberButton, collectionButton,
                            playBackButton,      v.cameraButton, v.videoButton,  v.streamButton,
                            voiceIntercomButton, ptzButton};
  for (int i = 0; i < 10; ++i) {
    const bool inLeft = i < 5;
    // Placed in its column before the geometry is set, since a child widget's geometry is relative
    // to its parent.
    placeIn(buttons[i], inLeft ? left : right);
    buttons[i]->setGeometry(toRect(zq_live::zqLiveToolColumnButton(inLeft, inLeft ? i : i - 5)));
    setButtonFrameWithIsPortrait(false, buttons[i]);
  }
}

void ZQLiveBarsPanel::setBottomTabBarViewFrameWithIsFullScreen(bool fullScreen) {
  ZQLiveScreenViews &v = *links_.views;
  ZQButtonCategory::setViewBackgroundColor(voiceIntercomButton, Qt::transparent);
  zq_live_layout::setCornerRadius(voiceIntercomButton, 0);
  // With false nothing is moved: just the talk button's background and rounding are reset above.
  if (!fullScreen) return;
  QWidget *right = links_.layout->rightToolView();
  right->show();
  // These take right slots 0 to 3, the same ones they have in the landscape layout, so they do not
  // jump between the two. The left column is not touched.
  QPushButton *buttons[] = {v.cameraButton, v.videoButton, v.streamButton, voiceIntercomButton};
  for (int i = 0; i < 4; ++i) {
    placeIn(buttons[i], right);
    buttons[i]->setGeometry(toRect(zq_live::zqLiveToolColumnButton(false, i)));
    setButtonFrameWithIsPortrait(false, buttons[i]);
  }
}

// A null button is skipped. In the bar the button is transparent and square; in a column it gets a
// translucent black plate with radius 22, as it lies over the picture there.
void ZQLiveBarsPanel::setButtonFrameWithIsPortrait(bool portrait, QPushButton *button) {
  if (!button) return;
  button->setProperty("borderWidth", 0);
  ZQButtonCategory::setBackgroundColor(
      button,
      portrait ? QColor(Qt::transparent)
               : ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kShadeAlpha),
      ZQControlState::Normal);
  zq_live_layout::setCornerRadius(button, portrait ? 0 : 22);
}

void ZQLiveBarsPanel::setButtonImageInPortrait(bool portrait) {
  ZQLiveScreenViews &v = *links_.views;
  using B = zq_live::ZQLiveToolButton;
  // The stream button is left out because the bar state panel styles it, through the call after
  // the loop. The playback button is missing too: its images are set once, when it is made.
  const std::pair<QPushButton *, B> buttons[] = {{v.videoButton, B::Video},
                                                 {v.cameraButton, B::Camera},
                                                 {v.soundButton, B::Sound},
                                                 {alarmOutButton, B::AlarmOut},
                                                 {ptzButton, B::PTZ},
                                                 {collectionButton, B::Collection},
                                                 {voiceIntercomButton, B::VoiceIntercom}};
  for (const auto &[button, which] : buttons)
    zq_live_layout::applyLook(button, zq_live::zqLiveToolButtonLook(which, portrait));
  links_.barState->updateStreamButtonStyle();
  // Set after updateStreamButtonStyle(), so this size is the one that stands.
  v.streamButton->setFont(systemFontOfSize(14));
}

void ZQLiveBarsPanel::fullScreenModel() {
  ZQLiveScreenViews &v = *links_.views;
  // A full screen entered from the pane's own button leaves the device as
  // the window shows it.
  zq_live_orientation::forgetDeviceOrientation();
  // Set ahead of the steps below: startHideBottomTabBarTimer() tests this flag and, outside
  // landscape, could return without starting a count if it were still false.
  s_.screenState().setFullScreen(true);
  bottomTabBar->hide();
  v.bottomView->hide();
  // The page label would float over the pane where the middle bar was.
  v.pageNumLabel->hide();
  startHideBottomTabBarTimer();
  links_.layout->setFullScreenFrame();
  links_.layout->setButtonImageForFullScreen();
  // Reloaded once the full-screen frames are in place, so the panes are built for the new size.
  v.collectionView->reloadData();
  hiddenStatusBarWithHidden(true);
}

void ZQLiveBarsPanel::onFullScreenButtonClick() {
  // Without a selection that passes the check, nothing changes.
  if (!links_.selection->checkLiveSelectCell()) return;
  enterFullScreenFromHeadBar();
}

void ZQLiveBarsPanel::enterFullScreenFromHeadBar() {
  // Read before anything else, because the portrait write below replaces the orientation and
  // fullScreenModel() makes the screen forget it.
  const Orientation held = zq_live_orientation::deviceOrientation(&s_.screenView());
  zq_live_orientation::writeDeviceOrientation(&s_.screenView(), Orientation::Portrait);
  fullScreenModel();
  // Refused by the root while full screen is on: the interface stays
  // upright, the device is still held as before.
  zq_live_orientation::writeDeviceOrientation(&s_.screenView(), held);
}

void ZQLiveBarsPanel::cancelFullScreenButtonClicked() {
  ZQLiveScreenViews &v = *links_.views;
  // Cleared before the orientation is written, as the root refuses to turn while full screen is on
  // and the writes at the end rely on that turn.
  s_.screenState().setFullScreen(false);
  bottomTabBar->show();
  v.pageNumLabel->show();
  // Stopped before the turn below: the turn's end starts the landscape
  // count afresh.
  if (hideBottomTabBarTimer) {
    hideBottomTabBarTimer->invalidate();
    hideBottomTabBarTimer.reset();
  }
  const Orientation held = zq_live_orientation::deviceOrientation(&s_.screenView());
  // Held upright, no turn follows, so the bottom view, frames, status bar and panes are restored
  // here by hand.
  if (!ScreenMetrics::isLandscape(held)) {
    v.bottomView->show();
    links_.layout->setFrame();
    hiddenStatusBarWithHidden(false);
    v.collectionView->reloadData();
    return;
  }
  // Going through portrait makes the second write a real change of orientation, so the rotation
  // callbacks run and lay out landscape. The held value lives in a local because
  // didRotateFromInterfaceOrientation() forgets the stored one.
  zq_live_orientation::writeDeviceOrientation(&s_.screenView(), Orientation::Portrait);
  zq_live_orientation::writeDeviceOrientation(&s_.screenView(), held);
}

void ZQLiveBarsPanel::setCollectionViewFrameWithFullScreen(bool fullScreen) {
  ZQLiveScreenViews &v = *links_.views;
  // Without a model the first page is assumed, which gives an offset of 0 below.
  const int64_t page = s_.model() ? s_.model()->getCurrentPageNum() : 0;
  if (!fullScreen) {
    links_.layout->setCollectionViewFrameWithIsPortrait(true);
    return;
  }
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  zq_live_layout::setViewColor(&s_.screenView(), Qt::black);
  const QRect pane = toRect(zq_live::zqLiveFullScreenPaneFrame(p));
  v.collectionView->setGeometry(pane);
  v.bgCollectionView->setGeometry(pane);
  // The offset is in pixels and a page is now one profile width wide, so it is worked out again to
  // keep the same page in view: at width 800, page 2 starts at 1600. It follows setGeometry() so
  // that it applies to the resized view.
  v.collectionView->setContentOffset(QPointF(p.width * page, 0));
  updateLocationOfToastView();
}

void ZQLiveBarsPanel::hiddenStatusBarWithHidden(bool hidden) { statusBarHidden = hidden; }

// Picks which of two full-screen buttons shows: the selected pane's own in portrait, the head
// bar's in landscape. While PTZ or image setting is checked, both are hidden whatever the
// orientation.
void ZQLiveBarsPanel::updateFullScreenHidden() {
  ZQLiveScreenViews &v = *links_.views;
  if (!s_.model()) return;
  ZQLiveCollectionViewCell *cellView =
      v.collectionView->cellForItem(s_.model()->oldIndexPath.load());
  // There may be no cell view for the selected index, so the pane's button is tested for null
  // before each use below.
  QPushButton *paneButton = cellView ? cellView->fullScreenButton : nullptr;
  if (!ptzButton->isChecked() && !v.imageSettingButton->isChecked()) {
    const std::shared_ptr<ZQLiveCellBean> cell = s_.model()->getSelectLiveCell();
    // Just pictures taller than they are wide bring the button up: 1080 by 1920 does, 1920 by 1080
    // or a square one does not. In that case the buttons are left as they are, not hidden.
    if (!cell || cell->picHeight <= cell->picWith) return;
    if (!s_.screenState().landscape()) {
      if (paneButton && paneButton->isHidden()) paneButton->show();
    } else if (v.fullScreenButton->isHidden()) {
      v.fullScreenButton->show();
    }
    return;
  }
  if (paneButton && !paneButton->isHidden()) paneButton->hide();
  if (!v.fullScreenButton->isHidden()) v.fullScreenButton->hide();
}

// Does nothing in a mode where the bars stay up. Otherwise a running count is dropped and a new
// one begins, so repeated calls push the hiding back and never leave two timers running.
void ZQLiveBarsPanel::startHideBottomTabBarTimer() {
  if (!zq_live::zqLiveBarsAutoHide(s_.screenState().landscape(), s_.screenState().fullScreen()))
    return;
  if (hideBottomTabBarTimer) hideBottomTabBarTimer->invalidate();
  std::weak_ptr<int> alive = life_;
  // The timer repeats. A tick that finds the bars held by the pointer leaves them up, and a later
  // tick tries again without anyone restarting the count.
  hideBottomTabBarTimer = platform::Timer::scheduled(zq_live::kZQLiveHideBarsSeconds, true,
                                                     [this, alive](platform::Timer &) {
                                                       if (alive.lock()) hideBottomTabBar();
                                                     });
}

void ZQLiveBarsPanel::hideBottomTabBar() {
  // Tested again on the tick, since the screen may have left landscape or full screen after the
  // count began.
  if (!zq_live::zqLiveBarsAutoHide(s_.screenState().landscape(), s_.screenState().fullScreen()))
    return;
  if (pointer_ && pointer_->holdsBars()) return;
  hideAction();
  QWidget *remind = links_.views->remindView;
  // With the bars gone the reminder moves to the screen's bottom edge: on a screen 400 high, a 50
  // high reminder gets y 350.
  if (remind)
    links_.remind->updateRemindViewFrameWithOriginY(s_.screenView().height() - remind->height());
}

void ZQLiveBarsPanel::hideAction() {
  ZQLiveScreenViews &v = *links_.views;
  v.headView->hide();
  links_.layout->rightToolView()->hide();
  // Full screen uses the head bar and the right column, so the rest below belongs to landscape
  // alone.
  if (s_.screenState().fullScreen()) return;
  if (QWidget *tools = links_.ptz->ptzToolView()) tools->hide();
  links_.layout->leftToolView()->hide();
  // Unchecked along with the side panel closing, or the button would still look pressed with its
  // panel gone.
  v.screenButton->setChecked(false);
  if (links_.grid->landSidePanelShown()) {
    links_.grid->showView(v.streamView, false, true);
    links_.grid->showView(links_.grid->screenButtonSidePanel(), false, true);
  }
}

void ZQLiveBarsPanel::showAction() {
  ZQLiveScreenViews &v = *links_.views;
  // Image setting keeps the bars away while it is open, so a pointer move or a turn to portrait
  // does not bring them back over it.
  if (v.imageSettingButton->isChecked()) return;
  v.headView->show();
  links_.layout->rightToolView()->show();
  if (s_.screenState().fullScreen()) {
    v.streamView->hide();
    return;
  }
  links_.layout->leftToolView()->show();
  // The PTZ tools follow their button's checked state, so hiding and showing the bars brings them
  // back just when PTZ is still on. The view may be null.
  if (QWidget *tools = links_.ptz->ptzToolView()) tools->setVisible(ptzButton->isChecked());
}

void ZQLiveBarsPanel::hiddenMiddleView(bool hidden) {
  ZQLiveScreenViews &v = *links_.views;
  // The title changes in both orientations, to image adjustment when hiding and back to live view
  // when showing. The views below change in portrait alone.
  v.titleLabel->setText(localizedText(hidden ? "图像调节" : "实况"));
  if (s_.screenState().landscape()) return;
  // The casts give the list a single element type, which a braced list in a range-based for needs.
  // Null views are skipped.
  for (QWidget *view : {v.middleView, static_cast<QWidget *>(v.leftBarButton),
                        static_cast<QWidget *>(v.rightBarButton),
                        static_cast<QWidget *>(v.pageNumLabel), v.bottomView})
    if (view) view->setHidden(hidden);
}

void ZQLiveBarsPanel::willRotateToInterfaceOrientation(Orientation to, double) {
  hiddenStatusBarWithHidden(ScreenMetrics::isLandscape(to));
}

void ZQLiveBarsPanel::willAnimateRotationToInterfaceOrientation(Orientation to, double) {
  ZQLiveScreenViews &v = *links_.views;
  // Read before setLandscape() below overwrites it, because the old value decides whether the
  // panes are re-sorted.
  const bool wasLand = s_.screenState().landscape();
  links_.layout->setLaidOutOrientation(to);
  links_.launch->reloadRotationLaunchAlert();
  if (!ScreenMetrics::isLandscape(to)) {
    v.pageNumLabel->show();
    s_.screenState().setLandscape(false);
    if (QWidget *tools = links_.ptz->ptzToolView(); ptzButton->isChecked() && tools) tools->show();
    // Brings back bars the auto-hide may have put away. It also shows the tool columns, so
    // setFrame() comes after it and has the last word on what portrait shows.
    showAction();
    links_.layout->setFrame();
  } else {
    v.pageNumLabel->hide();
    s_.screenState().setLandscape(true);
    links_.layout->setLandFrame();
  }
  if (s_.model()) {
    const bool turned = wasLand != s_.screenState().landscape();
    // A turn between the two landscapes starts every zoom afresh; a turn
    // between portrait and landscape keeps them for the re-sorted panes.
    for (const std::shared_ptr<ZQLiveCellBean> &cell : s_.model()->getCurrentPageCellList())
      if (cell) cell->isResumeZoom = !turned;
    // From one landscape to the other, turned is false: isResumeZoom becomes true and the model is
    // left alone. From portrait to landscape, turned is true: isResumeZoom becomes false and the
    // model re-sorts its panes for the new layout.
    if (turned)
      s_.model()->updateScreenWithLandScreen(s_.screenState().landscape(),
                                             static_cast<int32_t>(s_.screenState().paneCount()));
  }
  // Runs after the model's update, so the cells are rebuilt from the new order; the pane views,
  // the open panels and the PaneOrder observers follow once those cells are there.
  v.collectionView->reloadData();
  if (QWidget *mark = v.markView) mark->hide();
  if (s_.model()) s_.refreshPaneViews(s_.model()->getCurrentPageNum());
  links_.alarmOut->reloadRotationAlarmOutView();
  links_.ptz->reloadRotationPtzPresetView();
  links_.talk->reloadRotationVoiceIntercomView();
  s_.screenState().tellPanesChanged(zq_live::ZQLiveStateChange::PaneOrder);
  links_.imageSetting->reloadRotationImageSettingView();
}

// The last step of a turn. It relies on willAnimateRotationToInterfaceOrientation() having set the
// landscape flag, which startHideBottomTabBarTimer() tests.
void ZQLiveBarsPanel::didRotateFromInterfaceOrientation(Orientation) {
  zq_live_orientation::forgetDeviceOrientation();
  startHideBottomTabBarTimer();
}

void ZQLiveBarsPanel::jumpToFileManager() {
  // Sound is closed first, even if the files screen then fails to open.
  links_.sound->closeSoundApplicationWillEnterForeground();
  platform::ui::ViewController *files = ZQOpen(ZQFilesManagerInput{ZQFilesManagerOpening::Pushed});
  if (!files) return;
  // Pushed, the controller is left to the navigation controller; with none to push it on, it is
  // deleted here so that it does not leak.
  if (platform::ui::NavigationController *navigation = s_.screenView().navigationController())
    navigation->pushViewController(files, true);
  else
    delete files;
}

// Works downwards from the panes' bottom edge. The middle bar has to be placed first, as the page
// label and the fish-eye strip are measured from its new bottom. Landscape is left untouched, and
// views not yet made are skipped.
void ZQLiveBarsPanel::updateLocationOfToastView() {
  ZQLiveScreenViews &v = *links_.views;
  if (s_.screenState().landscape()) return;
  const zq_live::ZQLiveScreenProfile p = zq_live_layout::profile();
  const double paneBottom = v.collectionView ? bottomOf(v.collectionView) : 0;
  if (v.middleView) v.middleView->setGeometry(toRect(zq_live::zqLiveMiddleBarFrame(p, paneBottom)));
  if (v.pageNumLabel && v.middleView)
    v.pageNumLabel->setGeometry(
        toRect(zq_live::zqLivePageLabelFrame(p.width, bottomOf(v.middleView))));
  if (v.bottomView && bottomTabBar)
    v.bottomView->setGeometry(
        toRect(zq_live::zqLiveBottomViewFrame(p, paneBottom, bottomTabBar->height())));
  links_.capture->placeToastView(toRect(zq_live::zqLiveToastFrame(p, true, paneBottom)));
  if (s_.screenState().fishEye() && v.middleView)
    links_.fishEye->placeFishEyeView(
        toRect(zq_live::zqLiveFishEyeStripFrame(p, true, bottomOf(v.middleView))));
}
