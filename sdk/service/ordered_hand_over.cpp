#include "sdk/service/ordered_hand_over.h"

#include <iterator>
#include <utility>

namespace ns_RirIRE {

uint64_t COrderedHandOver::admit(const std::string &sender) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const uint64_t ticket = m_issued++;
  m_lanes[sender].waiting.push_back(ticket);
  m_senderOf.emplace(ticket, sender);
  return ticket;
}

void COrderedHandOver::complete(uint64_t ticket, std::function<void()> handOver) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const auto sender = m_senderOf.find(ticket);
  if (ticket < m_floor || sender == m_senderOf.end()) {
    // Dropped by a restart (or never issued): freed outside the lock.
    lock.unlock();
    return;
  }
  const auto laneIt = m_lanes.find(sender->second);
  if (laneIt == m_lanes.end()) return;
  // A lane is only erased by its own hander or by a restart while no one
  // hands it on, so the reference stays good while this thread hands on.
  Lane &lane = laneIt->second;
  lane.done.emplace(ticket, std::move(handOver));
  // Whoever is handing this sender's on already takes this one in its turn.
  if (lane.handing) return;
  lane.handing = true;
  while (!lane.waiting.empty()) {
    const auto it = lane.done.find(lane.waiting.front());
    if (it == lane.done.end()) break;
    std::function<void()> next = std::move(it->second);
    lane.done.erase(it);
    m_senderOf.erase(lane.waiting.front());
    lane.waiting.pop_front();
    lock.unlock();
    if (next) {
      std::lock_guard<std::recursive_mutex> running(m_running);
      next();
    }
    next = nullptr;
    lock.lock();
  }
  lane.handing = false;
  if (lane.waiting.empty() && lane.done.empty()) m_lanes.erase(laneIt);
}

void COrderedHandOver::restart() {
  std::map<uint64_t, std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_floor = m_issued;
    m_senderOf.clear();
    for (auto it = m_lanes.begin(); it != m_lanes.end();) {
      Lane &lane = it->second;
      lane.waiting.clear();
      dropped.merge(lane.done);
      // A lane being handed on is left to its hander, which finds it empty.
      it = lane.handing ? std::next(it) : m_lanes.erase(it);
    }
  }
}

}  // namespace ns_RirIRE
