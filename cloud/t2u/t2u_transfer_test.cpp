// Data transfer against tools/t2u_peer.py: ordering, held messages and
// retransmit requests, responses, confirmation, the window and retries.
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

class T2uTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture::instance().install();
    LogCapture::instance().clear();
    ASSERT_TRUE(peer.start());
    context = create_forward(peer.fd());
  }
  void TearDown() override {
    if (context) delete_forward(context);
    t2u_set_payload_size(1500);
    if (app >= 0) close(app);
    if (listener >= 0) close(listener);
  }
  // Receiving side: a mode-1 session the peer opened; app is the local end.
  void openReceiver() {
    int port = 0;
    listener = tcpListen(&port);
    ASSERT_NE(add_forward_rule(context, 1, "rx", nullptr, static_cast<unsigned short>(port)),
              nullptr);
    ASSERT_TRUE(peer.cmd("connreq 11 rx"));
    auto resp = peer.nextOf(1);
    ASSERT_TRUE(resp);
    handle = std::to_string(resp->handle);
    app = accept(listener, nullptr, nullptr);
    ASSERT_GE(app, 0);
  }
  // Sending side: a mode-0 session with one byte per data message.
  void openSender() {
    ASSERT_EQ(t2u_set_payload_size(101), 0);
    int port = freeTcpPort();
    ASSERT_NE(add_forward_rule(context, 0, "tx", nullptr, static_cast<unsigned short>(port)),
              nullptr);
    app = tcpConnect(port);
    auto req = peer.nextOf(0);
    ASSERT_TRUE(req);
    handle = std::to_string(req->handle + (3ull << 32));
    ASSERT_TRUE(peer.cmd("connresp " + handle + " 0"));
    ASSERT_TRUE(LogCapture::instance().waitFor("success. sock"));
  }
  bool data(uint32_t seq, const std::string &payload) {
    return peer.cmd("data " + handle + " " + std::to_string(seq) + " " + hex(payload)).has_value();
  }
  bool resp(uint32_t seq, int count) {
    return peer.cmd("resp " + handle + " " + std::to_string(seq) + " " + std::to_string(count))
        .has_value();
  }
  // The peer's answers once `want` have come (or a few seconds passed): a
  // message's answer may leave after its data reached the application.
  std::vector<Datagram> answersOnceThere(size_t want) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      peer.cmd("drain");
      std::vector<Datagram> got = of(5);
      if (got.size() >= want || std::chrono::steady_clock::now() > end) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::vector<Datagram> of(int type) {
    std::vector<Datagram> out;
    for (const Datagram &d : peer.received()) {
      if (d.type == type) out.push_back(d);
    }
    return out;
  }
  Peer peer;
  t2u_context *context = nullptr;
  std::string handle;
  int app = -1;
  int listener = -1;
};

}  // namespace

TEST_F(T2uTransfer, GapIsHeldRequestedOnceAndFilledInOrder) {
  openReceiver();
  ASSERT_TRUE(data(1, "a"));
  EXPECT_EQ(readN(app, 1), "a");
  ASSERT_TRUE(data(3, "c"));
  ASSERT_TRUE(data(4, "d"));
  auto req = peer.nextOf(6);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->seq, 2u);
  EXPECT_EQ(req->length, 24);
  EXPECT_FALSE(req->bad);
  ASSERT_TRUE(data(2, "b"));
  EXPECT_EQ(readN(app, 3), "bcd");
  std::vector<uint32_t> answered;
  for (const Datagram &d : answersOnceThere(4)) {
    answered.push_back(d.seq);
    EXPECT_EQ(d.body, "00000001");
  }
  EXPECT_EQ(answered, (std::vector<uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(of(6).size(), 1u) << "one retransmit request for the gap";
  EXPECT_EQ(get_context_stat(context, T2U_STAT_RETRANS_REQUESTS), 1);
}

TEST_F(T2uTransfer, MessagesPastTheConfiguredWindowAreHeld) {
  // The sender's window grows past the configured one on a long fat path;
  // what it sends within the most is held, not dropped as lost.
  set_context_option(context, T2U_OPT_WINDOW, 4);
  openReceiver();
  ASSERT_TRUE(data(1, "a"));
  EXPECT_EQ(readN(app, 1), "a");
  ASSERT_TRUE(data(300, "z"));
  auto req = peer.nextOf(6);
  ASSERT_TRUE(req);
  EXPECT_EQ(req->seq, 2u);
  std::string middle;
  for (uint32_t seq = 2; seq < 300; ++seq) {
    std::string one(1, static_cast<char>('A' + seq % 26));
    middle += one;
    ASSERT_TRUE(data(seq, one));
  }
  EXPECT_EQ(readN(app, middle.size() + 1), middle + "z");
}

TEST_F(T2uTransfer, DuplicatesAreAnsweredAgainAndNeverWrittenTwice) {
  openReceiver();
  ASSERT_TRUE(data(1, "x"));
  EXPECT_EQ(readN(app, 1), "x");
  ASSERT_TRUE(data(1, "x"));
  // An old one (far behind) is answered, one far ahead is not.
  ASSERT_TRUE(peer.cmd("data " + handle + " 4294967280 " + hex("old")));
  ASSERT_TRUE(data(2000, "ahead"));
  ASSERT_TRUE(data(2, "y"));
  EXPECT_EQ(readN(app, 1), "y");
  EXPECT_FALSE(readable(app, 100ms));
  std::vector<std::pair<uint32_t, std::string>> answers;
  for (const Datagram &d : answersOnceThere(4)) answers.emplace_back(d.seq, d.body);
  std::vector<std::pair<uint32_t, std::string>> expected = {
      {1, "00000001"}, {1, "00000001"}, {4294967280u, "00000003"}, {2, "00000001"}};
  EXPECT_EQ(answers, expected);
  EXPECT_TRUE(of(6).empty());
}

TEST_F(T2uTransfer, LaterAnswerConfirmsOlderMessages) {
  openSender();
  ASSERT_EQ(send(app, "abcde", 5, 0), 5);
  for (uint32_t seq = 1; seq <= 5; ++seq) {
    auto d = peer.nextOf(4);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->seq, seq);
  }
  LogCapture &log = LogCapture::instance();
  ASSERT_TRUE(resp(1, 1));
  ASSERT_TRUE(resp(2, 1));
  ASSERT_TRUE(resp(5, 1));
  ASSERT_TRUE(log.waitFor("passive comfirmed: 4"));
  EXPECT_EQ(log.count("passive comfirmed: 3"), 1u);
  EXPECT_EQ(log.count("passive comfirmed"), 2u);
  ASSERT_TRUE(resp(3, 1));
  EXPECT_TRUE(log.waitFor("no message match the seq: 3"));
  ASSERT_TRUE(peer.cmd("retrans " + handle + " 2"));
  EXPECT_TRUE(log.waitFor("no message match the seq: 2"));
}

TEST_F(T2uTransfer, ShortCountKeepsTheMessageAndErrorCountCloses) {
  openSender();
  ASSERT_EQ(send(app, "q", 1, 0), 1);
  ASSERT_TRUE(peer.nextOf(4));
  ASSERT_TRUE(resp(1, 0));
  auto again = peer.nextOf(4);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->seq, 1u) << "a message not taken in full is sent again";
  ASSERT_TRUE(peer.cmd("retrans " + handle + " 1"));
  auto third = peer.nextOf(4);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->seq, 1u);
  ASSERT_TRUE(resp(1, -1));
  auto bye = peer.nextOf(2);
  ASSERT_TRUE(bye);
  EXPECT_TRUE(closedByPeer(app));
}

TEST_F(T2uTransfer, ReadingPausesAtTheWindowAndResumes) {
  set_context_option(context, T2U_OPT_WINDOW, 4);
  openSender();
  ASSERT_EQ(send(app, "0123456789", 10, 0), 10);
  LogCapture &log = LogCapture::instance();
  ASSERT_TRUE(log.waitFor("data not confirmed, disable event for session"));
  EXPECT_EQ(peer.count(4), 4);
  ASSERT_TRUE(resp(1, 1));
  ASSERT_TRUE(log.waitFor("readd event with session"));
  auto fifth = peer.nextOf(4);
  for (int i = 0; i < 4 && fifth && fifth->seq != 5; ++i) fifth = peer.nextOf(4);
  ASSERT_TRUE(fifth);
  EXPECT_EQ(fifth->seq, 5u);
  EXPECT_EQ(fifth->body, hex("4"));
}

TEST_F(T2uTransfer, UnansweredMessageIsSentWindowPlusTwoTimes) {
  set_context_option(context, T2U_OPT_WINDOW, 3);
  set_context_option(context, T2U_OPT_TIMEOUT_MS, 10);
  openSender();
  ASSERT_EQ(send(app, "z", 1, 0), 1);
  ASSERT_TRUE(LogCapture::instance().waitFor("timeout for message"));
  // The close goes out after that line: wait until the peer has it.
  ASSERT_TRUE(peer.nextOf(2));
  EXPECT_EQ(peer.count(4), 3 + 2);
  // This peer never answers the close: it comes again, a bounded number of
  // times.
  EXPECT_GE(peer.count(2), 1);
  EXPECT_LE(peer.count(2), static_cast<int>(kT2uCloseSends));
  EXPECT_TRUE(closedByPeer(app));
}

TEST_F(T2uTransfer, ThirdRepeatedAnswerSendsTheOldestUnconfirmedAgain) {
  // A long interval: no timer runs out while the test runs.
  set_context_option(context, T2U_OPT_TIMEOUT_MS, 30000);
  openSender();
  ASSERT_EQ(send(app, "abcde", 5, 0), 5);
  for (uint32_t seq = 1; seq <= 5; ++seq) ASSERT_TRUE(peer.nextOf(4));
  LogCapture &log = LogCapture::instance();
  ASSERT_TRUE(resp(1, 1));
  for (size_t n = 1; n <= 2; ++n) {
    ASSERT_TRUE(resp(1, 1));
    ASSERT_TRUE(log.waitFor("no message match the seq: 1", n));
  }
  ASSERT_TRUE(resp(1, 1));
  ASSERT_TRUE(log.waitFor("fast retransmit: seq 2"));
  auto again = peer.nextOf(4);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->seq, 2u);
  EXPECT_EQ(again->body, hex("b"));
  // A fourth sends nothing more; the answer after it shows it was read.
  ASSERT_TRUE(resp(1, 1));
  ASSERT_TRUE(resp(5, 1));
  ASSERT_TRUE(log.waitFor("passive comfirmed: 4"));
  EXPECT_EQ(log.count("fast retransmit"), 1u);
  EXPECT_EQ(peer.count(4), 6);
}
