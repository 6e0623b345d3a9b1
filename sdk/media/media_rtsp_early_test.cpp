// The hold of an RTSP session's first packets until the player has the
// stream's payload map.
#include "sdk/media/media_rtsp_early.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ns_RirIRE {
namespace {

struct EarlySink {
  std::vector<std::string> seen;
};

// What the data path does with one packet: held, or delivered at once.
void EarlyArrive(int64_t no, const std::string &packet, EarlySink &sink) {
  // False from route means the caller must deliver the packet itself.
  if (!CRtspEarlyPackets::route(no, reinterpret_cast<const uint8_t *>(packet.data()),
                                static_cast<uint32_t>(packet.size()))) {
    sink.seen.push_back("live " + packet);
  }
}

void EarlyRelease(int64_t no, EarlySink &sink) {
  CRtspEarlyPackets::release(no, [&](const uint8_t *data, uint32_t length) {
    sink.seen.push_back("held " + std::string(reinterpret_cast<const char *>(data), length));
  });
}

TEST(RtspEarlyPackets, PacketsBeforeTheMapReachThePlayerFirstAndInOrder) {
  EarlySink sink;
  EarlyArrive(4, "not held", sink);
  CRtspEarlyPackets::hold(4);
  EarlyArrive(4, "vps sps pps", sink);
  EarlyArrive(4, "key frame", sink);
  // Only number 4 is held, so this packet goes straight through and the count below stays at 2.
  EarlyArrive(5, "another session", sink);
  EXPECT_EQ(CRtspEarlyPackets::held(), 2u);
  EarlyRelease(4, sink);
  EarlyArrive(4, "next", sink);
  EXPECT_EQ(CRtspEarlyPackets::held(), 0u);
  // The other session's packet comes before the held ones: order is kept within a session, not
  // across sessions.
  EXPECT_EQ(sink.seen,
            (std::vector<std::string>{"live not held", "live another session", "held vps sps pps",
                                      "held key frame", "live next"}));
}

TEST(RtspEarlyPackets, AFailedOrStoppedStartLeavesNothingForTheNextUserOfTheNumber) {
  EarlySink sink;
  CRtspEarlyPackets::hold(7);
  EarlyArrive(7, "of the failed start", sink);
  CRtspEarlyPackets::drop(7);
  EXPECT_EQ(CRtspEarlyPackets::held(), 0u);
  EarlyArrive(7, "of the next session", sink);
  // The drop removed the entry, so this release finds nothing and adds no "held" event.
  EarlyRelease(7, sink);
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"live of the next session"}));
}

// Past the budget packets are lost, never delivered ahead of those held.
TEST(RtspEarlyPackets, PastTheBudgetPacketsAreDroppedNotPassedAhead) {
  EarlySink sink;
  CRtspEarlyPackets::hold(9);
  const std::string big(1u << 20, 'x');
  // Eight packets of 1 MiB fill the 8 MiB budget exactly; the check refuses only what would exceed
  // it, so all eight are kept.
  for (int i = 0; i < 8; ++i) EarlyArrive(9, big, sink);
  // Four more bytes exceed the budget: route drops the packet yet returns true, so it is not
  // delivered live either.
  EarlyArrive(9, "over", sink);
  EXPECT_TRUE(sink.seen.empty());
  EXPECT_EQ(CRtspEarlyPackets::held(), 8u);
  size_t released = 0;
  // Releasing also empties the store, which all tests in the process share; a number left held
  // would use up the budget of later ones.
  CRtspEarlyPackets::release(9, [&](const uint8_t *, uint32_t length) {
    EXPECT_EQ(length, big.size());
    ++released;
  });
  EXPECT_EQ(released, 8u);
}

}  // namespace
}  // namespace ns_RirIRE
