#include "app/live/zq_live_pane_bell.h"

#include <algorithm>

#include "platform/foundation/main_queue.h"

namespace zq_live {

ZQLivePaneBell &ZQLivePaneBell::shared() {
  static ZQLivePaneBell bell;
  return bell;
}

void ZQLivePaneBell::ring() {
  // Sequentially consistent, as sleep() and the callback's store of the
  // pane's mark are: either this sees the drawing asleep, or the drawing's
  // look at the panes after sleep() sees the picture.
  if (!asleep_.load() || !asleep_.exchange(false)) return;
  ++posted_;
  platform::mainQueue()->async([this] {
    // A copy: a wake may start or stop a screen, which listens or stops.
    const auto listeners = listeners_;
    for (const auto &l : listeners) l.second();
  });
}

void ZQLivePaneBell::sleep() { asleep_.store(true); }

bool ZQLivePaneBell::wakeSelf() { return asleep_.exchange(false); }

int ZQLivePaneBell::listen(std::function<void()> wake) {
  listeners_.emplace_back(++nextId_, std::move(wake));
  return nextId_;
}

void ZQLivePaneBell::unlisten(int id) {
  std::erase_if(listeners_, [id](const auto &l) { return l.first == id; });
}

}  // namespace zq_live
