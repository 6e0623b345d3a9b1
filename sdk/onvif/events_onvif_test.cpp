// The events service object against tools/onvif_sim.py: a subscription that
// names the SDK's notification server and receives the simulator's Notify,
// renewals through a socat forwarder on the renew port, cancellations, pull
// points and pulls. Binds the notification server's fixed port range.
#include "sdk/onvif/events_onvif.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "sdk/base/thread_pool.h"
#include "sdk/onvif/onvif_alarm_dispatch.h"
#include "sdk/onvif/onvif_event_parse.h"
#include "sdk/onvif/onvif_sim_test_support.h"
#include "sdk/service/event_server_thread.h"
#include "soapH.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

using namespace std::chrono_literals;
using onvif_test::OnvifSim;

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<std::string> g_received;  // "peer|topic|type"

void OnNotify(std::string &peer, _wsnt__Notify *notify) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (int i = 0; notify != nullptr && i < notify->__sizeNotificationMessage; ++i) {
    wsnt__NotificationMessageHolderType &m = notify->NotificationMessage[i];
    tagTALVEXAlarmInfo alarm = {};
    char source[kOnvifEventTextSize] = {};
    const int rc = parseAlarmEvent(&m, &alarm, source);
    g_received.push_back(NormalisePeerAddress(peer) + "|" +
                         (m.Topic && m.Topic->__item ? m.Topic->__item : "") + "|" +
                         std::to_string(rc == 0 ? static_cast<int>(alarm.dwAlarmType) : -1));
  }
  g_cv.notify_all();
}

std::string JsonText(const std::string &text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Message(const std::string &topic, const std::string &xml) {
  return "{\"topic\": " + JsonText(topic) + ", \"message\": " + JsonText(xml) + "}";
}

std::string Motion(const std::string &state) {
  return "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\" PropertyOperation=\"Changed\">"
         "<tt:Source><tt:SimpleItem Name=\"VideoSourceToken\" Value=\"VideoSource_1\"/>"
         "</tt:Source><tt:Data><tt:SimpleItem Name=\"State\" Value=\"" +
         state + "\"/></tt:Data></tt:Message>";
}

std::string Input(const std::string &token) {
  return "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\" PropertyOperation=\"Changed\">"
         "<tt:Source><tt:SimpleItem Name=\"InputToken\" Value=\"" +
         token +
         "\"/></tt:Source><tt:Data><tt:SimpleItem Name=\"LogicalState\" Value=\"true\"/>"
         "</tt:Data></tt:Message>";
}

// The text of the first element named `tag` (any prefix, any attributes)
// that follows the text `after` in `xml`.
std::string ElementText(const std::string &xml, const std::string &tag,
                        const std::string &after = "") {
  const size_t from = after.empty() ? 0 : xml.find(after);
  if (from == std::string::npos) return "";
  const std::regex element("<(?:[A-Za-z0-9_-]+:)?" + tag + "(?:\\s[^>]*)?>([^<]*)<");
  std::smatch m;
  const std::string rest = xml.substr(from);
  return std::regex_search(rest, m, element) ? m[1].str() : "";
}

class OnvifEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new OnvifSim;
    ASSERT_TRUE(sim_->start());
    pool_ = sdk_threadpool_create(4, 100);
    ASSERT_NE(pool_, nullptr);
    SetSdkWorkerPool(pool_);
    ASSERT_NE(CEventServerThread::GetInstance(), nullptr);
    CEventServerThread::setNotifyCallBack(&OnNotify);
  }
  static void TearDownTestSuite() {
    CEventServerThread::ReleaseInstance();
    SetSdkWorkerPool(nullptr);
    sdk_threadpool_destroy(pool_, kThreadPoolGraceful);
    delete sim_;
    sim_ = nullptr;
  }
  void SetUp() override {
    sim_->reset();
    events_.setLoginInfo(sim_->loginInfo());
    events_.setEventUrl(sim_->url("/onvif/event_service"));
    events_.setLocalIP("127.0.0.1");
    std::lock_guard<std::mutex> lock(g_mutex);
    g_received.clear();
  }
  std::string subscribedAddress(int idx) const {
    return "http://127.0.0.3:" + std::to_string(sim_->port) +
           "/onvif/Subscription?Idx=" + std::to_string(idx);
  }

  static OnvifSim *sim_;
  static sdk_threadpool_t *pool_;
  CEventsOnvif events_;
};
OnvifSim *OnvifEvents::sim_ = nullptr;
sdk_threadpool_t *OnvifEvents::pool_ = nullptr;

TEST_F(OnvifEvents, SubscriptionNamesTheServerAndItsNotifyArrives) {
  sim_->config("{\"notify\": [" + Message("tns1:VideoSource/MotionAlarm", Motion("true")) + ", " +
               Message("tns1:VideoSource/MotionAlarm", Motion("false")) + "]}");
  std::string address;
  ASSERT_EQ(events_.subscribe(address, 0), 0);
  EXPECT_EQ(address, subscribedAddress(1));
  std::string stored;
  events_.getSubscribeUrl(stored);
  EXPECT_EQ(stored, address);

  const std::string consumer =
      "http://127.0.0.1:" + std::to_string(CEventServerThread::getEventServerPort(0)) + "/";
  const std::string body = sim_->lastBody("Subscribe");
  EXPECT_EQ(ElementText(body, "Address", "ConsumerReference"), consumer);
  EXPECT_EQ(ElementText(body, "To"), consumer);
  EXPECT_EQ(ElementText(body, "InitialTerminationTime"), "PT1H");
  EXPECT_NE(body.find("NotificationProducer/SubscribeRequest"), std::string::npos);
  EXPECT_EQ(body.find("wsu:Id="), std::string::npos);

  std::unique_lock<std::mutex> lock(g_mutex);
  ASSERT_TRUE(g_cv.wait_for(lock, 20s, [] { return g_received.size() >= 2; }));
  EXPECT_EQ(g_received[0], "127.0.0.1|tns1:VideoSource/MotionAlarm|1");
  EXPECT_EQ(g_received[1], "127.0.0.1|tns1:VideoSource/MotionAlarm|2");
}

TEST_F(OnvifEvents, ConsumerAddressTable) {
  const struct {
    const char *ip;
    int32_t type;
    int32_t portType;
    std::string consumer;
  } cases[] = {
      {"127.0.0.1", 65535, 0,
       "http://127.0.0.1:" + std::to_string(CEventServerThread::getEventServerPort(0)) + "/"},
      {"127.0.0.1", 0, 7, "http://127.0.0.1:0/"},
      {"fe80::1", 1, 0,
       "http://[fe80::1]:" + std::to_string(CEventServerThread::getEventServerPort(0)) + "/"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ip);
    events_.setLocalIP(c.ip);
    events_.setLocalIPType(c.type);
    std::string address;
    ASSERT_EQ(events_.subscribe(address, c.portType), 0);
    const std::string body = sim_->lastBody("Subscribe");
    EXPECT_EQ(ElementText(body, "Address", "ConsumerReference"), c.consumer);
  }
}

TEST_F(OnvifEvents, SubscribeReplyWithoutReferenceFails) {
  events_.setSubscribeUrl("http://127.0.0.3:1/old");
  sim_->config("{\"replies\": {\"Subscribe\": \"\"}}");
  std::string address = "untouched";
  EXPECT_EQ(events_.subscribe(address, 0), -1);
  EXPECT_EQ(address, "untouched");
  std::string stored;
  events_.getSubscribeUrl(stored);
  EXPECT_EQ(stored, "http://127.0.0.3:1/old");
}

TEST_F(OnvifEvents, RenewalGoesToTheLoginAddressOrTheRenewPort) {
  std::string address;
  ASSERT_EQ(events_.subscribe(address, 0), 0);
  // The device names 127.0.0.3, where nothing listens: only the rewrite to
  // the login address reaches it.
  ASSERT_EQ(events_.reNew(), 0);
  std::string body = sim_->lastBody("Renew");
  EXPECT_EQ(ElementText(body, "To"), address);
  EXPECT_EQ(ElementText(body, "TerminationTime"), "PT1H");

  const int port = testsupport::unusedPort();
  testsupport::PeerProcess socat;
  ASSERT_TRUE(socat.start({"/usr/bin/socat",
                           "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                           "TCP:127.0.0.1:" + std::to_string(sim_->port)}));
  ASSERT_TRUE(socat.waitListening(port));
  events_.setRenewPort(port);
  const size_t before = sim_->journal().size();
  ASSERT_EQ(events_.reNew(), 0);
  const auto journal = sim_->journal();
  ASSERT_EQ(journal.size(), before + 1);
  EXPECT_EQ(journal.back().op, "Renew");
  EXPECT_EQ(ElementText(journal.back().body, "To"), address);
  ASSERT_EQ(events_.unSubscribe(), 0);
  EXPECT_EQ(sim_->journal().back().op, "Unsubscribe");
  EXPECT_EQ(sim_->journal().back().body.find("wsa5:To"), std::string::npos);
  std::string stored = "x";
  events_.getSubscribeUrl(stored);
  EXPECT_EQ(stored, "");
  socat.stop();
}

TEST_F(OnvifEvents, UnsubscribeTable) {
  // No stored address: the event service itself; a failure keeps the address.
  ASSERT_EQ(events_.unSubscribe(), 0);
  EXPECT_EQ(sim_->journal().back().op, "Unsubscribe");
  std::string address;
  ASSERT_EQ(events_.subscribe(address, 0), 0);
  sim_->config("{\"faults\": {\"Unsubscribe\": \"InvalidArgVal\"}}");
  EXPECT_EQ(events_.unSubscribe(), 102);
  std::string stored;
  events_.getSubscribeUrl(stored);
  EXPECT_EQ(stored, address);
  // An address that cannot be rewritten is not used at all.
  events_.setSubscribeUrl("not-an-address");
  const size_t before = sim_->journal().size();
  EXPECT_EQ(events_.reNew(), -1);
  EXPECT_EQ(events_.unSubscribe(), -1);
  EXPECT_EQ(sim_->journal().size(), before);
}

TEST_F(OnvifEvents, PassengerFlowSubscription) {
  ASSERT_EQ(events_.subscribePassengerFlow(), 0);
  const std::string body = sim_->lastBody("Subscribe");
  EXPECT_EQ(ElementText(body, "Address", "ConsumerReference"), "http://127.0.0.1:53000");
  EXPECT_EQ(ElementText(body, "To"), sim_->url("/onvif/event_service"));
  EXPECT_EQ(ElementText(body, "InitialTerminationTime"), "PT3600S");
  EXPECT_NE(body.find("tns1:UserAlarm/SmartHttpReport/tns1:CountAggregation/"), std::string::npos);
  std::string stored;
  events_.getSubscribePassengerUrl(stored);
  EXPECT_EQ(stored, subscribedAddress(1));
  ASSERT_EQ(events_.reNewPassengerFlow(), 0);
  ASSERT_EQ(events_.unSubscribePassengerFlow(), 0);
  events_.getSubscribePassengerUrl(stored);
  EXPECT_EQ(stored, "");
}

TEST_F(OnvifEvents, PulledMessagesKeepTheirOwnChannels) {
  sim_->config("{\"pull\": [" + Message("tns1:Device/Trigger/DigitalInput", Input("AlarmIn_D3_1")) +
               ", " + Message("tns1:Unknown/Topic", Motion("true")) + ", " +
               Message("tns1:VideoSource/MotionAlarm", Motion("false")) + "]}");
  ASSERT_EQ(events_.createPullPointSub(), 0);
  EXPECT_EQ(events_.pullPointUrl(),
            "http://127.0.0.3:" + std::to_string(sim_->port) + "/onvif/PullPoint?Idx=1");
  COnvifPullEntry entries[10];
  int32_t count = 10;
  std::list<std::string> texts;
  ASSERT_EQ(events_.pullMessages(1, count, entries, texts), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(entries[0].alarmType, 7);
  EXPECT_EQ(entries[1].alarmType, 2);
  EXPECT_EQ(entries[0].channel, 0);
  EXPECT_EQ(texts, (std::list<std::string>{"3", "VideoSource_1"}));
  const std::string body = sim_->lastBody("PullMessages");
  // One second, in whichever xs:duration form the runtime writes.
  EXPECT_TRUE(
      std::regex_match(ElementText(body, "Timeout"), std::regex("PT(0+H)?(0+M)?0*1(\\.0+)?S")));
  EXPECT_EQ(ElementText(body, "MessageLimit"), "10");
  EXPECT_EQ(ElementText(body, "To"), events_.pullPointUrl());
}

TEST_F(OnvifEvents, PullTable) {
  ASSERT_EQ(events_.createPullPointSub(), 0);
  // Nothing queued: the device holds the pull for its whole Timeout, which
  // the client waits out; a Timeout of 0 is answered at once.
  for (int32_t timeout : {2, 0}) {
    SCOPED_TRACE(timeout);
    COnvifPullEntry entries[4];
    int32_t count = 4;
    std::list<std::string> texts;
    ASSERT_EQ(events_.pullMessages(timeout, count, entries, texts), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(texts.empty());
  }
  // A count of 0 asks for none.
  sim_->config("{\"pull\": [" + Message("tns1:VideoSource/MotionAlarm", Motion("true")) + "]}");
  int32_t count = 0;
  std::list<std::string> texts;
  COnvifPullEntry entry;
  ASSERT_EQ(events_.pullMessages(1, count, &entry, texts), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ElementText(sim_->lastBody("PullMessages"), "MessageLimit"), "0");
}

// The held pull point's life is what the device's own times say, at its
// creation and at each renewal, which goes to the pull point's own address
// with the life asked for; a pull point the device no longer has is
// refused, to a renewal and a pull alike.
TEST_F(OnvifEvents, PullPointLifeAsTheDeviceTellsIt) {
  sim_->config(R"({"pull_life": 30})");
  EXPECT_EQ(events_.pullPointLife(), -1);
  ASSERT_EQ(events_.createPullPointSub(), 0);
  EXPECT_EQ(events_.pullPointLife(), 30);
  const struct {
    int deviceLife;  // 0: the device grants what is asked
    int64_t life;
  } kRenewals[] = {{30, 30}, {0, 45}};
  for (const auto &c : kRenewals) {
    SCOPED_TRACE(c.deviceLife);
    sim_->config("{\"pull_life\": " + std::to_string(c.deviceLife) + "}");
    ASSERT_EQ(events_.renewPullPoint(45), 0);
    const std::string body = sim_->lastBody("Renew");
    EXPECT_EQ(ElementText(body, "TerminationTime"), "PT45S");
    EXPECT_EQ(ElementText(body, "To"), events_.pullPointUrl());
    EXPECT_EQ(sim_->journal().back().path, "/onvif/PullPoint?Idx=1");
    EXPECT_EQ(events_.pullPointLife(), c.life);
  }
  events_.setPullPointUrl("http://127.0.0.3:" + std::to_string(sim_->port) +
                          "/onvif/PullPoint?Idx=9");
  EXPECT_NE(events_.renewPullPoint(45), 0);
  std::vector<COnvifPulledEvent> events;
  EXPECT_NE(events_.pullEvents(0, 4, events), 0);
}

// A pulled message whole: its record with the name the parse gave it and
// its source text.
TEST_F(OnvifEvents, PulledEventsCarryTheirNameAndSource) {
  sim_->config("{\"pull\": [" + Message("tns1:VideoSource/MotionAlarm", Motion("true")) + ", " +
               Message("tns1:Unknown/Topic", Motion("true")) + "]}");
  ASSERT_EQ(events_.createPullPointSub(), 0);
  std::vector<COnvifPulledEvent> events;
  ASSERT_EQ(events_.pullEvents(1, 4, events), 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].alarm.dwAlarmType, 1u);
  EXPECT_EQ(events[0].alarm.pszName, nullptr);
  EXPECT_EQ(events[0].source, "VideoSource_1");
}

TEST(OnvifTimeDifference, ReadsTheDevicesTimes) {
  const struct {
    const char *earlier, *later;
    bool read;
    int64_t seconds;
  } kCases[] = {
      {"2027-01-02T05:34:00Z", "2027-01-02T05:35:00Z", true, 60},
      {"2027-01-02T05:34:00.250Z", "2027-01-02T05:34:10.9Z", true, 10},
      {"2027-01-02T07:34:00+02:00", "2027-01-02T05:35:00Z", true, 60},
      {"2027-01-02T05:34:00", "2027-01-02T05:34:30", true, 30},
      {"2027-12-31T23:59:50Z", "2028-01-01T00:00:20Z", true, 30},
      {"2027-01-02T05:34:00Z", "PT60S", false, 0},
      {"2027-13-02T05:34:00Z", "2027-01-02T05:35:00Z", false, 0},
      {"2027-01-02T05:34:00Zjunk", "2027-01-02T05:35:00Z", false, 0},
      {nullptr, "2027-01-02T05:35:00Z", false, 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.later);
    int64_t seconds = 0;
    EXPECT_EQ(OnvifTimeDifference(c.earlier, c.later, seconds), c.read);
    if (c.read) {
      EXPECT_EQ(seconds, c.seconds);
    }
  }
}

TEST_F(OnvifEvents, PullPointTable) {
  // No reference in the reply: -1 and the old pull point stays.
  events_.setPullPointUrl("http://127.0.0.3:1/old");
  sim_->config("{\"replies\": {\"CreatePullPointSubscription\": \"\"}}");
  EXPECT_EQ(events_.createPullPointSub(), -1);
  EXPECT_EQ(events_.pullPointUrl(), "http://127.0.0.3:1/old");
  // The device's cap on live pull points.
  sim_->reset();
  sim_->config("{\"pull_cap\": 2}");
  EXPECT_EQ(events_.createPullPointSub(), 0);
  EXPECT_EQ(events_.createPullPointSub(), 0);
  EXPECT_EQ(events_.createPullPointSub(), -1);
  // No event service: nothing is sent.
  CEventsOnvif none;
  int32_t count = 1;
  std::list<std::string> texts;
  COnvifPullEntry entry;
  EXPECT_EQ(none.createPullPointSub(), -1);
  EXPECT_EQ(none.pullMessages(1, count, &entry, texts), -1);
  std::string address;
  EXPECT_EQ(none.subscribe(address, 0), -1);
}

}  // namespace
}  // namespace ns_RirIRE
