#pragma once
// The caching video player on screen: YMPlayerModel's player drawn into a
// video surface over the view it is handed, with a top bar (back, title
// "Guide") and a bottom bar (play/pause, elapsed and total time, buffer bar,
// position slider). A tap on the view shows or hides the bars; they hide by
// themselves 3 s after they show. The back button, and the end of the
// video, close the screen whose own view it plays in.
#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "app/files/ym_player_model.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QWidget;
namespace platform::ui {
class VideoSurface;
}

class YMPlayer : public QObject, public YMPlayerControls {
  Q_OBJECT

 public:
  // `session` and `cachePath` go to the caching loader (none: its own
  // session, "<documents>/temp.mp4").
  explicit YMPlayer(std::shared_ptr<platform::HttpSession> session = nullptr,
                    std::string cachePath = {}, QObject *parent = nullptr);
  ~YMPlayer() override;
  // One player for the whole app, made on first use.
  static YMPlayer *sharedInstance();

  // Plays `url` ("http..." through the cache, a file address directly) in
  // `showView`, which keeps the picture and the bars.
  void playWithUrl(const std::string &url, QWidget *showView);
  // Both bars shown, the picture over the whole view.
  void fullScreen();
  void resume() { model_->resume(); }
  void pause() { model_->pause(); }
  void stop() { model_->stop(); }
  void resumeOrPause() { model_->resumeOrPause(); }
  void seekToTime(double seconds) { model_->seekToTime(seconds); }
  void releasePlayer();

  YMPlayerState state() const { return model_->state(); }
  double loadedProgress() const { return model_->loadedProgress(); }
  double duration() const { return model_->duration(); }
  double current() const { return model_->current(); }
  double progress() const { return model_->progress(); }
  YMPlayerModel &model() { return *model_; }
  void setMuted(bool muted) { model_->setMuted(muted); }

  // Control actions.
  void tapAction();
  void createTimer();
  void hideAction();
  void playSliderChange();
  void playSliderChangeEnd();
  void onLeftBarBackButtonClick();

  // The view's parts (null until built).
  QPointer<QWidget> showView;
  QPointer<platform::ui::VideoSurface> currentPlayerLayer;
  QPointer<QWidget> navBar, headView;
  QPointer<QPushButton> stopButton;
  QPointer<QLabel> currentTimeLabel, totolTimeLabel;
  QPointer<QProgressBar> videoProgressView;
  QPointer<QSlider> playSlider;
  QPointer<QPushButton> leftBarButton;
  QPointer<QLabel> titleLabel;
  // The auto-hide timer runs (on the main queue's clock).
  bool hideTimerRunning() const { return hideTimer_ != 0; }
  // The left inset of the bars' controls: 44 on notched screens.
  static int barInset();

  // YMPlayerControls
  void showPlayImages(bool playPair) override;
  void setCurrentTime(double seconds) override;
  void setTotalTime(double seconds) override;
  void setSliderRange(int64_t maximum) override;
  void setSliderValue(double seconds) override;
  void setBufferProgress(float fraction) override;
  void showActivityHud() override;
  void hideHud() override;
  void showMessage(const std::string &text, bool localise) override;
  void back() override;
  void didRelease() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  struct FrameBox;
  void buildBars();
  void layoutViews();
  void attachPicture();

  std::shared_ptr<YMPlayerModel> model_;
  std::shared_ptr<FrameBox> frames_;
  uint64_t hideTimer_ = 0;  // the main queue's id of the running auto-hide
  bool fullScreen_ = false;
};
