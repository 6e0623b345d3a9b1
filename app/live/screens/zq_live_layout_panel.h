#pragma once
// The live screen's views and their three mode layouts: portrait, landscape
// and portrait full screen; the head bar, the pane area, the middle bar and
// the bottom view, the tool columns and the fisheye strip. The numbers come
// from zq_live_screen_layout.h; this panel puts them on the widgets. It
// makes the views (children of the screen) and writes them in the screen's
// views record, which the other panels read; the bars' own widgets are the
// bars panel's. On a desktop the window's shape is the phone's orientation: a
// resize that turns it runs the rotation, any other only lays out again.
// Main thread only.

#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QWidget>

#include <memory>

#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/zq_live_screen_state.h"
#include "platform/ui/screen_metrics.h"

class ZQBaseNavigationItemView;
class ZQLivePaneGrid;
class ZQCheckRecordingView;
namespace platform::ui {
class ViewController;
}  // namespace platform::ui
namespace zq_live {
class ZQLiveModel;
}  // namespace zq_live

class ZQLiveLayoutPanel : public ZQLiveLayoutCommands {
 public:
  // What the layouts need of their screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The screen: the views' parent and their connections' context, which
    // presents, and whose window turns.
    virtual platform::ui::ViewController &screen() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    // True when the screen was opened on an alarm event's channels: its
    // head bar goes back instead of opening the menu, and landscape is
    // black.
    virtual bool openedOnAlarmChannels() = 0;
  };

  // It reads the screen's state, and reads and tells the panels the layouts
  // lay out and the views' buttons tell (links: views, bars, grid, stream,
  // capture, sound, image setting, jumps, fisheye, tools' state, remind,
  // launch, favourites, PTZ, talk, brightness); both outlive the panel.
  ZQLiveLayoutPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                    const ZQLivePanelLinks &links);
  ZQLiveLayoutPanel(const ZQLiveLayoutPanel &) = delete;
  ZQLiveLayoutPanel &operator=(const ZQLiveLayoutPanel &) = delete;

  void initMainView();
  // These, with the orientation's setter, are also what the other panels
  // tell it (ZQLiveLayoutCommands).
  void setFrame() override;
  void setLandFrame() override;
  void setFullScreenFrame() override;
  void setHeadViewFrameWithIsPortrait(bool portrait) override;
  void setHeadViewFrameWithIsFullScreen(bool fullScreen);
  void setMiddleViewFrameWithIsPortrait(bool portrait);
  void setFishEyeViewWithIsPortrait(bool portrait);
  // The pane area's frame for the orientation and pane count.
  void setCollectionViewFrameWithIsPortrait(bool portrait) override;
  void updateViewsStatusWithDirection(bool portrait);
  void setButtonImageForFullScreen() override;
  void printingNowTime();
  QWidget *leftToolView() override;   // re-applies its size and place on every access
  QWidget *rightToolView() override;  // likewise
  // The screen's layout pass: a turn of the window runs the rotation, a
  // resize that keeps the orientation lays out again for the mode.
  void viewDidLayoutSubviews();

  // The views, which are the screen's views record's (zq_live_screen_views.h):
  // these names write and read its fields.
  ZQBaseNavigationItemView *&headView;
  QPushButton *&leftBarButton, *&rightBarButton;
  QLabel *&titleLabel;
  QPushButton *&fullScreenButton, *&cancelFullScreenButton;
  QPushButton *&fishEyeModelButton, *&exitFishEyeModelButton;
  QWidget *&bgCollectionView;
  ZQLivePaneGrid *&collectionView;
  QWidget *&middleView, *&bottomView, *&blackView;
  QPushButton *&cameraButton, *&videoButton, *&soundButton;
  QPushButton *&screenButton;  // the pane-count button
  QLabel *&pageNumLabel;
  QPushButton *&imageSettingButton, *&remoteConfigButton;
  QLabel *&imageSetLabel, *&remoteCfgLabel;
  ZQCheckRecordingView *&checkRecordingView;
  // The size and orientation the views were last laid out for; the bars
  // panel's turn sets the orientation it turns to.
  QSize laidOutSize_;
  platform::ui::Orientation laidOutOrientation_ = platform::ui::Orientation::Unknown;
  void setLaidOutOrientation(platform::ui::Orientation to) override { laidOutOrientation_ = to; }

 private:
  // The landscape frames alone: what a resize that stays in landscape redoes.
  void setLandscapeFrames_();
  // Lays out again for the mode the screen is in.
  void relayoutForCurrentMode_();

  std::unique_ptr<Host> host_;
  // The screen's state (zq_live_screen_state.h), which outlives the panel.
  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  QWidget *leftToolView_ = nullptr, *rightToolView_ = nullptr;
};
