// Time from TALVEX_RealPlay to the first decoded picture, for STREAMS live
// views of one channel started at once (one thread each, released together),
// over ROUNDS rounds. The password comes from TALVEX_PASSWORD.
//
//   live_start_bench ADDRESS PORT USER CHANNEL STREAMS ROUNDS [HOLD_S [SETTLE_S]]
//   live_start_bench lavf URL STREAMS ROUNDS
//   live_start_bench facade ADDRESS PORT USER CHANNEL STREAMS ROUNDS
//   live_start_bench steps ADDRESS PORT USER CHANNEL ROUNDS
//   live_start_bench lavf-steps URL ROUNDS
//
// The lavf form is the reference in the same process: libavformat and
// libavcodec tuned as `ffmpeg -rtsp_transport tcp -fflags nobuffer
// -probesize 32 -analyzeduration 0 -threads 1 -i URL -frames:v 1` runs them,
// timed from opening the URL to the first decoded picture, with the same
// round and summary lines. The facade form starts the same streams the way
// the app's live view does, through ZQTalvexSDK::startLiveWithChannlInfo on a
// device record logged in with ZQTalvexSDK::localLoginSDK3 (the stream URL
// asked of the device, then the stream opened), timed from that call to the
// first decoded picture, with the same lines.
//
// Prints one line per round and a summary line
//   streams=N rounds=R median_mean_ms=X median_max_ms=Y failures=F
// that bench/run_live_start.sh compares with ffmpeg. With HOLD_S, each round
// keeps its streams playing HOLD_S seconds once all have shown a picture and
// adds the process CPU time (user + system) of that span and the pictures
// decoded in it to the round's line, and the medians to the summary
// (median_cpu_ms=C median_pictures=P): what the streams cost while they run
// (bench/run_live_cpu.sh). The round's line also gives the resident memory
// at the end of the hold and after login before any stream (rss_mib,
// base_rss_mib): what the streams hold beyond the SDK's own, and how often
// the process's threads were switched out during the hold
// (wakeups_per_s: voluntary and involuntary context switches a second), which
// shows threads that wake without work. With SETTLE_S the hold starts that
// many seconds after the last first picture, once the start-up (decoder
// threads, first buffers, the catch-up after the first key frame) is over, as
// bench/run_live_1080p.sh waits for ffmpeg. TALVEX_BENCH_CALLBACK_MODE (say
// 1) sets the streams' video callback mode: in mode 1 the render thread
// calls the pictures back, each through the player's render queue.
//
// The steps forms start one stream a round and say where its time went, in
// ms from the start call: ours prints "steps_begin round=R t0=HH:MM:SS.mmmmmm"
// (the local clock the SDK's log lines carry, so that the script can place
// the RTSP client's lines after it) before the start and then
//   steps returned=.. first_rtp=.. first_key=.. picture=..
// (the start call's return, the first RTP packet handed to the player, the
// first key frame taken by the decode thread, the first picture given to
// the caller); libavformat's prints
//   steps options=.. describe_401=.. describe=.. setup_video=.. setup_audio=..
//         play=.. first_rtp=.. first_key=.. picture=..
// from its own log of each reply (the request it answers named by order),
// the first packet read, the first key video packet and the first decoded
// picture.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <sys/time.h>

#include <cctype>
#include <cstdarg>
#include <ctime>
#include <map>
#include <mutex>

#include "bench_round_times.h"
#include "bench_sdk3_device.h"
#include "app/facade/zq_talvex_sdk.h"
#include "app/facade/zq_talvex_sdk_live.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using Clock = std::chrono::steady_clock;

// The starting thread sleeps on `shown` until the first picture: polling
// for it every fraction of a millisecond took, on a loaded machine, the core
// the camera's encoder or the stream's own threads were waiting for, a cost
// the reference's blocking read does not pay.
struct Stream {
  std::atomic<bool> got{false};
  Clock::time_point first;
  std::atomic<long> pictures{0};
  std::mutex lock;
  std::condition_variable shown;
};

void onPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  auto *s = static_cast<Stream *>(user);
  s->pictures.fetch_add(1, std::memory_order_relaxed);
  if (!s->got.load(std::memory_order_acquire)) {
    const auto now = Clock::now();
    // Told under the lock: the waiter, once it has the lock back, may end
    // the stream and free this state.
    std::lock_guard<std::mutex> g(s->lock);
    s->first = now;
    s->got.store(true, std::memory_order_release);
    s->shown.notify_all();
  }
}

// Waits until the stream's first picture or the deadline; whether it came.
bool waitFirst(Stream &s, Clock::time_point deadline) {
  std::unique_lock<std::mutex> g(s.lock);
  return s.shown.wait_until(g, deadline, [&] { return s.got.load(std::memory_order_acquire); });
}

// User and system CPU time of the whole process so far, in ms.
double processCpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(ru.ru_utime) + ms(ru.ru_stime);
}

// Context switches of all the process's threads so far, voluntary and not.
long processSwitches() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_nvcsw + ru.ru_nivcsw;
}

// Resident memory of the process, in MiB (0 when /proc cannot tell).
double residentMib() {
  std::FILE *f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  }
  std::fclose(f);
  return kib / 1024.0;
}

// One stream: start, wait (at most 20 s) for its first picture; the time in
// ms, or -1.
// The Stream outlives the play handle: it is the caller's until after the
// stop.
double startOne(void *user, int channel, std::latch &go, Stream &stream, void *&handle) {
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = channel;
  p.dwLinkMode = 1;
  p.dwTransType = 1;
  go.arrive_and_wait();
  const auto t0 = Clock::now();
  handle = TALVEX_RealPlay(user, &p, nullptr, nullptr);
  if (handle == nullptr) {
    std::fprintf(stderr, "RealPlay failed: SDK code %d\n", TALVEX_GetLastError());
    return -1;
  }
  if (!TALVEX_SetPlayDecodeVideoCB_V30(handle, onPicture, 1, &stream)) return -1;
  // TALVEX_BENCH_CALLBACK_MODE=1 has the render thread call the pictures
  // back, each through the player's render queue, instead of the decode
  // thread.
  if (const char *mode = std::getenv("TALVEX_BENCH_CALLBACK_MODE");
      mode != nullptr && !TALVEX_SetVideoCallBackMode(handle, std::atoi(mode))) {
    return -1;
  }
  if (!waitFirst(stream, t0 + std::chrono::seconds(20))) return -1;
  return std::chrono::duration<double, std::milli>(stream.first - t0).count();
}

// The steps of one of our starts, in ms from the start call.
struct OurSteps {
  Clock::time_point t0;
  std::atomic<double> firstRtp{-1}, firstKey{-1};
};

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void onStepData(void *, uint8_t *, int32_t, int32_t, void *user) {
  auto *s = static_cast<OurSteps *>(user);
  double none = -1;
  s->firstRtp.compare_exchange_strong(none, msSince(s->t0));
}

void onStepParse(void *, tagTALVEXParseVideoData *data, void *user) {
  auto *s = static_cast<OurSteps *>(user);
  double none = -1;
  if (data != nullptr && data->dwFrameType == 0)
    s->firstKey.compare_exchange_strong(none, msSince(s->t0));
}

int stepsMain(const char *address, int port, const char *user, const char *password, int channel,
              int rounds) {
  if (!TALVEX_Init()) return 1;
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "%s", address);
  login.dwPort = port;
  std::snprintf(login.szUserName, sizeof login.szUserName, "%s", user);
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", password);
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lock{};
  void *device = TALVEX_Login_V30(&login, &lock);
  if (device == nullptr) {
    std::fprintf(stderr, "login failed: SDK code %d\n", TALVEX_GetLastError());
    TALVEX_Cleanup();
    return 1;
  }
  int failures = 0;
  for (int r = 0; r < rounds; ++r) {
    Stream stream;
    OurSteps steps;
    tagTALVEXPreviewInfo p{};
    p.dwChannelID = channel;
    p.dwLinkMode = 1;
    p.dwTransType = 1;
    timeval wall{};
    gettimeofday(&wall, nullptr);
    steps.t0 = Clock::now();
    tm local{};
    const time_t sec = wall.tv_sec;
    localtime_r(&sec, &local);
    std::printf("steps_begin round=%d t0=%02d:%02d:%02d.%06ld\n", r + 1, local.tm_hour,
                local.tm_min, local.tm_sec, static_cast<long>(wall.tv_usec));
    std::fflush(stdout);
    void *handle = TALVEX_RealPlay(device, &p, onStepData, &steps);
    const double returned = msSince(steps.t0);
    double picture = -1;
    if (handle != nullptr) {
      TALVEX_SetPlayParseCB(handle, onStepParse, 1, &steps);
      TALVEX_SetPlayDecodeVideoCB_V30(handle, onPicture, 1, &stream);
      if (waitFirst(stream, steps.t0 + std::chrono::seconds(20))) {
        picture = std::chrono::duration<double, std::milli>(stream.first - steps.t0).count();
      }
      TALVEX_StopRealPlay(handle);
    }
    if (picture < 0) ++failures;
    std::printf("steps returned=%.1f first_rtp=%.1f first_key=%.1f picture=%.1f\n", returned,
                steps.firstRtp.load(), steps.firstKey.load(), picture);
    std::fflush(stdout);
  }
  TALVEX_Logout(device);
  TALVEX_Cleanup();
  return failures == 0 ? 0 : 1;
}

// libavformat's RTSP exchanges as its log tells them: each request's method
// and the time of each reply, in order.
std::mutex lavfLogLock;
Clock::time_point lavfT0;
std::vector<std::string> lavfSent;
std::vector<std::pair<int, double>> lavfReplies;  // status, ms

void lavfStepLog(void *, int level, const char *fmt, va_list args) {
  if (level > AV_LOG_TRACE) return;
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, args);
  const double at = msSince(lavfT0);
  std::lock_guard<std::mutex> g(lavfLogLock);
  if (std::strncmp(text, "Sending:\n", 9) == 0) {
    lavfSent.emplace_back(text + 9, std::strcspn(text + 9, " "));
  } else if (std::strncmp(text, "line='RTSP/1.0 ", 15) == 0) {
    lavfReplies.emplace_back(std::atoi(text + 15), at);
  }
}

int lavfStepsMain(const char *url, int rounds) {
  avformat_network_init();
  av_log_set_level(AV_LOG_TRACE);
  av_log_set_callback(lavfStepLog);
  int failures = 0;
  for (int r = 0; r < rounds; ++r) {
    {
      std::lock_guard<std::mutex> g(lavfLogLock);
      lavfSent.clear();
      lavfReplies.clear();
      lavfT0 = Clock::now();
    }
    AVDictionary *opts = nullptr;
    av_dict_set(&opts, "rtsp_transport", "tcp", 0);
    av_dict_set(&opts, "fflags", "nobuffer", 0);
    av_dict_set(&opts, "probesize", "32", 0);
    av_dict_set(&opts, "analyzeduration", "0", 0);
    av_dict_set(&opts, "timeout", "20000000", 0);
    AVFormatContext *fmt = nullptr;
    AVCodecContext *dec = nullptr;
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    double firstPacket = -1, firstKey = -1, picture = -1;
    const AVCodec *codec = nullptr;
    int video = -1;
    if (avformat_open_input(&fmt, url, nullptr, &opts) >= 0 &&
        avformat_find_stream_info(fmt, nullptr) >= 0 &&
        (video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) >= 0 &&
        (dec = avcodec_alloc_context3(codec)) != nullptr &&
        avcodec_parameters_to_context(dec, fmt->streams[video]->codecpar) >= 0) {
      dec->thread_count = 1;
      if (avcodec_open2(dec, codec, nullptr) >= 0) {
        while (picture < 0 && msSince(lavfT0) < 20000 && av_read_frame(fmt, pkt) >= 0) {
          if (firstPacket < 0) firstPacket = msSince(lavfT0);
          if (pkt->stream_index == video && (pkt->flags & AV_PKT_FLAG_KEY) && firstKey < 0)
            firstKey = msSince(lavfT0);
          if (pkt->stream_index == video && avcodec_send_packet(dec, pkt) >= 0 &&
              avcodec_receive_frame(dec, frame) == 0) {
            picture = msSince(lavfT0);
          }
          av_packet_unref(pkt);
        }
      }
    }
    av_dict_free(&opts);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    if (picture < 0) ++failures;
    std::string line = "steps";
    {
      std::lock_guard<std::mutex> g(lavfLogLock);
      int setups = 0;
      for (size_t i = 0; i < lavfReplies.size() && i < lavfSent.size(); ++i) {
        std::string name = lavfSent[i];
        for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "setup") name = setups++ == 0 ? "setup_video" : "setup_audio";
        if (lavfReplies[i].first == 401) name += "_401";
        if (name == "teardown") continue;
        char part[64];
        std::snprintf(part, sizeof part, " %s=%.1f", name.c_str(), lavfReplies[i].second);
        line += part;
      }
    }
    char tail[128];
    std::snprintf(tail, sizeof tail, " first_rtp=%.1f first_key=%.1f picture=%.1f", firstPacket,
                  firstKey, picture);
    std::printf("%s%s\n", line.c_str(), tail);
    std::fflush(stdout);
  }
  av_log_set_callback(av_log_default_callback);
  avformat_network_deinit();
  return failures == 0 ? 0 : 1;
}

// One stream through libavformat: open, probe, decode up to the first
// picture; the time in ms, or -1.
double lavfOne(const char *url, std::latch &go) {
  AVDictionary *opts = nullptr;
  av_dict_set(&opts, "rtsp_transport", "tcp", 0);
  av_dict_set(&opts, "fflags", "nobuffer", 0);
  av_dict_set(&opts, "probesize", "32", 0);
  av_dict_set(&opts, "analyzeduration", "0", 0);
  av_dict_set(&opts, "timeout", "20000000", 0);
  go.arrive_and_wait();
  const auto t0 = Clock::now();
  AVFormatContext *fmt = nullptr;
  AVCodecContext *dec = nullptr;
  AVPacket *pkt = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();
  double ms = -1;
  const AVCodec *codec = nullptr;
  int video = -1;
  if (avformat_open_input(&fmt, url, nullptr, &opts) >= 0 &&
      avformat_find_stream_info(fmt, nullptr) >= 0 &&
      (video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) >= 0 &&
      (dec = avcodec_alloc_context3(codec)) != nullptr &&
      avcodec_parameters_to_context(dec, fmt->streams[video]->codecpar) >= 0) {
    dec->thread_count = 1;
    if (avcodec_open2(dec, codec, nullptr) >= 0) {
      while (ms < 0 && Clock::now() < t0 + std::chrono::seconds(20) &&
             av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == video && avcodec_send_packet(dec, pkt) >= 0 &&
            avcodec_receive_frame(dec, frame) == 0) {
          ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
        av_packet_unref(pkt);
      }
    }
  }
  av_dict_free(&opts);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return ms;
}

int lavfMain(const char *url, int streams, int rounds) {
  av_log_set_level(AV_LOG_ERROR);
  avformat_network_init();
  BenchRoundTimes times;
  for (int r = 0; r < rounds; ++r) {
    std::vector<double> ms(streams, -1);
    std::latch go(streams);
    std::vector<std::thread> threads;
    for (int i = 0; i < streams; ++i) {
      threads.emplace_back([&, i] { ms[i] = lavfOne(url, go); });
    }
    for (auto &t : threads) t.join();
    const BenchRoundTimes::Round round = times.add(ms);
    std::printf("round=%d streams=%d ok=%d mean_ms=%.1f max_ms=%.1f\n", r + 1, streams, round.ok,
                round.mean, round.worst);
    std::fflush(stdout);
  }
  avformat_network_deinit();
  std::printf("streams=%d rounds=%d median_mean_ms=%.1f median_max_ms=%.1f failures=%d\n", streams,
              rounds, benchMedian(times.means), benchMedian(times.maxes), times.failures);
  return times.failures == 0 ? 0 : 1;
}

// First pictures of the facade's streams by play handle: its callbacks get
// the login handle as user pointer, the same for every stream.
// The starting threads sleep on firstShown, as in startOne.
std::mutex firstLock;
std::condition_variable firstShown;
std::map<void *, Clock::time_point> firstByHandle;

void onFacadePicture(void *handle, tagTALVEXPictureDataV30 *, void *) {
  const auto now = Clock::now();
  bool added = false;
  {
    std::lock_guard<std::mutex> g(firstLock);
    added = firstByHandle.emplace(handle, now).second;
  }
  if (added) firstShown.notify_all();
}

// One stream through the facade; the time in ms, or -1.
double facadeOne(const ZQTalvexSDK::Device &device, int channel, std::latch &go,
                 const ZQTalvexSDK::Channel &record) {
  record->channelDetailInfo()->setChannelIndex(channel);
  record->previewInfoBean()->setLiveStreamType(1);
  go.arrive_and_wait();
  const auto t0 = Clock::now();
  ZQTalvexSDK::startLiveWithChannlInfo(record, device, onFacadePicture, nullptr, nullptr, nullptr);
  void *handle = record->previewInfoBean()->streamHandle1();
  if (handle == nullptr) {
    std::fprintf(stderr, "facade start failed: code %d\n",
                 record->previewInfoBean()->lastErrorCode());
    return -1;
  }
  std::unique_lock<std::mutex> g(firstLock);
  if (!firstShown.wait_until(g, t0 + std::chrono::seconds(20),
                             [&] { return firstByHandle.count(handle) != 0; }))
    return -1;
  return std::chrono::duration<double, std::milli>(firstByHandle[handle] - t0).count();
}

int facadeMain(const char *address, int port, const char *user, const char *password, int channel,
               int streams, int rounds) {
  if (!TALVEX_Init()) return 1;
  auto device = benchSdk3Device(address, port, user, password);
  if (device->userId1() == nullptr) {
    std::fprintf(stderr, "login failed: SDK code %d\n", device->lastErrorCode());
    TALVEX_Cleanup();
    return 1;
  }
  BenchRoundTimes times;
  for (int r = 0; r < rounds; ++r) {
    std::vector<double> ms(streams, -1);
    std::vector<ZQTalvexSDK::Channel> records;
    for (int i = 0; i < streams; ++i) records.push_back(std::make_shared<ZQChannelInfoBean>());
    std::latch go(streams);
    std::vector<std::thread> threads;
    for (int i = 0; i < streams; ++i) {
      threads.emplace_back([&, i] { ms[i] = facadeOne(device, channel, go, records[i]); });
    }
    for (auto &t : threads) t.join();
    for (auto &record : records) {
      if (record->previewInfoBean()->streamHandle1() != nullptr)
        ZQTalvexSDK::stopLiveSDK3(record, device);
    }
    {
      std::lock_guard<std::mutex> g(firstLock);
      firstByHandle.clear();
    }
    const BenchRoundTimes::Round round = times.add(ms);
    std::printf("round=%d streams=%d ok=%d mean_ms=%.1f max_ms=%.1f\n", r + 1, streams, round.ok,
                round.mean, round.worst);
    std::fflush(stdout);
  }
  ZQTalvexSDK::logoutSDK3(device);
  TALVEX_Cleanup();
  std::printf("streams=%d rounds=%d median_mean_ms=%.1f median_max_ms=%.1f failures=%d\n", streams,
              rounds, benchMedian(times.means), benchMedian(times.maxes), times.failures);
  return times.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 8 && std::strcmp(argv[1], "facade") == 0) {
    const char *password = std::getenv("TALVEX_PASSWORD");
    if (password == nullptr) {
      std::fprintf(stderr, "set TALVEX_PASSWORD\n");
      return 2;
    }
    return facadeMain(argv[2], std::atoi(argv[3]), argv[4], password, std::atoi(argv[5]),
                      std::clamp(std::atoi(argv[6]), 1, 128),
                      std::clamp(std::atoi(argv[7]), 1, 1000));
  }
  if (argc == 7 && std::strcmp(argv[1], "steps") == 0) {
    const char *password = std::getenv("TALVEX_PASSWORD");
    if (password == nullptr) {
      std::fprintf(stderr, "set TALVEX_PASSWORD\n");
      return 2;
    }
    return stepsMain(argv[2], std::atoi(argv[3]), argv[4], password, std::atoi(argv[5]),
                     std::clamp(std::atoi(argv[6]), 1, 1000));
  }
  if (argc == 4 && std::strcmp(argv[1], "lavf-steps") == 0) {
    return lavfStepsMain(argv[2], std::clamp(std::atoi(argv[3]), 1, 1000));
  }
  if (argc == 5 && std::strcmp(argv[1], "lavf") == 0) {
    return lavfMain(argv[2], std::clamp(std::atoi(argv[3]), 1, 128),
                    std::clamp(std::atoi(argv[4]), 1, 1000));
  }
  if (argc < 7 || argc > 9) {
    std::fprintf(stderr,
                 "usage: %s ADDRESS PORT USER CHANNEL STREAMS ROUNDS [HOLD_S [SETTLE_S]]\n"
                 "       %s lavf URL STREAMS ROUNDS\n"
                 "       %s facade ADDRESS PORT USER CHANNEL STREAMS ROUNDS\n"
                 "       %s steps ADDRESS PORT USER CHANNEL ROUNDS\n"
                 "       %s lavf-steps URL ROUNDS\n",
                 argv[0], argv[0], argv[0], argv[0], argv[0]);
    return 2;
  }
  const char *password = std::getenv("TALVEX_PASSWORD");
  if (password == nullptr) {
    std::fprintf(stderr, "set TALVEX_PASSWORD\n");
    return 2;
  }
  const int channel = std::atoi(argv[4]);
  const int streams = std::clamp(std::atoi(argv[5]), 1, 128);
  const int rounds = std::clamp(std::atoi(argv[6]), 1, 1000);
  const int holdSeconds = argc >= 8 ? std::clamp(std::atoi(argv[7]), 0, 3600) : 0;
  const int settleSeconds = argc == 9 ? std::clamp(std::atoi(argv[8]), 0, 3600) : 0;

  if (!TALVEX_Init()) return 1;
  tagTALVEXDevLoginInfoV30 login{};
  std::snprintf(login.szIPAddr, sizeof login.szIPAddr, "%s", argv[1]);
  login.dwPort = std::atoi(argv[2]);
  std::snprintf(login.szUserName, sizeof login.szUserName, "%s", argv[3]);
  std::snprintf(login.szPassword, sizeof login.szPassword, "%s", password);
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lock{};
  void *user = TALVEX_Login_V30(&login, &lock);
  if (user == nullptr) {
    std::fprintf(stderr, "login failed: SDK code %d\n", TALVEX_GetLastError());
    TALVEX_Cleanup();
    return 1;
  }

  BenchRoundTimes times;
  std::vector<double> cpus, pictures;
  const double baseRss = residentMib();
  for (int r = 0; r < rounds; ++r) {
    std::vector<double> ms(streams, -1);
    std::vector<void *> handles(streams, nullptr);
    auto state = std::make_unique<Stream[]>(streams);
    std::latch go(streams);
    std::vector<std::thread> threads;
    for (int i = 0; i < streams; ++i) {
      threads.emplace_back([&, i] { ms[i] = startOne(user, channel, go, state[i], handles[i]); });
    }
    for (auto &t : threads) t.join();
    char hold[200] = "";
    if (holdSeconds > 0) {
      std::this_thread::sleep_for(std::chrono::seconds(settleSeconds));
      long before = 0, after = 0;
      for (int i = 0; i < streams; ++i) before += state[i].pictures.load();
      const double cpu0 = processCpuMs();
      const long switches0 = processSwitches();
      std::this_thread::sleep_for(std::chrono::seconds(holdSeconds));
      const double cpu = processCpuMs() - cpu0;
      const double wakeups = static_cast<double>(processSwitches() - switches0) / holdSeconds;
      for (int i = 0; i < streams; ++i) after += state[i].pictures.load();
      cpus.push_back(cpu);
      pictures.push_back(static_cast<double>(after - before));
      std::snprintf(hold, sizeof hold,
                    " hold_s=%d cpu_ms=%.0f pictures=%ld rss_mib=%.1f base_rss_mib=%.1f"
                    " wakeups_per_s=%.0f",
                    holdSeconds, cpu, after - before, residentMib(), baseRss, wakeups);
    }
    for (void *h : handles) {
      if (h != nullptr) TALVEX_StopRealPlay(h);
    }
    const BenchRoundTimes::Round round = times.add(ms);
    std::printf("round=%d streams=%d ok=%d mean_ms=%.1f max_ms=%.1f%s\n", r + 1, streams, round.ok,
                round.mean, round.worst, hold);
    std::fflush(stdout);
  }
  TALVEX_Logout(user);
  TALVEX_Cleanup();
  std::printf("streams=%d rounds=%d median_mean_ms=%.1f median_max_ms=%.1f failures=%d", streams,
              rounds, benchMedian(times.means), benchMedian(times.maxes), times.failures);
  if (holdSeconds > 0) {
    std::printf(" median_cpu_ms=%.0f median_pictures=%.0f", benchMedian(cpus),
                benchMedian(pictures));
  }
  std::printf("\n");
  return times.failures == 0 ? 0 : 1;
}
