/*
 * Holds the replaceable RTMP function table and a process-wide store for units whose session
 * number has no owner yet. A start is bracketed by beginStart and endStart; in between, the
 * receive path calls route, which keeps unowned units by number. One mutex guards the store, and
 * the callbacks run under it, so they must not call back into this class.
 */
#include "sdk/media/media_rtmp_seam.h"

#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace ns_RirIRE {

namespace {

// A start needs the stream's first units; a budget keeps a session that no
// start claims from holding more than that.
constexpr size_t kHeldBytesMax = 8u << 20;

struct Unclaimed {
  std::mutex lock;
  int starting = 0;
  // Sum of the sizes of the units held for all numbers together; each removal must subtract what
  // it takes out.
  size_t bytes = 0;
  std::map<uint32_t, std::vector<std::vector<uint8_t>>> units;
};

Unclaimed &UnclaimedUnits() {
  static Unclaimed s;
  return s;
}

const CMediaRtmpCalls kRealRtmp = {&::TQRtmp_Init, &::TQRtmp_Cleanup, &::TQRtmp_StartStream,
                                   &::TQRtmp_StopStream};

CMediaRtmpCalls g_rtmp = kRealRtmp;

}  // namespace

const CMediaRtmpCalls &MediaRtmpCalls() { return g_rtmp; }

CMediaRtmpCalls SetMediaRtmpCalls(const CMediaRtmpCalls *calls) {
  const CMediaRtmpCalls before = g_rtmp;
  g_rtmp = kRealRtmp;
  if (calls != nullptr) {
    if (calls->TQRtmp_Init != nullptr) g_rtmp.TQRtmp_Init = calls->TQRtmp_Init;
    if (calls->TQRtmp_Cleanup != nullptr) g_rtmp.TQRtmp_Cleanup = calls->TQRtmp_Cleanup;
    if (calls->TQRtmp_StartStream != nullptr) g_rtmp.TQRtmp_StartStream = calls->TQRtmp_StartStream;
    if (calls->TQRtmp_StopStream != nullptr) g_rtmp.TQRtmp_StopStream = calls->TQRtmp_StopStream;
  }
  return before;
}

void CRtmpUnclaimedUnits::beginStart() {
  Unclaimed &u = UnclaimedUnits();
  std::lock_guard<std::mutex> guard(u.lock);
  ++u.starting;
}

void CRtmpUnclaimedUnits::endStart(int64_t sessionNo,
                                   const std::function<void(uint8_t *, uint32_t)> &input,
                                   const std::function<void()> &publish) {
  Unclaimed &u = UnclaimedUnits();
  std::lock_guard<std::mutex> guard(u.lock);
  // A failed start passes a negative number: nothing is handed over or published, but the count
  // below must still fall.
  if (sessionNo >= 0) {
    auto it = u.units.find(static_cast<uint32_t>(sessionNo));
    if (it != u.units.end()) {
      for (auto &unit : it->second) {
        input(unit.data(), static_cast<uint32_t>(unit.size()));
        u.bytes -= unit.size();
      }
      u.units.erase(it);
    }
    // Still under the lock, so route sees the number as unknown before the held units are
    // delivered, or as known after them.
    publish();
  }
  if (u.starting > 0) --u.starting;
  // With two starts running, the first to end leaves other numbers' units alone, since they may
  // belong to the second.
  if (u.starting == 0) {
    u.units.clear();
    u.bytes = 0;
  }
}

bool CRtmpUnclaimedUnits::route(uint32_t sessionNo, const uint8_t *data, uint32_t length,
                                const std::function<bool(uint32_t *)> &findPort, uint32_t *port) {
  Unclaimed &u = UnclaimedUnits();
  std::lock_guard<std::mutex> guard(u.lock);
  // Looked up under the lock; a lookup before it could miss a publish and hold a unit nobody
  // collects.
  if (findPort(port)) return true;
  // The budget is shared: with 8 MiB held for one number, even one byte for another is refused.
  if (u.starting == 0 || data == nullptr || length == 0 || u.bytes + length > kHeldBytesMax) {
    return false;
  }
  try {
    u.units[sessionNo].emplace_back(data, data + length);
    u.bytes += length;
  } catch (const std::bad_alloc &) {
    // Runs on the RTMP layer's receive thread: a unit that cannot be kept
    // is lost like any unit no session owns.
  }
  return false;
}

void CRtmpUnclaimedUnits::drop(uint32_t sessionNo) {
  Unclaimed &u = UnclaimedUnits();
  std::lock_guard<std::mutex> guard(u.lock);
  auto it = u.units.find(sessionNo);
  if (it == u.units.end()) return;
  for (const auto &unit : it->second) u.bytes -= unit.size();
  u.units.erase(it);
}

size_t CRtmpUnclaimedUnits::held() {
  Unclaimed &u = UnclaimedUnits();
  std::lock_guard<std::mutex> guard(u.lock);
  size_t n = 0;
  for (const auto &entry : u.units) n += entry.second.size();
  return n;
}

}  // namespace ns_RirIRE
