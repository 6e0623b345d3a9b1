// The notification dispatch: which logged-in device a message goes to, and
// what reaches the alarm callback, with the real alarm report thread.
#include "sdk/onvif/onvif_alarm_dispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/core/single_object.h"
#include "sdk/service/report_threads.h"
#include "sdk/service/service_instance.h"
#include "sdk/zeze/net_zeze.h"
#include "soapH.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

// A device with an event subscription, as the ONVIF device object has one.
class CSubscribedDevice : public CNetZEZE {
 public:
  CSubscribedDevice(const std::string &ip, const std::string &subscription)
      : m_subscription(subscription) {
    CLoginInfo info;
    info.m_strServerIP = ip;
    setLoginInfo(info);
  }
  void getSubscribeAddr(std::string &strAddr) override { strAddr = m_subscription; }

 private:
  std::string m_subscription;
};

struct Delivery {
  void *handle;
  tagTALVEXAlarmInfo alarm;
  std::string name;
};

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<Delivery> g_got;
int g_done = 0;  // markers delivered

void OnAlarm(void *handle, int32_t, tagTALVEXAlarmInfo alarm, void *, int32_t, void *userData) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (userData == &g_done) {
    ++g_done;
  } else {
    g_got.push_back({handle, alarm, alarm.pszName != nullptr ? alarm.pszName : ""});
  }
  g_cv.notify_all();
}

const char *const kDialect = "http://www.onvif.org/ver10/tev/topicExpression/ConcreteSet";
const char *const kMotion =
    "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\"><tt:Source><tt:SimpleItem "
    "Name=\"VideoSourceToken\" Value=\"VideoSource_1\"/></tt:Source><tt:Data><tt:SimpleItem "
    "Name=\"State\" Value=\"true\"/></tt:Data></tt:Message>";
const char *const kInput =
    "<tt:Message UtcTime=\"2023-05-01T12:34:56Z\"><tt:Source><tt:SimpleItem Name=\"InputToken\" "
    "Value=\"AlarmIn_D3_2\"/></tt:Source><tt:Data><tt:SimpleItem Name=\"LogicalState\" "
    "Value=\"true\"/></tt:Data></tt:Message>";

// A Notify built in memory, its texts owned by the builder.
class NotifyBuilder {
 public:
  NotifyBuilder &add(const char *topic, const char *subscription, const char *xml = "") {
    Item item;
    item.topic = topic;
    item.xml = xml;
    item.subscription = subscription != nullptr ? subscription : "";
    item.hasSubscription = subscription != nullptr;
    items_.push_back(item);
    return *this;
  }
  _wsnt__Notify *build() {
    holders_.assign(items_.size(), wsnt__NotificationMessageHolderType{});
    topics_.assign(items_.size(), wsnt__TopicExpressionType{});
    refs_.assign(items_.size(), wsa5__EndpointReferenceType{});
    for (size_t i = 0; i < items_.size(); ++i) {
      topics_[i].__item = &items_[i].topic[0];
      topics_[i].Dialect = const_cast<char *>(kDialect);
      holders_[i].Topic = &topics_[i];
      holders_[i].Message.__any = &items_[i].xml[0];
      if (items_[i].hasSubscription) {
        refs_[i].Address = &items_[i].subscription[0];
        holders_[i].SubscriptionReference = &refs_[i];
      }
    }
    notify_.__sizeNotificationMessage = static_cast<int>(holders_.size());
    notify_.NotificationMessage = holders_.data();
    return &notify_;
  }

 private:
  struct Item {
    std::string topic, xml, subscription;
    bool hasSubscription = false;
  };
  std::vector<Item> items_;
  std::vector<wsnt__NotificationMessageHolderType> holders_;
  std::vector<wsnt__TopicExpressionType> topics_;
  std::vector<wsa5__EndpointReferenceType> refs_;
  _wsnt__Notify notify_{};
};

class OnvifAlarmDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk_ = CreateSingleObject();
    ASSERT_NE(sdk_, nullptr);
    sdk_->m_pAlarmReportThread = CAlarmReportThread::GetInstance();
    ASSERT_NE(sdk_->m_pAlarmReportThread.load(), nullptr);
    a_ = Register(new CSubscribedDevice("10.0.0.1", "http://10.0.0.1/event/sub-a"));
    std::lock_guard<std::mutex> lock(g_mutex);
    g_got.clear();
    g_done = 0;
  }
  void TearDown() override {
    {
      CWriteLockGuard guard(sdk_->m_deviceLock);
      for (CZevAdoice *device : devices_) sdk_->m_mapDevice.erase(device);
    }
    CAlarmReportThread::ReleaseInstance();
    sdk_->m_pAlarmReportThread = nullptr;
    for (CZevAdoice *device : devices_) device->ReleaseRef();
    DestroySingleObject();
  }
  CZevAdoice *Register(CZevAdoice *device) {
    device->setAlarmCallBack(&OnAlarm, nullptr);
    CWriteLockGuard guard(sdk_->m_deviceLock);
    sdk_->m_mapDevice[device] = device;
    devices_.push_back(device);
    return device;
  }
  // What reached the callback for `notify` from `peer`. A marker device's
  // alarm, dispatched afterwards through the same report thread, tells that
  // everything before it has been delivered.
  std::vector<Delivery> Dispatch(const std::string &peer, _wsnt__Notify *notify) {
    std::string sender = peer;
    EventAlarmMessCallBack_PF(sender, notify);
    tagTALVEXAlarmInfo marker{};
    sdk_->reportAlarm(a_, marker, &OnAlarm, &g_done);
    std::unique_lock<std::mutex> lock(g_mutex);
    g_cv.wait_for(lock, 60s, [] { return g_done > 0; });
    g_done = 0;
    std::vector<Delivery> got;
    got.swap(g_got);
    return got;
  }

  CSingleObject *sdk_ = nullptr;
  CZevAdoice *a_ = nullptr;
  std::vector<CZevAdoice *> devices_;
};

}  // namespace

TEST(OnvifPeerAddress, MappedFormIsNormalised) {
  EXPECT_EQ(NormalisePeerAddress("::ffff:10.0.0.1"), "10.0.0.1");
  EXPECT_EQ(NormalisePeerAddress("::FFFF:10.0.0.1"), "10.0.0.1");
  EXPECT_EQ(NormalisePeerAddress("10.0.0.1"), "10.0.0.1");
  EXPECT_EQ(NormalisePeerAddress("fe80::1"), "fe80::1");
  EXPECT_EQ(NormalisePeerAddress("::ffff:fe80::1"), "::ffff:fe80::1");
}

TEST_F(OnvifAlarmDispatch, MessageGoesOnlyToTheDeviceItCameFrom) {
  const char *motion = "tns1:VideoSource/MotionAlarm";
  struct Case {
    const char *name;
    const char *peer;
    const char *subscription;  // null: the message names none
    bool delivered;
  };
  const Case cases[] = {
      {"login address", "10.0.0.1", nullptr, true},
      {"IPv4-mapped sender", "::ffff:10.0.0.1", nullptr, true},
      {"address containing the login address", "10.0.0.12", nullptr, false},
      {"prefix of the login address", "10.0.0.", nullptr, false},
      {"own subscription", "10.0.0.1", "http://10.0.0.1/event/sub-a", true},
      {"foreign subscription", "10.0.0.1", "http://10.0.0.1/event/sub-b", false},
      {"subscription longer than the device's", "10.0.0.1", "http://10.0.0.1/event/sub-a2", false},
      {"device's subscription from another host", "10.0.0.99", "http://10.0.0.1/event/sub-a",
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NotifyBuilder notify;
    notify.add(motion, c.subscription, kMotion);
    const std::vector<Delivery> got = Dispatch(c.peer, notify.build());
    ASSERT_EQ(got.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(got[0].handle, a_);
      EXPECT_EQ(got[0].alarm.dwAlarmType, 1u);
    }
  }
}

TEST_F(OnvifAlarmDispatch, EachMessageStartsFromAFreshRecord) {
  // The digital input fills channel, index, time and token; the type-only
  // message after it must carry none of them.
  NotifyBuilder notify;
  notify.add("tns1:Device/Trigger/DigitalInput", nullptr, kInput)
      .add("tns1:UserAlarm/Motion/AlarmOff", nullptr);
  const std::vector<Delivery> got = Dispatch("10.0.0.1", notify.build());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].alarm.dwAlarmType, 7u);
  EXPECT_EQ(got[0].alarm.dwChannel, 3u);
  EXPECT_EQ(got[0].alarm.wIndex, 2u);
  EXPECT_EQ(got[0].alarm.tAlarmTime, int64_t{1682944496});
  EXPECT_EQ(got[0].name, "AlarmIn_D3_2");
  EXPECT_EQ(got[1].alarm.dwAlarmType, 2u);
  EXPECT_EQ(got[1].alarm.dwChannel, 0u);
  EXPECT_EQ(got[1].alarm.wIndex, 0u);
  EXPECT_EQ(got[1].alarm.tAlarmTime, 0);
  EXPECT_EQ(got[1].name, "");
  for (const Delivery &d : got) EXPECT_EQ(d.alarm.dwDetail[4], 255u);
}

TEST_F(OnvifAlarmDispatch, UnknownSenderEndsTheNotification) {
  // The second message names a subscription nobody holds: it and the third
  // are dropped; a rejected message does not stop the ones after it.
  NotifyBuilder notify;
  notify.add("tns:Unknown/Topic", nullptr, kMotion)
      .add("tns1:VideoSource/MotionAlarm", nullptr, kMotion)
      .add("tns1:VideoSource/MotionAlarm", "http://10.0.0.1/event/other", kMotion)
      .add("tns1:VideoSource/MotionAlarm", nullptr, kMotion);
  EXPECT_EQ(Dispatch("10.0.0.1", notify.build()).size(), 1u);
  std::string peer = "10.0.0.1";
  EventAlarmMessCallBack_PF(peer, nullptr);  // logged, nothing else
}
