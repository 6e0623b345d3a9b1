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
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_fish_eye_calls.h"
#include "app/playback/segments/zq_section_full_screen_calls.h"
#include "app/playback/segments/zq_section_layout_calls.h"
#include "app/playback/segments/zq_section_playing_views.h"
#include "app/playback/segments/zq_section_records_calls.h"
#include "app/playback/segments/zq_section_search_calls.h"
#include "app/playback/segments/zq_section_sound_calls.h"
#include "app/playback/segments/zq_section_speed_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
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
  // The views the layouts place.
  virtual ZQSectionPlayingViews viewsOfScreen() const = 0;
};

class ZQSectionLayoutPanel final : public ZQSectionLayoutCalls {
 public:
  explicit ZQSectionLayoutPanel(ZQSectionLayoutHost &host) : host_(host) {}
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionFishEyeCalls *fishEye = nullptr;
    ZQSectionFullScreenCalls *fullScreen = nullptr;
    ZQSectionRecordsCalls *records = nullptr;
    ZQSectionSearchCalls *search = nullptr;
    ZQSectionSoundCalls *sound = nullptr;
    ZQSectionSpeedCalls *speed = nullptr;
    ZQSectionViewsCalls *views = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }

  // The screen's state changed (the screen subscribes the panel, first):
  // the orientation (zq_section_playing_orientation.h) lays the screen out
  // in portrait or landscape; full screen on lays the pane out for it with
  // full screen's looks.
  void stateChanged(zq_live::ZQVideoStateChange change);

  // The whole layouts.
  void setFrame() override;
  void setLandFrame() override;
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
  void setFishEyeModelWithIsFishEyeModel(bool fishEye) override;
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

  // ZQSectionLayoutCalls, as its peers ask.
  void setLaidOutOrientation(platform::ui::Orientation orientation) override {
    laidOutOrientation_ = orientation;
  }

 private:
  ZQSectionLayoutHost &host_;
  Peers peers_;
};
