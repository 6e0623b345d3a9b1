// The item: opening the file or the custom address, and the demuxer thread
// that reads packets up to ten seconds ahead of the position.
#include <algorithm>
#include <cstring>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/media_item_impl.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace platform::media {

namespace {

constexpr double kReadAhead = 10.0;         // seconds demuxed ahead of the position
constexpr size_t kMaxQueued = 4096;         // packets, whatever their times
constexpr double kKeepUpAhead = 2.0;        // seconds ahead that count as keeping up
constexpr int64_t kRequestBytes = 1 << 20;  // one loading request's range
constexpr int kIoBufferBytes = 64 * 1024;

double uptimeNow() { return Clock::current()->uptime(); }

// The read callback for custom addresses, run on the demuxer thread. It turns FFmpeg's sequential
// reads into range requests of up to 1 MiB and blocks until bytes, an error, the end or an
// interruption arrives.
int readThroughLoader(void *opaque, uint8_t *buf, int size) {
    auto *d = static_cast<MediaPlayerItem::Impl *>(opaque);
    for (;;) {
        if (d->contentLength >= 0 && d->readPos >= d->contentLength) return AVERROR_EOF;
        if (!d->current || d->current->isCancelled()) {
            int64_t length = kRequestBytes;
            // With a length of 2500000 the last request, from 2097152, asks for 402848 bytes.
            if (d->contentLength >= 0)
                length = std::min<int64_t>(length, d->contentLength - d->readPos);
            d->current = d->loader->request(d->url, d->readPos, length, d->firstRequest);
            d->firstRequest = false;
        }
        auto req = d->current;
        if (req->available() == 0 && !req->isFinished()) {
            std::lock_guard<std::mutex> lock(d->mutex);
            // Tells the decode thread that the demuxer is stuck for bytes, not merely behind,
            // which allows it to declare the buffer empty. The notify below makes it look.
            d->readWaiting = true;
        }
        d->cv.notify_all();
        const bool woke = d->loader->wait(req, &d->interruptRead);
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            d->readWaiting = false;
        }
        // Broken off by a seek or the end. `readPos` and the request are kept, so a later read can
        // go on from here.
        if (!woke) return AVERROR_EXIT;
        ContentInformation info;
        if (d->contentLength < 0 && req->contentInfo(info) && info.contentLength > 0)
            d->contentLength = info.contentLength;
        // Bytes are taken before cancellation or errors are looked at, so what has already arrived
        // is still delivered.
        const size_t n = req->take(reinterpret_cast<char *>(buf), static_cast<size_t>(size));
        if (n > 0) {
            d->readPos += static_cast<int64_t>(n);
            return static_cast<int>(n);
        }
        // Cancelled by the other side: the loop asks again from `readPos`.
        if (req->isCancelled()) continue;
        if (req->isFinished()) {
            if (req->errorCode() != 0) return AVERROR(EIO);
            const bool whole =
                req->currentOffset() >= req->requestedOffset() + req->requestedLength();
            // The range is used up. If it was answered in full, the loop requests the next one.
            d->current.reset();
            if (!whole) return AVERROR_EOF;  // the resource ended early
        }
    }
}

// The seek callback for custom addresses. It moves `readPos` and leaves the new request to the
// next read. A size query gives -1 while the length is unknown.
int64_t seekThroughLoader(void *opaque, int64_t offset, int whence) {
    auto *d = static_cast<MediaPlayerItem::Impl *>(opaque);
    if (whence & AVSEEK_SIZE) return d->contentLength;
    int64_t target = offset;
    whence &= ~AVSEEK_FORCE;
    if (whence == SEEK_CUR)
        target = d->readPos + offset;
    else if (whence == SEEK_END) {
        if (d->contentLength < 0) return -1;
        target = d->contentLength + offset;
    }
    if (target < 0) return -1;
    if (target == d->readPos) return target;
    // A short skip forward over bytes already answered is taken from them.
    if (d->current && target > d->readPos &&
        static_cast<size_t>(target - d->readPos) <= d->current->available()) {
        // From 1000 to 1500 with 4096 bytes available, 500 are taken and thrown away, and the
        // running request is kept.
        std::vector<char> skip(static_cast<size_t>(target - d->readPos));
        d->current->take(skip.data(), skip.size());
        d->readPos = target;
        return target;
    }
    // A jump backwards or beyond the bytes at hand makes the running range useless.
    if (d->current) d->loader->cancel(d->current);
    d->current.reset();
    d->readPos = target;
    return target;
}

AVCodecContext *openDecoder(AVStream *stream) {
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext *ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 ||
        avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    // Lets the decoder correct timestamps, for instance when it trims samples from the start of a
    // sound stream.
    ctx->pkt_timebase = stream->time_base;
    return ctx;
}

}  // namespace

// The position is a stored base plus the time run since: base 12 set at uptime 100 reads 15.5 at
// 103.5. Time counts only while playing, not stalled and not ended. The result stays between 0 and
// the duration, with no upper limit while that is unknown.
double MediaPlayerItem::Impl::positionLocked() const {
    double p = basePos;
    if (playing && !stalled && !ended) p += uptimeNow() - baseUptime;
    if (duration > 0) p = std::min(p, duration);
    return std::max(0.0, p);
}

// Folds the time run so far into `basePos`. Call it before changing `playing` or `stalled`, as
// positionLocked would otherwise judge the past by the new flag.
void MediaPlayerItem::Impl::freezeLocked() {
    basePos = positionLocked();
    baseUptime = uptimeNow();
}

void MediaPlayerItem::Impl::post(ItemEvent event) {
    // The event is queued, so it may be posted with the lock held; the weak pointer drops it if
    // the item is gone by then.
    std::weak_ptr<Impl> weak = weak_from_this();
    mainQueue()->async([weak, event] {
        auto self = weak.lock();
        if (self && self->observer) self->observer(event);
    });
}

// The buffer's flags from what is queued; tells the observer what changed.
void MediaPlayerItem::Impl::updateBufferLocked() {
    const double pos = positionLocked();
    const bool keepUp = eof || demuxedUpTo - pos >= kKeepUpAhead;
    if (keepUp != likelyToKeepUp) {
        likelyToKeepUp = keepUp;
        post(ItemEvent::PlaybackLikelyToKeepUpChanged);
    }
    // One packet is enough to end the empty state, but a stalled clock waits for the full two
    // seconds below, so playback does not stop again at once.
    if (bufferEmpty && (keepUp || count > 0)) {
        bufferEmpty = false;
        post(ItemEvent::PlaybackBufferEmptyChanged);
    }
    if (stalled && keepUp) {
        stalled = false;
        // The position stood still during the stall, so the clock goes on from now without jumping
        // over the time lost.
        baseUptime = uptimeNow();
    }
    const double loadedEnd = eof ? duration : demuxedUpTo;
    // Told in steps of half a second rather than for every packet, and once more at the end of the
    // file if the final value differs.
    if (loadedEnd - postedLoaded >= 0.5 || (eof && loadedEnd != postedLoaded)) {
        postedLoaded = loadedEnd;
        post(ItemEvent::LoadedTimeRangesChanged);
    }
}

void MediaPlayerItem::Impl::start() {
    // The thread owns a reference, so the state outlives it. It needs the object to be in a
    // shared_ptr already.
    demuxThread = std::thread([self = shared_from_this()] { self->demuxLoop(); });
}

void MediaPlayerItem::Impl::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    cv.notify_all();
    // A demuxer waiting inside the loader is not waiting on `cv`, so the loader is told separately
    // before the join. The demuxer joins the decode thread itself.
    if (loader) loader->abort();
    if (demuxThread.joinable()) demuxThread.join();
}

// Runs on the demuxer thread. A failed return leaves whatever was made to the cleanup at the end
// of demuxLoop.
bool MediaPlayerItem::Impl::open() {
    format = avformat_alloc_context();
    if (!format) return false;
    const char *name = path.c_str();
    if (loader) {
        auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferBytes));
        io = avio_alloc_context(buffer, kIoBufferBytes, 0, this, readThroughLoader, nullptr,
                                seekThroughLoader);
        if (!io) return false;
        format->pb = io;
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        name = "";
    }
    if (avformat_open_input(&format, name, nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (videoStream >= 0) videoCodec = openDecoder(format->streams[videoStream]);
    if (audioStream >= 0) audioCodec = openDecoder(format->streams[audioStream]);
    // A stream without a working decoder counts as absent: its packets are dropped, and the other
    // stream plays alone.
    if (!videoCodec) videoStream = -1;
    if (!audioCodec) audioStream = -1;
    if (videoStream < 0 && audioStream < 0) return false;
    double d = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    std::lock_guard<std::mutex> lock(mutex);
    duration = d;
    hasVideo = videoStream >= 0;
    hasAudio = audioStream >= 0;
    return true;
}

// Opens the item, starts the decoder and then reads packets until told to stop. Seeks are carried
// out here too, so the format context is never moved during a read. Everything the item allocated
// through FFmpeg is released at the end, also after a failed open.
void MediaPlayerItem::Impl::demuxLoop() {
    const bool ok = open();
    {
        std::lock_guard<std::mutex> lock(mutex);
        status = ok ? ItemStatus::ReadyToPlay : ItemStatus::Failed;
        // If play() came before the item was open, the clock dates from that call; this keeps the
        // opening time from counting as playback.
        baseUptime = uptimeNow();
    }
    post(ItemEvent::StatusChanged);
    if (ok) decodeThread = std::thread([this] { decodeLoop(); });
    while (ok) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition depends on the clock, but passing time wakes nobody: it is checked again
        // when the decoder takes a packet and notifies.
        cv.wait(lock, [&] {
            return stop || seekPending ||
                   (!eof && count < kMaxQueued && demuxedUpTo - positionLocked() < kReadAhead);
        });
        if (stop) break;
        if (seekPending) {
            const double target = seekTarget;
            seekPending = false;
            // Cleared before av_seek_frame, whose own reads through the loader would otherwise be
            // broken off. It happens under the lock together with `seekPending`, so a newer seek
            // sets both again.
            interruptRead = false;
            ++generation;
            while (count > 0) {
                av_packet_unref(queue[head].packet);
                freePackets.push_back(queue[head].packet);
                head = (head + 1) % queue.size();
                --count;
            }
            eof = false;
            ended = false;
            rangeStart = demuxedUpTo = decodedUpTo = target;
            // Below any real time, so the next update reports the new range.
            postedLoaded = -1;
            lock.unlock();
            // A read the seek broke off left an error on the context.
            if (io) {
                io->error = 0;
                io->eof_reached = 0;
            }
            // Lands on a key frame at or before the target, from which the codec can rebuild the
            // picture; the decode thread drops what comes before the target. Stream -1 means the
            // time is in AV_TIME_BASE units: 5.25 s is 5250000.
            av_seek_frame(format, -1, static_cast<int64_t>(target * AV_TIME_BASE),
                          AVSEEK_FLAG_BACKWARD);
            cv.notify_all();
            continue;
        }
        AVPacket *packet = nullptr;
        if (!freePackets.empty()) {
            packet = freePackets.back();
            freePackets.pop_back();
        }
        const int generationRead = generation;
        lock.unlock();
        if (!packet) packet = av_packet_alloc();
        // Read without the lock, since this can block for as long as the loader does.
        const int r = av_read_frame(format, packet);
        lock.lock();
        if (stop) {
            av_packet_free(&packet);
            break;
        }
        if (r < 0 || generationRead != generation) {
            av_packet_unref(packet);
            freePackets.push_back(packet);
            // A seek that interrupts a read also makes it fail, so a failure counts as the end
            // only when no seek is pending. Once `eof` is set, this loop sleeps until a seek or
            // the stop.
            if (r < 0 && generationRead == generation && !seekPending) eof = true;
            updateBufferLocked();
            cv.notify_all();
            continue;
        }
        if (packet->stream_index != videoStream && packet->stream_index != audioStream) {
            av_packet_unref(packet);
            freePackets.push_back(packet);
            continue;
        }
        const AVStream *s = format->streams[packet->stream_index];
        const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (ts != AV_NOPTS_VALUE) {
            const double t = static_cast<double>(ts) * av_q2d(s->time_base) +
                             static_cast<double>(packet->duration) * av_q2d(s->time_base);
            // Packets come in decoding order, where times can step back, so the furthest end is
            // kept.
            demuxedUpTo = std::max(demuxedUpTo, t);
        }
        if (count == queue.size()) {
            // Grows only while the queue is still filling for the first time.
            std::vector<Queued> grown(std::max<size_t>(64, queue.size() * 2));
            // Copied in playing order, so the new ring starts at 0: with 64 slots and `head` at
            // 10, slots 10 to 63 come first, then 0 to 9. Doubling from 64 reaches exactly 4096,
            // the limit on queued packets.
            for (size_t i = 0; i < count; ++i) grown[i] = queue[(head + i) % queue.size()];
            queue.swap(grown);
            head = 0;
        }
        queue[(head + count) % queue.size()] = Queued{packet, generation};
        ++count;
        updateBufferLocked();
        cv.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    cv.notify_all();
    // The decode thread uses the codecs and streams freed below, so it must have ended first.
    if (decodeThread.joinable()) decodeThread.join();
    if (current && loader) loader->cancel(current);
    current.reset();
    for (size_t i = 0; i < count; ++i) av_packet_free(&queue[(head + i) % queue.size()].packet);
    count = 0;
    for (auto *p : freePackets) av_packet_free(&p);
    freePackets.clear();
    avcodec_free_context(&videoCodec);
    avcodec_free_context(&audioCodec);
    // A failed avformat_open_input has already freed the context and set the pointer to null.
    if (format) avformat_close_input(&format);
    if (io) {
        // With custom I/O, closing the format leaves `io` alone. The buffer is freed through the
        // context because FFmpeg may have replaced the one first given.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}

void MediaPlayerItem::Impl::setPlaying(bool on) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (playing == on) return;
        // Before the flag flips: playing from 3 since uptime 100 and paused at 104, this stores 7.
        freezeLocked();
        playing = on;
        baseUptime = uptimeNow();
    }
    cv.notify_all();
}

void MediaPlayerItem::Impl::requestSeek(double seconds, std::function<void(bool)> completion) {
    std::function<void(bool)> replaced;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Before the item is open the duration is 0, and only the lower limit applies.
        if (duration > 0) seconds = std::min(seconds, duration);
        seconds = std::max(0.0, seconds);
        seekPending = true;
        interruptRead = true;
        seekTarget = seconds;
        // The position jumps at once, so currentTime gives the target even before the demuxer has
        // moved.
        basePos = seconds;
        baseUptime = uptimeNow();
        ended = false;
        // Only the last of several seeks is carried out; the completion of the one it replaces is
        // told false.
        replaced = std::move(seekCompletion);
        seekCompletion = std::move(completion);
    }
    cv.notify_all();
    // A read blocked in the loader is woken so that it sees `interruptRead` and lets the demuxer
    // reach the seek.
    if (loader) loader->wake();
    if (replaced) mainQueue()->async([replaced] { replaced(false); });
}

// ---- the public item ----

std::shared_ptr<MediaPlayerItem> MediaPlayerItem::withFile(const std::string &pathOrUrl) {
    std::shared_ptr<MediaPlayerItem> item(new MediaPlayerItem());
    item->impl_ = std::make_shared<Impl>();
    item->impl_->url = pathOrUrl;
    item->impl_->path =
        pathOrUrl.rfind("file://", 0) == 0 ? pathOrUrl.substr(std::strlen("file://")) : pathOrUrl;
    item->impl_->start();
    return item;
}

std::shared_ptr<MediaPlayerItem> MediaPlayerItem::withLoader(
    const std::string &url, std::shared_ptr<ResourceLoader> loader) {
    std::shared_ptr<MediaPlayerItem> item(new MediaPlayerItem());
    item->impl_ = std::make_shared<Impl>();
    item->impl_->url = url;
    item->impl_->loader = std::move(loader);
    item->impl_->start();
    return item;
}

// Blocks until both threads have ended.
MediaPlayerItem::~MediaPlayerItem() { impl_->shutdown(); }

// Needs no lock: the address is set before the threads start and does not change afterwards.
const std::string &MediaPlayerItem::url() const { return impl_->url; }

ItemStatus MediaPlayerItem::status() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->status;
}

double MediaPlayerItem::duration() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->duration;
}

double MediaPlayerItem::currentTime() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->positionLocked();
}

std::vector<TimeRange> MediaPlayerItem::loadedTimeRanges() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->status != ItemStatus::ReadyToPlay) return {};
    // At the end of the file the range reaches the stated duration, even if the last packet ends a
    // little short of it.
    const double end = impl_->eof ? impl_->duration : impl_->demuxedUpTo;
    return {TimeRange{impl_->rangeStart, std::max(0.0, end - impl_->rangeStart)}};
}

bool MediaPlayerItem::isPlaybackBufferEmpty() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->bufferEmpty;
}

bool MediaPlayerItem::isPlaybackLikelyToKeepUp() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->likelyToKeepUp;
}

void MediaPlayerItem::setObserver(std::function<void(ItemEvent)> observer) {
    // Takes no lock because the observer is read only in blocks run on the main queue, where this
    // must be called too.
    impl_->observer = std::move(observer);
}

}  // namespace platform::media
