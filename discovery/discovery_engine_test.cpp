#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "discovery/discovery_api.h"

namespace {

// A device on 127.0.0.x: reads probes and answers them as told.
struct Responder {
  int fd = -1;
  uint16_t port = 0;
  explicit Responder(const char *address = "127.0.0.1", uint16_t fixedPort = 0) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(fixedPort);
    inet_pton(AF_INET, address, &a.sin_addr);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)), 0);
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Responder() { close(fd); }
  // The next datagram and its sender (empty after 5 s of silence).
  std::string Receive(sockaddr_in &from) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return "";
    std::string buf(65536, '\0');
    socklen_t len = sizeof(from);
    const ssize_t got =
        recvfrom(fd, &buf[0], buf.size(), 0, reinterpret_cast<sockaddr *>(&from), &len);
    buf.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return buf;
  }
  void Send(const std::string &text, const sockaddr_in &to) {
    sendto(fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to));
  }
};

std::string Match(const std::string &xaddrs, const std::string &name) {
  return "<d:ProbeMatch><d:Types>dn:NetworkVideoTransmitter</d:Types><d:Scopes>"
         "onvif://www.onvif.org/type/IPC onvif://www.onvif.org/name/" +
         name + "</d:Scopes><d:XAddrs>" + xaddrs + "</d:XAddrs></d:ProbeMatch>";
}

std::string Reply(const std::string &relatesTo, const std::string &matches,
                  const char *element = "ProbeMatches") {
  return std::string(
             "<?xml version=\"1.0\"?><s:Envelope "
             "xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
             "xmlns:a=\"http://schemas.xmlsoap.org/ws/2004/08/addressing\" "
             "xmlns:d=\"http://schemas.xmlsoap.org/ws/2005/04/discovery\" "
             "xmlns:dn=\"http://www.onvif.org/ver10/network/wsdl\"><s:Header>"
             "<a:MessageID>urn:uuid:1</a:MessageID><a:RelatesTo>") +
         relatesTo + "</a:RelatesTo></s:Header><s:Body><d:" + element + ">" + matches +
         "</d:" + element + "></s:Body></s:Envelope>";
}

struct Seen {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<tagDiscoveryDevInfo> records;
  static void OnDevice(tagDiscoveryDevInfo *info, void *user) {
    auto *self = static_cast<Seen *>(user);
    std::lock_guard<std::mutex> lock(self->mutex);
    self->records.push_back(*info);
    self->cv.notify_all();
  }
  // Waits for n records (or 5 s) and returns how many there are.
  size_t WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait_for(lock, std::chrono::seconds(5), [&] { return records.size() >= n; });
    return records.size();
  }
};

class DiscoveryEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { discovery::PeerPort() = device.port; }
  void TearDown() override {
    Discovery_Cleanup();
    discovery::PeerPort() = 3702;
  }
  Responder device;
  Seen seen;
};

std::string MessageIdOf(const std::string &probe) {
  std::smatch m;
  const std::regex re("MessageID>([^<]*)<");
  return std::regex_search(probe, m, re) ? m[1].str() : "";
}

TEST_F(DiscoveryEngineTest, NoEngineRefuses) {
  EXPECT_EQ(Discovery_SetDiscoveryCallBack(&Seen::OnDevice, &seen), -1);
  EXPECT_EQ(Discovery_Probe(0x7f000001, 0x7f000001), -1);
}

TEST_F(DiscoveryEngineTest, SingleAddressProbeAndReplies) {
  ASSERT_EQ(Discovery_Init(), 0);
  const uint16_t local = discovery::LocalPort();
  EXPECT_GE(local, 3705);
  EXPECT_LE(local, 3804);
  ASSERT_EQ(Discovery_SetDiscoveryCallBack(&Seen::OnDevice, &seen), 0);
  ASSERT_EQ(Discovery_Probe(0x7f000001, 0x7f000001), 0);
  sockaddr_in from{};
  const std::string probe = device.Receive(from);
  ASSERT_NE(probe.find("Probe>"), std::string::npos) << probe;
  EXPECT_NE(probe.find("dn:NetworkVideoTransmitter"), std::string::npos);
  EXPECT_NE(probe.find("urn:schemas-xmlsoap-org:ws:2005:04:discovery"), std::string::npos);
  EXPECT_NE(probe.find("xmlns:dn="), std::string::npos);
  EXPECT_EQ(ntohs(from.sin_port), local);  // sent from the receive socket
  const std::string id = MessageIdOf(probe);
  ASSERT_TRUE(
      std::regex_match(id, std::regex("urn:uuid:[0-9]+-1-d68a-1dd2-11b2-a105-010203040506")))
      << id;

  // A stale answer and one from outside the probed range yield nothing; the
  // good answer with two matches (also the extension's element) yields two.
  device.Send(Reply("urn:uuid:stale", Match("http://10.1.1.1:81/x", "stale")), from);
  Responder outsider("127.0.0.2");
  outsider.Send(Reply(id, Match("http://10.1.1.1:82/x", "outsider")), from);
  device.Send(Reply(id, Match("http://10.1.1.1:8080/onvif", "cam1") + Match("http://h/x", "cam2"),
                    "CorvaneProbeMatches"),
              from);
  ASSERT_EQ(seen.WaitFor(2), 2u);
  EXPECT_STREQ(seen.records[0].szName, "cam1");
  EXPECT_STREQ(seen.records[0].szAddress, "127.0.0.1");
  EXPECT_EQ(seen.records[0].dwPort, 8080);
  EXPECT_EQ(seen.records[0].dwDeviceType, 1);
  EXPECT_STREQ(seen.records[1].szName, "cam2");
  EXPECT_EQ(seen.records[1].dwPort, 80);

  // A new probe makes the old MessageID stale.
  ASSERT_EQ(Discovery_Probe(0x7f000001, 0x7f000001), 0);
  const std::string second = device.Receive(from);
  device.Send(Reply(id, Match("http://10.1.1.1/x", "old")), from);
  device.Send(Reply(MessageIdOf(second), Match("http://10.1.1.1/x", "new")), from);
  ASSERT_EQ(seen.WaitFor(3), 3u);
  EXPECT_STREQ(seen.records[2].szName, "new");
}

TEST_F(DiscoveryEngineTest, RangeGoesInChunksOfFifteen) {
  ASSERT_EQ(Discovery_Init(), 0);
  // 127.0.0.1 .. 127.0.0.31: every address answers on loopback, so the one
  // responder bound to any address sees all 31 probes.
  Responder any("0.0.0.0");
  discovery::PeerPort() = any.port;
  ASSERT_EQ(Discovery_Probe(0x7f000001, 0x7f00001f), 0);
  sockaddr_in from{};
  for (int i = 0; i < 31; ++i) {
    const std::string probe = any.Receive(from);
    ASSERT_FALSE(probe.empty()) << i;
  }
}

TEST_F(DiscoveryEngineTest, CleanupThenInitAgain) {
  ASSERT_EQ(Discovery_Init(), 0);
  ASSERT_EQ(Discovery_Init(), 0);  // keeps the engine
  EXPECT_GE(Discovery_GetOpenFileLimit(), 1);
  Discovery_Cleanup();
  EXPECT_EQ(discovery::LocalPort(), 0);
  ASSERT_EQ(Discovery_Init(), 0);
  EXPECT_NE(discovery::LocalPort(), 0);
}

}  // namespace
