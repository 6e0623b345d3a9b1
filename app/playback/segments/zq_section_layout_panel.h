#pragma once
// The segment playing screen's three layouts as a panel of their own:
// portrait, landscape and full screen, each setting every frame it owns
// so that it can run again after a rotation, an appearance or a change of
// mode, the tool and bottom-bar buttons' looks for each and the saved-file
// toast's place. The frames and pictures are zq_section_playing_layout.h's;
// the panel puts them on the screen's views. The screen owns it and answers ZQSectionLayoutHost.
// It also runs the screen's rotations. Main thread only; nothing of it
// runs later, so it holds no life token.

#include <QPushButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/foundation/zq_find_data.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/zq_recording_view_data_bean.h"
#include "platform/ui/screen_metrics.h"

class ZQGraduationView;
class ZQCustomPickerView;
class ZQCustomAlertView;

class QLabel;
class ZQBaseNavigationBackButton;
class ZQBaseNavigationItemView;
class ZQLivePaneGrid;
class ZQTimeLineView;
class ZQToastView;

// What the layouts read of the segment playing screen and ask of it.
namespace zq_live {
class ZQFishEyeView;
class ZQVideoScreenState;
enum class ZQVideoStateChange;
}  // namespace zq_live

class ZQSectionLayoutHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Records = ZQFindData::List;

  virtual ~ZQSectionLayoutHost() = default;
  // The screen's state: the pane count and the layout modes.
  virtual zq_live::ZQVideoScreenState &screenState() = 0;
  virtual Pane sectionPane() const = 0;
  // What it needs of the screen's other panels, which the screen's hosts
  // (zq_section_playing_hosts.h) reach for it: no panel includes another.
  // The bar buttons' states follow the pane.
  virtual void controlsUpdateBarStatus() = 0;
  // The fisheye button (made on first use).
  virtual QPushButton *fishEyeButton() = 0;
  // The fisheye mode's exit button (made on first use).
  virtual QPushButton *fishEyeModelButton() = 0;
  // Full screen's return button (made on first use).
  virtual QPushButton *fullScreenCancelFullScreenButton() = 0;
  // The full-screen button (made on first use).
  virtual QPushButton *fullScreenButton() = 0;
  // A side panel is out (or not).
  virtual void fullScreenSetLandBgViewShowed(bool shown) = 0;
  // The bars' countdown started.
  virtual void fullScreenStartHideViewTimer() = 0;
  // The status bar's flag.
  virtual void fullScreenSetStatusBarHidden(bool hidden) = 0;
  // The line's spans redrawn (none: emptied).
  virtual void recordsTimeToSpaceWithNewList(const std::optional<ZQFindData::List> &list) = 0;
  // The date picker (made on first use).
  virtual ZQCustomPickerView *searchDatePickerView() = 0;
  // The sound-or-talk question, null while none.
  virtual ZQCustomAlertView *soundVoiceIntercomAlertView() const = 0;
  // The speed selector (made on first use).
  virtual ZQGraduationView *speedGraduationView() = 0;
  // The views the layouts place.
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
  // The landscape left column (made on first use).
  virtual QWidget *viewsLeftToolView() = 0;
  // The landscape right column (made on first use).
  virtual QWidget *viewsRightToolView() = 0;
  // The saved-file toast (made on first use).
  virtual ZQToastView *viewsToastView() = 0;
  // The slider button's tap.
  virtual void zoomOnSliderButtonClick(QPushButton *sender) = 0;
  // The slider button (made on first use).
  virtual QPushButton *zoomSliderButton() = 0;
};

class ZQSectionLayoutPanel {
 public:
  explicit ZQSectionLayoutPanel(ZQSectionLayoutHost &host) : host_(host) {}

  // The screen's state changed (the screen subscribes the panel): full
  // screen on lays the pane out for it with full screen's looks.
  void stateChanged(zq_live::ZQVideoStateChange change);

  // The whole layouts.
  void setFrame();
  void setLandFrame();
  void setFullScreenFrame();
  // The saved-file toast over the bottom of the picture: in landscape
  // clear of the notch and the home indicator; upright on the pane's lower
  // edge, the tool bar under it (and the fisheye panel under that in the
  // mode).
  void updateLocationOfToastView();
  // The landscape look in full screen and off portrait, else the portrait
  // one; the bar states then give pause and speed theirs.
  void setButtonImageForFullScreen(bool fullScreen, bool portrait);
  // Fisheye mode's bars and title, or the channel's out of it.
  void setFishEyeModelWithIsFishEyeModel(bool fishEye);
  // Each bar's frames in the layout a portrait flag stands for (off
  // portrait the full-screen frames while that mode is on, where a bar
  // has them).
  void setHeadViewFrameWithIsPortrait(bool portrait);
  void setHeadViewFrameWithIsFullScreen(bool fullScreen);
  void setCollectionViewFrameWithIsPortrait(bool portrait);
  void setMiddleViewFrameWithIsPortrait(bool portrait);
  void setTimeBgViewFrameWithIsPortrait(bool portrait);
  void setBottomView3FrameWithIsPortrait(bool portrait);
  void setBottomView2FrameWithIsPortrait(bool portrait);
  void setSpeedChangeViewFrameWithIsPortrait(bool portrait);
  void setFishEyeViewWithIsPortrait(bool portrait);
  // Fisheye mode's head bar and tool columns (its fisheye button among
  // the tools).
  void setFishEyeHeadViewFrameWithIsPortrait(bool portrait);
  void setFishEyeMiddleBottomFrameWithIsPortrait(bool portrait);
  // The circle style: a plain button in portrait, a dark disc off portrait.
  void setButtonFrameWithIsPortrait(bool portrait, QPushButton *button);
  // The tool and bottom-bar buttons' pictures for the portrait look or the
  // landscape one (also full screen's).
  void applyToolLooks_(bool landscape);

  // The screen's turns (a turn of its window's shape is one): the status
  // bar's flag first, then the layout for the new orientation, the pane
  // and the line's spans again.
  void willRotateToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void didRotateFromInterfaceOrientation(platform::ui::Orientation) {}
  // The screen's window, whose shape tells the orientation.
  QWidget *window() const;
  // The orientation the layout last ran for.
  platform::ui::Orientation laidOutOrientation_ = platform::ui::Orientation::Unknown;

 private:
  ZQSectionLayoutHost &host_;
};
