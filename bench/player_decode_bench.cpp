// Decoding rate of an H.264 elementary stream pushed through a player port
// and decoded by the codec module.
//
//   player_decode_bench --file S [--threads 1|2|6]
//
// Every access unit is pushed with TQPlayer_InputMediaData, taken from the
// port's packet queue and decoded with CODE_Decoder; the held pictures are
// drained at the end. The port's own decode thread is ended first: the bench
// is the queue's one reader. The codec module picks its decoder's thread
// count from the picture size it is given, so the bench declares a size that
// yields the count asked for (640x480: 1, 1280x720: 2, 1920x1088: 6); the
// stream itself is decoded at its own size. Prints one line: threads,
// frames, wall seconds, CPU seconds (user+system, all threads) and frames
// per second.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/base/player_os.h"
#include "player/core/codec.h"
#include "player/core/module_queue.h"
#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"

namespace {

std::vector<std::vector<uint8_t>> AccessUnits(const std::vector<uint8_t> &d) {
  // Split before every access-unit delimiter; NAL units keep their own
  // start codes, widened to four bytes.
  std::vector<std::vector<uint8_t>> aus;
  size_t i = 0;
  size_t start = SIZE_MAX;
  auto flush = [&](size_t end) {
    if (start == SIZE_MAX) return;
    while (end > start && d[end - 1] == 0) --end;
    int type = d[start] & 0x1F;
    if (type == 9 || aus.empty()) aus.emplace_back();
    static const uint8_t sc[4] = {0, 0, 0, 1};
    aus.back().insert(aus.back().end(), sc, sc + 4);
    aus.back().insert(aus.back().end(), d.begin() + static_cast<long>(start),
                      d.begin() + static_cast<long>(end));
  };
  while (i + 3 <= d.size()) {
    if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
      flush(i);
      start = i + 3;
      i += 3;
    } else {
      ++i;
    }
  }
  flush(d.size());
  return aus;
}

double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  std::string file;
  int threads = 6;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
      file = argv[++i];
    } else if (strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      threads = atoi(argv[++i]);
    }
  }
  u32 declared_w = 0;
  u32 declared_h = 0;
  switch (threads) {
    case 1: declared_w = 640, declared_h = 480; break;
    case 2: declared_w = 1280, declared_h = 720; break;
    case 6: declared_w = 1920, declared_h = 1088; break;
    default: fprintf(stderr, "--threads takes 1, 2 or 6\n"); return 2;
  }
  std::ifstream f(file, std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), {});
  if (data.empty()) {
    fprintf(stderr, "usage: %s --file STREAM.264 [--threads 1|2|6]\n", argv[0]);
    return 2;
  }
  auto aus = AccessUnits(data);

  if (!TQPlayer_Init()) return 1;
  u32 port = 0;
  if (!TQPlayer_AllocPort(&port) || !TQPlayer_OpenInputStream(port, nullptr, 0)) return 1;
  tagPlayerPortS *pstPort = Player_GetPort(port);
  pstPort->bDecodeRun.store(0);
  QUEUE_WakeReader(&pstPort->stPacketQueue);
  VORN_SDK_thr_join(pstPort->hDecodeThread);
  pstPort->hDecodeThread = 0;

  tagCodecS codec;
  memset(&codec, 0, sizeof(codec));
  tagDecodedFrameS pic;
  memset(&pic, 0, sizeof(pic));
  pthread_mutex_init(&pic.stLock, nullptr);
  bool created = false;
  long frames = 0;
  long errors = 0;
  auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = CpuSeconds();
  for (size_t i = 0; i < aus.size(); ++i) {
    if (!TQPlayer_InputMediaData(port, aus[i].data(), static_cast<u32>(aus[i].size()))) {
      ++errors;
      continue;
    }
    u8 *au = nullptr;
    u32 len = 0;
    if (QUEUE_GetPacket(&pstPort->stPacketQueue, &au, &len) != 0) {
      ++errors;
      continue;
    }
    if (!created) {
      tagCodecCreateParamS param = {0, declared_w, declared_h, 25, 1};
      if (CODE_CreateCode(1, CODEC_H264, &param, &codec) != 0) return 1;
      created = true;
    }
    tagCodecInputS in = {au, len, 0, i == 0 ? 0 : 1};
    u32 r = CODE_Decoder(&codec, &in, 0, &pic, 0);
    if (r == 0) {
      ++frames;
    } else if (r != 0x21A) {
      ++errors;
    }
  }
  for (int i = 0; i < 64; ++i) {
    tagCodecInputS in = {nullptr, 0, 0, 1};
    if (CODE_Decoder(&codec, &in, 0, &pic, 0) != 0) break;
    ++frames;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  CODE_FreeCode(&codec);
  pthread_mutex_destroy(&pic.stLock);
  TQPlayer_CloseInputStream(port);
  TQPlayer_FreePort(port);
  TQPlayer_Cleanup();
  printf("player_decode threads=%d frames=%ld errors=%ld seconds=%.3f cpu_seconds=%.3f fps=%.1f\n",
         threads, frames, errors, secs, cpu, frames / secs);
  return errors == 0 ? 0 : 1;
}
