// The player over one item at a time: rate, seeks, periodic time
// observers on the main queue, and where pictures and sound go.
#include "platform/media/media_player.h"

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/media_item_impl.h"

namespace platform::media {

// One periodic callback. The player owns it and the queued call holds it weakly; `player` is set
// to null on removal, so a call that still runs does nothing.
struct MediaPlayer::Observer {
    uint64_t id = 0;
    double interval = 1;
    std::function<void(double)> block;
    uint64_t scheduled = 0;  // the main queue's id of the next call
    MediaPlayer *player = nullptr;
};

namespace {

void scheduleObserver(const std::shared_ptr<MediaPlayer::Observer> &o);

}  // namespace

MediaPlayer::MediaPlayer(std::shared_ptr<MediaPlayerItem> item) { replaceCurrentItem(item); }

MediaPlayer::~MediaPlayer() {
    for (auto &o : observers_) {
        mainQueue()->cancel(o->scheduled);
        o->player = nullptr;
    }
    detach();
}

// Copies the player's sink, output and mute flag into the item. Without an item they stay in the
// player until replaceCurrentItem attaches one. Taking `sinkMutex` waits for a sink call in
// progress, so a sink must not block on the main queue.
void MediaPlayer::attach() {
    if (!item_) return;
    auto &d = *item_->impl_;
    std::lock_guard<std::mutex> lock(d.sinkMutex);
    d.sink = sink_ ? std::make_shared<VideoSurfaceSink>(sink_) : nullptr;
    d.audio = audio_;
    d.muted = muted_;
}

// An item let go keeps nothing of this player's: no picture or sound
// reaches its sink or output any more once this returns.
void MediaPlayer::detach() {
    if (!item_) return;
    auto &d = *item_->impl_;
    // Done before `sinkMutex` is taken, so the item's two locks are not held together here.
    d.setPlaying(false);
    std::lock_guard<std::mutex> lock(d.sinkMutex);
    d.sink.reset();
    if (d.audio) d.audio->close();
    d.audio.reset();
}

void MediaPlayer::replaceCurrentItem(std::shared_ptr<MediaPlayerItem> item) {
    detach();
    // The rate belongs to the player, not the item: a player already playing starts the new item
    // at once, and a paused one leaves it paused.
    item_ = std::move(item);
    if (!item_) return;
    if (!audio_)
        audio_ = std::shared_ptr<platform::audio::PcmOutput>(platform::audio::makePcmOutput());
    attach();
    item_->impl_->setPlaying(rate_ != 0);
}

void MediaPlayer::play() {
    rate_ = 1;
    if (item_) item_->impl_->setPlaying(true);
}

void MediaPlayer::pause() {
    rate_ = 0;
    if (item_) item_->impl_->setPlaying(false);
}

void MediaPlayer::seekToTime(double seconds, std::function<void(bool)> completion) {
    if (!item_) {
        // The completion is queued even here, so the caller never sees it run inside seekToTime.
        if (completion) mainQueue()->async([completion] { completion(false); });
        return;
    }
    item_->impl_->requestSeek(seconds, std::move(completion));
}

namespace {

void scheduleObserver(const std::shared_ptr<MediaPlayer::Observer> &o) {
    std::weak_ptr<MediaPlayer::Observer> weak = o;
    // Each call books just the next one, counted from the moment it runs, so a late call shifts
    // those after it.
    o->scheduled = mainQueue()->scheduleAt(Clock::current()->uptime() + o->interval, [weak] {
        auto self = weak.lock();
        if (!self || !self->player) return;
        auto item = self->player->currentItem();
        // Booked before the block runs, so a block that removes its own observer cancels this new
        // call. `self` keeps the block alive meanwhile.
        scheduleObserver(self);
        self->block(item ? item->currentTime() : 0);
    });
}

}  // namespace

uint64_t MediaPlayer::addPeriodicTimeObserver(double interval, std::function<void(double)> block) {
    auto o = std::make_shared<Observer>();
    o->id = nextObserver_++;
    // An interval of zero or less would book calls for the present moment over and over, so it
    // becomes one second.
    o->interval = interval > 0 ? interval : 1;
    o->block = std::move(block);
    o->player = this;
    scheduleObserver(o);
    observers_.push_back(o);
    return o->id;
}

void MediaPlayer::removeTimeObserver(uint64_t id) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->id != id) continue;
        mainQueue()->cancel((*it)->scheduled);
        (*it)->player = nullptr;
        observers_.erase(it);
        return;
    }
}

void MediaPlayer::setVideoSink(VideoSurfaceSink sink) {
    sink_ = std::move(sink);
    attach();
}

void MediaPlayer::setAudioOutput(std::shared_ptr<platform::audio::PcmOutput> output) {
    audio_ = std::move(output);
    attach();
}

void MediaPlayer::setMuted(bool muted) {
    muted_ = muted;
    attach();
}

}  // namespace platform::media
