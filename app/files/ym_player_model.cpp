/*
 * Turns events from a platform player, its item, the app and the caching loader into a state, a
 * whole-second position and a loaded fraction, and posts a notification when one of them changes.
 * playWithUrl releases the previous item, installs the next and subscribes to its events; once the
 * item reports ready, monitoringPlayback starts playback and a one-second observer that feeds
 * timeTick. An empty buffer leads to a two-second wait guarded by a flag shared by all models in
 * the process. Callbacks hold weak pointers to the model, so it must be owned by a shared_ptr
 * before playWithUrl is called, or they find nothing to lock.
 */
#include "app/files/ym_player_model.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "platform/foundation/application.h"
#include "platform/foundation/main_queue.h"

using platform::media::ItemEvent;
using platform::media::ItemStatus;
using platform::media::MediaPlayer;
using platform::media::MediaPlayerItem;

namespace {

// One buffering wait at a time for every player of the process.
bool gYMBufferingWait = false;

void ymPost(const char *name) { platform::NotificationCenter::defaultCenter().post(name); }

}  // namespace

std::string ymPlayerTimeText(double seconds) {
  const long s = std::max(0L, static_cast<long>(std::ceil(seconds)));
  char text[32];
  if (s < 3600)
    std::snprintf(text, sizeof text, "%02li:%02li", s / 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%02li:%02li:%02li", s / 3600, (s % 3600) / 60, s % 60);
  return text;
}

std::string ymPlayerDownloadErrorText(int64_t code) {
  switch (code) {
    case -1001: return "请求超时";
    case -1004: return "服务器错误";
    case -1005: return "网络中断";
    case -1009: return "无网络连接";
    default: return std::to_string(code);
  }
}

int64_t ymPlayerWholeSeconds(double seconds) {
  // Casting NaN or infinity to an integer is undefined, so they become 0 first; 12.9 gives 12 and
  // -0.5 gives 0.
  if (!std::isfinite(seconds)) return 0;
  return static_cast<int64_t>(std::trunc(seconds));
}

float ymPlayerLoadedFraction(const std::vector<platform::media::TimeRange> &ranges,
                             double duration) {
  // Written as !(duration > 0) so that a NaN duration is caught along with zero and negative ones.
  if (ranges.empty() || !(duration > 0)) return 0;
  // Later ranges are ignored, and the start counts as loaded: a first range from 10 s lasting 5 s
  // in a 60 s item gives 15 / 60 = 0.25.
  const float end = static_cast<float>(ranges[0].start) + static_cast<float>(ranges[0].duration);
  return static_cast<float>(end / duration);
}

YMPlayerModel::YMPlayerModel(std::shared_ptr<platform::HttpSession> session, std::string cachePath)
    : session_(std::move(session)), cachePath_(std::move(cachePath)) {}

YMPlayerModel::~YMPlayerModel() {
  // Calls didRelease on the controls, so they must still exist here or have been cleared with
  // setControls(nullptr).
  releasePlayer();
  if (player_) player_->replaceCurrentItem(nullptr);
}

void YMPlayerModel::setMuted(bool muted) {
  muted_ = muted;
  if (player_) player_->setMuted(muted);
}

void YMPlayerModel::playWithUrl(const std::string &url) {
  if (player_) player_->pause();
  releasePlayer();
  isPauseByUser_ = false;
  setLoadedProgress(0);
  duration_ = 0;
  current_ = 0;

  std::shared_ptr<MediaPlayerItem> item;
  if (url.rfind("http", 0) == 0) {
    loader_ = std::make_shared<YMloaderURLConnection>(session_, cachePath_);
    loader_->setDelegate(weak_from_this());
    bridge_ = std::make_shared<platform::media::ResourceLoader>();
    bridge_->setDelegate(loader_);
    item = MediaPlayerItem::withLoader(loader_->getSchemeVideoURL(url), bridge_);
  } else {
    item = MediaPlayerItem::withFile(url);
  }
  item_ = item;
  if (player_) {
    player_->replaceCurrentItem(item);
  } else {
    player_ = std::make_unique<MediaPlayer>(item);
    player_->setMuted(muted_);
  }

  std::weak_ptr<YMPlayerModel> weak = weak_from_this();
  // A shared pointer captured by the item's own observer would keep the item alive through itself.
  // The raw one is dereferenced only after the check that item_ still owns that item.
  MediaPlayerItem *raw = item.get();
  // Events of an item the player has let go of are not looked at.
  item->setObserver([weak, raw](ItemEvent event) {
    auto self = weak.lock();
    if (!self || self->item_.get() != raw) return;
    switch (event) {
      case ItemEvent::StatusChanged: self->itemStatusChanged(raw->status()); break;
      case ItemEvent::LoadedTimeRangesChanged:
        self->loadedTimeRangesChanged(raw->loadedTimeRanges(), raw->duration());
        break;
      case ItemEvent::PlaybackBufferEmptyChanged:
        self->playbackBufferEmptyChanged(raw->isPlaybackBufferEmpty());
        break;
      case ItemEvent::DidPlayToEnd: self->playerItemDidPlayToEnd(); break;
      case ItemEvent::PlaybackStalled: std::fprintf(stderr, "buffing-----buffing\n"); break;
      case ItemEvent::PlaybackLikelyToKeepUpChanged: break;
    }
  });
  auto &center = platform::NotificationCenter::defaultCenter();
  appObservers_.push_back(center.addObserver(platform::Application::kDidEnterBackgroundNotification,
                                             [weak](const platform::Notification &) {
                                               if (auto self = weak.lock())
                                                 self->appDidEnterBackground();
                                             }));
  appObservers_.push_back(
      center.addObserver(platform::Application::kWillEnterForegroundNotification,
                         [weak](const platform::Notification &) {
                           if (auto self = weak.lock()) self->appDidEnterPlayGround();
                         }));

  const YMPlayerState start =
      url.rfind("file:", 0) == 0 ? YMPlayerStatePlaying : YMPlayerStateBuffering;
  // setState posts nothing for an unchanged state. Playing a second "file:" address while the
  // first still plays keeps the state at Playing, so the post is made here for the new item.
  if (state_ == start)
    ymPost(kYMPlayerStateChangedNotification);
  else
    setState(start);
  ymPost(kYMPlayerProgressChangedNotification);
}

void YMPlayerModel::itemStatusChanged(ItemStatus status) {
  if (status == ItemStatus::ReadyToPlay) {
    monitoringPlayback();
    return;
  }
  stop();
  if (controls_) controls_->showMessage("未知错误", true);
}

void YMPlayerModel::loadedTimeRangesChanged(const std::vector<platform::media::TimeRange> &ranges,
                                            double itemDuration) {
  const float fraction = ymPlayerLoadedFraction(ranges, itemDuration);
  setLoadedProgress(fraction);
  if (controls_) controls_->setBufferProgress(fraction);
}

void YMPlayerModel::playbackBufferEmptyChanged(bool empty) {
  if (controls_) controls_->showActivityHud();
  if (empty) {
    setState(YMPlayerStateBuffering);
    bufferingSomeSecond();
  }
}

void YMPlayerModel::monitoringPlayback() {
  if (!item_ || !player_) return;
  // Truncated like the position in timeTick, so the two can become equal at the end; a 12.9 s item
  // counts as 12.
  duration_ = static_cast<double>(ymPlayerWholeSeconds(item_->duration()));
  player_->play();
  if (controls_) {
    controls_->setTotalTime(duration_);
    controls_->setSliderRange(static_cast<int64_t>(duration_));
  }
  if (playbackTimeObserver_) player_->removeTimeObserver(playbackTimeObserver_);
  std::weak_ptr<YMPlayerModel> weak = weak_from_this();
  playbackTimeObserver_ = player_->addPeriodicTimeObserver(1.0, [weak](double time) {
    if (auto self = weak.lock()) self->timeTick(time);
  });
}

void YMPlayerModel::timeTick(double itemTime) {
  const double position = static_cast<double>(ymPlayerWholeSeconds(itemTime));
  if (controls_) {
    controls_->setCurrentTime(position);
    controls_->setSliderValue(position);
  }
  if (!isPauseByUser_) setState(YMPlayerStatePlaying);
  if (position != current_) {
    current_ = position;
    // Keeps progress() from going past 1: position 13 against duration 12 makes the duration 13.
    if (current_ > duration_) duration_ = current_;
    ymPost(kYMPlayerProgressChangedNotification);
  }
  // Exact comparison works because both values are whole seconds, so 12 / 12 is exactly 1.0.
  if (progress() == 1.0) {
    std::weak_ptr<YMPlayerModel> weak = weak_from_this();
    platform::mainQueue()->after(1.0, [weak] {
      auto self = weak.lock();
      if (self && self->controls_) self->controls_->back();
    });
  }
}

bool YMPlayerModel::isBufferingWait() { return gYMBufferingWait; }

bool YMPlayerModel::likelyToKeepUp() const { return item_ && item_->isPlaybackLikelyToKeepUp(); }

void YMPlayerModel::bufferingSomeSecond() {
  if (gYMBufferingWait) return;
  gYMBufferingWait = true;
  // Pauses the platform player directly, not through pause(), which would set isPauseByUser_ and
  // make the callback below give up.
  if (player_) player_->pause();
  std::weak_ptr<YMPlayerModel> weak = weak_from_this();
  platform::mainQueue()->after(2.0, [weak] {
    auto self = weak.lock();
    if (!self || self->isPauseByUser_) {
      // The flag is cleared on this path too; left set, it would block later waits in every model.
      gYMBufferingWait = false;
      return;
    }
    if (self->player_) self->player_->play();
    // Must precede the next line, where bufferingSomeSecond would return at once on a set flag.
    // While the item cannot keep up, waits follow one another this way.
    gYMBufferingWait = false;
    if (!self->likelyToKeepUp()) self->bufferingSomeSecond();
  });
}

void YMPlayerModel::seekCompleted(bool likelyToKeepUp) {
  // Playback goes on after a seek even if the user had paused before it. When the item can keep
  // up, the state is left for the next timeTick to set to Playing.
  isPauseByUser_ = false;
  if (player_) player_->play();
  if (!likelyToKeepUp) setState(YMPlayerStateBuffering);
}

void YMPlayerModel::resumeOrPause() {
  if (!item_) return;
  if (state_ == YMPlayerStatePlaying) {
    if (controls_) controls_->showPlayImages(true);
    player_->pause();
    setState(YMPlayerStatePaused);
    isPauseByUser_ = true;
  } else if (state_ == YMPlayerStatePaused) {
    if (controls_) controls_->showPlayImages(false);
    player_->play();
    setState(YMPlayerStatePlaying);
    isPauseByUser_ = false;
  } else {
    // Reached while buffering: the flag makes a pending wait end without calling play() and stops
    // timeTick from setting Playing.
    isPauseByUser_ = true;
  }
}

void YMPlayerModel::resume() {
  if (!item_) return;
  if (controls_) controls_->showPlayImages(false);
  isPauseByUser_ = false;
  player_->play();
}

void YMPlayerModel::pause() {
  if (!item_) return;
  if (controls_) controls_->showPlayImages(true);
  isPauseByUser_ = true;
  setState(YMPlayerStatePaused);
  player_->pause();
}

void YMPlayerModel::stop() {
  isPauseByUser_ = true;
  setLoadedProgress(0);
  duration_ = 0;
  current_ = 0;
  setState(YMPlayerStateStopped);
  if (player_) player_->pause();
  releasePlayer();
  ymPost(kYMPlayerProgressChangedNotification);
}

void YMPlayerModel::seekToTime(double seconds) {
  if (state_ == YMPlayerStateStopped || !item_ || item_->status() != ItemStatus::ReadyToPlay)
    return;
  player_->pause();
  // std::clamp needs its upper bound not below its lower one, hence the inner max. With a duration
  // of 12, 99 becomes 12 and -3 becomes 0.
  const double to = std::clamp(seconds, 0.0, std::max(0.0, duration_));
  // Whole nanoseconds, as a time of scale 1,000,000,000 holds it.
  const double exact = std::round(to * 1e9) / 1e9;
  std::weak_ptr<YMPlayerModel> weak = weak_from_this();
  player_->seekToTime(exact, [weak](bool) {
    if (auto self = weak.lock()) self->seekCompleted(self->likelyToKeepUp());
  });
}

void YMPlayerModel::appDidEnterBackground() {
  if (!stopWhenAppDidEnterBackground_) return;
  pause();
  setState(YMPlayerStatePaused);
  isPauseByUser_ = false;  // so that coming back resumes
}

void YMPlayerModel::appDidEnterPlayGround() {
  if (isPauseByUser_) return;
  resume();
  setState(YMPlayerStatePlaying);
}

void YMPlayerModel::playerItemDidPlayToEnd() { stop(); }

void YMPlayerModel::releasePlayer() {
  // A download must not go on writing the cache for a player that let go.
  if (loader_ && loader_->task()) loader_->task()->cancel();
  if (controls_) controls_->didRelease();
  // Cancelling and didRelease above also run without an item, so didRelease can come more than
  // once, for example on stop() and again on destruction.
  if (!item_) return;
  appObservers_.clear();
  if (playbackTimeObserver_ && player_) player_->removeTimeObserver(playbackTimeObserver_);
  playbackTimeObserver_ = 0;
  item_.reset();
}

void YMPlayerModel::setState(YMPlayerState state) {
  // Comes before the equality check so that a tick that finds the state already Playing still
  // removes a HUD raised by playbackBufferEmptyChanged.
  if (state != YMPlayerStateBuffering && controls_) controls_->hideHud();
  if (state == state_) return;
  state_ = state;
  ymPost(kYMPlayerStateChangedNotification);
}

void YMPlayerModel::setLoadedProgress(double progress) {
  if (progress == loadedProgress_) return;
  loadedProgress_ = progress;
  ymPost(kYMPlayerLoadProgressChangedNotification);
}

void YMPlayerModel::didFinishLoadingWithTask(YMVideoRequestTask &) {}

void YMPlayerModel::didFailLoadingWithTask(YMVideoRequestTask &, int64_t errorCode) {
  // State and item are left alone; a failed download does not by itself stop the player.
  if (controls_) controls_->showMessage(ymPlayerDownloadErrorText(errorCode), false);
}
