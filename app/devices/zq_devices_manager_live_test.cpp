#include "app/devices/zq_devices_manager_live.h"

#include <gtest/gtest.h>

#include "app/devices/zq_devices_manager_test_support.h"

namespace {

using namespace zq_devices_manager;
using namespace devices_manager_test;

std::vector<int> indexes(const Channels &list) {
  std::vector<int> out;
  for (const auto &c : list) out.push_back(c->channelDetailInfo()->channelIndex());
  return out;
}

TEST(DevicesManagerLive, EachKindHandsItsChannels) {
  Device demo = makeDevice(Kind::Demo, 0, "demo");
  Device shared = makeDevice(Kind::Shared, 1, "shared");
  Device single = singleChannelShare("single", 1, 3);
  Device nvr = makeDevice(Kind::Lan, 1, "nvr");
  struct Case {
    const char *name;
    Device device;
    Channels stored;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"demo: every channel, offline too",
       demo,
       {makeChannel(demo, 1, false), makeChannel(demo, 2, false)},
       {1, 2}},
      {"shared: online ones",
       shared,
       {makeChannel(shared, 1, true), makeChannel(shared, 2, false), makeChannel(shared, 3, true)},
       {1, 3}},
      {"one shared channel: the first online with its index",
       single,
       {makeChannel(single, 1, true), makeChannel(single, 3, true), makeChannel(single, 3, true)},
       {3}},
      {"one shared channel offline: none",
       single,
       {makeChannel(single, 1, true), makeChannel(single, 3, false)},
       {}},
      {"recorder: online with live permission",
       nvr,
       {makeChannel(nvr, 1, true, 1, 1), makeChannel(nvr, 2, true, 1, 4),
        makeChannel(nvr, 3, false, 1, 1)},
       {1}},
      {"recorder without live permission: none", nvr, {makeChannel(nvr, 1, true, 1, 4)}, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(indexes(liveChannelsOf(*c.device, c.stored, -1)), c.expected) << c.name;
  EXPECT_TRUE(liveChannelsOf(*shared, {makeChannel(shared, 1, true)}, 0).empty()) << "no network";
  // No route beyond the LAN: a recorder added by its address still hands its
  // online channels.
  EXPECT_EQ(indexes(liveChannelsOf(*nvr, {makeChannel(nvr, 1, true, 1, 1)}, 0)),
            std::vector<int>{1})
      << "closed LAN";
}

}  // namespace
