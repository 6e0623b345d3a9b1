// Start and clean-up of the SDK and the process-wide registrations.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "discovery/discovery_api.h"
#include "sdk/api/talvex_frame.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/media/net_media.h"
#include "sdk/service/report_threads.h"
#include "sdk/service/service_instance.h"
#include "sdk/zeze/zeze_sim_test_support.h"
#include "testsupport/peer_process.h"

namespace ns_RirIRE {
namespace {

void onException(void *, int32_t, void *, void *, TALVEX_EXCEPTION_OUTPUT_INFO_S *) {}
void onSwitchTurn(void *, tagTALVEXDevLoginCBInfo *, void *) {}

std::string CaptureStdout(const std::function<void()> &fn) {
  testing::internal::CaptureStdout();
  fn();
  return testing::internal::GetCapturedStdout();
}

TEST(FlatInit, StartReadsZeroAndCleanupStopsEverything) {
  SetTalvexLastError(55);  // left from before any start
  ASSERT_EQ(TALVEX_Init(), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  CSingleObject *sdk = GetSingleObject();
  ASSERT_NE(sdk, nullptr);
  EXPECT_NE(sdk->m_pDynamicPwThread, nullptr);
  EXPECT_NE(GetSdkThreadPool(), nullptr);
  EXPECT_TRUE(CNetMedia::isInitialized());

  EXPECT_EQ(TALVEX_SetExceptionCallBack(&onException, nullptr), TRUE);
  EXPECT_NE(sdk->m_pExceptionReportThread, nullptr);
  int user = 0;
  EXPECT_EQ(TALVEX_SetSwitchTurnCallBack(&onSwitchTurn, &user), TRUE);
  fSwitchTurnCallBack cb = nullptr;
  void *data = nullptr;
  sdk->getSwitchTurnCallBack(&cb, &data);
  EXPECT_EQ(cb, &onSwitchTurn);
  EXPECT_EQ(data, &user);
  EXPECT_EQ(TALVEX_SetClientID("push-token"), TRUE);
  EXPECT_EQ(sdk->getClientID(), "push-token");

  // A failing call before clean-up does not make clean-up fail.
  EXPECT_EQ(TALVEX_SetClientID(nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  EXPECT_EQ(GetSingleObject(), nullptr);
  EXPECT_EQ(GetSdkThreadPool(), nullptr);
  EXPECT_FALSE(CNetMedia::isInitialized());

  // And the SDK starts again.
  ASSERT_EQ(TALVEX_Init(), TRUE);
  EXPECT_EQ(TALVEX_GetLastError(), 0);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  // Without a start there is nothing to stop.
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
}

// Clean-up releases the service threads in its fixed order, and what a
// session set up (threads, callbacks, queued reports) is gone for the next.
TEST(FlatInit, CleanupReleasesTheServiceThreadsInOrderAndTheNextStartIsClean) {
  // Each of these rows comes after the one before it; services that join
  // the table later take their own places among them.
  const char *const order[] = {"dynamic-password thread",
                               "ONVIF event server thread",
                               "event listen thread",
                               "ZEZE alarm server thread",
                               "TMS server thread",
                               "passenger-flow server thread",
                               "ZEZE exception report thread",
                               "alarm report thread",
                               "event listen report thread",
                               "exception report thread",
                               "re-subscribe thread",
                               "ZEZE alarm report thread",
                               "transparent-channel receiver thread",
                               "FG alarm report thread",
                               "person alarm report thread",
                               "structure alarm report thread",
                               "TMS report thread",
                               "ZEZE alarm report server thread",
                               "ZEZE face alarm report thread",
                               "ZEZE vehicle alarm report thread",
                               "ZEZE resource change report thread",
                               "ZEZE parking event report thread",
                               "TMS socket keep-alive thread",
                               "passenger-flow report thread",
                               "conflagration alarm report thread",
                               "second ZEZE alarm server thread",
                               "second ZEZE alarm report thread"};
  const std::vector<CTalvexCleanupRow> rows = TalvexCleanupRows();
  size_t next = 0;
  for (const char *name : order) {
    while (next < rows.size() && std::string(rows[next].name) != name) ++next;
    EXPECT_LT(next, rows.size()) << name << " missing or out of order";
    ++next;
  }

  ASSERT_EQ(TALVEX_Init(), TRUE);
  CSingleObject *sdk = GetSingleObject();
  EXPECT_EQ(TALVEX_SetExceptionCallBack(&onException, nullptr), TRUE);
  sdk->m_pZezeAlarmReportThread = CZezeAlarmReportThread::GetInstance();
  ASSERT_NE(sdk->m_pZezeAlarmReportThread.load(), nullptr);
  std::string log = CaptureStdout([] { EXPECT_EQ(TALVEX_Cleanup(), TRUE); });
  EXPECT_EQ(log.find("clean up fail"), std::string::npos) << log;
  EXPECT_EQ(CServiceInstance<CExceptionReportThread>::Peek(), nullptr);
  EXPECT_EQ(CServiceInstance<CZezeAlarmReportThread>::Peek(), nullptr);
  EXPECT_EQ(CServiceInstance<CAlarmReportThread>::Peek(), nullptr);
  for (const CTalvexCleanupRow &row : TalvexCleanupRows()) {
    if (row.release != nullptr) {
      EXPECT_TRUE(row.release()) << row.name;
    }
  }

  ASSERT_EQ(TALVEX_Init(), TRUE);
  sdk = GetSingleObject();
  EXPECT_EQ(sdk->m_pExceptionReportThread.load(), nullptr);
  EXPECT_EQ(sdk->m_pZezeAlarmReportThread.load(), nullptr);
  EXPECT_EQ(sdk->reportException(sdk, 32768, nullptr), kErrThreadNotExist);
  // A new exception thread starts without the earlier callback: what it is
  // given waits for one.
  CExceptionReportThread *fresh = CExceptionReportThread::GetInstance();
  ASSERT_NE(fresh, nullptr);
  sdk->m_pExceptionReportThread = fresh;
  TALVEX_EXCEPTION_OUTPUT_INFO_S out{};
  EXPECT_EQ(sdk->reportException(sdk, 32768, &out), 0);
  EXPECT_EQ(fresh->queuedCount(), 1);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
}

TEST(FlatInit, DiscoveryRanges) {
  ASSERT_EQ(TALVEX_Init(), TRUE);
  // Accepted ranges reach the discovery library (0); refused ones stop at
  // 102. Probes go to loopback addresses only, on a port nobody serves.
  discovery::PeerPort() = static_cast<uint16_t>(testsupport::unusedPort(SOCK_DGRAM));
  struct Case {
    const char *begin, *end;
    int32_t code;
  } cases[] = {
      {nullptr, "1.2.3.4", 102},           {"1.2.3.4", nullptr, 102},
      {"0.0.0.0", "192.168.0.1", 102},     {"127.0.0.1", "127.0.0.20", 0},
      {"192.168.0.0", "192.168.8.1", 102}, {"192.168.0.9", "192.168.0.1", 102},
      {"127.0.0.255", "127.0.1.0", 0},     {"127.0.0.1", "127.0.0.1", 0},
      {"192.168.0.1", "host", 102},        {"255.255.255.255", "255.255.255.255", 102},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.begin ? c.begin : "null") + " " + (c.end ? c.end : "null"));
    SetTalvexLastError(0);
    EXPECT_EQ(TALVEX_Discovery(c.begin, c.end), c.code == 0 ? TRUE : FALSE);
    EXPECT_EQ(TALVEX_GetLastError(), c.code);
  }
  EXPECT_EQ(TALVEX_SetDiscoveryCallBack(nullptr, nullptr), TRUE);
  EXPECT_EQ(TALVEX_SetAlarmCallBack(nullptr, nullptr, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 102);
  int notADevice = 0;
  EXPECT_EQ(TALVEX_SetAlarmCallBack(&notADevice, nullptr, nullptr), FALSE);
  EXPECT_EQ(TALVEX_GetLastError(), 101200);
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
}

// A device on 127.0.0.1 that answers the probe reaches the callback as a
// record: the sender's address, the XAddrs port, the scopes.
TEST(FlatInit, DiscoveryReportsTheDevicesThatAnswer) {
  ASSERT_EQ(TALVEX_Init(), TRUE);
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in self{};
  self.sin_family = AF_INET;
  self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&self), sizeof(self)), 0);
  socklen_t selfLen = sizeof(self);
  getsockname(fd, reinterpret_cast<sockaddr *>(&self), &selfLen);
  discovery::PeerPort() = ntohs(self.sin_port);

  struct Seen {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<tagDiscoveryDevInfo> records;
  } seen;
  auto onDevice = [](tagDiscoveryDevInfo *info, void *user) {
    auto *s = static_cast<Seen *>(user);
    std::lock_guard<std::mutex> lock(s->mutex);
    s->records.push_back(*info);
    s->cv.notify_all();
  };
  ASSERT_EQ(TALVEX_SetDiscoveryCallBack(onDevice, &seen), TRUE);
  ASSERT_EQ(TALVEX_Discovery("127.0.0.1", "127.0.0.1"), TRUE);

  std::string probe(65536, '\0');
  sockaddr_in from{};
  socklen_t fromLen = sizeof(from);
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  const ssize_t got =
      recvfrom(fd, &probe[0], probe.size(), 0, reinterpret_cast<sockaddr *>(&from), &fromLen);
  ASSERT_GT(got, 0);
  probe.resize(static_cast<size_t>(got));
  const size_t idAt = probe.find("MessageID>") + 10;
  const std::string id = probe.substr(idAt, probe.find('<', idAt) - idAt);
  const std::string reply =
      "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
      "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
      "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\"><s:Header><a:RelatesTo>" +
      id +
      "</a:RelatesTo></s:Header><s:Body><d:ProbeMatches><d:ProbeMatch><d:Scopes>"
      "onvif://www.onvif.org/type/Net_Video_Recorder onvif://www.onvif.org/serial/SN7"
      "</d:Scopes><d:XAddrs>http://10.2.3.4:8899/onvif/device_service</d:XAddrs>"
      "</d:ProbeMatch></d:ProbeMatches></s:Body></s:Envelope>";
  sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr *>(&from), fromLen);
  {
    std::unique_lock<std::mutex> lock(seen.mutex);
    seen.cv.wait_for(lock, std::chrono::seconds(5), [&] { return !seen.records.empty(); });
    ASSERT_EQ(seen.records.size(), 1u);
    EXPECT_STREQ(seen.records[0].szAddress, "127.0.0.1");
    EXPECT_STREQ(seen.records[0].szSerialNo, "SN7");
    EXPECT_EQ(seen.records[0].dwPort, 8899);
    EXPECT_EQ(seen.records[0].dwDeviceType, 101);
  }
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  discovery::PeerPort() = 3702;
  close(fd);
}

// Clean-up ends the logins and sessions the caller left open.
TEST(FlatInit, CleanupEndsLeftoverLoginsAndSessions) {
  zeze_test::SimDevice sim;
  ASSERT_TRUE(sim.start());
  ASSERT_EQ(TALVEX_Init(), TRUE);
  tagTALVEXDevLoginInfoV30 rec{};
  strcpy(rec.szIPAddr, "127.0.0.1");
  rec.dwPort = sim.port;
  strcpy(rec.szUserName, "admin");
  strcpy(rec.szPassword, "admin123");
  rec.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lock{};
  void *h = TALVEX_Login_V30(&rec, &lock);
  ASSERT_NE(h, nullptr);
  CSingleObject *sdk = GetSingleObject();
  {
    CWriteLockGuard guard(sdk->m_mediaLock);
    for (void *owner : {h, static_cast<void *>(nullptr)}) {
      CNetMedia *media = new CNetMedia();
      media->setDeviceHandle(owner);
      sdk->m_mapMedia[media] = media;
    }
  }
  EXPECT_EQ(TALVEX_Cleanup(), TRUE);
  EXPECT_EQ(sim.requestsTo("/ZEZE/V1.0/System/Security/Logout").size(), 1u);
}

}  // namespace
}  // namespace ns_RirIRE
