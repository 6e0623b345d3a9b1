#include "sdk/media/media_rtsp_early.h"

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace ns_RirIRE {

namespace {

// A start takes a few round trips after PLAY; a budget keeps a start that
// never ends from holding more than that.
constexpr size_t kRtspEarlyBytesMax = 8u << 20;

struct RtspEarlyStore {
  std::mutex lock;
  // Sessions being held; read without the lock so that a packet costs
  // nothing once no start runs.
  std::atomic<int> holding{0};
  size_t bytes = 0;
  std::map<int64_t, std::vector<std::vector<uint8_t>>> packets;
};

RtspEarlyStore &RtspEarly() {
  static RtspEarlyStore s;
  return s;
}

// Takes the session's entry out; the caller holds the lock.
void RtspEarlyErase(RtspEarlyStore &s,
                    std::map<int64_t, std::vector<std::vector<uint8_t>>>::iterator it) {
  for (const auto &packet : it->second) s.bytes -= packet.size();
  s.packets.erase(it);
  s.holding.fetch_sub(1);
}

}  // namespace

void CRtspEarlyPackets::hold(int64_t sessionNo) {
  if (sessionNo < 0) return;
  RtspEarlyStore &s = RtspEarly();
  std::lock_guard<std::mutex> guard(s.lock);
  try {
    if (s.packets.emplace(sessionNo, std::vector<std::vector<uint8_t>>{}).second) {
      s.holding.fetch_add(1);
    }
  } catch (const std::bad_alloc &) {
    // Not held: the stream plays as it did, from its next usable packet.
  }
}

void CRtspEarlyPackets::release(int64_t sessionNo,
                                const std::function<void(const uint8_t *, uint32_t)> &input) {
  RtspEarlyStore &s = RtspEarly();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.packets.find(sessionNo);
  if (it == s.packets.end()) return;
  for (const auto &packet : it->second) {
    input(packet.data(), static_cast<uint32_t>(packet.size()));
  }
  RtspEarlyErase(s, it);
}

void CRtspEarlyPackets::drop(int64_t sessionNo) {
  RtspEarlyStore &s = RtspEarly();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.packets.find(sessionNo);
  if (it != s.packets.end()) RtspEarlyErase(s, it);
}

bool CRtspEarlyPackets::route(int64_t sessionNo, const uint8_t *data, uint32_t length) {
  RtspEarlyStore &s = RtspEarly();
  if (s.holding.load() == 0) return false;
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.packets.find(sessionNo);
  if (it == s.packets.end()) return false;
  if (data == nullptr || length == 0 || s.bytes + length > kRtspEarlyBytesMax) return true;
  try {
    it->second.emplace_back(data, data + length);
    s.bytes += length;
  } catch (const std::bad_alloc &) {
    // Runs on the RTSP client's receive thread: a packet that cannot be
    // kept is lost like a packet lost on the way.
  }
  return true;
}

size_t CRtspEarlyPackets::held() {
  RtspEarlyStore &s = RtspEarly();
  std::lock_guard<std::mutex> guard(s.lock);
  size_t n = 0;
  for (const auto &entry : s.packets) n += entry.second.size();
  return n;
}

}  // namespace ns_RirIRE
