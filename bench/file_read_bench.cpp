// Reads a media file frame by frame through the file front end and prints
// the frame count and the time the reading took.
//
//   file_read_bench read FILE [REPEAT]     one line: frames=N bytes=B seconds=S
//   file_read_bench compare FILE ROUNDS    the front end and libavformat in
//                                          this process, rounds interleaved
//   file_read_bench mkts MP4 TS            packs the MP4's video into the
//                                          system's TS flavour (for the TS run)
//
// compare reads the whole file each round both ways, opening included (the
// front end's probe, index and properties; libavformat's open and stream
// probe), and prints one line per side with the totals, then
//   ratio libavformat/front_end=<seconds of libavformat / seconds of ours>
// (above 1: the front end is faster). A failed open or read on either side
// fails the run.
extern "C" {
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "player/formats/module_file.h"

namespace {

int Read(const char *pcPath, int lRepeat) {
  u64 ullFrames = 0;
  u64 ullBytes = 0;
  double dSeconds = 0;
  for (int i = 0; i < lRepeat; ++i) {
    // Opening (probe, index, properties) counts: ffmpeg's run probes too.
    const auto tStart = std::chrono::steady_clock::now();
    FILE_PARSER_S stRec{};
    const u32 ulRet = File_CreateFileParser(pcPath, &stRec);
    if (ulRet != 0) {
      std::fprintf(stderr, "open %s failed: %u\n", pcPath, ulRet);
      return 1;
    }
    TQPLAYER_FRAME_S stFrame{};
    u32 r = 0;
    while ((r = File_ReadOneFrame(&stRec, &stFrame, 1)) == 0) {
      ++ullFrames;
      ullBytes += stFrame.ulLen;
    }
    File_DestroyFileParser(&stRec);
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    if (r != FILE_ERR_READ_END) {
      std::fprintf(stderr, "read stopped with %u\n", r);
      return 1;
    }
  }
  std::printf("frames=%llu bytes=%llu seconds=%.6f\n", static_cast<unsigned long long>(ullFrames),
              static_cast<unsigned long long>(ullBytes), dSeconds);
  return 0;
}

struct Totals {
  u64 ullFrames = 0;
  u64 ullBytes = 0;
  double dSeconds = 0;
};

bool ReadOurs(const char *pcPath, Totals &t) {
  const auto tStart = std::chrono::steady_clock::now();
  FILE_PARSER_S stRec{};
  const u32 ulRet = File_CreateFileParser(pcPath, &stRec);
  if (ulRet != 0) {
    std::fprintf(stderr, "front end: open %s failed: %u\n", pcPath, ulRet);
    return false;
  }
  TQPLAYER_FRAME_S stFrame{};
  u32 r = 0;
  while ((r = File_ReadOneFrame(&stRec, &stFrame, 1)) == 0) {
    ++t.ullFrames;
    t.ullBytes += stFrame.ulLen;
  }
  File_DestroyFileParser(&stRec);
  t.dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
  if (r != FILE_ERR_READ_END) {
    std::fprintf(stderr, "front end: read stopped with %u\n", r);
    return false;
  }
  return true;
}

// What `ffmpeg -i F -map 0 -c copy -f null -` does to the input, without
// the process: open, probe the streams, read every packet.
bool ReadLavf(const char *pcPath, Totals &t) {
  const auto tStart = std::chrono::steady_clock::now();
  AVFormatContext *pstCtx = nullptr;
  int rc = avformat_open_input(&pstCtx, pcPath, nullptr, nullptr);
  if (rc < 0) {
    std::fprintf(stderr, "libavformat: open %s failed: %d\n", pcPath, rc);
    return false;
  }
  rc = avformat_find_stream_info(pstCtx, nullptr);
  if (rc < 0) {
    std::fprintf(stderr, "libavformat: stream probe of %s failed: %d\n", pcPath, rc);
    avformat_close_input(&pstCtx);
    return false;
  }
  AVPacket *pstPkt = av_packet_alloc();
  while ((rc = av_read_frame(pstCtx, pstPkt)) >= 0) {
    ++t.ullFrames;
    t.ullBytes += static_cast<u64>(pstPkt->size);
    av_packet_unref(pstPkt);
  }
  av_packet_free(&pstPkt);
  avformat_close_input(&pstCtx);
  t.dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
  if (rc != AVERROR_EOF) {
    std::fprintf(stderr, "libavformat: read stopped with %d\n", rc);
    return false;
  }
  return true;
}

int Compare(const char *pcPath, int lRounds) {
  av_log_set_level(AV_LOG_ERROR);
  Totals ours;
  Totals lavf;
  for (int i = 0; i < lRounds; ++i) {
    if (!ReadOurs(pcPath, ours) || !ReadLavf(pcPath, lavf)) return 1;
  }
  std::printf("front_end frames=%llu bytes=%llu seconds=%.6f\n",
              static_cast<unsigned long long>(ours.ullFrames),
              static_cast<unsigned long long>(ours.ullBytes), ours.dSeconds);
  std::printf("libavformat packets=%llu bytes=%llu seconds=%.6f\n",
              static_cast<unsigned long long>(lavf.ullFrames),
              static_cast<unsigned long long>(lavf.ullBytes), lavf.dSeconds);
  std::printf("ratio libavformat/front_end=%.2f\n", lavf.dSeconds / ours.dSeconds);
  return 0;
}

int MakeTs(const char *pcMp4, const char *pcTs) {
  FILE_PARSER_S stRec{};
  if (File_CreateFileParser(pcMp4, &stRec) != 0) {
    std::fprintf(stderr, "open %s failed\n", pcMp4);
    return 1;
  }
  FILE *pOut = std::fopen(pcTs, "wb");
  auto pstMux = std::make_unique<TS_MUX_S>();
  bool bReady = false;
  TQPLAYER_FRAME_S stFrame{};
  while (pOut != nullptr && File_ReadOneFrame(&stRec, &stFrame, 2) == 0) {
    if (!bReady) {
      File_CreatePacketDec(1, stFrame.enPayloadType, TQPLAYER_PAYLOAD_MP2, pstMux.get());
      bReady = true;
    }
    TQPLAYER_FRAME_INFO_S stInfo{stFrame.pucData, static_cast<i32>(stFrame.ulLen),
                                 static_cast<i32>(stFrame.enPayloadType), stFrame.ulFrameType,
                                 stFrame.u64TimeStamp + 90000};
    u8 *pucOut = nullptr;
    u32 ulLen = 0;
    if (File_PacketData(pstMux.get(), &stInfo, 0, &pucOut, &ulLen) == 0) {
      std::fwrite(pucOut, 1, ulLen, pOut);
    }
  }
  File_DestroyFileParser(&stRec);
  if (pOut == nullptr || std::fclose(pOut) != 0) {
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc >= 3 && std::strcmp(argv[1], "read") == 0) {
    return Read(argv[2], argc >= 4 ? std::atoi(argv[3]) : 1);
  }
  if (argc >= 3 && std::strcmp(argv[1], "compare") == 0) {
    return Compare(argv[2], argc >= 4 ? std::atoi(argv[3]) : 1);
  }
  if (argc == 4 && std::strcmp(argv[1], "mkts") == 0) {
    return MakeTs(argv[2], argv[3]);
  }
  std::fprintf(stderr, "usage: %s read FILE [REPEAT] | compare FILE ROUNDS | mkts MP4 TS\n",
               argv[0]);
  return 2;
}
