#pragma once
// The local recording player "ZQVideoViewController": one MP4 of the media
// folder, its pictures from a player port (ZQMp4Model) drawn on the picture
// view at 30 a second from a buffer made once, its sound from the media
// player (nothing else of that player is used; its end is the screen's
// end), a slider counted once a second, pause and resume, and the file's
// share, export and delete (the last two through the files manager screen
// below it on the stack). The header and the control bar fade out 3 s
// after the last touch and come back on a tap. Main thread only; the
// decoding thread meets the screen only in the play-data record's lock,
// which the screen only ever tries.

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
#include "app/panes/zq_air_player_zoom.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen_metrics.h"

class ZQPanePlayerView;
class ZQVideoControlsPanel;
class ZQVideoFileActionsPanel;
class ZQVideoPicturePanel;
class ZQVideoViewHosts;
class ZQBaseNavigationBackButton;
class ZQMp4Model;
namespace platform {
class Timer;
}
namespace platform::media {
class MediaPlayer;
}

class ZQVideoViewController : public ZQBaseViewController, public ZQAirPlayerViewDelegate {
  Q_OBJECT

 public:
  explicit ZQVideoViewController(QWidget *parent = nullptr);
  ~ZQVideoViewController() override;

  // Set by the opener before the screen loads.
  void setFileBean(const ZQFileBean &file) { fileBean = file; }
  ZQFileBean fileBean;
  std::string videoUrl;  // "file://" and the path

  std::unique_ptr<ZQMp4Model> Mp4Model;
  std::unique_ptr<platform::media::MediaPlayer> audioPlayer;
  bool isPlaying = false;
  bool isLandScreen = false;
  std::shared_ptr<platform::Timer> sliderTimer, palyerTimer;

  // The panels, made with the views (see the layout rules,
  // zq_video_player_rules.h), in their own files.
  std::unique_ptr<ZQVideoViewHosts> hosts_;
  std::unique_ptr<ZQVideoPicturePanel> picture;
  std::unique_ptr<ZQVideoFileActionsPanel> fileActions;
  std::unique_ptr<ZQVideoControlsPanel> controls;

  QWidget *playControlView = nullptr;
  QPushButton *pauseButton = nullptr;  // checked while playing
  QLabel *startTimeLabel = nullptr;
  QSlider *slider = nullptr;  // whole seconds
  QLabel *endTimeLabel = nullptr;
  QWidget *headView = nullptr;
  QLabel *headimageView = nullptr;
  ZQBaseNavigationBackButton *leftBarButton = nullptr;
  QLabel *titleLabel = nullptr, *dayTitleLabel = nullptr, *timeTitleLabel = nullptr;
  QWidget *navView = nullptr;
  QPushButton *navShareButton = nullptr, *navExportButton = nullptr, *navDeleteButton = nullptr;

  // The length in whole seconds, 0 for an unreadable file.
  static double getVideoLengthWithVideoUrl(const std::string &url);
  void playVideo(const char *cause);
  void pauseVideo(const char *cause);
  void updateSlider();
  // One picture tick: the latest stored picture drawn, unless the lock is
  // busy or the picture is larger than the display buffer.
  void updatePlayer();
  void updateScreenYUVData() override;
  void setFrame();
  void setLandFrame();
  void videoDidPlayToEnd();
  void enterBackground();
  void enterForeground();

  void onPauseButtonClick();
  void onSliderValueChange(int value);
  void onSliderTouchUpInside();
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
  void startPlay();
  void refreshPlayButton();
  void place(const ZQVideoPlayerLayout &layout);
  ZQPlayerScreenClass screenClass() const;
  void ensureAudioPlayer();

  double length_ = 0;
  platform::ui::Orientation laidOutOrientation_ = platform::ui::Orientation::Unknown;
  std::vector<platform::ObserverToken> observers_;
};
