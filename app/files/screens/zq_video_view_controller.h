#pragma once
// The local recording player "ZQVideoViewController": one MP4 of the media
// folder, shown by panels in their own files: the picture drawn from the
// decoder's record through a buffer made once (ZQVideoPicturePanel), the
// playback and its control bar (ZQVideoPlaybackPanel: the pictures from a
// player port, ZQMp4Model, the sound from the media player, whose end is
// the recording's end, a slider counted once a second, pause and resume),
// the header (ZQVideoHeaderPanel), the file's share, export and delete
// (ZQVideoFileActionsPanel, the last two through the files manager screen
// below it on the stack) and the fading controls (ZQVideoControlsPanel:
// the header and the control bar fade out 3 s after the last touch and come
// back on a tap). The screen keeps the file and the picture model, lays the
// panels out upright and turned, and hands them the app's background, its
// own appearing and leaving and the turns; they reach it through
// ZQVideoViewHosts. Main thread only; the decoding thread meets the screen
// only in the play-data record's lock, which the picture panel only ever
// tries.

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/files/zq_video_player_rules.h"
#include "app/foundation/zq_file_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "app/panes/zq_air_player_zoom.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen_metrics.h"

class ZQVideoControlsPanel;
class ZQVideoFileActionsPanel;
class ZQVideoHeaderPanel;
class ZQVideoPicturePanel;
class ZQVideoPlaybackPanel;
class ZQVideoViewHosts;
class ZQMp4Model;

class ZQVideoViewController : public ZQBaseViewController,
                              public ZQAirPlayerViewDelegate,
                              public ZQOpensWith<ZQVideoInput> {
  Q_OBJECT
  // First of all: the panels are handed it as they are made.
  std::unique_ptr<ZQVideoViewHosts> hosts_;

 public:
  explicit ZQVideoViewController(QWidget *parent = nullptr);
  ~ZQVideoViewController() override;

  // Set by the opener before the screen loads.
  void setFileBean(const ZQFileBean &file) { fileBean = file; }
  void openWith(const ZQVideoInput &input) override { setFileBean(input.file); }
  ZQFileBean fileBean;
  std::string videoUrl;  // "file://" and the path

  std::unique_ptr<ZQMp4Model> Mp4Model;  // the pictures' source
  bool isLandScreen = false;

  // The panels, laid out by the screen (see the layout rules,
  // zq_video_player_rules.h). The playback panel is made with the screen,
  // its control bar with the views; the others with the views.
  std::unique_ptr<ZQVideoPlaybackPanel> playback;
  std::unique_ptr<ZQVideoPicturePanel> picture;
  std::unique_ptr<ZQVideoFileActionsPanel> fileActions;
  std::unique_ptr<ZQVideoHeaderPanel> header;
  std::unique_ptr<ZQVideoControlsPanel> controls;

  // The playback panel's control bar and state, named here as well for
  // the flows that read them off the screen.
  QWidget *const &playControlView;
  QPushButton *const &pauseButton;
  QLabel *const &startTimeLabel;
  QSlider *const &slider;
  QLabel *const &endTimeLabel;
  const bool &isPlaying;

  // The playback's pause (the shots hold a still picture with it).
  void pauseVideo(const char *cause);
  // The last picture drawn again, also while paused.
  void updateScreenYUVData() override;
  void setFrame();
  void setLandFrame();
  // The app's background pauses; its coming back plays, whatever before.
  void enterBackground();
  void enterForeground();
  void onLeftBarButtonClick();

  void willRotateToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void willAnimateRotationToInterfaceOrientation(platform::ui::Orientation to, double duration);
  void didRotateFromInterfaceOrientation(platform::ui::Orientation) {}
  bool statusBarHidden = false;

  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // The screen's width and height in points.
  QSize screenSize() const;

  // A local recording has no camera and no bowl: these do nothing.
  void setPTZZoomScaleWithScale(double, int, int) override {}
  void ptzStopDelegate() override {}
  void airPlayStartPanGestureMove(ZQBowlPoint) override {}
  void airPlaydidPanGestureMoveOffset(ZQBowlPoint) override {}
  void airPlayendPanGestureMove(ZQBowlPoint) override {}

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  // A click on the picture (not a drag) is a tap on the screen too.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  friend class ZQVideoViewHosts;

  void initMainView();
  void place(const ZQVideoPlayerLayout &layout);
  ZQPlayerScreenClass screenClass() const;

  platform::ui::Orientation laidOutOrientation_ = platform::ui::Orientation::Unknown;
  std::vector<platform::ObserverToken> observers_;
};
