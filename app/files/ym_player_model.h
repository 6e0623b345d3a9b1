#pragma once
// The caching video player without its widgets: the platform media player
// with one item (a remote "http..." address read through the caching loader,
// any other address played directly), the state machine (buffering,
// playing, stopped, paused), the whole-second position and duration, the
// buffered fraction, and the three notifications that tell callers when to
// read them. What the player shows goes through YMPlayerControls, which the
// screen's YMPlayer implements with its bars. Main queue only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/files/ym_loader_url_connection.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/media_player.h"

enum YMPlayerState : int64_t {
  YMPlayerStateBuffering = 1,  // waiting for data
  YMPlayerStatePlaying = 2,
  YMPlayerStateStopped = 3,  // also a new player's
  YMPlayerStatePaused = 4,
};

inline constexpr const char *kYMPlayerStateChangedNotification = "YMPlayerStateChangedNotification";
inline constexpr const char *kYMPlayerProgressChangedNotification =
    "YMPlayerProgressChangedNotification";
inline constexpr const char *kYMPlayerLoadProgressChangedNotification =
    "YMPlayerLoadProgressChangedNotification";

// "mm:ss" up to 3599 s, "hh:mm:ss" from an hour on, of the time rounded up
// to a whole second (59.2 s: "01:00").
std::string ymPlayerTimeText(double seconds);
// What a failed download shows: the four known codes' texts, else the code.
std::string ymPlayerDownloadErrorText(int64_t code);
// Seconds truncated toward zero, as the labels and the slider count them.
int64_t ymPlayerWholeSeconds(double seconds);
// End of the first loaded range over the duration (0 without either).
float ymPlayerLoadedFraction(const std::vector<platform::media::TimeRange> &ranges,
                             double duration);

// What the player shows; the screen draws it.
class YMPlayerControls {
 public:
  virtual ~YMPlayerControls() = default;
  // The play/pause button's pair: true the play pair, false the pause pair.
  virtual void showPlayImages(bool playPair) = 0;
  virtual void setCurrentTime(double seconds) = 0;
  virtual void setTotalTime(double seconds) = 0;
  virtual void setSliderRange(int64_t maximum) = 0;
  virtual void setSliderValue(double seconds) = 0;
  virtual void setBufferProgress(float fraction) = 0;
  // The activity overlay on the view, until hideHud.
  virtual void showActivityHud() = 0;
  virtual void hideHud() = 0;
  // A message overlay of 3 s; `localise`: the text is a localisation key.
  virtual void showMessage(const std::string &text, bool localise) = 0;
  // The back action (the screen closes when the view is a screen's own).
  virtual void back() = 0;
  // The player let its item go (stop, end, release): timers of the view end.
  virtual void didRelease() {}
};

class YMPlayerModel : public YMloaderURLConnectionDelegate,
                      public std::enable_shared_from_this<YMPlayerModel> {
 public:
  // `session` and `cachePath` go to each caching loader (none: its own).
  explicit YMPlayerModel(std::shared_ptr<platform::HttpSession> session = nullptr,
                         std::string cachePath = {});
  ~YMPlayerModel() override;

  void setControls(YMPlayerControls *controls) { controls_ = controls; }

  // Starts playing `url` (a new item; the platform player is kept).
  void playWithUrl(const std::string &url);
  void resume();
  void pause();
  void stop();
  void resumeOrPause();
  void seekToTime(double seconds);
  // Drops the item and what hangs on it; a running download is cancelled.
  void releasePlayer();

  YMPlayerState state() const { return state_; }
  void setState(YMPlayerState state);
  double loadedProgress() const { return loadedProgress_; }
  void setLoadedProgress(double progress);
  double duration() const { return duration_; }
  double current() const { return current_; }
  double progress() const { return duration_ > 0 ? current_ / duration_ : 0; }
  bool isPauseByUser() const { return isPauseByUser_; }
  bool stopWhenAppDidEnterBackground() const { return stopWhenAppDidEnterBackground_; }
  void setStopWhenAppDidEnterBackground(bool v) { stopWhenAppDidEnterBackground_ = v; }

  platform::media::MediaPlayer *player() const { return player_.get(); }
  std::shared_ptr<platform::media::MediaPlayerItem> currentPlayerItem() const { return item_; }
  std::shared_ptr<YMloaderURLConnection> resouerLoader() const { return loader_; }
  // Sound off (tests, shots).
  void setMuted(bool muted);

  // What the item, the app and the clock tell the player; public so the
  // state tables can drive them.
  void itemStatusChanged(platform::media::ItemStatus status);
  void loadedTimeRangesChanged(const std::vector<platform::media::TimeRange> &ranges,
                               double itemDuration);
  void playbackBufferEmptyChanged(bool empty);
  void timeTick(double itemTime);
  void seekCompleted(bool likelyToKeepUp);
  void appDidEnterBackground();
  void appDidEnterPlayGround();
  void playerItemDidPlayToEnd();
  // True while a buffering wait runs (one in the whole process).
  static bool isBufferingWait();

  // YMloaderURLConnectionDelegate
  void didFinishLoadingWithTask(YMVideoRequestTask &task) override;
  void didFailLoadingWithTask(YMVideoRequestTask &task, int64_t errorCode) override;

 private:
  void monitoringPlayback();
  void bufferingSomeSecond();
  bool likelyToKeepUp() const;

  std::shared_ptr<platform::HttpSession> session_;
  std::string cachePath_;
  YMPlayerControls *controls_ = nullptr;
  YMPlayerState state_ = YMPlayerStateStopped;
  double loadedProgress_ = 0;
  double duration_ = 0;
  double current_ = 0;
  bool isPauseByUser_ = true;
  bool stopWhenAppDidEnterBackground_ = true;
  bool muted_ = false;
  std::unique_ptr<platform::media::MediaPlayer> player_;
  std::shared_ptr<platform::media::MediaPlayerItem> item_;
  std::shared_ptr<platform::media::ResourceLoader> bridge_;
  std::shared_ptr<YMloaderURLConnection> loader_;
  uint64_t playbackTimeObserver_ = 0;
  std::vector<platform::ObserverToken> appObservers_;
};
