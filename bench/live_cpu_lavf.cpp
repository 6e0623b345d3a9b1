// The fair reference of the live CPU bench (bench/run_live_1080p.sh): STREAMS
// views of one URL in ONE process, as ours runs them, each read by
// libavformat over RTSP/TCP on a thread of its own and decoded by libavcodec,
// video at THREADS frame threads as the player picks them, audio decoded
// too. Once every view has decoded a picture and SETTLE_S seconds more, the
// process CPU time (user + system), the pictures decoded and the context
// switches over HOLD_S seconds are taken, and the resident memory at the end
// of the hold.
//
//   live_cpu_lavf URL STREAMS THREADS HOLD_S SETTLE_S
//
// Prints, in the form of live_start_bench's hold line,
//   round=1 streams=N cpu_ms=C pictures=P rss_mib=R base_rss_mib=B wakeups_per_s=W
// (base_rss_mib: the process before any stream). Fails when a view does not
// show a picture within 30 s or stops delivering.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace live_cpu_lavf {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_stop{false};

int interrupt(void *) { return g_stop.load(std::memory_order_relaxed) ? 1 : 0; }

struct View {
  std::atomic<long> pictures{0};
  std::atomic<bool> failed{false};
};

double processCpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(ru.ru_utime) + ms(ru.ru_stime);
}

long processSwitches() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_nvcsw + ru.ru_nivcsw;
}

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

AVCodecContext *openDecoder(const AVStream *st, int threads) {
  const AVCodec *codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  AVCodecContext *dec = avcodec_alloc_context3(codec);
  if (dec == nullptr || avcodec_parameters_to_context(dec, st->codecpar) < 0) {
    avcodec_free_context(&dec);
    return nullptr;
  }
  dec->thread_count = threads;
  dec->thread_type = FF_THREAD_FRAME;
  if (avcodec_open2(dec, codec, nullptr) < 0) avcodec_free_context(&dec);
  return dec;
}

// One view: reads and decodes until told to stop.
void runView(const char *url, int threads, View &view) {
  AVFormatContext *fmt = avformat_alloc_context();
  fmt->interrupt_callback = {interrupt, nullptr};
  AVDictionary *opts = nullptr;
  av_dict_set(&opts, "rtsp_transport", "tcp", 0);
  av_dict_set(&opts, "timeout", "20000000", 0);
  const bool opened = avformat_open_input(&fmt, url, nullptr, &opts) >= 0;
  av_dict_free(&opts);
  if (!opened || avformat_find_stream_info(fmt, nullptr) < 0) {
    if (opened) avformat_close_input(&fmt);
    view.failed = true;
    return;
  }
  std::vector<AVCodecContext *> decoders(fmt->nb_streams, nullptr);
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    const AVMediaType type = fmt->streams[i]->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_VIDEO) decoders[i] = openDecoder(fmt->streams[i], threads);
    if (type == AVMEDIA_TYPE_AUDIO) decoders[i] = openDecoder(fmt->streams[i], 1);
  }
  AVPacket *pkt = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();
  while (!g_stop.load(std::memory_order_relaxed) && av_read_frame(fmt, pkt) >= 0) {
    const unsigned s = static_cast<unsigned>(pkt->stream_index);
    AVCodecContext *dec = s < decoders.size() ? decoders[s] : nullptr;
    if (dec != nullptr && avcodec_send_packet(dec, pkt) >= 0) {
      while (avcodec_receive_frame(dec, frame) == 0) {
        if (dec->codec_type == AVMEDIA_TYPE_VIDEO)
          view.pictures.fetch_add(1, std::memory_order_relaxed);
        av_frame_unref(frame);
      }
    }
    av_packet_unref(pkt);
  }
  if (!g_stop.load()) view.failed = true;
  av_frame_free(&frame);
  av_packet_free(&pkt);
  for (AVCodecContext *&d : decoders) avcodec_free_context(&d);
  avformat_close_input(&fmt);
}

}  // namespace live_cpu_lavf

int main(int argc, char **argv) {
  using namespace live_cpu_lavf;
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s URL STREAMS THREADS HOLD_S SETTLE_S\n", argv[0]);
    return 2;
  }
  const char *url = argv[1];
  const int streams = std::clamp(std::atoi(argv[2]), 1, 128);
  const int threads = std::clamp(std::atoi(argv[3]), 1, 64);
  const int hold = std::clamp(std::atoi(argv[4]), 1, 3600);
  const int settle = std::clamp(std::atoi(argv[5]), 0, 3600);
  av_log_set_level(AV_LOG_ERROR);
  avformat_network_init();
  const double baseRss = residentMib();
  auto views = std::make_unique<View[]>(streams);
  std::vector<std::thread> workers;
  for (int i = 0; i < streams; ++i) workers.emplace_back(runView, url, threads, std::ref(views[i]));
  auto total = [&] {
    long sum = 0;
    for (int i = 0; i < streams; ++i) sum += views[i].pictures.load();
    return sum;
  };
  auto anyFailed = [&] {
    for (int i = 0; i < streams; ++i)
      if (views[i].failed.load()) return true;
    return false;
  };
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  bool all = false;
  while (!all && !anyFailed() && Clock::now() < deadline) {
    all = true;
    for (int i = 0; i < streams; ++i) all = all && views[i].pictures.load() > 0;
    if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int rc = 0;
  if (!all) {
    std::fprintf(stderr, "a view showed no picture\n");
    rc = 1;
  } else {
    std::this_thread::sleep_for(std::chrono::seconds(settle));
    const long before = total();
    const double cpu0 = processCpuMs();
    const long switches0 = processSwitches();
    std::this_thread::sleep_for(std::chrono::seconds(hold));
    const double cpu = processCpuMs() - cpu0;
    const double wakeups = static_cast<double>(processSwitches() - switches0) / hold;
    const long pictures = total() - before;
    const double rss = residentMib();
    if (anyFailed()) {
      std::fprintf(stderr, "a view stopped during the hold\n");
      rc = 1;
    }
    std::printf(
        "round=1 streams=%d cpu_ms=%.0f pictures=%ld rss_mib=%.1f base_rss_mib=%.1f "
        "wakeups_per_s=%.0f\n",
        streams, cpu, pictures, rss, baseRss, wakeups);
  }
  g_stop = true;
  for (auto &w : workers) w.join();
  avformat_network_deinit();
  return rc;
}
