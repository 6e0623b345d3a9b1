// Time from opening a local MP4 to its first picture after a seek, through
// the local MP4 player model (a player port decoding into the model's
// record), against libavformat and libavcodec in this process doing the
// least that shows the same picture.
//
//   playback_seek_bench --file F [--times 1,3,6] [--rounds N]
//
// For every time T (whole seconds) and round, both sides in turn:
// - ours: a model made beforehand (as the screen makes it when it loads);
//   the clock runs from `openFile` over `setPlayTime(T)` and `play(YES)` to
//   the moment the record holds its first picture;
// - reference: open the file (no stream probe: the MP4 index has all the
//   decoder needs), open a one-thread H.264 decoder, `av_seek_frame` to the
//   key frame the player lands on, the first at or after T, read and decode
//   up to the first frame.
// Both pictures are that key frame: the Y planes are compared, and a T whose
// median PSNR is under 40 dB fails the run (a single round may catch the
// model's record a picture later, as the player hands its first two
// pictures over a millisecond apart). Prints one line
// per T with the medians, then
//   ratio ours/ref=<median of ours / median of the reference, all rounds>
// (below 1: the model shows the picture sooner).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/playback/zq_mp4_model.h"
#include "bench_round_times.h"
#include "player/core/player_sdk_func.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> y;
};

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The model's way; the time in ms, or -1.
double oursOne(const std::string &file, int t, Picture &pic) {
  ZQMp4Model model;
  ZQPlayDataBean &record = *model.PlayData();
  const auto t0 = Clock::now();
  if (model.openFile(file) != 1) return -1;
  double ms = -1;
  if (model.setPlayTime(t) == 1 && model.play(true) == 1) {
    while (!record.hasVideoData.load() && Clock::now() < t0 + std::chrono::seconds(10))
      std::this_thread::yield();
    if (record.hasVideoData.load()) {
      ms = msSince(t0);
      std::lock_guard<std::mutex> hold(record.lock);
      pic.w = record.picWith;
      pic.h = record.picHeight;
      pic.y.assign(record.pucDataY(), record.pucDataY() + static_cast<size_t>(pic.w) * pic.h);
    }
  }
  model.closeFile();
  return ms;
}

// The reference; the time in ms, or -1.
double refOne(const std::string &file, int t, Picture &pic) {
  const auto t0 = Clock::now();
  AVFormatContext *fmt = nullptr;
  AVCodecContext *dec = nullptr;
  AVPacket *pkt = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();
  const AVCodec *codec = nullptr;
  double ms = -1;
  int video = -1;
  if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) >= 0 &&
      (video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) >= 0 &&
      (dec = avcodec_alloc_context3(codec)) != nullptr &&
      avcodec_parameters_to_context(dec, fmt->streams[video]->codecpar) >= 0) {
    dec->thread_count = 1;
    const AVStream *st = fmt->streams[video];
    const int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    const int64_t ts = start + av_rescale_q(t, AVRational{1, 1}, st->time_base);
    // No AVSEEK_FLAG_BACKWARD: the first key frame at or after the time.
    if (avcodec_open2(dec, codec, nullptr) >= 0 && av_seek_frame(fmt, video, ts, 0) >= 0) {
      while (ms < 0 && av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == video && avcodec_send_packet(dec, pkt) >= 0 &&
            avcodec_receive_frame(dec, frame) == 0) {
          ms = msSince(t0);
          pic.w = frame->width;
          pic.h = frame->height;
          pic.y.resize(static_cast<size_t>(pic.w) * pic.h);
          for (int r = 0; r < pic.h; ++r)
            std::memcpy(pic.y.data() + static_cast<size_t>(r) * pic.w,
                        frame->data[0] + static_cast<ptrdiff_t>(r) * frame->linesize[0],
                        static_cast<size_t>(pic.w));
        }
        av_packet_unref(pkt);
      }
    }
  }
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return ms;
}

double psnr(const Picture &a, const Picture &b) {
  if (a.w != b.w || a.h != b.h || a.y.empty()) return 0;
  double se = 0;
  for (size_t i = 0; i < a.y.size(); ++i) {
    const double d = static_cast<double>(a.y[i]) - b.y[i];
    se += d * d;
  }
  if (se == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.y.size()) / se);
}

std::vector<int> parseTimes(const std::string &list) {
  std::vector<int> out;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(std::atoi(item.c_str()));
  return out;
}

}  // namespace

int main(int argc, char **argv) {
  std::string file;
  std::vector<int> times{1, 3, 6};
  int rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--file") == 0) {
      file = argv[i + 1];
    } else if (std::strcmp(argv[i], "--times") == 0) {
      times = parseTimes(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--rounds") == 0) {
      rounds = std::atoi(argv[i + 1]);
    }
  }
  if (file.empty() || times.empty() || rounds < 1) {
    std::fprintf(stderr, "usage: %s --file F [--times 1,3,6] [--rounds N]\n", argv[0]);
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);
  if (!TQPlayer_Init()) {
    std::fprintf(stderr, "player init failed\n");
    return 1;
  }
  std::vector<double> allOurs, allRef;
  bool failed = false;
  for (int t : times) {
    std::vector<double> ours, ref, match;
    for (int r = 0; r < rounds; ++r) {
      Picture a, b;
      const double o = oursOne(file, t, a);
      const double f = refOne(file, t, b);
      if (o < 0 || f < 0) {
        std::fprintf(stderr, "T=%d round %d: %s side failed\n", t, r + 1, o < 0 ? "our" : "ref");
        failed = true;
        continue;
      }
      ours.push_back(o);
      ref.push_back(f);
      match.push_back(psnr(a, b));
    }
    const double mo = benchMedian(ours), mf = benchMedian(ref), mp = benchMedian(match);
    std::printf("T=%d ours_ms=%.2f ref_ms=%.2f psnr_db=%.1f\n", t, mo, mf, mp);
    std::fflush(stdout);
    if (!match.empty() && mp < 40) {
      std::fprintf(stderr, "T=%d: the two sides showed different pictures\n", t);
      failed = true;
    }
    allOurs.insert(allOurs.end(), ours.begin(), ours.end());
    allRef.insert(allRef.end(), ref.begin(), ref.end());
  }
  TQPlayer_Cleanup();
  if (failed || allOurs.empty()) return 1;
  const double mo = benchMedian(allOurs), mf = benchMedian(allRef);
  std::printf("median ours_ms=%.2f ref_ms=%.2f\n", mo, mf);
  std::printf("ratio ours/ref=%.2f\n", mo / mf);
  return 0;
}
