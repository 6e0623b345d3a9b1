// The WAN alarm subscription end to end against tools/zeze_wan_sim.py: one
// kept-alive connection carries the subscription, its Digest retry, the
// renewals, the cancellation and the device's pushes.
#include <cJSON.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/http/http.h"
#include "sdk/records/talvex_smart_subscription_records.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/zeze_manager.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

struct Pushed {
  std::string peer;
  int port = 0;
  std::string text;
};

std::mutex g_lock;
std::condition_variable g_cond;
std::vector<Pushed> g_pushed;

void onPush(const std::string &peer, int port, char *text) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_pushed.push_back({peer, port, text});
  g_cond.notify_all();
}

// The "Seq" of every push so far, in arrival order.
std::vector<int> seqs(size_t atLeast) {
  std::unique_lock<std::mutex> guard(g_lock);
  g_cond.wait_for(guard, std::chrono::seconds(20), [&] { return g_pushed.size() >= atLeast; });
  std::vector<int> out;
  for (const Pushed &p : g_pushed) {
    const size_t body = p.text.find("\r\n\r\n");
    cJSON *doc = cJSON_Parse(p.text.c_str() + (body == std::string::npos ? 0 : body + 4));
    const cJSON *seq = cJSON_GetObjectItem(doc, "Seq");
    out.push_back(cJSON_IsNumber(seq) ? seq->valueint : -1);
    cJSON_Delete(doc);
  }
  return out;
}

class WanAlarm : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/zeze_wan_sim.py";
    ASSERT_TRUE(sim_.start({"/usr/bin/python3", script, "--port", "0"}));
    port_ = sim_.waitPort();
    ASSERT_GT(port_, 0);
    {
      std::lock_guard<std::mutex> guard(g_lock);
      g_pushed.clear();
    }
    CWanAlarm::setAlarmEventCallBack_30(&onPush);
    wan_ = std::make_unique<CWanAlarm>();
    wan_->init(&cache_);
    wan_->setLoginInfo(login());
  }
  void TearDown() override {
    wan_.reset();
    CWanAlarm::setAlarmEventCallBack_30(nullptr);
  }
  CLoginInfo login() const {
    CLoginInfo info;
    info.m_strServerIP = "127.0.0.1";
    info.m_dwPort = static_cast<uint32_t>(port_);
    info.m_strUserName = "admin";
    info.m_strPassword = "admin123";
    return info;
  }
  std::string ctl(const std::string &what) {
    std::string reply;
    EXPECT_EQ(httpGet("http://127.0.0.1:" + std::to_string(port_) + "/__sim/" + what, reply), 0);
    return reply;
  }
  // conn|method path|auth|status of every device request, and the bodies.
  std::vector<std::string> log(std::vector<std::string> *bodies = nullptr) {
    std::vector<std::string> out;
    cJSON *arr = cJSON_Parse(ctl("log").c_str());
    for (cJSON *e = arr ? arr->child : nullptr; e; e = e->next) {
      auto str = [&](const char *n) {
        const cJSON *v = cJSON_GetObjectItem(e, n);
        return cJSON_IsString(v) ? std::string(v->valuestring)
                                 : std::to_string(v ? v->valueint : -1);
      };
      out.push_back(str("conn") + "|" + str("method") + " " + str("path") + "|" + str("auth") +
                    "|" + str("status"));
      if (bodies) {
        cJSON *b = cJSON_Parse(str("body").c_str());
        char *flat = b ? cJSON_PrintUnformatted(b) : nullptr;
        bodies->push_back(flat ? flat : str("body"));
        cJSON_free(flat);
        cJSON_Delete(b);
      }
    }
    cJSON_Delete(arr);
    return out;
  }
  bool waitNoConnection() {
    for (int i = 0; i < 500 && wan_->wanConnectionCount() != 0; ++i) SleepMs(20);
    return wan_->wanConnectionCount() == 0;
  }

  testsupport::PeerProcess sim_;
  int port_ = 0;
  CZezeDigestCache cache_;
  std::unique_ptr<CWanAlarm> wan_;
};

const std::string kSub = "/ZEZE/V1.0/System/Event/Subscription";
const std::string kPerm = kSub + "/Permanent";

TEST_F(WanAlarm, OneConnectionCarriesSubscriptionRenewalsAndPushes) {
  uint32_t id = 0;
  ASSERT_EQ(wan_->subscribeWan(0x3F, 2, &id), 0);
  EXPECT_EQ(id, 17u);
  EXPECT_EQ(wan_->wanConnectionCount(), 1u);
  std::vector<std::string> bodies;
  EXPECT_EQ(log(&bodies), (std::vector<std::string>{"1|POST " + kSub + "|none|401",
                                                    "1|POST " + kSub + "|digest|200"}));
  EXPECT_EQ(bodies[1], "{\"AddressType\":0,\"Duration\":600,\"Type\":63}");
  EXPECT_NE(cache_.m_szNonce[0], '\0');  // the device's cache learnt the challenge

  // Pushes: split over writes, two in one write (the first followed by a line end).
  ctl("push?pattern=split");
  EXPECT_EQ(seqs(1), (std::vector<int>{1}));
  ctl("push?pattern=two");
  EXPECT_EQ(seqs(3), (std::vector<int>{1, 2, 3}));
  {
    std::lock_guard<std::mutex> guard(g_lock);
    EXPECT_EQ(g_pushed[0].peer, "127.0.0.1");
    EXPECT_EQ(g_pushed[0].port, port_);
  }

  // Renewal: the cached Digest answer goes out from the start.
  ASSERT_EQ(wan_->reNewWan(2, id), 0);
  // A push just before a body-less challenge (new nonce); one retry.
  ctl("set?push_before_next=1&challenge_next=1");
  ASSERT_EQ(wan_->reNewWan(2, id), 0);
  EXPECT_EQ(seqs(4), (std::vector<int>{1, 2, 3, 4}));
  // A push right after the renewal's reply.
  ctl("set?push_after_next=1");
  ASSERT_EQ(wan_->reNewWan(2, id), 0);
  EXPECT_EQ(seqs(5), (std::vector<int>{1, 2, 3, 4, 5}));

  // A renewal whose reply comes only after the next request: it fails on its
  // time-out, and that late reply (status 7) is not taken by the next one.
  wan_->setWanResponseTimeOut(1);
  ctl("set?hold_next=1");
  EXPECT_EQ(wan_->reNewWan(2, id), -1);
  wan_->setWanResponseTimeOut(15);
  EXPECT_EQ(wan_->reNewWan(2, id), 0);

  const std::string put = "|PUT " + kSub + "/17|";
  EXPECT_EQ(log(),
            (std::vector<std::string>{
                "1|POST " + kSub + "|none|401", "1|POST " + kSub + "|digest|200",
                "1" + put + "digest|200", "1" + put + "digest|401", "1" + put + "digest|200",
                "1" + put + "digest|200", "1" + put + "digest|200", "1" + put + "digest|200"}));

  // The device cuts the connection in the middle of a push: the whole one
  // before it arrives, then no connection is left and renewals fail.
  ctl("push?pattern=close");
  EXPECT_EQ(seqs(6), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(waitNoConnection());
  EXPECT_EQ(wan_->reNewWan(2, id), -1);
  EXPECT_EQ(wan_->unSubscribeWan(2, id), -1);
  EXPECT_EQ(wan_->wanConnectionCount(), 0u);
  EXPECT_EQ(seqs(6).size(), 6u);
}

TEST_F(WanAlarm, PermanentFormWhenTheOrdinaryOneIsRefused) {
  ctl("set?refuse_ordinary=1");
  uint32_t id = 99;
  EXPECT_EQ(wan_->subscribeWan(1, 2, &id), 4);
  EXPECT_EQ(id, 99u);
  EXPECT_TRUE(waitNoConnection());

  ASSERT_EQ(wan_->subscribeWan(1, 1, &id), 0);
  EXPECT_EQ(id, 17u);
  ASSERT_EQ(wan_->reNewWan(1, id), 0);
  ASSERT_EQ(wan_->unSubscribeWan(1, id), 0);
  EXPECT_EQ(wan_->wanConnectionCount(), 0u);
  std::vector<std::string> bodies;
  const std::vector<std::string> lines = log(&bodies);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "2|POST " + kPerm + "|digest|200");  // cached answer, no new challenge
  EXPECT_EQ(bodies[2], "{\"Type\":1}");
  EXPECT_EQ(lines[3], "2|PUT " + kPerm + "|digest|200");
  EXPECT_EQ(bodies[3], "{\"ID\":17}");
  EXPECT_EQ(lines[4], "2|DELETE " + kPerm + "|digest|200");
  EXPECT_EQ(bodies[4], "{\"ID\":17}");
}

TEST_F(WanAlarm, RefusalsCloseTheNewConnection) {
  uint32_t id = 5;
  ctl("set?status3=data");
  EXPECT_EQ(wan_->subscribeWan(1, 2, &id), 3);
  EXPECT_TRUE(waitNoConnection());
  ctl("set?status3=nodata");
  EXPECT_EQ(wan_->subscribeWan(1, 2, &id), -1);
  EXPECT_TRUE(waitNoConnection());
  ctl("set?other_scheme=1&challenge_next=1");
  EXPECT_EQ(wan_->subscribeWan(1, 2, &id), kZezeChallengeUnusable);
  EXPECT_TRUE(waitNoConnection());
  EXPECT_EQ(id, 5u);
  // A device that spoke Digest and now offers only Basic never gets the
  // password in clear.
  ctl("reset");
  ctl("set?basic=1");
  EXPECT_EQ(wan_->subscribeWan(1, 2, &id), kZezeBasicRefused);
  for (const std::string &line : log()) EXPECT_EQ(line.find("basic"), std::string::npos) << line;
  EXPECT_TRUE(waitNoConnection());
}

TEST_F(WanAlarm, BasicOnlyForADeviceThatNeverOfferedDigestAndOnlyWhereAllowed) {
  ctl("set?basic=1");
  uint32_t id = 0;
  // Over plain http the password would go in clear: not sent.
  EXPECT_EQ(wan_->subscribeWan(1, 2, &id), kZezeBasicRefused);
  EXPECT_TRUE(waitNoConnection());
  setPlainBasicAllowed(true);
  ASSERT_EQ(wan_->subscribeWan(1, 2, &id), 0);
  EXPECT_EQ(log(), (std::vector<std::string>{"1|POST " + kSub + "|none|401",
                                             "2|POST " + kSub + "|none|401",
                                             "2|POST " + kSub + "|basic|200"}));
  EXPECT_EQ(wan_->unSubscribeWan(2, id), 0);
  setPlainBasicAllowed(false);
}

TEST_F(WanAlarm, NoCallbackDropsPushesAndKeepsTheConnection) {
  CWanAlarm::setAlarmEventCallBack_30(nullptr);
  uint32_t id = 0;
  ASSERT_EQ(wan_->subscribeWan(1, 2, &id), 0);
  ctl("push?pattern=two");
  ASSERT_EQ(wan_->reNewWan(2, id), 0);  // the pushes came before this reply
  EXPECT_EQ(wan_->wanConnectionCount(), 1u);
  EXPECT_TRUE(seqs(0).empty());
}

TEST_F(WanAlarm, SmartSubscriptionOnItsOwnConnection) {
  CLoginInfo info = login();
  info.m_strLocalIP = "192.0.2.7";
  wan_->setLoginInfo(info);
  int32_t types[] = {3, 9};
  tagTALVEXSmartSubscribeCond cond{2, types};
  tagstTALVEXSmartInfo info4{};
  info4.dwChannelID = 4;
  info4.bWanSubscribe = 1;
  ASSERT_EQ(wan_->subscribeWanSmart(&cond, &info4), 0);
  EXPECT_EQ(info4.udwSubscribeID, 17u);
  EXPECT_GT(info4.udwEndTime, info4.udwCurrentTime);
  EXPECT_EQ(info4.bWanSubscribe, 1);  // the device object's field stays
  CWanAlarm::WanSmartResult none;
  ASSERT_EQ(wan_->subscribeWanSmartChannel(5, 0, nullptr, none), 0);
  EXPECT_EQ(none.udwSubscribeID, 18u);
  EXPECT_EQ(wan_->wanConnectionCount(), 2u);
  EXPECT_EQ(wan_->reNewWanSmart(&info4), 0);
  EXPECT_EQ(wan_->unSubscribeWanSmart(&info4), 0);
  EXPECT_EQ(wan_->wanConnectionCount(), 1u);
  EXPECT_EQ(wan_->reNewWanSmart(nullptr), kZezeInvalidParam);
  EXPECT_EQ(wan_->subscribeWanSmart(nullptr, &info4), kZezeInvalidParam);
  std::vector<std::string> bodies;
  const std::vector<std::string> lines = log(&bodies);
  ASSERT_EQ(lines.size(), 5u);
  const std::string port = std::to_string(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort());
  EXPECT_EQ(bodies[1], "{\"AddressType\":0,\"IPAddress\":\"192.0.2.7\",\"Port\":" + port +
                           ",\"Duration\":600,\"Num\":2,\"SmartTypeList\":[3,9]}");
  EXPECT_EQ(lines[2], "2|POST /ZEZE/V1.0/Channels/5/Smart/Subscription|digest|200");
  EXPECT_NE(bodies[2].find("\"Num\":0,\"SmartTypeList\":[]"), std::string::npos);
  EXPECT_EQ(lines[3], "1|PUT /ZEZE/V1.0/Channels/4/Smart/Subscription/17|digest|200");
  EXPECT_EQ(bodies[3], "{\"Duration\":600}");
  EXPECT_EQ(lines[4], "1|DELETE /ZEZE/V1.0/Channels/4/Smart/Subscription/17|digest|200");
  EXPECT_EQ(bodies[4], " ");
  EXPECT_EQ(wan_->subscribeWanSmartChannel(4, 1, nullptr, none), kZezeInvalidParam);
}

TEST_F(WanAlarm, AddressThatIsNoIPv4TextFails) {
  CLoginInfo info = login();
  info.m_strServerIP = "localhost";
  wan_->setLoginInfo(info);
  uint32_t id = 0;
  EXPECT_EQ(wan_->subscribeWan(1, 2, &id), -1);
  EXPECT_EQ(wan_->wanConnectionCount(), 0u);
}

TEST(WanAlarmReply, ParseResponseTable) {
  CWanAlarm wan;
  struct Case {
    const char *text;
    int32_t result;
    bool data;
  } cases[] = {
      {nullptr, -1, false},
      {"no json here", -1, false},
      {"HTTP/1.1 200 OK\r\n\r\n{\"Response\": {\"Data\": {\"ID\": 9}}}", 0, true},
      {"{\"Response\": {\"StatusCode\": 0, \"Data\": {}}} trailing {", 0, true},
      {"{\"Response\": {\"StatusCode\": 3, \"Data\": {}}}", 3, true},
      {"{\"Response\": {\"StatusCode\": 3}}", -1, false},
      {"{\"Response\": {\"StatusCode\": 5, \"Data\": {}}}", 5, false},
      {"{\"Response\": {\"StatusCode\": 0}}", -1, false},
      {"{\"Other\": {}}", -1, false},
      {"{\"Response\": [}", -1, false},
  };
  for (const Case &c : cases) {
    uint32_t status = 77;
    cJSON *data = nullptr;
    cJSON *root = nullptr;
    EXPECT_EQ(wan.parseResponse(c.text, &status, &data, &root), c.result)
        << (c.text ? c.text : "null");
    EXPECT_EQ(data != nullptr, c.data) << (c.text ? c.text : "null");
    EXPECT_EQ(root != nullptr, c.data);
    cJSON_Delete(root);
  }
}

}  // namespace
}  // namespace ns_RirIRE
