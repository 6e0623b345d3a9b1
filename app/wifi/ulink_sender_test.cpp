// The multicast credential sender over a recording sink, on a manual clock:
// the thread stops in the pause after each header until the test moves the
// clock, so every cycle is counted exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/wifi/ulink_recording_sink.h"
#include "app/wifi/ulink_sender.h"
#include "app/wifi/wifi_info_fake.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/log_lines_test_support.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

using Groups = std::vector<std::string>;
using platform_test::LogLines;

// The expected list of a whole transmission: cycles joined with nothing between them, so comparing
// it with groups() also catches a missing, extra or reordered datagram.
Groups Repeat(const Groups &cycle, int times) {
  Groups out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), cycle.begin(), cycle.end());
  return out;
}

// A sender made in a test body is destroyed before TearDown runs, so its thread has ended while
// the manual clock is still installed. That clock moves only through passPause, so unless stopped,
// a burst stays in the pause after its header.
class UlinkSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock_);
    wifi_ = ScriptedWiFiInfo::install();
    wifi_->setSSID("Home");
    wifi_->setInterface("wl0", "10.78.0.100");
  }
  void TearDown() override {
    WiFiInfoTool::setBackend(nullptr);
    platform::Clock::install(nullptr);
  }
  // Lets the thread past the pause after the current header.
  void passPause() { clock_->advance(0.003); }
  // Runs the main queue instead of blocking, because the sender's thread hands its last delegate
  // call to that queue and waits for it. The running flag falls only after that call, so true here
  // means sendStop has already returned.
  static bool waitStopped(UlinkSender &sender) {
    return platform::mainQueue()->runUntil([&] { return !sender.isRunning(); }, 20);
  }
  // For tests with a delegate: the first header goes out only after sendStart has run on the main
  // queue. Blocking in waitForCount on the main thread would leave both threads waiting until its
  // limit passed.
  static bool pumpUntilCount(const UlinkRecording &rec, size_t n) {
    return platform::mainQueue()->runUntil([&] { return rec.count() >= n; }, 20);
  }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<ScriptedWiFiInfo> wifi_;
  UlinkRecording rec_;
};

}  // namespace

TEST_F(UlinkSenderTest, EachCycleIsTheHeaderThenThePairsAndStopEndsTheCurrentCycle) {
  struct Case {
    std::vector<uint8_t> data;
    Groups cycle;
  } cases[] = {
      {{0x41, 0x42, 0x43}, {"239.0.3.64", "239.1.65.66", "239.2.67.0"}},
      // Two bytes: the header and one pair, nothing padded after them.
      {{0x00, 0xFF}, {"239.0.2.255", "239.1.0.255"}},
      {{0xFF}, {"239.0.1.255", "239.1.255.0"}},
      // A 4-character network without a password, as the settings screen
      // lays it out.
      {{1, 3, 4, 'w', 'i', 'f', 'i', 0, 0},
       {"239.0.9.23", "239.1.1.3", "239.2.4.119", "239.3.105.102", "239.4.105.0", "239.5.0.0"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cycle.front());
    UlinkRecording rec;
    UlinkSender sender(rec.factory());
    ASSERT_EQ(sender.send(c.data), UlinkSendResult::Started);
    EXPECT_TRUE(sender.isRunning());
    ASSERT_TRUE(rec.waitForCount(1));
    EXPECT_EQ(rec.count(), 1u);  // held in the pause after the header
    passPause();
    // One more than a cycle is the next header. For 41 42 43 that is 3 + 1 = 4, then 2 * 3 + 1 =
    // 7. Seeing that header proves the thread has already read the clock for its new pause, so the
    // next passPause counts in full.
    ASSERT_TRUE(rec.waitForCount(c.cycle.size() + 1));
    passPause();
    ASSERT_TRUE(rec.waitForCount(2 * c.cycle.size() + 1));
    sender.stop();  // in the third cycle's pause: its pairs still go
    ASSERT_TRUE(waitStopped(sender));
    // Moving the clock after the end must send nothing: the count stays at three whole cycles.
    passPause();
    EXPECT_EQ(rec.groups(), Repeat(c.cycle, 3));
    for (const UlinkRecording::Datagram &d : rec.datagrams()) {
      EXPECT_EQ(d.port, 14340);
      EXPECT_EQ(d.payload, std::vector<uint8_t>{'x'});
    }
    // One entry for three cycles: the sink is opened once per transmission.
    EXPECT_EQ(rec.openedOn(), std::vector<std::string>{"10.78.0.100"});
  }
}

TEST_F(UlinkSenderTest, TheLongestBlockFillsTheLastPairNumber) {
  std::vector<uint8_t> data(255);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  UlinkSender sender(rec_.factory());
  ASSERT_EQ(sender.send(data), UlinkSendResult::Started);
  ASSERT_TRUE(rec_.waitForCount(1));
  // Stopping in the first pause still lets the pairs out, so exactly one cycle is recorded.
  sender.stop();
  ASSERT_TRUE(waitStopped(sender));
  const Groups groups = rec_.groups();
  // One header and 128 pairs. The 255th byte, 254, has no partner, so the last pair is number 128
  // with a zero in second place.
  ASSERT_EQ(groups.size(), 129u);
  // 0 ^ 1 ^ ... ^ 254 = 255.
  EXPECT_EQ(groups.front(), "239.0.255.255");
  EXPECT_EQ(groups[1], "239.1.0.1");
  EXPECT_EQ(groups.back(), "239.128.254.0");
}

TEST_F(UlinkSenderTest, StopKeepsTheCheckByteAndTheNextSendStartsAlike) {
  UlinkSender sender(rec_.factory());
  const std::vector<uint8_t> data = {0x41, 0x42, 0x43};
  ASSERT_EQ(sender.send(data), UlinkSendResult::Started);
  ASSERT_TRUE(rec_.waitForCount(1));
  sender.stop();
  ASSERT_TRUE(waitStopped(sender));
  // This sets the cancel flag again on an idle sender. The next send has to clear it before
  // starting its thread, or that burst would end without a single cycle.
  sender.stop();  // stopped already: changes nothing
  ASSERT_EQ(sender.send(data), UlinkSendResult::Started);
  // Three datagrams of the first burst and the header of the second.
  ASSERT_TRUE(rec_.waitForCount(4));
  sender.stop();
  ASSERT_TRUE(waitStopped(sender));
  EXPECT_EQ(rec_.groups(), Repeat({"239.0.3.64", "239.1.65.66", "239.2.67.0"}, 2));
}

TEST_F(UlinkSenderTest, ASendWhileRunningIsRefusedAndLoggedAndTheBurstGoesOn) {
  LogLines log;
  UlinkSender sender(rec_.factory());
  ASSERT_EQ(sender.send({0x41, 0x42, 0x43}), UlinkSendResult::Started);
  ASSERT_TRUE(rec_.waitForCount(1));
  // Refused before the sink factory is asked, which is why openedOn still holds one address at the
  // end.
  EXPECT_EQ(sender.send({0x01, 0x02}), UlinkSendResult::AlreadyRunning);
  EXPECT_TRUE(log.has("[ulink] send refused: a transmission is running"));
  passPause();
  // The first cycle whole and the second header, so the stop falls in the second pause and two
  // cycles result.
  ASSERT_TRUE(rec_.waitForCount(4));
  sender.stop();
  ASSERT_TRUE(waitStopped(sender));
  EXPECT_EQ(rec_.groups(), Repeat({"239.0.3.64", "239.1.65.66", "239.2.67.0"}, 2));
  EXPECT_EQ(rec_.openedOn().size(), 1u);
  // The header may be logged; the pairs carry the password and never are.
  EXPECT_TRUE(log.has("239.0.3.64"));
  EXPECT_FALSE(log.has("239.1."));
  EXPECT_FALSE(log.has("239.2."));
}

TEST_F(UlinkSenderTest, ASubRangeOutsideTheDataOrOver255BytesIsRefused) {
  // Huge values are turned away by plain comparisons, with no sum of index and length that could
  // overflow: kMax as a length exceeds 255, and as an index it exceeds the size.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    size_t size;
    int64_t index, length;
    UlinkSendResult result;
    std::string header;
  } cases[] = {
      {3, 0, 3, UlinkSendResult::Started, "239.0.3.64"},
      {5, 1, 3, UlinkSendResult::Started, "239.0.3.64"},
      {300, 10, 255, UlinkSendResult::Started, "239.0.255."},
      {3, -1, 2, UlinkSendResult::BadRange, ""},
      {3, 0, 0, UlinkSendResult::BadRange, ""},
      {3, 2, 2, UlinkSendResult::BadRange, ""},
      {3, 3, 1, UlinkSendResult::BadRange, ""},
      {3, 4, -1, UlinkSendResult::BadRange, ""},
      {300, 0, 256, UlinkSendResult::BadRange, ""},
      {3, 1, kMax, UlinkSendResult::BadRange, ""},
      {3, kMax, 1, UlinkSendResult::BadRange, ""},
      {0, 0, 0, UlinkSendResult::BadRange, ""},
  };
  // Near the end of three bytes, index 2 with length 2 fails because only 3 - 2 = 1 byte is left.
  // Index 3 is itself within bounds but leaves 0 bytes, so length 1 fails too.
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes from " << c.index << " for " << c.length);
    // 41 42 43 at index 1 of the five-byte data.
    std::vector<uint8_t> data(c.size, 0x09);
    if (c.size == 3) data = {0x41, 0x42, 0x43};
    // The 09 on either side must stay out of both length and check: 41 ^ 42 ^ 43 is hex 40, the 64
    // in the expected header.
    if (c.size == 5) data = {0x09, 0x41, 0x42, 0x43, 0x09};
    UlinkRecording rec;
    UlinkSender sender(rec.factory());
    ASSERT_EQ(sender.send(data, c.index, c.length), c.result);
    if (c.result != UlinkSendResult::Started) {
      EXPECT_FALSE(sender.isRunning());
      // The range is checked before any sink is opened.
      EXPECT_TRUE(rec.openedOn().empty());
      continue;
    }
    ASSERT_TRUE(rec.waitForCount(1));
    // A match at position 0 means "starts with"; the 300-byte case leaves its check byte open.
    EXPECT_EQ(rec.groups().front().rfind(c.header, 0), 0u) << rec.groups().front();
    sender.stop();
    ASSERT_TRUE(waitStopped(sender));
  }
  UlinkSender sender(rec_.factory());
  EXPECT_EQ(sender.send({}), UlinkSendResult::BadRange);
}

TEST_F(UlinkSenderTest, WithoutAWiFiInterfaceOrASocketNothingIsSent) {
  {
    UlinkSender sender(rec_.factory(/*failOpen=*/true));
    EXPECT_EQ(sender.send({0x41}), UlinkSendResult::SocketFailed);
    EXPECT_FALSE(sender.isRunning());
    // The factory notes the address before it fails, so this shows that the opening was tried, and
    // on the Wi-Fi address.
    EXPECT_EQ(rec_.openedOn(), std::vector<std::string>{"10.78.0.100"});
  }
  wifi_->setInterface("", "");
  // A fresh recording, since rec_ already holds the address of the failed opening.
  UlinkRecording rec;
  UlinkSender sender(rec.factory());
  EXPECT_EQ(sender.send({0x41}), UlinkSendResult::NoWiFiInterface);
  EXPECT_FALSE(sender.isRunning());
  EXPECT_TRUE(rec.openedOn().empty());
  EXPECT_EQ(rec.count(), 0u);
}

namespace {

// Holds the recording by reference, so the recording must outlive it. The events need no lock: the
// sender makes its calls on the main thread, where the tests also read them.
struct MainThreadDelegate : UlinkSenderDelegate {
  explicit MainThreadDelegate(const UlinkRecording &rec) : rec(rec) {}
  void sendStart(UlinkSender &) override { note("start"); }
  void sendStop(UlinkSender &) override { note("stop"); }
  void note(const std::string &what) {
    // The count is taken during the call, so each entry also fixes its place in the burst:
    // "sent=0" means before the first header.
    events.push_back(what + (platform::mainQueue()->isMainThread() ? " main" : " other") +
                     " sent=" + std::to_string(rec.count()));
  }
  const UlinkRecording &rec;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(UlinkSenderTest, TheDelegateIsToldOnTheMainThreadBeforeAndAfterTheBurst) {
  auto delegate = std::make_shared<MainThreadDelegate>(rec_);
  UlinkSender sender(rec_.factory());
  // Set before send, because a burst that finds no delegate at its start skips sendStart.
  sender.setDelegate(delegate);
  ASSERT_EQ(sender.send({0x41, 0x42, 0x43}), UlinkSendResult::Started);
  ASSERT_TRUE(pumpUntilCount(rec_, 1));
  sender.stop();
  ASSERT_TRUE(waitStopped(sender));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start main sent=0", "stop main sent=3"}));
}

TEST_F(UlinkSenderTest, StopAndWaitReturnsOnceTheDelegateHasBeenToldOfTheEnd) {
  auto delegate = std::make_shared<MainThreadDelegate>(rec_);
  UlinkSender sender(rec_.factory());
  sender.setDelegate(delegate);
  ASSERT_EQ(sender.send({0x41, 0x42, 0x43}), UlinkSendResult::Started);
  ASSERT_TRUE(pumpUntilCount(rec_, 1));
  sender.stopAndWait();
  EXPECT_FALSE(sender.isRunning());
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start main sent=0", "stop main sent=3"}));
  sender.stopAndWait();  // stopped already: at once
}

TEST_F(UlinkSenderTest, DestroyingARunningSenderEndsTheBurstAndTellsTheDelegate) {
  auto delegate = std::make_shared<MainThreadDelegate>(rec_);
  {
    UlinkSender sender(rec_.factory());
    sender.setDelegate(delegate);
    ASSERT_EQ(sender.send({0x41, 0x42, 0x43}), UlinkSendResult::Started);
    ASSERT_TRUE(pumpUntilCount(rec_, 1));
  }
  // The destructor keeps the main queue running until the thread is done, so sendStop still
  // receives a living sender and both events are in by the end of the scope.
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"start main sent=0", "stop main sent=3"}));
  EXPECT_EQ(rec_.count(), 3u);
}

TEST_F(UlinkSenderTest, TheUdpSinkIsBoundToTheWiFiAddress) {
  EXPECT_EQ(makeUlinkUdpSink("not an address"), nullptr);
  EXPECT_EQ(makeUlinkUdpSink("192.0.2.1"), nullptr);  // no interface holds it
  EXPECT_NE(makeUlinkUdpSink("127.0.0.1"), nullptr);
  // The default sink is that one: an address no interface holds opens none.
  wifi_->setInterface("wl0", "192.0.2.1");
  // Without a factory the sender falls back to makeUlinkUdpSink.
  UlinkSender sender;
  EXPECT_EQ(sender.send({0x41}), UlinkSendResult::SocketFailed);
}
