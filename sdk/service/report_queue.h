// The queue and the delivery loop every report thread shares.
//
// A producer hands over one entry that owns everything it needs: a copy of
// the record (heap parts moved in, with the function that frees them), and
// the callback and user data it is to be delivered with. Handing over and
// queueing are one step, so nothing a later producer does can redirect a
// record already queued. The delivery thread takes entries oldest first and
// calls the callback with no lock held.
//
// Queues are bounded (see setReportQueueCapacity): when a queue is full the
// oldest entry is discarded to make room, and the drops are counted in the
// log. Entries discarded that way, or left queued when the thread is
// released, free their heap parts as delivered ones do.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>

#include "sdk/base/log.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

constexpr size_t kReportQueueCapacityDefault = 1000;
// Process-wide setting read by every report queue when it appends; 0 puts
// back the default. Entries already queued beyond a lowered bound go as new
// ones arrive.
void setReportQueueCapacity(size_t capacity);
size_t getReportQueueCapacity();

template <class Entry>
class CReportQueue {
 public:
  explicit CReportQueue(const char *name) : m_name(name) {}
  ~CReportQueue() { clear(); }
  CReportQueue(const CReportQueue &) = delete;
  CReportQueue &operator=(const CReportQueue &) = delete;

  // Appends the entry; a full queue first gives up its oldest one.
  void push(std::unique_ptr<Entry> entry) {
    std::deque<std::unique_ptr<Entry>> dropped;
    uint64_t droppedTotal = 0;
    {
      CWriteLockGuard guard(m_lock);
      const size_t capacity = getReportQueueCapacity();
      while (!m_entries.empty() && m_entries.size() >= capacity) {
        dropped.push_back(std::move(m_entries.front()));
        m_entries.pop_front();
        droppedTotal = ++m_dropped;
        if (droppedTotal == 1 || droppedTotal % 100 == 0) {
          SDK_LOG(4, "%s queue full (%zu), oldest record dropped, dropped so far : %llu", m_name,
                  capacity, static_cast<unsigned long long>(droppedTotal));
        }
      }
      m_entries.push_back(std::move(entry));
    }
    // The dropped entries free their heap parts here, outside the lock.
  }

  // The oldest entry, or null when the queue is empty.
  std::unique_ptr<Entry> pop() {
    CWriteLockGuard guard(m_lock);
    if (m_entries.empty()) return nullptr;
    std::unique_ptr<Entry> entry = std::move(m_entries.front());
    m_entries.pop_front();
    return entry;
  }

  size_t size() {
    CReadLockGuard guard(m_lock);
    return m_entries.size();
  }

  uint64_t dropped() {
    CReadLockGuard guard(m_lock);
    return m_dropped;
  }

  // Discards every entry undelivered.
  void clear() {
    std::deque<std::unique_ptr<Entry>> discarded;
    {
      CWriteLockGuard guard(m_lock);
      discarded.swap(m_entries);
      if (m_dropped != 0 && !m_loggedTotal) {
        SDK_LOG(4, "%s queue dropped %llu records in all", m_name,
                static_cast<unsigned long long>(m_dropped));
        m_loggedTotal = true;
      }
    }
  }

 private:
  const char *m_name;
  JRWLock m_lock;
  std::deque<std::unique_ptr<Entry>> m_entries;
  uint64_t m_dropped = 0;
  bool m_loggedTotal = false;
};

// A report thread: delivers its queue's entries one at a time, in the order
// they were queued. With nothing queued it sleeps until an entry comes (or a
// stop); with entries it may not deliver yet it waits 50 ms and looks again.
// A thread that delivers one entry per wait paces its callback (50 ms
// between entries); the others deliver what is queued back to back.
//
// Every final class calls Stop() in its own destructor, before its members
// and this base go: the body calls the virtual deliver().
template <class Entry>
class CReportThread : public JThread {
 public:
  static constexpr int kEmptyWaitMs = 50;
  // With nothing queued: a queued entry or a stop ends the wait before.
  static constexpr int kIdleWaitMs = 60 * 60 * 1000;

  int queuedCount() { return static_cast<int>(m_queue.size()); }
  uint64_t droppedCount() { return m_queue.dropped(); }
  // How many times the body has waited so far; lets a test see whether two
  // deliveries had a wait between them without measuring time.
  uint64_t waitCount() const { return m_waits.load(); }
  // True on this thread's own body, where the callbacks run.
  bool isDeliveryThread() const { return m_bodyThread.load() == std::this_thread::get_id(); }

 protected:
  CReportThread(const char *name, bool onePerWait) : m_queue(name), m_onePerWait(onePerWait) {}
  ~CReportThread() override = default;

  void queue(std::unique_ptr<Entry> entry) {
    m_queue.push(std::move(entry));
    wake();
  }
  // False while the entries may not be delivered yet (they wait).
  virtual bool canDeliver() { return true; }
  virtual void deliver(Entry &entry) = 0;

  void *Thread() override {
    m_bodyThread.store(std::this_thread::get_id());
    while (IsRunning()) {
      if (canDeliver()) {
        if (std::unique_ptr<Entry> entry = m_queue.pop()) {
          deliver(*entry);
          entry.reset();  // heap parts freed now, not at the next round
          if (!m_onePerWait) continue;
        }
      }
      ++m_waits;
      timeWait(m_queue.size() == 0 ? kIdleWaitMs : kEmptyWaitMs);
    }
    return nullptr;
  }

 private:
  CReportQueue<Entry> m_queue;
  const bool m_onePerWait;
  std::atomic<uint64_t> m_waits{0};
  std::atomic<std::thread::id> m_bodyThread{};
};

}  // namespace ns_RirIRE
