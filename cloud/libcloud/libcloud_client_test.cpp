// The NAT-traversal client: request pieces, and whole attempts against
// tools/cloud_sim.py's tunnel server over HTTPS with a test CA.
#include <regex>

#include "cloud/libcloud/libcloud_client.h"
#include "cloud/libcloud/libcloud_test_support.h"

namespace {

using namespace lctest;

TEST(LibcloudRequest, CallIdForm) {
  char id[64];
  ASSERT_TRUE(libcloud::makeCallId(id, sizeof(id)));
  std::string s = id;
  ASSERT_EQ(s.size(), 36u);
  EXPECT_TRUE(std::regex_match(s, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                             "[0-9A-F]{12}")));
  for (size_t i = 0; i < s.size(); i += 2) {
    if (s[i] == '-') ++i;
    int code = std::stoi(s.substr(i, 2), nullptr, 16);
    EXPECT_TRUE((code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5A) ||
                (code >= 0x61 && code <= 0x7A))
        << s;
  }
  char other[64];
  ASSERT_TRUE(libcloud::makeCallId(other, sizeof(other)));
  EXPECT_STRNE(id, other);
  char small[20];
  EXPECT_FALSE(libcloud::makeCallId(small, sizeof(small)));
}

TEST(LibcloudRequest, RequestNames) {
  using libcloud::RequestForm;
  struct Case {
    RequestForm form;
    int type, mode;
    const char *name;
  } cases[] = {
      {RequestForm::V5, 1, 0, "TryStun"},    {RequestForm::V5, 1, 1, "TryStun"},
      {RequestForm::V5, 1, 2, "TryTurn"},    {RequestForm::V4, 2, 0, "TryTurn"},
      {RequestForm::V4, 2, 2, "TryTurn"},    {RequestForm::V4, 2, 1, "TryStun"},
      {RequestForm::V5, 1, 5, ""},           {RequestForm::Plain, 1, 5, "TryStun"},
      {RequestForm::Plain, 2, 1, "TryTurn"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(libcloud::requestName(c.form, c.type, c.mode), c.name) << c.type << " " << c.mode;
  }
}

TEST(LibcloudRequest, GoldenBodies) {
  LibcloudClient c{};
  snprintf(c.userName, sizeof(c.userName), "ann");
  snprintf(c.password, sizeof(c.password), "p<&>w");
  c.natType = 6;
  snprintf(c.publicAddr, sizeof(c.publicAddr), "1.2.3.4");
  snprintf(c.publicAddr2, sizeof(c.publicAddr2), "1.2.3.5");
  c.probedPort = 30010;
  c.probedPort2 = 30012;
  using libcloud::RequestForm;
  EXPECT_EQ(
      libcloud::buildBody(RequestForm::V5, "TryStun", "SN0123456789ABCDEFGH", &c, "CID", "1.0", ""),
      "<root><t>TryStun</t><sn>SN0123456789ABCDEFGH</sn><u>ann</u><p>p&lt;&amp;&gt;w</p>"
      "<ci></ci><pl>stun;stun_tunnel</pl><sp>30010;30012</sp><cid>CID</cid>"
      "<si>StunTypePortRestrictedNat;1.2.3.4;1.2.3.5;1.0</si><op></op><tf>true</tf>"
      "<ftf>true</ftf></root>");
  EXPECT_EQ(libcloud::buildBody(RequestForm::V4, "TryTurn", "cam", &c, "CID", "0.0", "op"),
            "<root><t>TryTurn</t><n>cam</n><u>ann</u><p>p&lt;&amp;&gt;w</p>"
            "<ci></ci><pl>stun;stun_tunnel</pl><sp>30010;30012</sp><cid>CID</cid>"
            "<si>StunTypePortRestrictedNat;1.2.3.4;1.2.3.5;0.0</si><op>op</op><tf>true</tf>"
            "<ftf>true</ftf></root>");
  c.natType = 42;
  EXPECT_EQ(libcloud::buildBody(RequestForm::Plain, "TryStun", "cam", &c, "CID", "", ""),
            "<root><t>TryStun</t><n>cam</n><u>ann</u><p>p&lt;&amp;&gt;w</p>"
            "<ci></ci><pl>stun;stun_tunnel</pl><sp>30010;30012</sp><cid>CID</cid>"
            "<si>StunTypeOther;1.2.3.4;1.2.3.5</si><op></op><tf>true</tf></root>");
}

TEST(LibcloudRequest, TunnelModeAndUrl) {
  EXPECT_EQ(libcloud::tunnelModeText("<r>Ok</r>"), "\"TunnelMode\":\"\"");
  EXPECT_EQ(libcloud::tunnelModeText("<r>Ok</r><m>udp</m>"), "\"TunnelMode\":\"udp\"");
  EXPECT_EQ(libcloud::tunnelModeText("<m>abcdefghijklmnopqrstuvwxyz</m>").size(), 31u);
  struct Case {
    const char *in, *out;
  } cases[] = {{"cloud.test:8443", "https://cloud.test:8443"},
               {"https://cloud.test", "https://cloud.test"},
               {"http://cloud.test", ""},
               {"ftp://cloud.test", ""}};
  for (const auto &c : cases) EXPECT_EQ(libcloud::secureUrl(c.in), c.out) << c.in;
}

class LibcloudClientLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ca_ = new TestCa(); }
  static void TearDownTestSuite() {
    delete ca_;
    ca_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ca_->ok) << "openssl could not make the certificates";
    Log::get().clear();
    Libcloud_SetLogCallBack(&Log::callback);
    quickTiming();
    libcloud::setCaBundle(ca_->path("ca.pem").c_str());
    ASSERT_TRUE(sim_.start(*ca_));
  }
  void TearDown() override {
    if (client_) Libcloud_DeleteClient(client_);
    libcloud::timing() = libcloud::Timing{};
    libcloud::setCaBundle(nullptr);
  }
  LibcloudClient *create(const std::string &url, const char *password = "secret") {
    LibcloudClientInfo info{};
    snprintf(info.userName, sizeof(info.userName), "user");
    snprintf(info.password, sizeof(info.password), "%s", password);
    snprintf(info.serverUrl, sizeof(info.serverUrl), "%s", url.c_str());
    snprintf(info.serialNumber, sizeof(info.serialNumber), "%s", kSerial);
    snprintf(info.stunServer, sizeof(info.stunServer), "%s", sim_.stunServer().c_str());
    client_ = Libcloud_CreateClientV3(&info);
    Libcloud_SetClientTunnelConnectedCallBack(client_, this, &LibcloudClientLive::connected);
    return client_;
  }
  int connectV5(int mode = 0) {
    return Libcloud_ClientTryConnectDeviceViaTennelV5(client_, kSerial, mode,
                                                      sim_.stunServer().c_str(), "1.0");
  }
  static int connected(void *self, const char *callId, const char *mode) {
    auto *t = static_cast<LibcloudClientLive *>(self);
    std::lock_guard<std::mutex> lock(t->mutex_);
    t->connected_.push_back(std::string(callId) + " " + mode);
    return 0;
  }
  bool waitConnected(size_t n = 1) {
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (connected_.size() >= n) return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

  static constexpr const char *kSerial = "SN0123456789ABCDEFGH";
  static TestCa *ca_;
  CloudSim sim_;
  LibcloudClient *client_ = nullptr;
  std::mutex mutex_;
  std::vector<std::string> connected_;
};
TestCa *LibcloudClientLive::ca_ = nullptr;

TEST_F(LibcloudClientLive, AcceptedRequestCarriesTheMappings) {
  ASSERT_TRUE(sim_.command("mode udp"));
  create(sim_.url());
  EXPECT_STREQ(client_->serverUrl, ("https://" + sim_.url()).c_str());
  ASSERT_EQ(connectV5(), 0);
  auto req = sim_.nextRequest();
  ASSERT_EQ(req.size(), 7u);
  EXPECT_EQ(req[1], "/v2/rs");
  EXPECT_EQ(req[2], "TryStun");
  EXPECT_EQ(req[3], client_->devices[0].callId);
  // The keep-alive thread may report the ports again meanwhile.
  pthread_mutex_lock(&client_->portsReadyMutex);
  EXPECT_EQ(req[5],
            std::to_string(client_->probedPort) + ";" + std::to_string(client_->probedPort2));
  EXPECT_NE(client_->probedPort, 0);
  EXPECT_NE(client_->probedPort2, 0);
  pthread_mutex_unlock(&client_->portsReadyMutex);
  EXPECT_EQ(req[6], kSerial);
  EXPECT_EQ(libcloud::loadFlag(&client_->stunRequested), 1);
  EXPECT_STREQ(client_->devices[0].tunnelMode, "\"TunnelMode\":\"udp\"");
  // The call id is never logged.
  EXPECT_EQ(Log::get().all().find(client_->devices[0].callId), std::string::npos);
}

TEST_F(LibcloudClientLive, RefusedRequestsTable) {
  struct Case {
    const char *reply;
    const char *password;
    const char *url;
    const char *serial;
  } cases[] = {
      {"nook", "secret", nullptr, kSerial},
      {"status", "secret", nullptr, kSerial},
      {"drop", "secret", nullptr, kSerial},
      {"ok", "wrong", nullptr, kSerial},
      {"ok", "secret", "http://", kSerial},
      {"ok", "secret", nullptr, "SN0123456789ABCDEFG"},  // 19 characters
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reply + std::string(" ") + c.password);
    ASSERT_TRUE(sim_.command(std::string("reply ") + c.reply));
    create(c.url ? c.url + sim_.url() : sim_.url(), c.password);
    EXPECT_EQ(Libcloud_ClientTryConnectDeviceViaTennelV5(client_, c.serial, 0,
                                                         sim_.stunServer().c_str(), "1.0"),
              -1);
    EXPECT_EQ(libcloud::loadFlag(&client_->stunRequested), 0);
    Libcloud_DeleteClient(client_);
    client_ = nullptr;
  }
  EXPECT_EQ(Log::get().count("Device SN Is Illegal"), 1u);
  EXPECT_EQ(Log::get().count("not https"), 1u);
}

TEST_F(LibcloudClientLive, UntrustedServerIsRefused) {
  libcloud::setCaBundle("/nonexistent/ca.pem");
  create(sim_.url());
  EXPECT_EQ(connectV5(), -1);
  EXPECT_EQ(Log::get().count("Post TryStun/TURN Failed"), 1u);
}

TEST_F(LibcloudClientLive, PunchedTunnelThenKeepAliveGivesUp) {
  ASSERT_TRUE(sim_.command("mode -"));
  create(sim_.url());
  ASSERT_EQ(connectV5(), 0);
  auto req = sim_.nextRequest();
  ASSERT_EQ(req.size(), 7u);
  // The keep-alive rule's port search passes over taken ports.
  int taken[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    taken[i] = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(static_cast<uint16_t>(10000 + i));
    bind(taken[i], reinterpret_cast<sockaddr *>(&sin), sizeof(sin));
  }
  ProbeDevice device;
  ASSERT_TRUE(sim_.command(tryStun(device.port(), req[3]), "SENT"));
  ASSERT_TRUE(waitConnected());
  EXPECT_EQ(connected_[0], req[3] + " \"TunnelMode\":\"\"");
  EXPECT_STREQ(client_->context->t2uInfo.sessionId, req[3].c_str());
  EXPECT_TRUE(Log::get().wait("t2u session add rule successfully"));
  EXPECT_EQ(Log::get().count("call AddT2URule error"), 0u);
  // The device never answers the tunnel's probe: five attempts close it.
  ASSERT_TRUE(Log::get().wait("T2U Keepalive failed, quiting thread and close session"));
  EXPECT_EQ(Log::get().count("Receive T2U Keepalive"), 5u);
  EXPECT_TRUE(Log::get().wait("Close T2U Session"));
  for (int fd : taken) close(fd);
}

TEST_F(LibcloudClientLive, FailedPunchAsksForTheRelayOnce) {
  create(sim_.url());
  ASSERT_EQ(connectV5(), 0);
  auto first = sim_.nextRequest();
  ASSERT_EQ(first.size(), 7u);
  ProbeDevice silent(false);
  ASSERT_TRUE(sim_.command(tryStun(silent.port(), first[3], "opA"), "SENT"));
  auto relay = sim_.nextRequest();
  ASSERT_EQ(relay.size(), 7u);
  EXPECT_EQ(relay[2], "TryTurn");
  EXPECT_EQ(relay[4], "opA");
  EXPECT_NE(relay[3], first[3]);
  EXPECT_EQ(relay[3], client_->devices[0].retryCallId);
  for (int i = 0; i < 500 && !libcloud::loadFlag(&client_->turnRetried); ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(libcloud::loadFlag(&client_->turnRetried), 1);
  // The relay's report carries the retry call id and opens the tunnel.
  ProbeDevice relayEnd;
  ASSERT_TRUE(sim_.command(tryStun(relayEnd.port(), relay[3], "opB"), "SENT"));
  ASSERT_TRUE(waitConnected());
  EXPECT_EQ(connected_[0].substr(0, relay[3].size()), relay[3]);
}

TEST_F(LibcloudClientLive, SecondFailureEndsTheAttempt) {
  create(sim_.url());
  ASSERT_EQ(connectV5(), 0);
  auto first = sim_.nextRequest();
  ProbeDevice silent(false);
  ASSERT_TRUE(sim_.command(tryStun(silent.port(), first[3], "opA"), "SENT"));
  auto relay = sim_.nextRequest();
  ASSERT_EQ(relay.size(), 7u);
  ProbeDevice silent2(false);
  ASSERT_TRUE(sim_.command(tryStun(silent2.port(), relay[3], "opB"), "SENT"));
  ASSERT_TRUE(Log::get().wait("Stun Open failed", 2));
  for (int i = 0; i < 100 && libcloud::loadFlag(&client_->stunRequested); ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_EQ(libcloud::loadFlag(&client_->stunRequested), 0);
  EXPECT_EQ(libcloud::loadFlag(&client_->turnRetried), 0);
  EXPECT_FALSE(sim_.nextRequest(300ms).size());
}

TEST_F(LibcloudClientLive, StunOnlyModeAsksForTheStunTunnelAgain) {
  create(sim_.url());
  ASSERT_EQ(connectV5(1), 0);
  auto first = sim_.nextRequest();
  ProbeDevice silent(false);
  ASSERT_TRUE(sim_.command(tryStun(silent.port(), first[3], "opA"), "SENT"));
  auto again = sim_.nextRequest();
  ASSERT_EQ(again.size(), 7u);
  EXPECT_EQ(again[2], "TryStun");
}

}  // namespace
