// Rules and sessions against tools/t2u_peer.py: golden bytes of the connect
// exchange, data and close, connect retries, idle close and handles.
#include <algorithm>

#include "cloud/t2u/t2u_test_support.h"

using namespace t2utest;

namespace {

std::string hex(const std::string &text) {
  static const char *digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void setIdle(t2u_runner *, void *arg) { static_cast<t2u_context *>(arg)->idleS_ = 1; }

class T2uSession : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture::instance().install();
    LogCapture::instance().clear();
    ASSERT_TRUE(peer.start());
    context = create_forward(peer.fd());
  }
  void TearDown() override {
    if (context) delete_forward(context);
  }
  // A mode-0 rule and one accepted local connection: the connect request
  // the peer got.
  Datagram openMode0(const char *service, int *tcp) {
    int port = freeTcpPort();
    EXPECT_NE(add_forward_rule(context, 0, service, "127.0.0.1", static_cast<unsigned short>(port)),
              nullptr);
    *tcp = tcpConnect(port);
    auto d = peer.nextOf(0);
    EXPECT_TRUE(d.has_value());
    return d.value_or(Datagram{});
  }
  Peer peer;
  t2u_context *context = nullptr;
};

}  // namespace

TEST_F(T2uSession, Mode0GoldenBytesFromConnectToPeerClose) {
  int tcp = -1;
  Datagram req = openMode0("http", &tcp);
  EXPECT_EQ(req.length, 4 + 25);
  EXPECT_EQ(req.body, hex("http") + "00");
  EXPECT_EQ(req.seq, 0u);
  EXPECT_FALSE(req.bad);
  uint64_t combined = req.handle + (7ull << 32);
  ASSERT_TRUE(peer.cmd("connresp " + std::to_string(combined) + " 0"));
  ASSERT_TRUE(LogCapture::instance().waitFor("success. sock"));
  ASSERT_EQ(send(tcp, "hello", 5, 0), 5);
  auto data = peer.nextOf(4);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->handle, combined);
  EXPECT_EQ(data->seq, 1u);
  EXPECT_EQ(data->length, 29);
  EXPECT_EQ(data->body, hex("hello"));
  EXPECT_FALSE(data->bad);
  ASSERT_TRUE(peer.cmd("resp " + std::to_string(combined) + " 1 5"));
  ASSERT_TRUE(peer.cmd("data " + std::to_string(combined) + " 1 " + hex("world")));
  EXPECT_EQ(readN(tcp, 5), "world");
  auto resp = peer.nextOf(5);
  ASSERT_TRUE(resp);
  EXPECT_EQ(resp->handle, combined);
  EXPECT_EQ(resp->seq, 1u);
  EXPECT_EQ(resp->length, 28);
  EXPECT_EQ(resp->body, "00000005");
  EXPECT_FALSE(resp->bad);
  ASSERT_TRUE(peer.cmd("close " + std::to_string(combined)));
  EXPECT_TRUE(closedByPeer(tcp));
  // The close is answered, so that the peer stops sending it again.
  auto answer = peer.nextOf(3);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->handle, combined);
  EXPECT_EQ(answer->seq, 0u);
  EXPECT_EQ(answer->length, 24);
  EXPECT_FALSE(answer->bad);
  EXPECT_EQ(peer.count(2), 0) << "no close goes back to a closing peer";
  EXPECT_EQ(get_context_stat(context, T2U_STAT_BYTES), 10);
  close(tcp);
}

TEST_F(T2uSession, ConnectRetriesAsTheOptionsSay) {
  struct Case {
    unsigned long timeoutMs, retries;
    int requests, longWaits;
  } cases[] = {{500, 3, 3, 0}, {10, 8, 8, 3}};
  LogCapture &log = LogCapture::instance();
  for (const Case &k : cases) {
    set_context_option(context, T2U_OPT_TIMEOUT_MS, k.timeoutMs);
    set_context_option(context, T2U_OPT_RETRIES, k.retries);
    int before = peer.count(0);
    size_t given = log.count("timeout for accept session connection");
    size_t longs = log.count("timeout 2500ms");
    int tcp = -1;
    std::string name = "svc" + std::to_string(k.retries);
    openMode0(name.c_str(), &tcp);
    ASSERT_TRUE(log.waitFor("timeout for accept session connection", given + 1));
    EXPECT_EQ(peer.count(0) - before, k.requests);
    EXPECT_EQ(log.count("timeout 2500ms") - longs, static_cast<size_t>(k.longWaits));
    EXPECT_TRUE(closedByPeer(tcp));
    close(tcp);
  }
}

TEST_F(T2uSession, FailedConnectResponseClosesTheLocalConnection) {
  int tcp = -1;
  Datagram req = openMode0("rtsp", &tcp);
  ASSERT_TRUE(peer.cmd("connresp " + std::to_string(req.handle) + " 1"));
  EXPECT_TRUE(closedByPeer(tcp));
  EXPECT_EQ(peer.count(2), 0);
  close(tcp);
}

TEST_F(T2uSession, Mode1ConnectsAndClosesWithAMessage) {
  int port = 0;
  int listener = tcpListen(&port);
  ASSERT_NE(add_forward_rule(context, 1, "dev", "127.0.0.1", static_cast<unsigned short>(port)),
            nullptr);
  ASSERT_TRUE(peer.cmd("connreq 5 dev"));
  auto resp = peer.nextOf(1);
  ASSERT_TRUE(resp);
  EXPECT_EQ(resp->handle & 0xFFFFFFFFu, 5u);
  EXPECT_NE(resp->handle >> 32, 0u);
  EXPECT_EQ(resp->length, 28);
  EXPECT_EQ(resp->body, "00000000");
  EXPECT_FALSE(resp->bad);
  int app = accept(listener, nullptr, nullptr);
  ASSERT_GE(app, 0);
  ASSERT_EQ(send(app, "abc", 3, 0), 3);
  auto data = peer.nextOf(4);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->handle, resp->handle);
  EXPECT_EQ(data->body, hex("abc"));
  ASSERT_TRUE(peer.cmd("resp " + std::to_string(resp->handle) + " 1 3"));
  close(app);
  auto bye = peer.nextOf(2);
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->handle, resp->handle);
  EXPECT_EQ(bye->length, 24);
  EXPECT_FALSE(bye->bad);
  close(listener);
}

TEST_F(T2uSession, RepeatedConnectRequestIsAnsweredByItsSession) {
  // The peer asks again when our answer was lost: the same session answers,
  // on the one local connection. Once the peer's data came for it, the
  // request's handle opens a new session.
  int port = 0;
  int listener = tcpListen(&port);
  ASSERT_NE(add_forward_rule(context, 1, "again", "127.0.0.1", static_cast<unsigned short>(port)),
            nullptr);
  ASSERT_TRUE(peer.cmd("connreq 21 again"));
  auto first = peer.nextOf(1);
  ASSERT_TRUE(first);
  int app = accept(listener, nullptr, nullptr);
  ASSERT_GE(app, 0);
  ASSERT_TRUE(peer.cmd("connreq 21 again"));
  auto repeated = peer.nextOf(1);
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->handle, first->handle);
  EXPECT_EQ(repeated->body, "00000000");
  ASSERT_TRUE(peer.cmd("data " + std::to_string(first->handle) + " 1 " + hex("go")));
  EXPECT_EQ(readN(app, 2), "go");
  EXPECT_FALSE(readable(listener, 0ms)) << "the repeated request opened a second connection";
  ASSERT_TRUE(peer.cmd("connreq 21 again"));
  auto fresh = peer.nextOf(1);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh->handle, first->handle);
  EXPECT_TRUE(readable(listener, 20s));
  close(app);
  close(listener);
}

TEST_F(T2uSession, LocalCloseWaitsForItsDataToBeConfirmed) {
  int tcp = -1;
  Datagram req = openMode0("drain", &tcp);
  std::string h = std::to_string(req.handle);
  ASSERT_TRUE(peer.cmd("connresp " + h + " 0"));
  ASSERT_TRUE(LogCapture::instance().waitFor("success. sock"));
  ASSERT_EQ(send(tcp, "tail", 4, 0), 4);
  auto data = peer.nextOf(4);
  ASSERT_TRUE(data);
  close(tcp);
  ASSERT_TRUE(LogCapture::instance().waitFor("t2u_delete_connected_session_later"));
  EXPECT_EQ(peer.count(2), 0) << "closed before its data arrived";
  ASSERT_TRUE(peer.cmd("resp " + h + " 1 4"));
  auto bye = peer.nextOf(2);
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->handle, req.handle);
}

TEST_F(T2uSession, IdleSessionIsClosedWithAMessage) {
  t2u_control cdata = {setIdle, context};
  t2u_runner_control_process(context->runner_, &cdata);
  int tcp = -1;
  Datagram req = openMode0("idle", &tcp);
  ASSERT_TRUE(peer.cmd("connresp " + std::to_string(req.handle) + " 0"));
  ASSERT_TRUE(LogCapture::instance().waitFor("delete timeout session"));
  auto bye = peer.nextOf(2);
  ASSERT_TRUE(bye);
  EXPECT_EQ(bye->handle, req.handle);
  EXPECT_TRUE(closedByPeer(tcp));
  close(tcp);
}

TEST_F(T2uSession, HandleCounterWrapsToOne) {
  t2uSetHandleCounter(0xFFFFFFFEu);
  int port = freeTcpPort();
  ASSERT_NE(add_forward_rule(context, 0, "wrap", nullptr, static_cast<unsigned short>(port)),
            nullptr);
  std::vector<uint64_t> handles;
  std::vector<int> conns;
  for (int i = 0; i < 2; ++i) {
    conns.push_back(tcpConnect(port));
    auto d = peer.nextOf(0);
    ASSERT_TRUE(d);
    handles.push_back(d->handle);
  }
  EXPECT_EQ(handles[0], 0xFFFFFFFFu);
  EXPECT_EQ(handles[1], 1u);
  for (int fd : conns) close(fd);
}

TEST_F(T2uSession, RequestWhoseHandleSumIsTakenGetsAFreeOne) {
  // 2^33+1 with counter 1 and 2^32+1 with counter 2 sum to one handle; a
  // session lost from the map kept its timers and outlived its rule.
  t2uSetHandleCounter(0);
  int port = 0;
  int listener = tcpListen(&port);
  ASSERT_NE(add_forward_rule(context, 1, "dev", "127.0.0.1", static_cast<unsigned short>(port)),
            nullptr);
  ASSERT_TRUE(peer.cmd("connreq " + std::to_string((1ull << 33) + 1) + " dev"));
  auto first = peer.nextOf(1);
  ASSERT_TRUE(peer.cmd("connreq " + std::to_string((1ull << 32) + 1) + " dev"));
  auto second = peer.nextOf(1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->handle, (3ull << 32) + 1);
  EXPECT_EQ(second->handle, (4ull << 32) + 1);
  std::vector<uint64_t> data;
  for (int i = 0; i < 2; ++i) {
    int app = accept(listener, nullptr, nullptr);
    ASSERT_GE(app, 0);
    ASSERT_EQ(send(app, "x", 1, 0), 1);
    auto d = peer.nextOf(4);
    ASSERT_TRUE(d);
    data.push_back(d->handle);
    close(app);
  }
  std::sort(data.begin(), data.end());
  EXPECT_EQ(data, (std::vector<uint64_t>{first->handle, second->handle}));
  close(listener);
}

namespace {

struct Batch {
  t2u_context *context;
  std::vector<std::vector<uint8_t>> datagrams;
  t2u_rule *rule;
  size_t connecting = 0, connected = 0;
};

std::vector<uint8_t> datagram(uint16_t type, uint64_t handle, const std::string &body) {
  std::vector<uint8_t> d(kT2uHeader + body.size() + 4, 0);
  t2uWriteHeader(d.data(), type, handle, 0);
  memcpy(d.data() + kT2uHeader, body.data(), body.size());
  return d;
}

// All in one loop callback, so no session event runs in between.
void dispatchBatch(t2u_runner *, void *arg) {
  auto *b = static_cast<Batch *>(arg);
  for (auto &d : b->datagrams) t2uDispatch(b->context, d.data(), static_cast<int>(d.size()));
  b->connecting = b->rule->connecting_.size();
  b->connected = b->rule->connected_.size();
}

}  // namespace

TEST(T2uSessionHandles, ConnectResponseNamingATakenHandleIsDropped) {
  // Requests whose sums wrap give two sessions handle 5 in turn; the second
  // response names the handle the first took, which would lose the first.
  int port = 0;
  int fd = udpBound(&port);
  t2u_context *c = create_forward(fd);
  t2u_rule *rule = add_forward_rule(c, 0, "m", nullptr, static_cast<unsigned short>(freeTcpPort()));
  ASSERT_NE(rule, nullptr);
  t2uSetHandleCounter(0);
  const std::string name("m\0", 2), ok(4, '\0');
  const uint64_t taken = (7ull << 32) + 5;
  Batch b = {c,
             {datagram(kT2uConnectRequest, 0xFFFFFFFF00000005ull, name),
              datagram(kT2uConnectResponse, taken, ok),
              datagram(kT2uConnectRequest, 0xFFFFFFFE00000005ull, name),
              datagram(kT2uConnectResponse, taken, ok)},
             rule};
  t2u_control cdata = {dispatchBatch, &b};
  t2u_runner_control_process(c->runner_, &cdata);
  EXPECT_EQ(b.connected, 1u);
  EXPECT_EQ(b.connecting, 1u);
  delete_forward(c);
  close(fd);
}

TEST_F(T2uSession, RulesOnTakenPortsAndTakenNames) {
  int port = 0;
  int taken = tcpListen(&port);
  EXPECT_EQ(add_forward_rule(context, 0, "x", nullptr, static_cast<unsigned short>(port)), nullptr);
  EXPECT_TRUE(LogCapture::instance().waitFor("bind socket failed"));
  close(taken);
  // A second rule of a name listens, but requests reach the first.
  int first = 0, second = 0;
  int l1 = tcpListen(&first), l2 = tcpListen(&second);
  ASSERT_NE(add_forward_rule(context, 1, "same", nullptr, static_cast<unsigned short>(first)),
            nullptr);
  ASSERT_NE(add_forward_rule(context, 1, "same", nullptr, static_cast<unsigned short>(second)),
            nullptr);
  ASSERT_TRUE(peer.cmd("connreq 3 same"));
  EXPECT_TRUE(readable(l1, 20s));
  EXPECT_FALSE(readable(l2, 0ms));
  close(l1);
  close(l2);
}
