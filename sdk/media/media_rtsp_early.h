// RTSP interleaved packets that arrive while a start is still giving the
// player its payload map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace ns_RirIRE {

// The RTSP client hands packets over from the PLAY reply on, but the
// session learns the stream's payload types (and the AAC configuration)
// only when the start returns. A packet the player takes before it has the
// map is depacketised by the default types and lost; for a stream whose
// parameter sets come once, in band before the first key frame, that loses
// every picture. So from just before the start until the map is in place a
// session's packets are held, then given to the player first.
class CRtspEarlyPackets {
 public:
  // Packets of this stream session number are held from now on.
  static void hold(int64_t sessionNo);
  // The player has its map: the held packets go to `input` in arrival
  // order, and from then on the data path delivers packets itself, with no
  // packet of the number passing in between.
  static void release(int64_t sessionNo,
                      const std::function<void(const uint8_t *, uint32_t)> &input);
  // The start failed or the session stopped: what is held goes.
  static void drop(int64_t sessionNo);
  // The data path: true when the packet was kept for a start still running
  // (the caller must not deliver it), false when the caller delivers it.
  // Past the budget a held session's packets are dropped, never delivered
  // ahead of those held.
  static bool route(int64_t sessionNo, const uint8_t *data, uint32_t length);
  // Number of packets held now; for tests.
  static size_t held();
};

}  // namespace ns_RirIRE
