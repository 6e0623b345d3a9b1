// The segment playing screen's search panel against a stand-in host: the
// spans' redraw a search sends to the main queue from its worker reaches
// the host while the panel lives, and nothing once the panel is gone.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "app/playback/segments/zq_section_records_panel.h"
#include "platform/foundation/main_queue.h"

namespace section_records_panel_test {

// Answers the spans' redraw with no pane, so the redraw stops at its first
// ask; counts the asks made on the main thread.
class StandInRecordsHost : public ZQSectionRecordsHost {
 public:
  Pane sectionPane() const override {
    if (platform::mainQueue()->isMainThread()) ++mainThreadAsks;
    return nullptr;
  }
  Model sectionModel() const override { return nullptr; }
  Segment sectionSegment() const override { return nullptr; }
  ZQSectionPlayingViews viewsOfScreen() const override {
    throw std::logic_error("no views without a pane");
  }
  void recordsNoNetwork_() override {}

  mutable int mainThreadAsks = 0;
};

// The redraw asked from a worker thread, as a search asks it.
void redrawFromWorker(ZQSectionRecordsPanel &panel) {
  std::thread worker([&panel] { panel.timeToSpaceWithNewList(ZQFindData::List{}); });
  worker.join();
}

TEST(SectionRecordsPanel, ASearchsRedrawReachesTheHostOnlyWhileThePanelLives) {
  StandInRecordsHost host;
  auto *panel = new ZQSectionRecordsPanel(nullptr, host);
  redrawFromWorker(*panel);
  EXPECT_EQ(host.mainThreadAsks, 0);  // queued, not run on the worker
  platform::mainQueue()->drain();
  EXPECT_EQ(host.mainThreadAsks, 1);

  redrawFromWorker(*panel);
  delete panel;
  platform::mainQueue()->drain();
  EXPECT_EQ(host.mainThreadAsks, 1);
}

}  // namespace section_records_panel_test
