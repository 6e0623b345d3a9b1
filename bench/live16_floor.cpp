// The floor of the 16-pane live view (bench/run_app_live16.sh): the least a
// program can do to show the same streams the same way. Each stream is read
// by libavformat over RTSP/TCP and decoded by libavcodec on one thread of its
// own (one decoder thread), and each picture scaled (bilinear) in YUV and
// then converted unscaled by libswscale straight into its cell of one
// shared-memory image (XShm) of a 4-column grid of W x H cells, as the app
// draws a pane on the CPU (scaling and converting in one pass to an odd
// width takes libswscale's per-pixel C path: about twice the CPU of all of
// this program's work at 215x176); a display thread puts the image
// into one X window 25 times a second when a cell changed, and waits for the
// X server to have drawn it.
//
//   live16_floor W H SECONDS URL...
//
// Once every stream has drawn a picture, SECONDS of play, then one line,
//   fps MEAN LOWEST
// (the pictures drawn a second, each stream's, their mean and the lowest).
// Fails when a stream shows no picture within 60 s or stops.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace live16_floor {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_stop{false};

int interrupt(void *) { return g_stop.load(std::memory_order_relaxed) ? 1 : 0; }

struct Cell {
  std::mutex lock;  // the cell's pixels in the image
  std::atomic<long> pictures{0};
  std::atomic<bool> failed{false};
  uint8_t *pixels = nullptr;  // its top-left pixel in the image
};

struct Grid {
  int w = 0, h = 0, stride = 0;
  std::atomic<bool> changed{false};
};

void runStream(const char *url, Grid &grid, Cell &cell) {
  AVFormatContext *fmt = avformat_alloc_context();
  fmt->interrupt_callback = {interrupt, nullptr};
  AVDictionary *opts = nullptr;
  av_dict_set(&opts, "rtsp_transport", "tcp", 0);
  av_dict_set(&opts, "timeout", "20000000", 0);
  const bool opened = avformat_open_input(&fmt, url, nullptr, &opts) >= 0;
  av_dict_free(&opts);
  if (!opened || avformat_find_stream_info(fmt, nullptr) < 0) {
    if (opened) avformat_close_input(&fmt);
    cell.failed = true;
    return;
  }
  const int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec *codec =
      video >= 0 ? avcodec_find_decoder(fmt->streams[video]->codecpar->codec_id) : nullptr;
  AVCodecContext *dec = codec ? avcodec_alloc_context3(codec) : nullptr;
  if (!dec || avcodec_parameters_to_context(dec, fmt->streams[video]->codecpar) < 0 ||
      (dec->thread_count = 1, avcodec_open2(dec, codec, nullptr) < 0)) {
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    cell.failed = true;
    return;
  }
  // Scaled in YUV to the cell's size (its rows padded to 16 pixels), then
  // converted unscaled: libswscale's fast paths. The whole runs of 16
  // columns go straight into the cell, the columns past them through a
  // run of 16 of their own, since the conversion writes whole runs.
  const int padded = (grid.w + 15) & ~15, body = grid.w & ~15;
  std::vector<uint8_t> yuv(static_cast<size_t>(padded) * (grid.h + 1) * 3 / 2 + 64, 128);
  uint8_t *planes[3] = {yuv.data(), yuv.data() + static_cast<size_t>(padded) * (grid.h + 1),
                        yuv.data() + static_cast<size_t>(padded) * (grid.h + 1) * 5 / 4};
  const int strides[3] = {padded, padded / 2, padded / 2};
  std::vector<uint32_t> edge(static_cast<size_t>(16) * (grid.h + 1));
  SwsContext *toBody =
      body > 0 ? sws_getContext(body, grid.h, AV_PIX_FMT_YUV420P, body, grid.h, AV_PIX_FMT_BGRA,
                                SWS_BILINEAR, nullptr, nullptr, nullptr)
               : nullptr;
  SwsContext *toEdge =
      body < grid.w ? sws_getContext(16, grid.h, AV_PIX_FMT_YUV420P, 16, grid.h, AV_PIX_FMT_BGRA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr)
                    : nullptr;
  SwsContext *sws = nullptr;
  AVPacket *pkt = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();
  while (!g_stop.load(std::memory_order_relaxed) && av_read_frame(fmt, pkt) >= 0) {
    if (pkt->stream_index == video && avcodec_send_packet(dec, pkt) >= 0) {
      while (avcodec_receive_frame(dec, frame) == 0) {
        sws = sws_getCachedContext(sws, frame->width, frame->height,
                                   static_cast<AVPixelFormat>(frame->format), grid.w, grid.h,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (sws) {
          sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
          std::lock_guard<std::mutex> hold(cell.lock);
          if (toBody) {
            uint8_t *out[1] = {cell.pixels};
            const int outStrides[1] = {grid.stride};
            sws_scale(toBody, planes, strides, 0, grid.h, out, outStrides);
          }
          if (toEdge) {
            const uint8_t *from[3] = {planes[0] + body, planes[1] + body / 2, planes[2] + body / 2};
            uint8_t *out[1] = {reinterpret_cast<uint8_t *>(edge.data())};
            const int outStrides[1] = {16 * 4};
            sws_scale(toEdge, from, strides, 0, grid.h, out, outStrides);
            for (int row = 0; row < grid.h; ++row)
              std::memcpy(cell.pixels + static_cast<size_t>(row) * grid.stride + body * 4,
                          edge.data() + static_cast<size_t>(row) * 16,
                          static_cast<size_t>(grid.w - body) * 4);
          }
        }
        cell.pictures.fetch_add(1, std::memory_order_relaxed);
        grid.changed = true;
        av_frame_unref(frame);
      }
    }
    av_packet_unref(pkt);
  }
  if (!g_stop.load()) cell.failed = true;
  sws_freeContext(sws);
  sws_freeContext(toBody);
  sws_freeContext(toEdge);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
}

}  // namespace live16_floor

int main(int argc, char **argv) {
  using namespace live16_floor;
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s W H SECONDS URL...\n", argv[0]);
    return 2;
  }
  Grid grid;
  grid.w = std::clamp(std::atoi(argv[1]), 2, 4096);
  grid.h = std::clamp(std::atoi(argv[2]), 2, 4096);
  const int seconds = std::clamp(std::atoi(argv[3]), 1, 3600);
  const int streams = argc - 4;
  const int columns = 4, rows = (streams + columns - 1) / columns;
  av_log_set_level(AV_LOG_ERROR);
  avformat_network_init();

  Display *dpy = XOpenDisplay(nullptr);
  if (!dpy || !XShmQueryExtension(dpy)) {
    std::fprintf(stderr, "no X display with XShm\n");
    return 1;
  }
  const int screen = DefaultScreen(dpy);
  const int width = columns * grid.w, height = rows * grid.h;
  Window win = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 0, 0, width, height, 0, 0,
                                   BlackPixel(dpy, screen));
  XMapWindow(dpy, win);
  XShmSegmentInfo shm{};
  XImage *image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen),
                                  ZPixmap, nullptr, &shm, width, height);
  if (!image || image->bits_per_pixel != 32) {
    std::fprintf(stderr, "no 32-bit XShm image\n");
    return 1;
  }
  shm.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  shm.shmaddr = image->data = static_cast<char *>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(dpy, &shm);
  XSync(dpy, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);  // gone once both sides detach
  GC gc = XCreateGC(dpy, win, 0, nullptr);
  grid.stride = image->bytes_per_line;

  auto cells = std::make_unique<Cell[]>(streams);
  std::vector<std::thread> workers;
  for (int i = 0; i < streams; ++i) {
    cells[i].pixels = reinterpret_cast<uint8_t *>(image->data) +
                      static_cast<size_t>(i / columns) * grid.h * grid.stride +
                      static_cast<size_t>(i % columns) * grid.w * 4;
    workers.emplace_back(runStream, argv[4 + i], std::ref(grid), std::ref(cells[i]));
  }
  const auto failed = [&] {
    for (int i = 0; i < streams; ++i)
      if (cells[i].failed.load()) return true;
    return false;
  };
  const auto allShown = [&] {
    for (int i = 0; i < streams; ++i)
      if (cells[i].pictures.load() == 0) return false;
    return true;
  };
  std::vector<long> at(static_cast<size_t>(streams), 0);
  const auto tick = std::chrono::milliseconds(40);
  auto next = Clock::now() + tick;
  const auto giveUp = Clock::now() + std::chrono::seconds(60);
  Clock::time_point start{}, end{};
  int rc = 0;
  while (true) {
    std::this_thread::sleep_until(next);
    next += tick;
    if (failed()) {
      std::fprintf(stderr, "a stream stopped\n");
      rc = 1;
      break;
    }
    if (grid.changed.exchange(false)) {
      for (int i = 0; i < streams; ++i) cells[i].lock.lock();
      XShmPutImage(dpy, win, gc, image, 0, 0, 0, 0, width, height, False);
      XSync(dpy, False);
      for (int i = 0; i < streams; ++i) cells[i].lock.unlock();
    }
    const auto now = Clock::now();
    if (start == Clock::time_point{}) {
      if (allShown()) {
        start = now;
        end = now + std::chrono::seconds(seconds);
        for (int i = 0; i < streams; ++i) at[i] = cells[i].pictures.load();
      } else if (now > giveUp) {
        std::fprintf(stderr, "a stream showed no picture\n");
        rc = 1;
        break;
      }
    } else if (now >= end) {
      const double took = std::chrono::duration<double>(now - start).count();
      double sum = 0, lowest = 1e9;
      for (int i = 0; i < streams; ++i) {
        const double fps = (cells[i].pictures.load() - at[i]) / took;
        sum += fps;
        lowest = std::min(lowest, fps);
      }
      std::printf("fps %.1f %.1f\n", sum / streams, lowest);
      std::fflush(stdout);
      // A moment for the CPU sample at the line.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      break;
    }
  }
  g_stop = true;
  for (auto &w : workers) w.join();
  XShmDetach(dpy, &shm);
  image->data = nullptr;  // the segment's, not malloc's
  XDestroyImage(image);
  shmdt(shm.shmaddr);
  XCloseDisplay(dpy);
  avformat_network_deinit();
  return rc;
}
