// The queue of decoded pictures between a port's decode thread and its YUV
// thread: a fixed ring of picture buffers, put with their time stamps and
// taken in order, waited on by the thread that paces them out.
#include <chrono>
#include <new>
#include <system_error>
#include <cstring>
#include <memory>
#include <mutex>

#include "player/base/byte_reader.h"
#include "player/base/player_os.h"
#include "player/core/module_scramble.h"
#include "player/core/sps_reader.h"
#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_port.h"
#include "vextal/play/xplayer_report.h"
#include "vextal/play/xxcodec.h"

namespace vextal_play {

u32 YuvQueue::Create(u32 ulDepth, u32 ulWidth, u32 ulHeight) {
  if (ulDepth > kYuvQueueMaxDepth) {
    PLAYER_LOG(PLAYER_LOG_WARN, "limit ulBufNum %d to %d", static_cast<int>(ulDepth),
               static_cast<int>(kYuvQueueMaxDepth));
    ulDepth = kYuvQueueMaxDepth;
  }
  u64 ullBytes = (static_cast<u64>(ulWidth) + 16) * (static_cast<u64>(ulHeight) + 16);
  if (ullBytes == 0 || ullBytes > kYuvPlaneMaxBytes) {
    ullBytes = kYuvPlaneMaxBytes;
  }
  const u32 ulBytes = static_cast<u32>(ullBytes);
  // The planes are made before the lock is taken: the picture thread only
  // ever sees a queue without slots or one with all of them.
  std::vector<YuvPicture> slots(ulDepth + 1);
  for (YuvPicture &stSlot : slots) {
    for (int p = 0; p < 3; ++p) {
      const u32 ulSize = p == 0 ? ulBytes : ulBytes / 4;
      stSlot.apucPlane[p].reset(new (std::nothrow) u8[ulSize]);
      if (stSlot.apucPlane[p] == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "malloc (size:%d) failed", static_cast<int>(ulSize));
        Destroy();
        return kYuvQueueNoMemory;
      }
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_slots = std::move(slots);
  m_ulRead = 0;
  m_ulWrite = 0;
  m_ulDepth = ulDepth;
  m_ulPlaneBytes = ulBytes;
  PLAYER_LOG(PLAYER_LOG_INFO, "queue Maxlen:%d", static_cast<int>(m_slots.size()));
  return 0;
}

void YuvQueue::Destroy() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_slots.clear();
  m_ulRead = 0;
  m_ulWrite = 0;
  m_ulDepth = 0;
  m_ulPlaneBytes = 0;
}

u32 YuvQueue::Put(const tagDecodedFrameS &stPic, u64 ullTimeStamp, i64 llEnqueueMs,
                  HeldPicture held) {
  YuvPicture *pstSlot = nullptr;
  u32 ulNext = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_slots.empty()) {
      return kYuvQueueRefused;
    }
    ulNext = (m_ulWrite + 1) % static_cast<u32>(m_slots.size());
    if (ulNext == m_ulRead) {
      return kYuvQueueRefused;
    }
    pstSlot = &m_slots[m_ulWrite];
  }
  const u32 ulW = stPic.ulWidth;
  const u32 ulH = stPic.ulHeight;
  // An odd size keeps its last chroma column and row.
  const u32 ulCw = (ulW + 1) / 2;
  const u32 ulCh = (ulH + 1) / 2;
  if (!Fits(ulW, ulH)) {
    PLAYER_LOG(PLAYER_LOG_ERROR, "%d X %d > buf size %d", static_cast<int>(ulW),
               static_cast<int>(ulH), static_cast<int>(m_ulPlaneBytes));
    return kYuvQueueRefused;
  }
  // A decoder's picture already packed is kept rather than copied: a 1080p
  // picture's copy cost some 5 % of its decoding, on a busy memory bus.
  bool bPacked = held != nullptr;
  for (int p = 0; p < 3 && bPacked; ++p) {
    bPacked = stPic.pucPlane[p] != nullptr && stPic.ulLineSize[p] == (p == 0 ? ulW : ulCw);
  }
  // The slot between write and read belongs to this thread alone until the
  // write index moves past it, so the copy runs without the lock.
  pstSlot->held.reset();
  for (int p = 0; p < 3; ++p) {
    const u32 ulPw = p == 0 ? ulW : ulCw;
    const u32 ulPh = p == 0 ? ulH : ulCh;
    pstSlot->aulLineSize[p] = ulPw;
    const u8 *pucSrc = stPic.pucPlane[p];
    u8 *pucDst = pstSlot->apucPlane[p].get();
    pstSlot->apucData[p] = bPacked ? pucSrc : pucDst;
    if (pucSrc == nullptr || bPacked) {
      continue;
    }
    const size_t ulLine = stPic.ulLineSize[p];
    if (ulLine == ulPw) {
      std::memcpy(pucDst, pucSrc, static_cast<size_t>(ulPw) * ulPh);
      continue;
    }
    for (u32 y = 0; y < ulPh; ++y) {
      std::memcpy(pucDst + static_cast<size_t>(y) * ulPw, pucSrc + y * ulLine, ulPw);
    }
  }
  if (bPacked) {
    pstSlot->held = std::move(held);
  }
  pstSlot->ulWidth = ulW;
  pstSlot->ulHeight = ulH;
  pstSlot->ullTimeStamp = ullTimeStamp;
  pstSlot->llEnqueueMs = llEnqueueMs;
  std::lock_guard<std::mutex> guard(m_lock);
  m_ulWrite = ulNext;
  m_put.notify_one();
  return 0;
}

bool YuvQueue::Fits(u32 ulWidth, u32 ulHeight) const {
  // An odd size keeps its last chroma column and row.
  const u64 ullChroma =
      (static_cast<u64>(ulWidth) + 1) / 2 * ((static_cast<u64>(ulHeight) + 1) / 2);
  return static_cast<u64>(ulWidth) * ulHeight <= m_ulPlaneBytes && ullChroma <= m_ulPlaneBytes / 4;
}

const YuvPicture *YuvQueue::Front() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_slots.empty() || m_ulRead == m_ulWrite) {
    return nullptr;
  }
  return &m_slots[m_ulRead];
}

const YuvPicture *YuvQueue::WaitFront(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> guard(m_lock);
  m_put.wait_for(guard, wait,
                 [this] { return m_bWoken || (!m_slots.empty() && m_ulRead != m_ulWrite); });
  m_bWoken = false;
  if (m_slots.empty() || m_ulRead == m_ulWrite) {
    return nullptr;
  }
  return &m_slots[m_ulRead];
}

void YuvQueue::Wake() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_bWoken = true;
  m_put.notify_all();
}

u32 YuvQueue::Pop() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_slots.empty() || m_ulRead == m_ulWrite) {
    PLAYER_LOG(PLAYER_LOG_WARN, "Yuv Que empty");
    return kYuvQueueEmpty;
  }
  // The decoder's picture goes back to it once shown.
  m_slots[m_ulRead].held.reset();
  m_ulRead = (m_ulRead + 1) % static_cast<u32>(m_slots.size());
  return 0;
}

u32 YuvQueue::Count() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_slots.empty()) {
    return 0;
  }
  const u32 ulCount = static_cast<u32>(m_slots.size());
  return (m_ulWrite + ulCount - m_ulRead) % ulCount;
}

}  // namespace vextal_play
