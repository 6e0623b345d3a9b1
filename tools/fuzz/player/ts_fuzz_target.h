// The TS target of the player fuzzers: the demultiplexer on network-style
// runs of packets, the file front end on a TS file held in memory, and a
// pack-then-parse round trip. Shared by fuzz_ts.cpp and the corpus replay
// test beside the TS module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "player/formats/module_file.h"
#include "player/formats/module_ts.h"

namespace player_fuzz {

// Byte 0 picks the path (bits 0-1) and a small output room (bit 2); byte 1
// sets the run length of the network path; the rest is the input.
inline void FuzzTs(const uint8_t *data, size_t size) {
  if (size < 2) {
    return;
  }
  const uint8_t sel = data[0];
  const size_t run = (static_cast<size_t>(data[1] % 8) + 1) * TS_PACKET_SIZE;
  const uint8_t *in = data + 2;
  const size_t len = size - 2;
  static std::vector<u8> out(FILE_FRAME_BUF_SIZE);

  switch (sel & 3) {
    case 0: {  // network runs
      TS_DEMUX_S st{};
      st.pucOutBuf = out.data();
      st.ulOutCap = (sel & 4) != 0 ? 4096 : 0;
      const u32 cap = st.ulOutCap != 0 ? st.ulOutCap : FILE_FRAME_BUF_SIZE;
      for (size_t at = 0; at < len; at += run) {
        const size_t n = len - at < run ? len - at : run;
        const u32 r = TS_ParseData(in + at, static_cast<i32>(n), &st);
        if (st.ulOutLen > cap) {
          __builtin_trap();
        }
        if (r == 0) {
          st.ulOutLen = 0;
        }
      }
      break;
    }
    case 1: {  // a file
      FILE_PARSER_S rec{};
      std::vector<u8> copy(in, in + len);
      if (copy.empty()) {
        return;
      }
      rec.pFile = fmemopen(copy.data(), copy.size(), "rb");
      if (rec.pFile == nullptr) {
        return;
      }
      // The two 2 MiB working buffers the file front end would allocate,
      // kept for every run: allocating them anew under the sanitizer cost
      // more than the whole parse. Fresh ones hold nothing readable either.
      static std::vector<u8> frameBuf(FILE_FRAME_BUF_SIZE), tsBuf(FILE_FRAME_BUF_SIZE);
      rec.pucFrameBuf = frameBuf.data();
      rec.pucTsBuf = tsBuf.data();
      if (TS_ProbeFile(rec.pFile, &rec.ullFirstPacketOffset) == 1 &&
          File_GetFileProperty(&rec) == 0) {
        TQPLAYER_FRAME_S f{};
        static const u32 kCtrl[] = {1, 4, 5, 3, 0, 2};
        constexpr u32 kCtrlCount = sizeof(kCtrl) / sizeof(kCtrl[0]);
        for (int i = 0; i < 24; ++i) {
          // Two neighbouring controls alternate; the pair wraps at the end.
          const u32 ctrl = kCtrl[((sel >> 2) % kCtrlCount + static_cast<u32>(i % 2)) % kCtrlCount];
          if (File_ReadOneFrame(&rec, &f, ctrl) == 0 && f.ulLen > FILE_FRAME_BUF_SIZE) {
            __builtin_trap();
          }
        }
        File_SetPlayTime(&rec, rec.ulDuration / 2, 25);
        u32 t = 0;
        File_GetPlayTime(&rec, &t);
        File_ReadOneFrame(&rec, &f, 1);
      }
      rec.pucFrameBuf = nullptr;
      rec.pucTsBuf = nullptr;
      File_DestroyFileParser(&rec);
      break;
    }
    default: {  // pack the input as one frame and read it back
      // One multiplexer for every run, every field but its 2 MiB output
      // buffer cleared as a new one is (the packer clears that buffer itself).
      static auto kept = std::make_unique<TS_MUX_S>();
      TS_MUX_S *mux = kept.get();
      auto *raw = reinterpret_cast<u8 *>(mux);
      constexpr size_t kBufAt = offsetof(TS_MUX_S, aucOutBuf);
      constexpr size_t kBufEnd = kBufAt + sizeof(TS_MUX_S::aucOutBuf);
      std::memset(raw, 0, kBufAt);
      std::memset(raw + kBufEnd, 0, sizeof(TS_MUX_S) - kBufEnd);
      const i32 payload = static_cast<i32>(data[1] % 9);
      File_CreatePacketDec(1, (sel & 4) != 0 ? TQPLAYER_PAYLOAD_H265 : TQPLAYER_PAYLOAD_H264,
                           TQPLAYER_PAYLOAD_MP2, mux);
      TQPLAYER_FRAME_INFO_S frame{in, static_cast<i32>(len), payload, (sel >> 3) & 1U, 0x123456};
      u8 *packed = nullptr;
      u32 packedLen = 0;
      if (File_PacketData(mux, &frame, 0, &packed, &packedLen) != 0 || packedLen == 0) {
        return;
      }
      TS_DEMUX_S st{};
      st.pucOutBuf = out.data();
      const u32 r = TS_ParseData(packed, static_cast<i32>(packedLen), &st);
      // With a PAT the PMT declares the frame's stream; H.264 adds a
      // 6-byte AUD in front.
      if (r == 0 && st.ulOutLen >= len) {
        const size_t skip = st.ulOutLen - len;
        if (std::memcmp(out.data() + skip, in, len) != 0) {
          __builtin_trap();
        }
      }
      break;
    }
  }
}

}  // namespace player_fuzz
