#pragma once
// What wakes live view's drawing once it sleeps. The drawing's tick runs
// while it has work (pictures coming faster than it draws, a pane loading
// or saying why it does not play); once a tick finds every pane playing
// and nothing new, the tick stops and the drawing sleeps, so that one pane
// at 25 pictures a second does not wake the main thread 48 times a second,
// half of them for nothing. A stream callback that put a new picture in a
// pane rings, and so does a stream that ended (its pane says so at once):
// the first ring after the drawing went to sleep hands one wake to the
// main queue; the rings after it cost an atomic read until the drawing
// sleeps again.
//
// ring() on any thread; the rest on the main thread.

#include <atomic>
#include <functional>
#include <vector>

namespace zq_live {

class ZQLivePaneBell {
 public:
  // The one the stream callbacks ring and the live screens listen to.
  static ZQLivePaneBell &shared();

  // Any thread, a picture's after the pane's lock is let go (the tick it
  // wakes finds the pane free): a pane has something new to show.
  void ring();
  // The drawing sleeps: the next ring wakes the listeners on the main
  // queue. A ring before this call is not heard: the caller looks at the
  // panes itself after it (see wakeSelf()).
  void sleep();
  // The drawing woke itself (it saw a picture after sleep(), or its tick
  // started again): true when no ring got there first, in which case no
  // wake is on its way.
  bool wakeSelf();
  bool asleep() const { return asleep_.load(); }
  // Each live screen's wake; the number takes it off again.
  int listen(std::function<void()> wake);
  void unlisten(int id);
  // Wakes handed to the main queue so far (tests).
  int wakesPosted() const { return posted_.load(); }

 private:
  std::atomic<bool> asleep_{false};
  std::atomic<int> posted_{0};
  int nextId_ = 0;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

}  // namespace zq_live
