#include "sdk/service/ordered_hand_over.h"

#include <utility>

namespace ns_RirIRE {

uint64_t COrderedHandOver::admit() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_issued++;
}

void COrderedHandOver::complete(uint64_t ticket, std::function<void()> handOver) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (ticket < m_next) {
    // Dropped by a restart: freed outside the lock.
    lock.unlock();
    return;
  }
  m_done.emplace(ticket, std::move(handOver));
  // Whoever is handing on already takes this one in its turn.
  if (m_handing) return;
  m_handing = true;
  for (auto it = m_done.find(m_next); it != m_done.end(); it = m_done.find(m_next)) {
    std::function<void()> next = std::move(it->second);
    m_done.erase(it);
    ++m_next;
    lock.unlock();
    if (next) next();
    next = nullptr;
    lock.lock();
  }
  m_handing = false;
}

void COrderedHandOver::restart() {
  std::map<uint64_t, std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next = m_issued;
    dropped.swap(m_done);
  }
}

}  // namespace ns_RirIRE
