// The item's decode thread: takes the demuxed packets in order, decodes
// them, and hands each picture and each block of sound over when the time
// line reaches it. Frames, the picture conversion and the sound buffer are
// made once and reused, so playing allocates nothing per picture.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/media_item_impl.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::media {

namespace {

// Sound is written this much early so that the output has something to play while the thread is
// busy with pictures.
constexpr double kSoundLead = 0.3;  // seconds of sound queued ahead of the picture

// What the decode thread keeps between packets: one frame, the two converters and their buffers.
// `generation` starts at -1 while the item's counts up from 0, so the first packet also takes the
// path in decodeLoop that flushes the codecs and completes a seek. The object lives on the decode
// thread's stack, and its destructor closes the output when that thread ends.
struct DecodeState {
    MediaPlayerItem::Impl &d;
    AVFrame *frame = av_frame_alloc();
    SwsContext *sws = nullptr;
    std::vector<uint8_t> converted;  // I420 of a picture in another format
    int convertedW = 0, convertedH = 0, convertedFormat = -1;
    SwrContext *swr = nullptr;
    std::vector<int16_t> sound;
    int soundRate = 0, soundChannels = 0;
    int generation = -1;

    explicit DecodeState(MediaPlayerItem::Impl &impl) : d(impl) {}
    ~DecodeState() {
        av_frame_free(&frame);
        sws_freeContext(sws);
        swr_free(&swr);
        std::lock_guard<std::mutex> sinkLock(d.sinkMutex);
        if (d.audio) d.audio->close();
    }

    // Waits until the time line reaches `t`; false when a seek or the end of
    // the item made the wait pointless.
    bool waitFor(double t) {
        std::unique_lock<std::mutex> lock(d.mutex);
        for (;;) {
            if (d.stop || d.seekPending || d.generation != generation) return false;
            const double pos = d.positionLocked();
            if (pos >= t) return true;
            // Sleeps at most 20 ms, or just the time left when the clock runs: at 4.995 waiting
            // for 5.0 it sleeps 5 ms. A manual clock may move without waking anyone, so it is
            // polled every 2 ms. While paused or stalled the position stands still and the loop
            // goes on until play, a seek or the stop.
            double wait = 0.02;
            if (d.playing && !d.stalled) wait = std::min(wait, t - pos);
            if (Clock::current()->isManual()) wait = 0.002;
            d.cv.wait_for(lock, std::chrono::duration<double>(std::max(wait, 0.0005)));
        }
    }

    // Hands the current frame to the sink at its time. 4:2:0 planes are passed straight from the
    // decoder's frame, while other formats go through the scaler first.
    void present(AVStream *stream) {
        const int64_t ts = frame->best_effort_timestamp;
        const double t =
            ts == AV_NOPTS_VALUE ? 0 : static_cast<double>(ts) * av_q2d(stream->time_base);
        double target;
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            // Copied out so that the lock is free again before waitFor, which takes the same
            // mutex.
            target = d.seekTarget;
        }
        // The demuxer lands on a key frame before the target, so pictures up to it are decoded but
        // not shown. With a target of 5.0 the picture at 4.96 is dropped and the one at 5.0
        // passes; the margin absorbs rounding.
        if (t < target - 1e-6) return;  // before an exact seek's time
        if (!waitFor(t)) return;
        // Taken only after the wait, so that the main queue can swap the sink meanwhile, and held
        // through the call, so that detach returns only when the sink has finished.
        std::lock_guard<std::mutex> sinkLock(d.sinkMutex);
        if (!d.sink || !*d.sink) return;
        I420Frame out;
        out.width = frame->width;
        out.height = frame->height;
        out.time = t;
        const int format = frame->format;
        out.color =
            yuvColorFromCodes(frame->color_range, frame->colorspace, format == AV_PIX_FMT_YUVJ420P);
        if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) {
            out.y = frame->data[0];
            out.u = frame->data[1];
            out.v = frame->data[2];
            out.strideY = frame->linesize[0];
            out.strideU = frame->linesize[1];
            out.strideV = frame->linesize[2];
        } else {
            const int w = frame->width, h = frame->height;
            // Rebuilt only when size or format changes. The new shape is recorded even if no
            // scaler could be made, so a format it cannot handle is not tried again for every
            // picture.
            if (w != convertedW || h != convertedH || frame->format != convertedFormat) {
                sws_freeContext(sws);
                sws = sws_getContext(w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
                // With alignment 1 the planes are packed tight: 40 by 20 needs 800 bytes of Y and
                // 200 each of U and V, 1200 in all.
                converted.resize(
                    static_cast<size_t>(av_image_get_buffer_size(AV_PIX_FMT_YUV420P, w, h, 1)));
                convertedW = w;
                convertedH = h;
                convertedFormat = frame->format;
            }
            if (!sws) return;
            uint8_t *planes[4];
            int strides[4];
            av_image_fill_arrays(planes, strides, converted.data(), AV_PIX_FMT_YUV420P, w, h, 1);
            sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides);
            // The scaler takes a "yuvj" picture's full range down to the
            // limited range of its output.
            const AVPixFmtDescriptor *desc =
                av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
            if (desc && std::strncmp(desc->name, "yuvj", 4) == 0)
                out.color.range = YuvRange::Limited;
            out.y = planes[0];
            out.u = planes[1];
            out.v = planes[2];
            out.strideY = strides[0];
            out.strideU = strides[1];
            out.strideV = strides[2];
        }
        (*d.sink)(out);
    }

    // Converts the current frame to interleaved 16-bit samples and writes them ahead of their
    // time. The rate stays as it is; only the sample format and the channel count change, down to
    // two channels at most.
    void play(AVStream *stream) {
        const int rate = frame->sample_rate;
        const int channels = std::min(2, frame->ch_layout.nb_channels);
        if (rate <= 0 || channels <= 0) return;
        if (!swr || rate != soundRate || channels != soundChannels) {
            swr_free(&swr);
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, channels);
            if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &frame->ch_layout,
                                    static_cast<AVSampleFormat>(frame->format), rate, 0,
                                    nullptr) < 0 ||
                swr_init(swr) < 0) {
                swr_free(&swr);
                return;
            }
            soundRate = rate;
            soundChannels = channels;
        }
        const int64_t ts = frame->best_effort_timestamp;
        const double t =
            ts == AV_NOPTS_VALUE ? 0 : static_cast<double>(ts) * av_q2d(stream->time_base);
        double target;
        {
            std::lock_guard<std::mutex> lock(d.mutex);
            target = d.seekTarget;
        }
        const double end = t + static_cast<double>(frame->nb_samples) / rate;
        // The whole block lies before the seek's target, so none of it is heard.
        if (end <= target) return;
        // Room for the frame's samples plus 32 spare per channel, matching the capacity passed to
        // swr_convert. The buffer only grows.
        const size_t want = static_cast<size_t>(frame->nb_samples + 32) * channels;
        if (sound.size() < want) sound.resize(want);
        uint8_t *outPlanes[1] = {reinterpret_cast<uint8_t *>(sound.data())};
        const int got =
            swr_convert(swr, outPlanes, frame->nb_samples + 32,
                        const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
        if (got <= 0) return;
        // An exact seek inside this block: its sound starts at the target.
        int skip = 0;
        // Rounded to the nearest sample: a block at 4.99 with a target of 5.0 and 48000 samples a
        // second skips 480 per channel.
        if (t < target) skip = std::min(got, static_cast<int>((target - t) * rate + 0.5));
        // A block at 8.0 is written once the position reaches 7.7. Right after a seek to 5.0 the
        // wait is for 4.7, which has already passed, so sound starts at once.
        if (!waitFor(std::max(t, target) - kSoundLead)) return;
        std::lock_guard<std::mutex> sinkLock(d.sinkMutex);
        auto &output = d.audio;
        if (!output || d.muted) return;
        // Opened on the first block that is really written, after dropQueuedSound closed it, or
        // again when the rate changes.
        if (!output->isOpen() || output->rate() != rate) {
            if (!output->open(rate, channels)) return;
        }
        output->write(sound.data() + static_cast<size_t>(skip) * channels,
                      static_cast<size_t>(got - skip) * channels);
    }

    // A seek has taken effect: sound queued for the old position would be
    // heard after it (the output plays what it holds), so the output is
    // closed, dropping it, and opened again by the next sound written.
    void dropQueuedSound() {
        std::lock_guard<std::mutex> sinkLock(d.sinkMutex);
        if (d.audio && d.audio->isOpen()) d.audio->close();
    }

    void receive(AVCodecContext *codec, AVStream *stream, bool video) {
        // One packet can give no frame yet or several, so the codec is emptied before it gets the
        // next packet.
        while (avcodec_receive_frame(codec, frame) == 0) {
            if (video)
                present(stream);
            else
                play(stream);
            av_frame_unref(frame);
        }
    }
};

}  // namespace

void MediaPlayerItem::Impl::completeSeekLocked() {
    // Does nothing while a newer seek is pending, because the stored completion then belongs to
    // that one and must wait for its own packets.
    if (!seekCompletion || seekPending) return;
    auto done = std::move(seekCompletion);
    seekCompletion = nullptr;
    mainQueue()->async([done] { done(true); });
}

// Each round takes one packet from the ring and decodes it, drains the codecs at the end of the
// file, or declares the buffer empty. The state lock is released while decoding and presenting, so
// seeks and the demuxer can get in, and the generation is checked again afterwards.
void MediaPlayerItem::Impl::decodeLoop() {
    DecodeState s(*this);
    for (;;) {
        AVPacket *packet = nullptr;
        bool drainAtEnd = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [&] {
                if (stop) return true;
                // Packets still queued are from before the seek and the demuxer is about to throw
                // them out, so nothing is taken until it has.
                if (seekPending) return false;
                if (count > 0) return true;
                if (eof && !ended) return true;
                // Only a demuxer that waits for bytes runs the buffer dry; one
                // that is merely behind is waited for.
                if (!eof && !bufferEmpty && readWaiting) return true;
                return false;
            });
            if (stop) break;
            if (count > 0) {
                const Queued q = queue[head];
                head = (head + 1) % queue.size();
                --count;
                // A packet from before a seek goes back for reuse without being decoded.
                if (q.generation != generation) {
                    av_packet_unref(q.packet);
                    freePackets.push_back(q.packet);
                    continue;
                }
                packet = q.packet;
                if (s.generation != generation) {
                    s.generation = generation;
                    // First packet after a seek: the codecs forget the old pictures and the old
                    // sound is dropped before the seek is reported done. The lock is let go
                    // because dropQueuedSound takes `sinkMutex`, whose holder may be a sink that
                    // asks the item for its time.
                    lock.unlock();
                    if (videoCodec) avcodec_flush_buffers(videoCodec);
                    if (audioCodec) avcodec_flush_buffers(audioCodec);
                    s.dropQueuedSound();
                    lock.lock();
                    completeSeekLocked();
                }
                cv.notify_all();  // room in the queue for the demuxer
            } else if (eof) {
                drainAtEnd = true;
            } else {
                // Nothing demuxed ahead: the buffer ran dry and the time line
                // stops where the decoded media ends, until the demuxer has
                // caught up.
                freezeLocked();
                // The clock may have run past the media: at 5.3 with media decoded to 5.0 the
                // position goes back to 5.0. It does not go below a seek's target, even when
                // nothing after that has been decoded yet.
                basePos = std::min(basePos, std::max(decodedUpTo, seekTarget));
                bufferEmpty = true;
                stalled = true;
                if (likelyToKeepUp) {
                    likelyToKeepUp = false;
                    post(ItemEvent::PlaybackLikelyToKeepUpChanged);
                }
                post(ItemEvent::PlaybackBufferEmptyChanged);
                if (playing) post(ItemEvent::PlaybackStalled);
                // `bufferEmpty` is now set, so the wait above does not come back here until
                // updateBufferLocked clears it.
                continue;
            }
        }
        if (drainAtEnd) {
            bool sought = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A seek close to the end may reach the end of the file without a single packet.
                // It is completed here, since the packet path never sees it.
                if (s.generation != generation) {
                    s.generation = generation;
                    sought = true;
                    completeSeekLocked();
                }
            }
            if (sought) s.dropQueuedSound();
            // A null packet makes the codec give out the frames it still holds back for
            // reordering. A codec already drained refuses it, so a second pass presents nothing
            // twice.
            if (videoCodec && avcodec_send_packet(videoCodec, nullptr) == 0)
                s.receive(videoCodec, format->streams[videoStream], true);
            if (audioCodec && avcodec_send_packet(audioCodec, nullptr) == 0)
                s.receive(audioCodec, format->streams[audioStream], false);
            double end;
            {
                std::lock_guard<std::mutex> lock(mutex);
                end = duration;
            }
            // The last picture is shown before the media ends, so the end is announced only when
            // the clock reaches the duration. A seek or stop breaks the wait, and the loop looks
            // at the state afresh.
            if (!s.waitFor(end)) continue;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A seek may have come in between the wait and this lock; marking the item ended
                // would then undo it.
                if (s.generation != generation || seekPending) continue;
                basePos = duration;
                // Keeps the loop asleep from here on: with `ended` set, the end of the file no
                // longer wakes it until a seek clears the flag.
                ended = true;
            }
            post(ItemEvent::DidPlayToEnd);
            continue;
        }
        const bool video = packet->stream_index == videoStream;
        AVCodecContext *codec = video ? videoCodec : audioCodec;
        if (avcodec_send_packet(codec, packet) == 0)
            s.receive(codec, format->streams[packet->stream_index], video);
        const AVStream *stream = format->streams[packet->stream_index];
        const int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        const double end = ts == AV_NOPTS_VALUE ? 0
                                                : static_cast<double>(ts + packet->duration) *
                                                      av_q2d(stream->time_base);
        av_packet_unref(packet);
        std::lock_guard<std::mutex> lock(mutex);
        freePackets.push_back(packet);
        // After a seek the demuxer has set `decodedUpTo` to the new target, so an old packet's end
        // must not raise it again.
        if (s.generation == generation) decodedUpTo = std::max(decodedUpTo, end);
    }
}

}  // namespace platform::media
