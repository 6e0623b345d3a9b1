#pragma once
// The desktop's media player: an item (one file, or one address of a custom
// scheme read through a ResourceLoader) demuxed on a thread of its own and
// decoded and paced on another, and a player that plays it. Pictures go to
// a video-surface sink as I420 planes (on the decode thread, pointing into
// the decoder's frame: copy what is kept), sound to a PcmOutput of
// platform/audio. Status, loaded ranges, an empty buffer, stalls and the
// end reach the item's observer on the main queue. Time is the installed
// Clock's uptime, so a test's manual clock drives playback.
//
// Main queue only, except the sink.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/pcm_device.h"
#include "platform/foundation/yuv_color.h"
#include "platform/media/resource_loader.h"

namespace platform::media {

enum class ItemStatus { Unknown, ReadyToPlay, Failed };

struct TimeRange {
    double start = 0;
    double duration = 0;
};

// One picture: three planes with their strides, valid during the call.
struct I420Frame {
    const uint8_t *y = nullptr;
    const uint8_t *u = nullptr;
    const uint8_t *v = nullptr;
    int strideY = 0, strideU = 0, strideV = 0;
    int width = 0, height = 0;
    double time = 0;  // seconds on the item's time line
    // The planes' range and matrix, as the file gives them.
    platform::YuvColor color;
};
using VideoSurfaceSink = std::function<void(const I420Frame &frame)>;

enum class ItemEvent {
    StatusChanged,
    LoadedTimeRangesChanged,
    PlaybackBufferEmptyChanged,
    PlaybackLikelyToKeepUpChanged,
    DidPlayToEnd,
    PlaybackStalled,
};

class MediaPlayerItem {
public:
    // A local file (a path or a "file://" address).
    static std::shared_ptr<MediaPlayerItem> withFile(const std::string &pathOrUrl);
    // Any address, every byte read through `loader`'s delegate.
    static std::shared_ptr<MediaPlayerItem> withLoader(const std::string &url,
                                                       std::shared_ptr<ResourceLoader> loader);
    ~MediaPlayerItem();
    MediaPlayerItem(const MediaPlayerItem &) = delete;
    MediaPlayerItem &operator=(const MediaPlayerItem &) = delete;

    const std::string &url() const;
    ItemStatus status() const;
    // Seconds; 0 until ready.
    double duration() const;
    double currentTime() const;
    // One range: from the last seek to the furthest demuxed packet.
    std::vector<TimeRange> loadedTimeRanges() const;
    bool isPlaybackBufferEmpty() const;
    // At least 2 s demuxed ahead of the position, or everything read.
    bool isPlaybackLikelyToKeepUp() const;
    // Called on the main queue; one observer.
    void setObserver(std::function<void(ItemEvent)> observer);

    struct Impl;

private:
    friend class MediaPlayer;
    MediaPlayerItem() = default;
    std::shared_ptr<Impl> impl_;
};

class MediaPlayer {
public:
    explicit MediaPlayer(std::shared_ptr<MediaPlayerItem> item = nullptr);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer &) = delete;
    MediaPlayer &operator=(const MediaPlayer &) = delete;

    std::shared_ptr<MediaPlayerItem> currentItem() const { return item_; }
    void replaceCurrentItem(std::shared_ptr<MediaPlayerItem> item);
    void play();
    void pause();
    double rate() const { return rate_; }
    // Exact: the first picture and sound after it are those at `seconds`.
    // The completion (true when done, false when replaced) on the main queue.
    void seekToTime(double seconds, std::function<void(bool finished)> completion = {});
    // Every `interval` seconds of the clock while the player exists, with the
    // item's current time, on the main queue. The id removes it.
    uint64_t addPeriodicTimeObserver(double interval, std::function<void(double time)> block);
    void removeTimeObserver(uint64_t id);

    // Where pictures go (the player's layer); empty: dropped.
    void setVideoSink(VideoSurfaceSink sink);
    // Where sound goes; none: made by platform::audio::makePcmOutput() when
    // an item with sound starts.
    void setAudioOutput(std::shared_ptr<platform::audio::PcmOutput> output);
    // Muted: no sound written.
    void setMuted(bool muted);

    struct Observer;

private:
    void attach();
    void detach();
    std::shared_ptr<MediaPlayerItem> item_;
    double rate_ = 0;
    VideoSurfaceSink sink_;
    std::shared_ptr<platform::audio::PcmOutput> audio_;
    bool muted_ = false;
    std::vector<std::shared_ptr<Observer>> observers_;
    uint64_t nextObserver_ = 1;
};

}  // namespace platform::media
