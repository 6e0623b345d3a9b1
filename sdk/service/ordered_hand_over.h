// Hands on what concurrent workers produce in the order their work was
// admitted, for the servers that give each accepted connection a worker of
// its own and must still hand its messages on in the order the connections
// came (a device's "motion set" and "motion cleared" arrive on two
// connections, and the second one's worker often finishes first).
//
// The order is kept per sender (the peer's address): one device's messages
// go in the order its connections came, while a sender that trickles its
// body holds back only its own later messages, never another device's.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ns_RirIRE {

// Each piece of work takes a ticket of its sender when it is admitted;
// whatever becomes of it, its worker completes the ticket exactly once, with
// the hand-over to run or with none (nothing came of it). A hand-over runs
// once every earlier ticket of the same sender is complete and its
// hand-over has returned, on the thread that completed the earliest
// outstanding ticket of that sender; the others return at once, so no worker
// waits for a slower one. No two hand-overs ever run at once, whatever
// their senders: the receivers count on being called one at a time.
class COrderedHandOver {
 public:
  COrderedHandOver() = default;
  COrderedHandOver(const COrderedHandOver &) = delete;
  COrderedHandOver &operator=(const COrderedHandOver &) = delete;

  // Tickets are unique across senders; those of one sender rise in the
  // order they were admitted.
  uint64_t admit(const std::string &sender = std::string());
  void complete(uint64_t ticket, std::function<void()> handOver);
  // Tickets issued so far are never handed on: their pending hand-overs are
  // dropped now, later completions of them when they come (a released
  // server's late workers, or a ticket whose job the pool discarded, which
  // would hold up every later one of its sender).
  void restart();

 private:
  // One sender's tickets not yet handed on, in the order they were admitted.
  struct Lane {
    std::deque<uint64_t> waiting;
    std::map<uint64_t, std::function<void()>> done;  // complete, waiting their turn
    bool handing = false;
  };

  std::mutex m_mutex;
  uint64_t m_issued = 0;  // next ticket to give
  uint64_t m_floor = 0;   // tickets below it were dropped by a restart
  std::map<std::string, Lane> m_lanes;
  std::unordered_map<uint64_t, std::string> m_senderOf;  // tickets not handed on yet
  // Held while a hand-over runs. Recursive: a hand-over that completes a
  // ticket of another sender runs that one's hand-over itself.
  std::recursive_mutex m_running;
};

}  // namespace ns_RirIRE
