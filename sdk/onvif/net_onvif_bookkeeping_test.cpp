// The ONVIF device object's bookkeeping without a device: find handles,
// serial number, subscription reference, keep-alive counters and a logout
// that sends nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "sdk/onvif/net_onvif.h"
#include "sdk/records/talvex_records.h"

namespace ns_RirIRE {
namespace {

int g_deleted = 0;

class CountedQuery : public CBaseQuery {
 public:
  ~CountedQuery() override { ++g_deleted; }
};

TEST(NetOnvifBookkeeping, FindHandlesKeepTheFirstAndDeleteOnErase) {
  g_deleted = 0;
  CNetOnvif dev;
  auto *first = new CountedQuery;
  auto *second = new CountedQuery;
  dev.insertFindHandle(first, first);
  dev.insertFindHandle(first, second);  // already registered: the first stays
  EXPECT_EQ(dev.getFindHandle(first), first);
  delete second;
  EXPECT_EQ(g_deleted, 1);

  int never = 0;
  dev.eraseFindHandle(&never);
  EXPECT_EQ(dev.getFindHandle(&never), nullptr);
  dev.insertFindHandle(&never, nullptr);
  dev.eraseFindHandle(&never);  // a null query stays registered
  EXPECT_EQ(g_deleted, 1);

  dev.eraseFindHandle(first);
  EXPECT_EQ(g_deleted, 2);
  EXPECT_EQ(dev.getFindHandle(first), nullptr);

  auto *third = new CountedQuery;
  dev.insertFindHandle(third, third);
  dev.clearFindHandles();
  EXPECT_EQ(g_deleted, 3);
  EXPECT_EQ(dev.getFindHandle(third), nullptr);
}

// A channel's context reads to the letter as the lines printed it by hand.
TEST(NetOnvifBookkeeping, ChannelContextReadsAsTheLinesPrintedIt) {
  CNetOnvif dev;
  CLoginInfo info;
  info.m_strServerIP = "192.0.2.7";
  dev.setLoginInfo(info);
  const void *self = static_cast<void *>(&dev);
  char want[256];
  std::snprintf(want, sizeof want, "IP : %s, chl : %d, stream type : %d, userID : %p", "192.0.2.7",
                3, 0, self);
  EXPECT_EQ(dev.channelLogContext(3, ", stream type : %d", 0), want);
  std::snprintf(want, sizeof want, "IP : %s, chl : %d, status : %d, stream type : %d, userID : %p",
                "192.0.2.7", -1, 2, 1, self);
  EXPECT_EQ(dev.channelLogContext(-1, ", status : %d, stream type : %d", 2, 1), want);
  std::snprintf(want, sizeof want, "IP : %s, chl : %d , userID : %p", "192.0.2.7", 0, self);
  EXPECT_EQ(dev.channelLogContext(0, " "), want);
  // Fields longer than the address part's share of a line stay whole.
  const std::string profile(120, 'p');
  std::snprintf(want, sizeof want, "IP : %s, chl : %d, profile : %s, userID : %p", "192.0.2.7", 1,
                profile.c_str(), self);
  EXPECT_EQ(dev.channelLogContext(1, ", profile : %s", profile.c_str()), want);
}

TEST(NetOnvifBookkeeping, FreshObjectState) {
  CNetOnvif dev;
  EXPECT_EQ(dev.getManufacturer(), -1);
  EXPECT_EQ(dev.getDeviceType(), 0);
  EXPECT_EQ(dev.getHttpPort(), 80);
  EXPECT_EQ(dev.getRtspPort(), 554);
  EXPECT_EQ(dev.getLoginInfo().m_dwPort, 0u);
  EXPECT_EQ(dev.getVideoChnNum(), 0);
  std::string reference = "stale";
  dev.getSubscribeAddr(reference);
  EXPECT_EQ(reference, "");
  dev.setDevSN(nullptr);
  dev.setDevSN("SN-1");
  // Nothing subscribed: unsubscribing and renewing send nothing and succeed.
  EXPECT_EQ(dev.unSubscribe(), 0);
  EXPECT_EQ(dev.reNew(), 0);
  EXPECT_EQ(dev.unSubscribe_V30(), 0);
  EXPECT_EQ(dev.reNew_V30(), 0);
  dev.setKeepAliveFailCount(3);
  EXPECT_EQ(dev.getKeepAliveFailCount(), 3);
  EXPECT_EQ(dev.logout(), 0);
  dev.setKeepAliveData("Online");
  EXPECT_EQ(dev.getKeepAliveData(), "Online");
}

}  // namespace
}  // namespace ns_RirIRE
