// ZEZE pushes end to end below the flat interface: the golden notifications
// of tools/zeze_notify.py posted to the real alarm listener reach the report
// callback of their kind, routed by path, for the device they came from.
// These tests bind the listener's fixed port range (resource lock).
#include "sdk/zeze/zeze_alarm_dispatch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdk/base/thread_pool.h"
#include "sdk/core/single_object.h"
#include "sdk/service/report_threads.h"
#include "sdk/service/zeze_alarm_listener.h"
#include "sdk/zeze/net_zeze.h"
#include "sdk/zeze/zeze_sim_test_support.h"

using namespace ns_RirIRE;
using namespace std::chrono_literals;

namespace {

// One delivery: its kind and the values a test looks at.
struct Delivery {
  std::string kind;
  void *handle = nullptr;
  void *userData = nullptr;
  std::thread::id thread;
  int32_t alarmType = 0;
  int32_t channel = 0;
  int32_t index = 0;
  uint32_t resNum = 0;
  int32_t lastResID = 0;
};

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<Delivery> g_deliveries;

void Add(Delivery d) {
  d.thread = std::this_thread::get_id();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_deliveries.push_back(d);
  g_cv.notify_all();
}

// Waits (generously) until `n` deliveries have arrived; a copy of them all.
std::vector<Delivery> WaitDeliveries(size_t n) {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_cv.wait_for(lock, 60s, [n] { return g_deliveries.size() >= n; });
  return g_deliveries;
}

void OnV30(void *user, tagTALVEXAlarmInfoV30 *r, void *buf, int32_t len, void *userData) {
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(len, 0);
  Delivery d;
  d.kind = "v30";
  d.handle = user;
  d.userData = userData;
  d.alarmType = r->dwAlarmType;
  d.channel = r->dwChannel;
  d.index = r->wIndex;
  d.resNum = r->dwResNum;
  if (r->dwResNum > kTalvexResInfoInline && r->pstMoreResInfo != nullptr) {
    d.lastResID = r->pstMoreResInfo[r->dwResNum - kTalvexResInfoInline - 1].dwResID;
  }
  Add(d);
}
template <class R>
void OnRecord(void *user, R * /*record*/, void *userData) {
  const char *kind = std::is_same_v<R, tagstTALVEXFaceRecordSnapshotInfo> ? "face"
                     : std::is_same_v<R, tagstTALVEXVehRecognitionEvent>  ? "vehicle"
                     : std::is_same_v<R, tagTALVEXPersonEventInfo>        ? "person"
                     : std::is_same_v<R, tagTALVEXPersonVerification>     ? "verification"
                                                                          : "parking";
  Delivery d;
  d.kind = kind;
  d.handle = user;
  d.userData = userData;
  Add(d);
}

std::string g_dir;

std::string ReadFile(const std::string &name) {
  std::ifstream in(g_dir + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Posts `request` to the listener as a device on 127.0.0.1 would.
void Post(const std::string &request) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port =
      htons(static_cast<uint16_t>(CAlarmServerThreadZEZE_Old::GetZezeAlarmReportPort()));
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
  size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    ASSERT_GT(n, 0);
    sent += static_cast<size_t>(n);
  }
  char byte = 0;
  EXPECT_EQ(recv(fd, &byte, 1, 0), 0);  // closed without an answer
  close(fd);
}

int g_user = 0;  // the address serves as the callbacks' user data

class ZezeAlarmDispatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/zeze_dispatch_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_dir = pattern;
    const std::string cmd = std::string("/usr/bin/python3 ") + TALVEX_SOURCE_DIR +
                            "/tools/zeze_notify.py --out " + g_dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void TearDownTestSuite() {
    if (!g_dir.empty()) std::system(("rm -rf " + g_dir).c_str());
  }

  void SetUp() override {
    // The alarm registration subscribes the device: a simulated one accepts,
    // on the LAN (it sees this host at its own address).
    ASSERT_TRUE(sim_.start());
    sim_.config(R"({"nat_ip": "127.0.0.1"})");
    sdk_ = CreateSingleObject();
    ASSERT_NE(sdk_, nullptr);
    pool_ = sdk_threadpool_create(20, 1000);
    SetSdkWorkerPool(pool_);
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_deliveries.clear();
    }
  }
  void TearDown() override {
    if (device_ != nullptr) {
      CWriteLockGuard guard(sdk_->m_deviceLock);
      sdk_->m_mapDevice.erase(device_);
    }
    CAlarmServerThreadZEZE_Old::ReleaseInstance();
    CZezeAlarmReportThread::ReleaseInstance();
    CReSubScribeThread::ReleaseInstance();
    CFaceAlarmReportThreadZEZE::ReleaseInstance();
    CVehicleAlarmReportThreadZEZE::ReleaseInstance();
    CParkEventReportThreadZEZE::ReleaseInstance();
    CFGAlarmReportThread::ReleaseInstance();
    CPersonAlarmReportThread::ReleaseInstance();
    CFaceAlarmReportThreadZEZE::s_callBack = nullptr;
    CVehicleAlarmReportThreadZEZE::s_callBack = nullptr;
    CParkEventReportThreadZEZE::s_callBack = nullptr;
    SetSdkWorkerPool(nullptr);
    sdk_threadpool_destroy(pool_, kThreadPoolGraceful);
    if (device_ != nullptr) device_->ReleaseRef();
    DestroySingleObject();
  }

  // A logged-in ZEZE device at 127.0.0.1 of the given type, registered:
  // the simulated device.
  CNetZEZE *Device(uint32_t type) {
    device_ = new CNetZEZE();
    CLoginInfo info = sim_.loginInfo();
    info.m_dwDeviceType = type;
    info.m_enLoginProto = 1;
    EXPECT_EQ(device_->login(info, 0, nullptr), 0);
    CWriteLockGuard guard(sdk_->m_deviceLock);
    sdk_->m_mapDevice[device_] = device_;
    return device_;
  }

  // The report threads of the five record kinds the system itself never
  // creates, with callbacks, so that every handler's hand-over is seen.
  void StartRecordThreads() {
    sdk_->m_pFaceAlarmReportThread = CServiceInstance<CFaceAlarmReportThreadZEZE>::Get("face");
    sdk_->m_pVehicleAlarmReportThread =
        CServiceInstance<CVehicleAlarmReportThreadZEZE>::Get("vehicle");
    sdk_->m_pParkEventReportThread = CServiceInstance<CParkEventReportThreadZEZE>::Get("park");
    sdk_->m_pPersonVerifyReportThread = CServiceInstance<CFGAlarmReportThread>::Get("fg");
    sdk_->m_pPersonEventReportThread = CServiceInstance<CPersonAlarmReportThread>::Get("person");
    CFaceAlarmReportThreadZEZE::s_callBack = &OnRecord<tagstTALVEXFaceRecordSnapshotInfo>;
    CVehicleAlarmReportThreadZEZE::s_callBack = &OnRecord<tagstTALVEXVehRecognitionEvent>;
    CParkEventReportThreadZEZE::s_callBack = &OnRecord<tagstTALVEXParkEventInfo>;
    device_->setPersonCallBack(&OnRecord<tagTALVEXPersonEventInfo>, &g_user);
    device_->setPersonVerifyCallBack(&OnRecord<tagTALVEXPersonVerification>, &g_user);
  }

  zeze_test::SimDevice sim_;
  CSingleObject *sdk_ = nullptr;
  sdk_threadpool_t *pool_ = nullptr;
  CNetZEZE *device_ = nullptr;
};

}  // namespace

// The alarm registration brings up the listener and the report threads;
// every golden push then reaches the callback of its kind, on a report
// thread, for the device it came from.
TEST_F(ZezeAlarmDispatch, EachGoldenPushReachesItsHandler) {
  CNetZEZE *device = Device(101);
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 0);
  ASSERT_NE(sdk_->m_pAlarmServerThreadZEZE.load(), nullptr);
  ASSERT_NE(sdk_->m_pZezeAlarmReportThread.load(), nullptr);
  ASSERT_NE(sdk_->m_pReSubScribeThread.load(), nullptr);
  StartRecordThreads();
  struct Case {
    const char *file;
    const char *kind;
    int32_t alarmType;  // V30 only
  };
  const std::vector<Case> cases = {
      {"alarm_info.txt", "v30", 1},
      {"alarm_unknown.txt", "v30", 0xFFFF},
      {"res_infos.txt", "v30", 0},
      {"alarm_point.txt", "v30", 1402},
      {"door.txt", "v30", 1403},
      {"face.txt", "face", 0},
      {"vehicle.txt", "vehicle", 0},
      {"person.txt", "person", 0},
      {"verification.txt", "verification", 0},
      {"parking.txt", "parking", 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string request = ReadFile(cases[i].file);
    ASSERT_FALSE(request.empty()) << cases[i].file;
    Post(request);
    const std::vector<Delivery> got = WaitDeliveries(i + 1);
    ASSERT_EQ(got.size(), i + 1) << cases[i].file;
    const Delivery &d = got.back();
    EXPECT_EQ(d.kind, cases[i].kind) << cases[i].file;
    EXPECT_EQ(d.handle, static_cast<void *>(device)) << cases[i].file;
    EXPECT_NE(d.thread, std::this_thread::get_id());
    if (d.kind == "v30") {
      EXPECT_EQ(d.userData, &g_user);
      EXPECT_EQ(d.alarmType, cases[i].alarmType) << cases[i].file;
    }
    if (std::string(cases[i].file) == "alarm_info.txt") {
      EXPECT_EQ(d.channel, 12);  // source type 9, ID 1203: channel 12, index 3
      EXPECT_EQ(d.index, 3);
    }
    if (std::string(cases[i].file) == "res_infos.txt") {
      EXPECT_EQ(d.resNum, 1030u);  // the overflow array travelled with the record
      EXPECT_EQ(d.lastResID, 1029);
    }
  }
}

// The first fragment found wins, whatever else the text holds; a push from
// an address (or port) no logged-in device has is dropped.
TEST_F(ZezeAlarmDispatch, RoutingAndSenders) {
  CNetZEZE *device = Device(101);
  const int port = sim_.port;
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 0);
  StartRecordThreads();
  std::string face = ReadFile("face.txt");
  face.insert(face.find("\r\n") + 2, "X-Also: Notification/PersonInfo\r\n");
  std::string alarm = ReadFile("alarm_info.txt");
  AlarmMsgCallBack_PF_ZEZE_V30("127.0.0.1", 0, nullptr);              // logged, nothing else
  AlarmMsgCallBack_PF_ZEZE_V30("127.0.0.2", 0, alarm.data());         // unknown address
  AlarmMsgCallBack_PF_ZEZE_V30("127.0.0.1", port + 1, alarm.data());  // other port
  AlarmMsgCallBack_PF_ZEZE_V30("127.0.0.1", port, face.data());
  AlarmMsgCallBack_PF_ZEZE_V30("127.0.0.1", 0, alarm.data());
  // The V30 record and the face record go through different threads: wait
  // for both, then nothing else may have come.
  std::vector<Delivery> got = WaitDeliveries(2);
  ASSERT_EQ(got.size(), 2u);
  int faces = 0, alarms = 0;
  for (const Delivery &d : got) {
    faces += d.kind == "face";
    alarms += d.kind == "v30";
  }
  EXPECT_EQ(faces, 1);
  EXPECT_EQ(alarms, 1);
  // One more V30 push: the queue is in order, so once it arrives every
  // earlier push has been handled.
  AlarmMsgCallBack_PF_ZEZE_V30("127.0.0.1", port, ReadFile("door.txt").data());
  got = WaitDeliveries(3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got.back().alarmType, 1403);
}

// A camera's events always name channel 1.
TEST_F(ZezeAlarmDispatch, CameraEventsAreOnChannelOne) {
  CNetZEZE *device = Device(1);
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 0);
  AlarmMsgCallBack_PF_ZEZE_V30("127.0.0.1", 0, ReadFile("alarm_info.txt").data());
  const std::vector<Delivery> got = WaitDeliveries(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].channel, 1);
}

// Parsed records that go nowhere are released (the sanitizer build's leak
// check sees every overflow array and picture): no V30 callback, no report
// thread, and the person kinds with no thread of their own.
TEST_F(ZezeAlarmDispatch, RecordsThatAreNotQueuedAreReleased) {
  CNetZEZE *device = Device(101);
  ASSERT_EQ(device->setAlarmCBFunc_V30(nullptr, nullptr), 0);
  device->setPersonCallBack(&OnRecord<tagTALVEXPersonEventInfo>, &g_user);
  device->setPersonVerifyCallBack(&OnRecord<tagTALVEXPersonVerification>, &g_user);
  const std::string res = ReadFile("res_infos.txt");
  EXPECT_EQ(HandleZEZEEvent(device, res.c_str()), -1);  // no callback
  ASSERT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 0);
  sdk_->m_pZezeAlarmReportThread = nullptr;
  CZezeAlarmReportThread::ReleaseInstance();
  EXPECT_EQ(HandleZEZEEvent(device, res.c_str()), kErrThreadNotExist);
  EXPECT_EQ(HandlePersonEvent(device, ReadFile("person.txt").c_str()), kErrThreadNotExist);
  EXPECT_EQ(HandlePersonVerifyEvent(device, ReadFile("verification.txt").c_str()),
            kErrThreadNotExist);
  // Gates closed: nothing is parsed at all.
  EXPECT_EQ(HandleFaceAlarmEvent(device, ReadFile("face.txt").c_str()), -1);
  EXPECT_EQ(HandleVehicleEvent(device, ReadFile("vehicle.txt").c_str()), -1);
  EXPECT_EQ(HandleEntrExitVehSnapshotAlarm(device, ReadFile("parking.txt").c_str()), -1);
  // A push the parser refuses is only logged.
  EXPECT_EQ(HandleZEZEEvent(device, "{\"Nothing\": 1}"), 202);
}

// Without a listener (every port of its range taken) the registration
// fails with 207 and stores nothing; once a port is free it succeeds.
TEST_F(ZezeAlarmDispatch, RegistrationFailsWithoutAListener) {
  rlimit lim{};
  getrlimit(RLIMIT_NOFILE, &lim);
  lim.rlim_cur = lim.rlim_max;
  setrlimit(RLIMIT_NOFILE, &lim);
  // Connections of programs running beside this one take ports of the range
  // for a moment: one that was busy when it was tried could be free again
  // when the registration binds. The busy ones are tried again for a while,
  // so that only ports held for longer (which the registration cannot bind
  // either) stay out of reach.
  std::vector<int> held;
  std::vector<int> missing;
  for (int port = 55000; port <= 55998; ++port) missing.push_back(port);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  do {
    std::vector<int> still;
    for (int port : missing) {
      const int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(static_cast<uint16_t>(port));
      if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0) {
        held.push_back(fd);
      } else {
        close(fd);
        still.push_back(port);
      }
    }
    missing.swap(still);
    if (!missing.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (!missing.empty() && std::chrono::steady_clock::now() < until);
  CNetZEZE *device = Device(101);
  EXPECT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 207);
  EXPECT_EQ(device->getAlarmCBFunc_V30(), nullptr);
  EXPECT_EQ(sdk_->m_pAlarmServerThreadZEZE.load(), nullptr);
  ASSERT_FALSE(held.empty());
  close(held.back());
  held.pop_back();
  EXPECT_EQ(device->setAlarmCBFunc_V30(&OnV30, &g_user), 0);
  EXPECT_EQ(device->getAlarmCBFunc_V30(), &OnV30);
  for (int fd : held) close(fd);
}
