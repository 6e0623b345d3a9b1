#include "sdk/core/single_object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/media/net_media.h"
#include "sdk/service/trans_chanel_thread.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/device/zev_adoice.h"

namespace ns_RirIRE {
namespace {

// A ZEZE device object whose login information the test sets directly.
class FakeDevice : public CNetZEZE {
 public:
  FakeDevice(int *destroyed, const std::string &ip = "", int port = 82) : m_destroyed(destroyed) {
    m_info.m_strServerIP = ip;
    m_info.m_dwPort = port;
  }
  ~FakeDevice() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  CLoginInfo getLoginInfo() override { return m_info; }

 private:
  int *m_destroyed;
  CLoginInfo m_info;
};

class FakeMedia : public CNetMedia {
 public:
  FakeMedia(int *destroyed, void *device) : CNetMedia(device), m_destroyed(destroyed) {}
  ~FakeMedia() override { ++*m_destroyed; }

 private:
  int *m_destroyed;
};

// Waits for a condition set by another thread, with a generous bound.
bool WaitFor(const std::function<bool()> &done) {
  for (int i = 0; i < 500 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

std::string CaptureLog(const std::function<void()> &fn) {
  testing::internal::CaptureStdout();
  fn();
  return testing::internal::GetCapturedStdout();
}

class SingleObjectTest : public ::testing::Test {
 protected:
  void registerDevice(CZevAdoice *device) {
    CWriteLockGuard guard(so.m_deviceLock);
    so.m_mapDevice[device] = device;
  }
  // What logout does: take the device out, then drop the registry's reference.
  void logout(CZevAdoice *device) {
    {
      CWriteLockGuard guard(so.m_deviceLock);
      so.m_mapDevice.erase(device);
    }
    device->ReleaseRef();
  }

  CSingleObject so;
  int destroyed = 0;
};

TEST_F(SingleObjectTest, FreshState) {
  EXPECT_EQ(so.getCloudSrvTime(), "ZeroTime");
  EXPECT_EQ(so.getLastError(), 0);
  EXPECT_EQ(so.m_iKeepAliveFailLimit, 3);
  EXPECT_EQ(so.m_iKeepAliveIndex, 0);
  EXPECT_EQ(so.m_pAlarmReportThread, nullptr);
  EXPECT_EQ(so.m_pKeepAliveThreads, nullptr);
  fSwitchTurnCallBack cb = reinterpret_cast<fSwitchTurnCallBack>(1);
  void *user = &cb;
  so.getSwitchTurnCallBack(&cb, &user);
  EXPECT_EQ(cb, nullptr);
  EXPECT_EQ(user, nullptr);
}

TEST_F(SingleObjectTest, GetDeviceRefNullOrUnknownGivesNull) {
  EXPECT_EQ(so.getDeviceRef(nullptr), nullptr);
  FakeDevice unregistered(nullptr);
  EXPECT_EQ(so.getDeviceRef(&unregistered), nullptr);
  EXPECT_EQ(unregistered.GetRefCount(), 1);
  so.releaseDeviceRef(nullptr);  // ignored
}

TEST_F(SingleObjectTest, EraseWhileReferenceHeldFreesNothing) {
  auto *device = new FakeDevice(&destroyed);
  registerDevice(device);
  CZevAdoice *ref = so.getDeviceRef(device);
  ASSERT_EQ(ref, device);
  EXPECT_EQ(device->GetRefCount(), 2);

  logout(device);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(so.getDeviceRef(device), nullptr);

  so.releaseDeviceRef(ref);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(SingleObjectTest, FindDeviceByAddress) {
  auto a = std::make_unique<FakeDevice>(nullptr, "10.0.0.5", 80);
  auto b = std::make_unique<FakeDevice>(nullptr, "10.0.0.5", 8080);
  auto c = std::make_unique<FakeDevice>(nullptr, "10.0.0.6", 80);
  for (CZevAdoice *d : {static_cast<CZevAdoice *>(a.get()), static_cast<CZevAdoice *>(b.get()),
                        static_cast<CZevAdoice *>(c.get())}) {
    registerDevice(d);
  }
  CZevAdoice *firstInKeyOrder = std::min<CZevAdoice *>(a.get(), b.get());

  struct Case {
    const char *address;
    int port;
    CZevAdoice *expected;
  };
  const CZevAdoice *kUntouched = reinterpret_cast<CZevAdoice *>(0x1);
  for (const Case &tc : {Case{"10.0.0.5", 0, firstInKeyOrder}, Case{"10.0.0.5", 8080, b.get()},
                         Case{"10.0.0.5", 80, a.get()}, Case{"10.0.0.6", 0, c.get()},
                         Case{"10.0.0.6", 8080, const_cast<CZevAdoice *>(kUntouched)},
                         Case{"10.0.0.7", 0, const_cast<CZevAdoice *>(kUntouched)}}) {
    CZevAdoice *found = const_cast<CZevAdoice *>(kUntouched);
    so.findDeviceByAddress(tc.address, tc.port, &found);
    EXPECT_EQ(found, tc.expected) << tc.address << ":" << tc.port;
  }
  EXPECT_EQ(a->GetRefCount(), 1);  // no reference taken
  so.m_mapDevice.clear();
}

TEST_F(SingleObjectTest, FindHandleOfLoggedOutDeviceGivesNull) {
  auto *device = new FakeDevice(&destroyed);
  registerDevice(device);
  int listA = 0, listB = 0;
  so.addFindHandle(&listA, device);

  CZevAdoice *owner = so.getDeviceByFindHandle(&listA);
  ASSERT_EQ(owner, device);
  so.releaseDeviceRef(owner);
  EXPECT_EQ(so.getDeviceByFindHandle(&listB), nullptr);

  // An existing entry is kept unchanged.
  FakeDevice other(nullptr);
  so.addFindHandle(&listA, &other);
  EXPECT_EQ(so.m_mapFindHandle[&listA], device);

  logout(device);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(so.m_mapFindHandle.count(&listA), 1u);
  EXPECT_EQ(so.getDeviceByFindHandle(&listA), nullptr);

  so.deleteFindHandle(&listA);
  so.deleteFindHandle(&listA);  // absent: nothing happens
  EXPECT_TRUE(so.m_mapFindHandle.empty());
}

TEST_F(SingleObjectTest, MediaRegistry) {
  int device = 0;
  auto *media = new FakeMedia(&destroyed, &device);
  {
    CWriteLockGuard guard(so.m_mediaLock);
    so.m_mapMedia[media] = media;
  }
  EXPECT_EQ(so.getMediaRef(nullptr), nullptr);
  CNetMedia *ref = so.getMediaRef(media);
  ASSERT_EQ(ref, media);
  EXPECT_EQ(ref->getDeviceHandle(), &device);
  so.releaseMediaRef(ref);
  so.releaseMediaRef(nullptr);
  EXPECT_EQ(destroyed, 0);

  std::string log = CaptureLog([&] { so.eraseMediaHandle(&device); });
  EXPECT_NE(log.find("eraseMediaHandle. Not find the play handle : "), std::string::npos);

  so.eraseMediaHandle(media);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(so.m_mapMedia.empty());
  EXPECT_EQ(so.getMediaRef(media), nullptr);
}

TEST_F(SingleObjectTest, KeepAliveRoundRobinOverTenThreads) {
  so.startKeepAliveThreads();
  ASSERT_NE(so.m_pKeepAliveThreads, nullptr);
  std::vector<std::unique_ptr<FakeDevice>> devices;
  for (int i = 0; i < 11; ++i) {
    devices.push_back(std::make_unique<FakeDevice>(nullptr));
    so.addKeepAliveDevice(devices.back().get());
  }
  for (int i = 0; i < kKeepAliveThreadCount; ++i) {
    EXPECT_EQ(so.m_pKeepAliveThreads[i].findDevice(devices[i].get()), 0) << i;
  }
  EXPECT_EQ(so.m_pKeepAliveThreads[0].findDevice(devices[10].get()), 0);
  EXPECT_EQ(so.m_pKeepAliveThreads[0].deviceCount(), 2);

  // A second add is refused and changes nothing.
  std::string log = CaptureLog([&] { so.addKeepAliveDevice(devices[3].get()); });
  EXPECT_NE(log.find("the device is exist"), std::string::npos);
  int total = 0;
  for (int i = 0; i < kKeepAliveThreadCount; ++i) total += so.m_pKeepAliveThreads[i].deviceCount();
  EXPECT_EQ(total, 11);
  EXPECT_EQ(so.m_iKeepAliveIndex, 1);

  EXPECT_EQ(so.deleteKeepAliveDevice(devices[10].get()), 0);
  EXPECT_EQ(so.deleteKeepAliveDevice(devices[10].get()), -1);
  EXPECT_EQ(so.m_pKeepAliveThreads[0].deviceCount(), 1);

  so.stopKeepAliveThreads();
  EXPECT_EQ(so.m_pKeepAliveThreads, nullptr);
  EXPECT_EQ(so.deleteKeepAliveDevice(devices[0].get()), -1);
  so.stopKeepAliveThreads();  // nothing left: no-op
}

TEST_F(SingleObjectTest, ReSubscribeList) {
  FakeDevice device(nullptr);
  so.addSubScribeDevice(&device);  // no thread: nothing
  so.deleteSubScribeDevice(&device);

  CReSubScribeThread thread;
  so.m_pReSubScribeThread = &thread;
  so.addSubScribeDevice(&device);
  std::string log = CaptureLog([&] { so.addSubScribeDevice(&device); });
  EXPECT_NE(log.find("the device is exist"), std::string::npos);
  EXPECT_EQ(thread.deviceCount(), 1);
  so.deleteSubScribeDevice(&device);
  EXPECT_EQ(thread.findDevice(&device), -1);
  so.m_pReSubScribeThread = nullptr;
}

void V1CallBack(void *, int32_t, tagTALVEXAlarmInfo, void *, int32_t, void *) {}
void V2CallBack(void *, tagTALVEXAlarmInfoV2 *, void *) {}
std::atomic<int> g_delivered{0};
std::atomic<void *> g_lastUser{nullptr};
void V30CallBack(void *, tagTALVEXAlarmInfoV30 *, void *, int32_t, void *userData) {
  g_lastUser.store(userData);
  ++g_delivered;
}
template <class Record>
void RecordCallBack(void *, Record *, void *) {}

TEST_F(SingleObjectTest, ForwardingAnswers101WithoutThread) {
  int record = 0;
  void *h = &record;
  tagTALVEXAlarmInfo alarm{};
  tagTALVEXAlarmInfoV30 v30{};
  auto verify = std::make_unique<tagTALVEXPersonVerification>();
  auto person = std::make_unique<tagTALVEXPersonEventInfo>();
  auto face = std::make_unique<tagstTALVEXFaceRecordSnapshotInfo>();
  tagstTALVEXVehRecognitionEvent vehicle{};
  tagstTALVEXParkEventInfo park{};
  const std::vector<std::pair<const char *, std::function<int()>>> ops = {
      {"setExceptionCallBack", [&] { return so.setExceptionCallBack(nullptr, h); }},
      {"reportException", [&] { return so.reportException(h, 1, nullptr); }},
      {"reportAlarm", [&] { return so.reportAlarm(h, alarm, &V1CallBack, h); }},
      {"reportAlarmEx", [&] { return so.reportAlarmEx(h, alarm, &V2CallBack, h); }},
      {"reportZezeAlarm", [&] { return so.reportZezeAlarm(h, &v30, &V30CallBack, h); }},
      {"reportPersonVerify",
       [&] {
         return so.reportPersonVerify(h, *verify, &RecordCallBack<tagTALVEXPersonVerification>, h,
                                      nullptr);
       }},
      {"reportPersonEvent",
       [&] {
         return so.reportPersonEvent(h, *person, &RecordCallBack<tagTALVEXPersonEventInfo>, h,
                                     nullptr);
       }},
      {"reportFaceAlarm", [&] { return so.reportFaceAlarm(h, *face, nullptr); }},
      {"reportVehicleAlarm", [&] { return so.reportVehicleAlarm(h, vehicle, nullptr); }},
      {"reportParkEvent", [&] { return so.reportParkEvent(h, park, nullptr); }},
  };
  for (const auto &op : ops) EXPECT_EQ(op.second(), 101) << op.first;

  EXPECT_EQ(so.reportAlarmV30(h, &v30, &V30CallBack, h), -1);
}

TEST_F(SingleObjectTest, CallbackGettersLogWithoutThread) {
  struct Case {
    std::function<bool()> getIsNull;
    const char *line;
  };
  for (const Case &tc :
       {Case{
            [&] { return so.getFaceAlarmEventCallBack() == nullptr; },
            "getFaceAlarmEventCallBack failed, m_pFaceAlarmReportThread is NULL, Thread Not Start"},
        Case{[&] { return so.getVehicleAlarmCallBack() == nullptr; },
             "getVehicleAlarmCallBack failed, m_pVehicleAlarmReportThread is NULL, Thread Not "
             "Start"},
        Case{[&] { return so.getParkAlarmCallBack() == nullptr; },
             "getParkAlarmCallBack failed, m_pParkEventReportThread is NULL, Thread Not Start"}}) {
    bool isNull = false;
    std::string log = CaptureLog([&] { isNull = tc.getIsNull(); });
    EXPECT_TRUE(isNull);
    EXPECT_NE(log.find(tc.line), std::string::npos) << log;
  }
}

std::atomic<int> g_lastExceptionType{0};
void ExceptionCallBack(void *, int32_t type, void *, void *userData,
                       TALVEX_EXCEPTION_OUTPUT_INFO_S *) {
  g_lastUser.store(userData);
  g_lastExceptionType.store(type);
}

TEST_F(SingleObjectTest, ForwardingReachesExistingThreads) {
  int user = 0, record = 0;
  CExceptionReportThread exceptionThread;
  ASSERT_EQ(exceptionThread.Start(true), 0);
  so.m_pExceptionReportThread = &exceptionThread;
  EXPECT_EQ(so.setExceptionCallBack(&ExceptionCallBack, &user), 0);
  TALVEX_EXCEPTION_OUTPUT_INFO_S output{};
  EXPECT_EQ(so.reportException(&record, 42, &output), 0);
  EXPECT_TRUE(WaitFor([] { return g_lastExceptionType.load() == 42; }));
  EXPECT_EQ(g_lastUser.load(), &user);

  // V30 goes to the ZEZE alarm report thread while there is no alarm report
  // thread, then to the alarm report thread.
  g_delivered = 0;
  CZezeAlarmReportThread zeze;
  so.m_pZezeAlarmReportThread = &zeze;
  tagTALVEXAlarmInfoV30 v30{};
  EXPECT_EQ(so.reportAlarmV30(&record, &v30, &V30CallBack, &user), 0);
  EXPECT_EQ(zeze.queuedCount(), 1);
  ASSERT_EQ(zeze.Start(true), 0);
  EXPECT_TRUE(WaitFor([] { return g_delivered.load() == 1; }));

  CAlarmReportThread alarm;
  so.m_pAlarmReportThread = &alarm;
  EXPECT_EQ(so.reportAlarmV30(&record, &v30, &V30CallBack, &user), 0);
  EXPECT_EQ(alarm.queuedCount(), 1);
  EXPECT_EQ(zeze.queuedCount(), 0);

  so.m_pExceptionReportThread = nullptr;
  so.m_pZezeAlarmReportThread = nullptr;
  so.m_pAlarmReportThread = nullptr;
}

TEST_F(SingleObjectTest, ModifyCloudSrvTime) {
  std::string log = CaptureLog([&] { so.modifyCloudSrvTime(""); });
  EXPECT_NE(log.find("Fail!. strCloudTime is invalid"), std::string::npos);
  EXPECT_EQ(so.getCloudSrvTime(), "ZeroTime");
  EXPECT_EQ(so.getCloudSrvRunTime(), 0);

  so.modifyCloudSrvTime("20240101120000");
  EXPECT_EQ(so.getCloudSrvTime(), "20240101120000");
  int64_t runTime = so.getCloudSrvRunTime();
  EXPECT_GT(runTime, 0);
  EXPECT_EQ(runTime % 1000, 0);

  CaptureLog([&] { so.modifyCloudSrvTime(""); });
  EXPECT_EQ(so.getCloudSrvTime(), "20240101120000");
}

TEST_F(SingleObjectTest, SharedValues) {
  so.setLastError(101200);
  EXPECT_EQ(so.getLastError(), 101200);
  so.setClientID("token-1");
  EXPECT_EQ(so.getClientID(), "token-1");

  int user = 0;
  fSwitchTurnCallBack switchTurn = +[](void *, tagTALVEXDevLoginCBInfo *, void *) {};
  so.setSwitchTurnCallBack(switchTurn, &user);
  fSwitchTurnCallBack cb = nullptr;
  void *data = nullptr;
  so.getSwitchTurnCallBack(&cb, &data);
  EXPECT_EQ(cb, switchTurn);
  EXPECT_EQ(data, &user);

  // The SDK key pair starts empty.
  EXPECT_EQ(so.sdkRsaKeyLength(), 0u);
}

TEST_F(SingleObjectTest, SdkKeyPairIsGeneratedAndDecodesUnderItsOwnLock) {
  ASSERT_EQ(so.generateSdkRsaKey(), 0);
  EXPECT_EQ(so.sdkRsaKeyLength(), 128u);
  // A block of the wrong size is refused, not decrypted.
  unsigned char cipher[16] = {};
  unsigned char plain[128];
  EXPECT_EQ(so.decodeWithSdkRsaKey(cipher, sizeof(cipher), plain, sizeof(plain)), -1);
}

TEST_F(SingleObjectTest, TransChanelThreadStartsAndStops) {
  EXPECT_EQ(so.startTransChanelThread(), 0);
  ASSERT_NE(so.m_pTransChanelRevThread, nullptr);
  so.stopTransChanelThread();
  EXPECT_EQ(so.m_pTransChanelRevThread, nullptr);
  so.stopTransChanelThread();
  // Left running, the destructor stops it.
  EXPECT_EQ(so.startTransChanelThread(), 0);
}

TEST(SingleObjectGlobal, CreateReusesAndDestroyClears) {
  EXPECT_EQ(GetSingleObject(), nullptr);
  CSingleObject *first = CreateSingleObject();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CreateSingleObject(), first);
  EXPECT_EQ(GetSingleObject(), first);
  DestroySingleObject();
  EXPECT_EQ(GetSingleObject(), nullptr);
  DestroySingleObject();
}

}  // namespace
}  // namespace ns_RirIRE
