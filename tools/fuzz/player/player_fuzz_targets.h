// One entry per player parser under test. The libFuzzer harnesses beside
// this file call these, and so does the corpus replay test of the main build
// (player/core/module_sei_fuzz_corpus_test.cpp), so the seeds kept here run
// on every test run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "player/core/codec.h"
#include "player/core/module_iva.h"
#include "player/core/module_rtp.h"
#include "player/core/module_scramble.h"
#include "player/core/module_sei.h"
#include "player/core/net_recv.h"
#include "player/core/player_manager.h"
#include "player/core/stream_formats.h"

namespace player_fuzz {

// SEI parser. Byte 0 picks the codec (bit 0: H.265) and extra work (bit 1:
// the rest also goes through the analysis-stream parser; bit 2: the frame is
// descrambled with a fixed key afterwards). The rest is parsed as two
// access units in a row on one record, so that state from the first one
// (block counts, table sizes) meets the second.
inline void FuzzSei(const uint8_t *data, size_t size) {
  if (size < 1) {
    return;
  }
  const uint8_t sel = data[0];
  const u32 codec = (sel & 1) != 0 ? CODEC_H265 : CODEC_H264;
  std::vector<u8> frame(data + 1, data + size);
  tagSeiInfoS sei;
  Sei_InitSeiInfo(&sei);
  const size_t half = frame.size() / 2;
  if (half > 0) {
    Sei_Parse(codec, frame.data(), static_cast<i32>(half), &sei);
  }
  if (!frame.empty()) {
    Sei_Parse(codec, frame.data(), static_cast<i32>(frame.size()), &sei);
  }
  // Whatever the parser stored must describe memory it owns.
  if ((sei.ulFlags & SEI_FLAG_BLOCK_GROUP) != 0) {
    for (u32 i = 0; i < sei.ulBlockCount; ++i) {
      const tagSeiBlockS &b = sei.pstBlockTab[i];
      if (static_cast<u64>(b.ulOffset) + b.ulLength > frame.size()) {
        __builtin_trap();
      }
    }
  }
  tagIvaInfoS *copy = DataCopy(25, &sei.stIvaInfo, 1);
  DataFree(copy);
  if ((sel & 2) != 0) {
    tagIvaInfoS iva;
    std::memset(&iva, 0, sizeof(iva));
    iva.bEnableA = 1;
    iva.ulType0Capacity = iva.ulRuleCapacity = iva.ulTargetCapacity = IVA_START_CAPACITY;
    DataParse(&iva, frame.data(), static_cast<u32>(frame.size()));
    DataFree(DataCopy(25, &iva, 0));
    DataRelease(&iva);
  }
  if ((sel & 4) != 0 && !frame.empty()) {
    tagScrambleKeyS key{};
    key.ulKeyValue = 0x5A;
    u32 len = static_cast<u32>(frame.size());
    SCRAMBLE_Descramble(&key, codec, (sel & 8) != 0 ? 1 : 0, frame.data(), &len);
    if (len > frame.size()) {
      __builtin_trap();
    }
  }
  Sei_FreeSeiInfo(&sei);
}

// Splits the input into packets: each is a 2-byte big-endian length and its
// bytes; a short tail is one last packet.
template <typename Fn>
inline void ForEachPacket(const uint8_t *data, size_t size, Fn fn) {
  size_t pos = 0;
  while (pos < size) {
    if (size - pos < 2) {
      fn(data + pos, size - pos);
      return;
    }
    size_t len = (static_cast<size_t>(data[pos]) << 8) | data[pos + 1];
    pos += 2;
    if (len > size - pos) {
      len = size - pos;
    }
    fn(data + pos, len);
    pos += len;
  }
}

// RTP depacketiser. Byte 0 picks the payload map (none, H.264/H.265 on 96
// and 97, or AAC and JPEG) and, by its next digit in base 3, the profile
// (the player's, or the older device SDK's).
inline void FuzzRtp(const uint8_t *data, size_t size) {
  if (size < 1) {
    return;
  }
  static std::vector<u8> video(0x200000);
  static std::vector<u8> audio(10240);
  RTP_STREAM_INFO_S v;
  RTP_STREAM_INFO_S a;
  std::memset(&v, 0, sizeof(v));
  std::memset(&a, 0, sizeof(a));
  v.pcFrameBuf = video.data();
  v.ulFrameBufSize = static_cast<u32>(video.size());
  a.pcFrameBuf = audio.data();
  a.ulFrameBufSize = static_cast<u32>(audio.size());
  if ((data[0] / 3) % 2 == 1) {
    v.pstProfile = &RTP_VEXTAL_PROFILE;
    a.pstProfile = &RTP_VEXTAL_PROFILE;
  }
  TQPLAYER_AUDIO_INFO_S ai{};
  PLAYER_PAYLOAD_ENTRY_S map[2] = {};
  const PLAYER_PAYLOAD_ENTRY_S *pstMap = nullptr;
  switch (data[0] % 3) {
    case 1:
      map[0] = {96, static_cast<i32>(CODEC_H264), 90000};
      map[1] = {97, static_cast<i32>(CODEC_H265), 90000};
      pstMap = map;
      break;
    case 2:
      map[0] = {96, static_cast<i32>(CODEC_AAC), 16000};
      map[1] = {26, static_cast<i32>(CODEC_JPEG), 90000};
      pstMap = map;
      break;
    default: break;
  }
  ForEachPacket(data + 1, size - 1, [&](const uint8_t *p, size_t n) {
    RTP_ProcessPacket(p, static_cast<u32>(n), pstMap, &ai, &v, &a);
    if (v.ulFrameLen > v.ulFrameBufSize || a.ulFrameLen > a.ulFrameBufSize) {
      __builtin_trap();
    }
    RTP_IsFrameEndPacket(p, static_cast<u32>(n), pstMap);
  });
  if (v.ulFrameLen > 0) {
    const u8 *unit = nullptr;
    u32 unitLen = 0;
    RTP_CheckKeyFrame(v.ulPayloadKind, v.pcFrameBuf, v.ulFrameLen);
    RTP_CheckKeyFrameAs(RTP_VEXTAL_PROFILE, v.ulPayloadKind, v.pcFrameBuf, v.ulFrameLen);
    RTP_FindDataByNAL(v.ulPayloadKind, 7, v.pcFrameBuf, v.ulFrameLen, &unit, &unitLen);
  }
}

// Stream parser of a port: packets of the input go through
// Player_ParseStream one after the other on one port record.
// The buffers are made once: a fresh port record per input is enough.
struct StreamPort {
  std::unique_ptr<tagPlayerPortS> port = std::make_unique<tagPlayerPortS>();
  static std::vector<u8> &Buf(int which, size_t size) {
    static std::vector<u8> bufs[4];
    if (bufs[which].size() != size) {
      bufs[which].assign(size, 0);
    }
    return bufs[which];
  }
  std::vector<u8> &recv = Buf(0, PLAYER_TCP_RECV_BUF_SIZE);
  std::vector<u8> &tmp = Buf(1, PLAYER_TCP_RECV_BUF_SIZE);
  std::vector<u8> &frame = Buf(2, PLAYER_FRAME_BUF_SIZE);
  std::vector<u8> &audio = Buf(3, PLAYER_RTP_AUDIO_BUF_SIZE);
  PLAYER_PAYLOAD_ENTRY_S map[2] = {};
  explicit StreamPort(uint8_t sel) {
    tagPlayerPortS *p = port.get();
    p->ulPort = 9;
    p->recv.pcRecvDataAddr = recv.data();
    p->recv.pcRecvDataTmpAddr = tmp.data();
    p->recv.pcFrameDataAddr = frame.data();
    p->recv.ulFrameDataSize = static_cast<u32>(frame.size());
    p->recv.pcRtpAudioFrameDataAddr = audio.data();
    p->recv.ulRtpAudioFrameDataSize = static_cast<u32>(audio.size());
    if ((sel & 1) != 0) {
      map[0] = {96, static_cast<i32>(CODEC_H264), 90000};
      map[1] = {97, static_cast<i32>(CODEC_AAC), 16000};
      p->pstPayloadMap = map;
    }
  }
  // FLV input makes the port its own parser; a real port frees it with
  // the port, this one here.
  ~StreamPort() { Player_ReleaseFlvParser(port.get()); }
};

inline void FuzzStream(const uint8_t *data, size_t size) {
  if (size < 1) {
    return;
  }
  StreamPort sp(data[0]);
  ForEachPacket(data + 1, size - 1, [&](const uint8_t *p, size_t n) {
    const u32 ret = Player_ParseStream(p, static_cast<u32>(n), sp.port.get());
    const PLAYER_CUR_FRAME_S &cur = sp.port->recv.stFrame;
    if (ret == 0 && cur.ulLen > 0 && cur.pucData == nullptr) {
      __builtin_trap();
    }
  });
}

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline std::vector<Target> targets() {
  return {{"sei", FuzzSei}, {"rtp", FuzzRtp}, {"stream", FuzzStream}};
}

}  // namespace player_fuzz
