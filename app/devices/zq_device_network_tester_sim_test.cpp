// The network test end to end over loopback, with the app's own services:
// the cloud device service of tools/cloud_sim.py hands out the test slot
// and answers the result poll from the size of what a receiver wrote to a
// file; the ZEZE simulator, told through the device manager, really sends
// the 1440 x 3600 byte burst there. The receiver drops every fifth packet
// for the lossy case, as a router losing 20 % would.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/cloud/zq_account_test_support.h"
#include "app/cloud/zq_cloud_service_api.h"
#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/zq_device_network_delete_services.h"
#include "app/devices/zq_device_network_tester.h"
#include "app/facade/zq_facade_seams.h"
#include "app/facade/zq_zeze_test_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/http_session.h"
#include "platform/foundation/main_queue.h"
#include "testsupport/peer_process.h"

namespace {

using ns_RirIRE::zeze_test::SimDevice;

const std::string kDigest = ZQStringExt::md5String32("alice-password");
constexpr int64_t kBurst = 1440 * 3600;

// A UDP receiver appending what it keeps to a file (socat's
// UDP4-RECV:P OPEN:F,creat,append), keeping all, or four of every five.
class BurstReceiver {
 public:
  BurstReceiver(const std::string &file, bool lossy) : file_(file), lossy_(lossy) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    int buffer = 8 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    timeval wait{0, 200000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~BurstReceiver() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port = 0;
  std::atomic<int64_t> packets{0};

 private:
  void run() {
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    char buf[2048];
    while (!stop_) {
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) continue;
      const int64_t seen = ++packets;
      if (lossy_ && seen % 5 == 0) continue;
      out.write(buf, n);
      out.flush();
    }
  }
  std::string file_;
  bool lossy_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class NetworkTestSim : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The device manager the app's services reach, with the real facades.
    ZQDeviceInfoManager::prepareSharedInstance([] {
      auto s = ZQDeviceManagerServices::platformDefaults();
      installFacadeSeams(s);
      return s;
    });
  }
  void SetUp() override {
    ASSERT_TRUE(certs_.ok);
    ZQPublicUtil::useStorage(&store_);
    zqcloud::ZQHttpApi::useStorage(&store_);
    const std::string script = std::string(TALVEX_SOURCE_DIR) + "/tools/cloud_sim.py";
    ASSERT_TRUE(cloud_.start({"/usr/bin/python3", script, "--services-only", "--services-tls",
                              certs_.path("srv.pem"), certs_.path("srv.key"), "--services-user",
                              "alice:" + kDigest}));
    auto line = cloud_.waitLine("SERVICES ");
    ASSERT_TRUE(line);
    const std::string host = "127.0.0.1:" + std::to_string(std::stoi(*line));
    platform::HttpSessionConfig config = ZQAfnetWorkManager::configuration(certs_.path("ca.pem"));
    manager_ = std::make_unique<ZQAfnetWorkManager>(config);
    ZQAfnetWorkManager::useManager(manager_.get());
    store_.writeAppModel(3);
    store_.defaults().set(ZQPublicUtil::kForeignHostKey, host);
    auto user = std::make_shared<ZQUserInfoBean>();
    user->username = "alice";
    user->password = kDigest;
    store_.writeUserInfo(user);
    ASSERT_TRUE(zeze_.start());
    platform::Clock::install(clock_);
  }
  void TearDown() override {
    platform::Clock::install(nullptr);
    ZQAfnetWorkManager::useManager(nullptr);
    zqcloud::ZQHttpApi::useStorage(nullptr);
    ZQPublicUtil::useStorage(nullptr);
    cloud_.stop();
  }
  void say(const std::string &line) {
    ASSERT_TRUE(cloud_.writeInput(line + "\n"));
    ASSERT_TRUE(cloud_.waitLine("OK"));
  }
  // A camera of the simulator with the cloud record the test reads.
  std::shared_ptr<ZQDeviceInfoBean> camera() {
    auto d = zeze_app_test::deviceOn(zeze_);
    d->setSdkType("Default");
    d->localDeviceInfo()->sdkTypeProtocol = "Default";
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->serialNumber = "SN-1";
    d->setCloudDeviceInfo(cloud);
    return d;
  }
  // Runs one test: the burst is waited for before the clock moves on, so
  // that the poll reads the whole of what arrived.
  ZQDeviceNetworkTest::View run(BurstReceiver &receiver, const std::string &file,
                                int64_t expectedPackets) {
    ZQDeviceNetworkTest test(zqMakeDeviceNetworkTestServices(), camera());
    test.start();
    auto main = platform::mainQueue();
    EXPECT_TRUE(main->runUntil([&] { return receiver.packets >= expectedPackets; }, 60));
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    written = in ? static_cast<int64_t>(in.tellg()) : 0;
    // The poll after the burst reads the share that arrived; the tick after
    // it shows the speed.
    main->advanceClock(*clock_, ZQDeviceNetworkTest::kTickSeconds);
    EXPECT_TRUE(main->runUntil([&] { return test.uploadTime() != 0; }, 10));
    main->advanceClock(*clock_, ZQDeviceNetworkTest::kTickSeconds);
    return test.view();
  }
  account_test::Certificates certs_;
  ScratchStorage scratch_;
  ZQAppStorage store_{*scratch_.defaults};
  testsupport::PeerProcess cloud_;
  SimDevice zeze_;
  std::unique_ptr<ZQAfnetWorkManager> manager_;
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  int64_t written = 0;
};

TEST_F(NetworkTestSim, AWholeBurstShowsAbove8000AndALossyOneItsShare) {
  for (bool lossy : {false, true}) {
    SCOPED_TRACE(lossy ? "lossy" : "whole");
    const std::string file = scratch_.folder / (lossy ? "lossy" : "whole");
    BurstReceiver receiver(file, lossy);
    say("script nettest always 0 {\"sn\": \"SN-1\", \"url\": \"udp://127.0.0.1:" +
        std::to_string(receiver.port) + "\", \"tid\": \"tid-1\"}");
    say("sizefile " + file);
    const auto view = run(receiver, file, 3600);
    EXPECT_EQ(view.phase, ZQDeviceNetworkTest::Phase::Done);
    EXPECT_EQ(view.delayText, "12.0 ms");
    if (!lossy) {
      EXPECT_EQ(written, kBurst);
      EXPECT_EQ(view.uploadText, "> 8000 Kbps");
    } else {
      // What the bytes in the file come to, to within a kilobit.
      const double kbps = static_cast<double>(written) / kBurst * 41472000 / 5000;
      const int64_t shown = std::stoll(view.uploadText);
      EXPECT_LE(std::llabs(shown - static_cast<int64_t>(kbps)), 1) << view.uploadText;
      EXPECT_NE(view.uploadText.find(" Kbps"), std::string::npos);
    }
  }
}

}  // namespace
