// The device object's cloud slots with the cloud SDK faked, and the checks
// its file slots make before anything is sent.
#include "sdk/zeze/net_zeze_media.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "sdk/core/single_object.h"
#include "sdk/zeze/net_zeze.h"

namespace ns_RirIRE {
namespace {

// Both script and record of the fake cloud SDK: answer, lastError and cloudTime are set by a test,
// the other members are filled by the fakes. The channel starts at 99, so a 0 found after a call
// was really passed by the device object.
struct CloudFake {
  int calls = 0;
  void *user = nullptr;
  UINT32 channel = 99, stream = 0, mode = 0, lmc = 0;
  std::string serial, name, first, second;
  BOOL answer = 1;
  INT32 lastError = 77;
  std::string cloudTime;
};
CloudFake g_fake;

INT32 fakeLastError() { return g_fake.lastError; }
// The live identity and the server mode are written even when the scripted answer is FALSE, so a
// test of the refused call has to look at the return code and not at the output buffers.
BOOL fakeLiveID(void *user, UINT32 ch, UINT32 sid, UINT32 cm, UINT32 lmc, char *serial,
                char *liveID, UINT32 *server) {
  ++g_fake.calls;
  g_fake.user = user;
  g_fake.channel = ch;
  g_fake.stream = sid;
  g_fake.mode = cm;
  g_fake.lmc = lmc;
  g_fake.serial = serial;
  std::strcpy(liveID, "live-1");
  *server = 3;
  return g_fake.answer;
}
BOOL fakeKeepAlive(void *user, char *request, char *live) {
  ++g_fake.calls;
  g_fake.user = user;
  g_fake.first = request;
  g_fake.second = live;
  return 1;
}
BOOL fakeNat(void *user, char *name, INT32, INT32, tagSKYHAVENDevNatInfo *nat) {
  ++g_fake.calls;
  g_fake.user = user;
  g_fake.name = name;
  // An empty cloudTime yields a successful answer with no time in it, a case updateCloudTime has
  // to tell apart from a refusal.
  std::snprintf(nat->szCloudTime, sizeof nat->szCloudTime, "%s", g_fake.cloudTime.c_str());
  return g_fake.answer;
}
void *fakeTimeList(void *, tagSKYHAVENFindVideoTimeCond *cond, char *serial) {
  ++g_fake.calls;
  g_fake.channel = cond->dwChannelID;
  g_fake.serial = serial;
  // The address of the fake serves as a list handle the test can recognise.
  return &g_fake;
}
BOOL fakeM3u8(void *, tagSKYHAVENFindVideoTimeCond *cond, char *, tagSKYHAVENVideoM3u8Info *) {
  ++g_fake.calls;
  g_fake.channel = cond->dwChannelID;
  return 6;  // only bit 0 is the answer
}

class NetZezeCloud : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk_ = CreateSingleObject();
    g_fake = CloudFake();
    const CZezeCloudCalls fakes = {fakeLastError, fakeLiveID,   fakeKeepAlive,
                                   fakeNat,       fakeTimeList, fakeM3u8};
    SetZezeCloudCalls(&fakes);
    dev_->setCloudHandle(&g_fake);
    dev_->setCloudDevName("cam-7");
    dev_->setDynamicPasswdInfo("SN-7", "tag", "key");
  }
  void TearDown() override {
    // Null brings back the built-in failing set, so the fakes do not leak into a later test, even
    // after a failed assertion.
    SetZezeCloudCalls(nullptr);
    DestroySingleObject();
  }
  void setType(uint32_t type) {
    CLoginInfo info;
    info.m_strServerIP = "127.0.0.1";
    info.m_dwPort = 8080;
    info.m_dwDeviceType = type;
    dev_->setLoginInfo(info);
  }

  CSingleObject *sdk_ = nullptr;
  // Built with the fixture, before SetUp creates the singleton, and destroyed after TearDown has
  // removed it.
  std::unique_ptr<CNetZEZE> dev_ = std::make_unique<CNetZEZE>();
};

TEST_F(NetZezeCloud, LiveIDAndTheChannelRule) {
  char live[260] = {};
  int32_t server = 0;
  // Without a buffer for the identity the slot answers 102 before it reaches the cloud SDK, which
  // the call count of 0 confirms.
  EXPECT_EQ(dev_->getCloudLiveID(2, 1, 5, nullptr, &server), 102);
  EXPECT_EQ(g_fake.calls, 0);
  for (uint32_t type : {0u, 1u, 3u, 4u}) {
    setType(type);
    ASSERT_EQ(dev_->getCloudLiveID(2, 1, 5, live, &server), 0);
    // Device types 1 to 3 send channel 0 whatever the caller asked for; others pass it on. The
    // loop takes both sides of each border: 0 and 4 keep channel 2, 1 and 3 turn it into 0.
    EXPECT_EQ(g_fake.channel, type >= 1 && type <= 3 ? 0u : 2u) << type;
    EXPECT_EQ(g_fake.user, &g_fake);
    EXPECT_EQ(g_fake.lmc, 5u);
    EXPECT_EQ(g_fake.serial, "SN-7");
    EXPECT_STREQ(live, "live-1");
    EXPECT_EQ(server, 3);
  }
  g_fake.answer = 0;
  EXPECT_EQ(dev_->getCloudLiveID(2, 1, 5, live, &server), 2001);
  // Without a cloud SDK installed every cloud call fails.
  SetZezeCloudCalls(nullptr);
  EXPECT_EQ(dev_->getCloudLiveID(2, 1, 5, live, &server), 2001);
}

TEST_F(NetZezeCloud, CloudTimeKeepAliveAndRecordings) {
  const std::string before = sdk_->getCloudSrvTime();
  g_fake.cloudTime = "";
  EXPECT_EQ(dev_->updateCloudTime(), -1);
  EXPECT_EQ(sdk_->getCloudSrvTime(), before);
  EXPECT_EQ(g_fake.name, "cam-7");
  // A refused query returns the SDK's last error, here the 77 of fakeLastError, where an empty
  // time gave -1.
  g_fake.answer = 0;
  EXPECT_EQ(dev_->updateCloudTime(), 77);
  g_fake.answer = 1;
  g_fake.cloudTime = "1700000123";
  ASSERT_EQ(dev_->updateCloudTime(), 0);
  EXPECT_EQ(sdk_->getCloudSrvTime(), "1700000123");

  // The slot takes the live identity first, the SDK call the request identity first; the two
  // checks below catch a swap.
  dev_->addKeepAlivePullStream("live-9", "req-4");
  EXPECT_EQ(g_fake.first, "req-4");
  EXPECT_EQ(g_fake.second, "live-9");

  setType(2);
  // Type 2 falls under the channel rule, and the 6 is replaced in the caller's own condition. That
  // is why the test sets it again before the next call.
  tagSKYHAVENFindVideoTimeCond cond{6, 1.0, 2.0};
  EXPECT_EQ(dev_->findVideoTimeList(&cond), &g_fake);
  EXPECT_EQ(cond.dwChannelID, 0u);
  tagSKYHAVENVideoM3u8Info info{};
  setType(9);
  cond.dwChannelID = 6;
  // The fake answers 6, binary 110, whose bit 0 is clear, hence the expected 0.
  EXPECT_EQ(dev_->getVideoM3u8Info(&cond, &info), 0);
  EXPECT_EQ(g_fake.channel, 6u);
  EXPECT_EQ(dev_->getCloudHandle(), &g_fake);
}

TEST_F(NetZezeCloud, DeviceUrlAndFileSlotChecks) {
  std::string url;
  CLoginInfo empty;
  dev_->setLoginInfo(empty);
  EXPECT_EQ(dev_->getCloudDevUrl(url), -1);
  setType(0);
  ASSERT_EQ(dev_->getCloudDevUrl(url), 0);
  EXPECT_EQ(url, "HTTP://127.0.0.1:8080");

  // A file name that would need cutting is refused before anything is made.
  tagTALVEXPicFileInfo pic{};
  // The zeroed bytes left at the end terminate the name.
  std::memset(pic.szFileName, 'a', sizeof pic.szFileName - 3);
  EXPECT_EQ(dev_->saveSnapShotFileByURL(&pic), 102);
  // A download path that would leave the device is refused.
  struct {
    char szURL[512];
    uint8_t rest[64];
  } stream{};
  std::strcpy(stream.szURL, "@evil.example/x");
  // Text that starts with @ and directly follows host and port would turn them into the user part
  // of the URL, and the name after the @ into the host.
  EXPECT_EQ(dev_->downloadFileStream(reinterpret_cast<tagTALVEXFileStreamInfo *>(&stream)), 102);
}

}  // namespace
}  // namespace ns_RirIRE
