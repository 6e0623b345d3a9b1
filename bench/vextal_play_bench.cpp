// CPU per decoded picture of the VexTal player's ports, against ffmpeg
// decoding the same stream on the same schedule.
//
//   vextal_play_bench --file S.h264 --ports N --threads T [--schedule live|flat]
//
// Opens N input-stream ports, feeds every port the stream's access units as
// RTP packets (a few pictures in flight per port at most), counts the
// decoded pictures handed to the callback and prints the process CPU time
// per picture. The packets are made before the clock starts and the feeder
// sleeps until a picture comes, so that what is timed is the ports' work,
// not the sender's. Then runs ffmpeg N times at once on the same file
// (`-threads T -thread_type frame -f null`, T: the decoder threads the
// player gives the picture) and prints its CPU time per picture (user +
// system of the children), and the ratio (ffmpeg / ours: above 1 means the
// ports spend less per picture).
//
// Both sides decode on one schedule, as a decoder's cost per picture
// depends on it: one that waits between pictures finds its caches cold
// again each time and spends more on the same picture than one decoding
// without a pause.
//   live (default): the packets carry 25 fps time stamps, so the picture
//     thread shows a picture every 40 ms and the feeder, held to a few
//     pictures ahead, follows it, as a camera's stream comes; ffmpeg reads
//     the file at its own rate (-re).
//   flat: the time stamps are 125 ms apart (8 fps), under the rate from
//     which the picture thread paces, so every picture is handed on as soon
//     as it is decoded and the feeder runs ahead as fast as the ports take
//     the stream; ffmpeg decodes as fast as it can.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vextal/play/xplayer.h"

namespace {

using Bytes = std::vector<u8>;

std::vector<Bytes> AccessUnits(const Bytes &d) {
  std::vector<Bytes> aus;
  size_t i = 0;
  size_t start = SIZE_MAX;
  const auto flush = [&](size_t end) {
    if (start == SIZE_MAX) return;
    while (end > start && d[end - 1] == 0) --end;
    const int type = d[start] & 0x1F;
    if (type == 9 || aus.empty()) aus.emplace_back();
    aus.back().push_back(0);
    aus.back().insert(aus.back().end(), {0, 0, 1});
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

std::vector<Bytes> Packets(const Bytes &au, u32 ulTs, u16 *pusSeq) {
  std::vector<Bytes> out;
  std::vector<std::pair<size_t, size_t>> nals;
  for (size_t i = 0; i + 4 <= au.size();) {
    if (au[i] == 0 && au[i + 1] == 0 && au[i + 2] == 0 && au[i + 3] == 1) {
      if (!nals.empty()) nals.back().second = i;
      nals.push_back({i + 4, au.size()});
      i += 4;
    } else {
      ++i;
    }
  }
  for (size_t n = 0; n < nals.size(); ++n) {
    const u8 *nal = au.data() + nals[n].first;
    const size_t len = nals[n].second - nals[n].first;
    const bool last = n + 1 == nals.size();
    for (size_t pos = 1; pos < len || len == 1; pos += 1400) {
      const size_t take = len == 1 ? 0 : std::min<size_t>(1400, len - pos);
      const bool end = pos + take >= len;
      Bytes p = {0x80,
                 static_cast<u8>(((last && end) ? 0x80 : 0) | 96),
                 static_cast<u8>(*pusSeq >> 8),
                 static_cast<u8>(*pusSeq),
                 static_cast<u8>(ulTs >> 24),
                 static_cast<u8>(ulTs >> 16),
                 static_cast<u8>(ulTs >> 8),
                 static_cast<u8>(ulTs),
                 0,
                 0,
                 0,
                 1};
      ++*pusSeq;
      p.push_back(static_cast<u8>((nal[0] & 0xE0) | 28));
      p.push_back(static_cast<u8>((pos == 1 ? 0x80 : 0) | (end ? 0x40 : 0) | (nal[0] & 0x1F)));
      p.insert(p.end(), nal + pos, nal + pos + take);
      out.push_back(std::move(p));
      if (len == 1) break;
    }
  }
  return out;
}

std::atomic<u64> g_pictures[XPLAYER_PORT_COUNT];
// Pictures a port may lag behind what it was fed (decoder threads hold a
// few); fewer than the picture queue holds: 10 pictures at 25 fps, 4 at
// 8 fps.
constexpr u64 kInFlightLive = 8;
constexpr u64 kInFlightFlat = 3;

std::mutex g_lock;
std::condition_variable g_picture;

void OnPicture(u32 ulPort, void *, u64, u64, void *, u32) {
  g_pictures[ulPort].fetch_add(1);
  std::lock_guard<std::mutex> guard(g_lock);
  g_picture.notify_all();
}

// Waits until the port has handed out `want` pictures or `limit` passed.
void WaitPictures(u32 ulPort, u64 want, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> guard(g_lock);
  g_picture.wait_for(guard, limit, [&] { return g_pictures[ulPort].load() >= want; });
}

double CpuSeconds(int who) {
  rusage ru{};
  getrusage(who, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  std::string file;
  u32 ulPorts = 1;
  int threads = 1;
  std::string schedule = "live";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--file") file = argv[i + 1];
    if (a == "--ports") ulPorts = static_cast<u32>(std::atoi(argv[i + 1]));
    if (a == "--threads") threads = std::atoi(argv[i + 1]);
    if (a == "--schedule") schedule = argv[i + 1];
  }
  std::ifstream f(file, std::ios::binary);
  const Bytes data((std::istreambuf_iterator<char>(f)), {});
  const std::vector<Bytes> aus = AccessUnits(data);
  const bool bLive = schedule == "live";
  if (aus.empty() || ulPorts == 0 || ulPorts > XPLAYER_PORT_COUNT ||
      (!bLive && schedule != "flat")) {
    std::fprintf(stderr, "usage: %s --file S.h264 --ports N --threads T [--schedule live|flat]\n",
                 argv[0]);
    return 2;
  }
  const u32 ulTsStep = bLive ? 90000 / 25 : 90000 / 8;
  const u64 ulInFlight = bLive ? kInFlightLive : kInFlightFlat;
  std::vector<std::vector<std::vector<Bytes>>> packets(ulPorts);
  for (u32 k = 0; k < ulPorts; ++k) {
    u16 seq = 1;
    for (size_t i = 0; i < aus.size(); ++i)
      packets[k].push_back(Packets(aus[i], static_cast<u32>(ulTsStep * i), &seq));
  }
  XPlayer_Startup();
  std::vector<u32> ports(ulPorts);
  for (u32 &p : ports) {
    XPlayer_GetPort(&p);
    XPlayer_SetDecodeVideoMediaDataCB(p, OnPicture, 1, 0, 0, nullptr);
  }
  const double cpu0 = CpuSeconds(RUSAGE_SELF);
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<bool> opened(ulPorts, false);
  for (size_t i = 0; i < aus.size(); ++i) {
    for (u32 k = 0; k < ulPorts; ++k) {
      for (const Bytes &p : packets[k][i]) {
        if (!opened[k]) {  // the port's first packet opens its stream
          opened[k] = true;
          XPlayer_OpenInputStream(ports[k], p.data(), static_cast<u32>(p.size()));
        } else {
          XPlayer_InputMediaData(ports[k], p.data(), static_cast<u32>(p.size()));
        }
      }
    }
    for (u32 k = 0; k < ulPorts; ++k) {
      if (i + 1 > ulInFlight) WaitPictures(ports[k], i + 1 - ulInFlight, std::chrono::seconds(5));
    }
  }
  // The last pictures: the decoder holds back as many as it has threads
  // until more input comes, so whatever has not come out within 2 s is not
  // counted (nor does ffmpeg's side count what it does not decode).
  for (u32 k = 0; k < ulPorts; ++k) WaitPictures(ports[k], aus.size(), std::chrono::seconds(2));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  u64 pictures = 0;
  for (u32 p : ports) {
    pictures += g_pictures[p].load();
    XPlayer_FreePort(p);
  }
  const double ours = (CpuSeconds(RUSAGE_SELF) - cpu0) / static_cast<double>(pictures);
  XPlayer_Cleanup();

  const double child0 = CpuSeconds(RUSAGE_CHILDREN);
  for (u32 k = 0; k < ulPorts; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string t = std::to_string(threads);
      if (bLive) {
        execlp("ffmpeg", "ffmpeg", "-nostdin", "-v", "error", "-re", "-threads", t.c_str(),
               "-thread_type", "frame", "-i", file.c_str(), "-f", "null", "-",
               static_cast<char *>(nullptr));
      } else {
        execlp("ffmpeg", "ffmpeg", "-nostdin", "-v", "error", "-threads", t.c_str(), "-thread_type",
               "frame", "-i", file.c_str(), "-f", "null", "-", static_cast<char *>(nullptr));
      }
      _exit(127);
    }
  }
  for (u32 k = 0; k < ulPorts; ++k) {
    int status = 0;
    wait(&status);
  }
  const double theirs =
      (CpuSeconds(RUSAGE_CHILDREN) - child0) / static_cast<double>(aus.size() * ulPorts);
  std::printf(
      "schedule %s ports %u pictures %llu wall %.2f s ours %.3f ms/picture ffmpeg(%s-threads %d) "
      "%.3f ms/picture ratio %.2f\n",
      schedule.c_str(), ulPorts, static_cast<unsigned long long>(pictures), wall, ours * 1e3,
      bLive ? "-re " : "", threads, theirs * 1e3, theirs / ours);
  return 0;
}
