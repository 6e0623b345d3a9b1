#pragma once
// The item's machinery, shared by media_player_item.cpp (demuxing, the
// custom reads) and media_player_decode.cpp (decoding and pacing).
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/media_player.h"

extern "C" {
struct AVFormatContext;
struct AVCodecContext;
struct AVIOContext;
struct AVPacket;
}

namespace platform::media {

struct MediaPlayerItem::Impl : std::enable_shared_from_this<Impl> {
    std::string url;
    std::string path;  // the file's, for a file item
    std::shared_ptr<ResourceLoader> loader;

    // Everything below the lock is shared by the main queue and both threads.
    mutable std::mutex mutex;
    std::condition_variable cv;
    bool stop = false;
    ItemStatus status = ItemStatus::Unknown;
    double duration = 0;
    bool hasVideo = false, hasAudio = false;

    // Packets demuxed and not yet decoded, oldest first, each with the seek
    // generation it belongs to; spent packets go back to `freePackets`.
    struct Queued {
        AVPacket *packet;
        int generation;
    };
    std::vector<Queued> queue;  // a ring: `head` and `count`
    size_t head = 0, count = 0;
    std::vector<AVPacket *> freePackets;
    bool eof = false;
    bool readWaiting = false;  // the demuxer waits for bytes that are not there yet
    int generation = 0;
    bool seekPending = false;
    std::atomic<bool> interruptRead{false};  // a seek or the end: stop waiting for bytes
    double seekTarget = 0;                   // of the pending seek, then of `generation`
    double rangeStart = 0;                   // loaded range: from the last seek...
    double demuxedUpTo = 0;                  // ...to the furthest packet
    double postedLoaded = -1;                // the last loaded end told to the observer
    double decodedUpTo = 0;                  // the end of the last packet decoded

    // The clock of the time line: `basePos` at `baseUptime` while running.
    bool playing = false;
    bool stalled = false;
    double basePos = 0;
    double baseUptime = 0;
    bool bufferEmpty = false;
    bool likelyToKeepUp = false;
    bool ended = false;

    std::mutex sinkMutex;  // held while the sink runs, and to change it
    std::shared_ptr<VideoSurfaceSink> sink;
    std::shared_ptr<platform::audio::PcmOutput> audio;
    bool muted = false;
    std::function<void(bool)> seekCompletion;  // main queue only

    std::function<void(ItemEvent)> observer;  // main queue only

    std::thread demuxThread;
    std::thread decodeThread;

    // Demuxer thread only.
    AVFormatContext *format = nullptr;
    AVIOContext *io = nullptr;
    int videoStream = -1, audioStream = -1;
    AVCodecContext *videoCodec = nullptr;
    AVCodecContext *audioCodec = nullptr;
    // The custom reads' state.
    int64_t readPos = 0;
    int64_t contentLength = -1;
    bool firstRequest = true;
    std::shared_ptr<LoadingRequest> current;

    void start();
    void shutdown();
    void demuxLoop();
    bool open();
    void decodeLoop();

    // With the lock held.
    double positionLocked() const;
    void freezeLocked();
    void updateBufferLocked();
    void completeSeekLocked();
    void post(ItemEvent event);
    void setPlaying(bool on);
    void requestSeek(double seconds, std::function<void(bool)> completion);
};

}  // namespace platform::media
