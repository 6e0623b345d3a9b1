// Hands on what concurrent workers produce in the order their work was
// admitted, for the servers that give each accepted connection a worker of
// its own and must still hand its messages on in the order the connections
// came (a device's "motion set" and "motion cleared" arrive on two
// connections, and the second one's worker often finishes first).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace ns_RirIRE {

// Each piece of work takes a ticket when it is admitted; whatever becomes of
// it, its worker completes the ticket exactly once, with the hand-over to
// run or with none (nothing came of it). A hand-over runs once every earlier
// ticket is complete and its hand-over has returned, on the thread that
// completed the earliest outstanding ticket; the others return at once, so
// no worker waits for a slower one, and no two hand-overs ever run at once.
class COrderedHandOver {
 public:
  COrderedHandOver() = default;
  COrderedHandOver(const COrderedHandOver &) = delete;
  COrderedHandOver &operator=(const COrderedHandOver &) = delete;

  uint64_t admit();
  void complete(uint64_t ticket, std::function<void()> handOver);
  // Tickets issued so far are never handed on: their pending hand-overs are
  // dropped now, later completions of them when they come (a released
  // server's late workers, or a ticket whose job the pool discarded, which
  // would hold up every later one).
  void restart();

 private:
  std::mutex m_mutex;
  uint64_t m_issued = 0;  // next ticket to give
  uint64_t m_next = 0;    // next ticket to hand on
  bool m_handing = false;
  std::map<uint64_t, std::function<void()>> m_done;  // complete, waiting their turn
};

}  // namespace ns_RirIRE
