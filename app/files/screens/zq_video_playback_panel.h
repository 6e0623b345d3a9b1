#pragma once
// The recording player's playback and the control bar that drives it: the
// pictures from the picture model's port and the sound from the media
// player (nothing else of that player is used; its end is the recording's
// end), both played and paused together, the slider counted once a second
// and moved by hand (only the time follows the thumb, the release seeks; a
// click on the groove puts the thumb there and seeks as a release does; a
// seek at the last whole second or past it stops at the end, showing the
// length over the last pictures, and the next play starts over),
// the picture drawn 30 times a second while playing, and at the end both
// back at the start, its first picture shown, with a fresh sound player for
// the next play. Main thread only.

#include <QObject>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QSlider;
class QWidget;
class ZQMp4Model;
struct ZQVideoPlayerLayout;
struct ZQVideoSeek;
namespace platform {
class Timer;
}
namespace platform::media {
class MediaPlayer;
}

class ZQVideoPlaybackPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The picture source, none before the screen's data.
    virtual ZQMp4Model *mp4Model() = 0;
    // The sound's source: "file://" and the recording's path.
    virtual std::string videoUrl() = 0;
    // One picture tick while playing.
    virtual void drawPicture() = 0;
    // The end of play: the recording's first picture shown with the time
    // at the start.
    virtual void showStartPicture() = 0;
    // The controls' 3 s hide, armed on a play (when none is pending) and
    // cancelled while the thumb moves.
    virtual void armControlsHide() = 0;
    virtual void cancelControlsHide() = 0;
  };

  explicit ZQVideoPlaybackPanel(Host &host);
  ~ZQVideoPlaybackPanel() override;

  // The length in whole seconds, 0 for an unreadable file.
  static double getVideoLengthWithVideoUrl(const std::string &url);
  // The control bar on `parent`, its slider 0 to `length` seconds.
  void build(QWidget *parent, double length);
  // The control bar and its controls where the rules put them.
  void place(const ZQVideoPlayerLayout &layout);

  // `cause` names the caller in the log lines.
  void playVideo(const char *cause);
  void pauseVideo(const char *cause);
  // The once-a-second count while playing.
  void updateSlider();
  // One picture tick: drawn while playing, nothing while paused.
  void updatePlayer();
  void videoDidPlayToEnd();

  void onPauseButtonClick();
  void onSliderValueChange(int value);
  void onSliderTouchUpInside();
  // Stopped at the end by a seek there: the time the length, the last
  // picture; the next play starts over.
  bool restingAtEnd() const { return restingAtEnd_; }

  QWidget *playControlView = nullptr;  // the control bar
  QPushButton *pauseButton = nullptr;  // checked while playing
  QLabel *startTimeLabel = nullptr;
  QSlider *slider = nullptr;  // whole seconds
  QLabel *endTimeLabel = nullptr;

  // Made on first use, dropped at the end of play.
  std::unique_ptr<platform::media::MediaPlayer> audioPlayer;
  bool isPlaying = false;
  std::shared_ptr<platform::Timer> sliderTimer, palyerTimer;

 private:
  void startPlay();
  void refreshPlayButton();
  void ensureAudioPlayer();
  void restAtEnd(const ZQVideoSeek &seek);

  Host &host_;
  bool restingAtEnd_ = false;
};
