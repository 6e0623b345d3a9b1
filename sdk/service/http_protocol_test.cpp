#include "sdk/service/http_protocol.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace ns_RirIRE {
namespace {

const std::string kPush = "POST /ZEZE/V1.0/System/Event/Notification/Alarm HTTP/1.1\r\n";

std::string push(const std::string &body) {
  return kPush + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
std::string reply(const std::string &body, int code = 200) {
  return "HTTP/1.1 " + std::to_string(code) +
         " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Frames everything in `chunks`, fed one at a time; the messages in order,
// "!" for a broken stream, and what stays unframed.
std::pair<std::vector<std::string>, std::string> frameAll(const std::vector<std::string> &chunks) {
  std::vector<std::string> out;
  std::string text;
  for (const std::string &c : chunks) {
    text += c;
    for (;;) {
      std::string message;
      const HttpFrame f = getHttpData(text, message);
      if (f == HttpFrame::kWait) break;
      if (f == HttpFrame::kBroken) {
        out.push_back("!");
        return {out, text};
      }
      out.push_back(message);
    }
  }
  return {out, text};
}

TEST(HttpFraming, EdgeCases) {
  const std::string a = push("{\"Seq\":1}");
  const std::string b = push("{\"Seq\":2}");
  const std::string r = reply("{\"R\":1}");
  const std::string bodyless = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
  const std::string noLength = "HTTP/1.1 204 No Content\r\nServer: x\r\n\r\n";
  const std::string withNul5 = kPush + "Content-Length: 5\r\n\r\n" + std::string("{\"\0\"}", 5);
  struct Case {
    const char *name;
    std::vector<std::string> chunks;
    std::vector<std::string> messages;
    std::string left;
  } cases[] = {
      {"two in one chunk, in order", {a + b}, {a, b}, ""},
      {"split over three chunks, once", {a.substr(0, 10), a.substr(10, 30), a.substr(40)}, {a}, ""},
      {"push before a response with a body", {a + r}, {a, r}, ""},
      {"push before a body-less response is kept", {a + bodyless}, {a, bodyless}, ""},
      {"body-less response before a push", {bodyless + a}, {bodyless, a}, ""},
      {"responses stay in arrival order",
       {reply("{}", 200) + reply("{}", 100)},
       {reply("{}", 200), reply("{}", 100)},
       ""},
      {"body followed by a line end", {a + "\r\n", b}, {a, b}, ""},
      {"body with a brace inside a string",
       {push("{\"x\":\"}{\"}") + a},
       {push("{\"x\":\"}{\"}"), a},
       ""},
      {"no Content-Length: no body", {noLength + a}, {noLength, a}, ""},
      {"lower-case header name",
       {kPush + "content-length: 2\r\n\r\n{}"},
       {kPush + "content-length: 2\r\n\r\n{}"},
       ""},
      {"a zero byte stays part of the body", {withNul5}, {withNul5}, ""},
      {"incomplete body waits", {a.substr(0, a.size() - 1)}, {}, a.substr(0, a.size() - 1)},
      {"incomplete header waits", {kPush + "Content-Le"}, {}, kPush + "Content-Le"},
      {"start split before it is known",
       {"HTTP/1", ".1 200 X\r\nContent-Length: 0\r\n\r\n"},
       {bodyless.substr(0, 9) + "200 X\r\nContent-Length: 0\r\n\r\n"},
       ""},
      {"garbage before a push is dropped", {"junk" + a}, {a}, ""},
      {"garbage alone is dropped", {"junk junk"}, {}, ""},
      {"signed length breaks the stream", {kPush + "Content-Length: -5\r\n\r\n{}"}, {"!"}, ""},
      {"length with trailing text breaks", {kPush + "Content-Length: 2x\r\n\r\n{}"}, {"!"}, ""},
      {"two different lengths break",
       {kPush + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}"},
       {"!"},
       ""},
      {"empty length breaks", {kPush + "Content-Length:\r\n\r\n"}, {"!"}, ""},
      {"length over the cap breaks", {kPush + "Content-Length: 10485760\r\n\r\n"}, {"!"}, ""},
  };
  for (const Case &c : cases) {
    const auto got = frameAll(c.chunks);
    EXPECT_EQ(got.first, c.messages) << c.name;
    if (got.first.empty() || got.first.back() != "!") {
      EXPECT_EQ(got.second, c.left) << c.name;
    }
  }
}

TEST(HttpFraming, RandomSplitsDeliverEveryMessageOnceInOrder) {
  std::mt19937 rng(20261217);
  std::vector<std::string> messages;
  std::string stream;
  for (int i = 0; i < 300; ++i) {
    std::string m;
    switch (rng() % 4) {
      case 0: m = push("{\"Seq\":" + std::to_string(i) + ",\"S\":\"}{\"}"); break;
      case 1:
        m = reply("{\"Seq\":" + std::to_string(i) + "}", 200 + static_cast<int>(rng() % 300));
        break;
      case 2:
        m = "HTTP/1.1 401 X\r\nWWW-Authenticate: Digest a=\"" + std::to_string(i) +
            "\"\r\nContent-Length: 0\r\n\r\n";
        break;
      default: m = kPush + "Content-Length: 0\r\nX-Seq: " + std::to_string(i) + "\r\n\r\n"; break;
    }
    messages.push_back(m);
    stream += m;
    if (rng() % 5 == 0) stream += "\r\n";
  }
  std::vector<std::string> chunks;
  for (size_t at = 0; at < stream.size();) {
    const size_t n = 1 + rng() % 97;
    chunks.push_back(stream.substr(at, n));
    at += n;
  }
  const auto got = frameAll(chunks);
  EXPECT_EQ(got.first, messages);
  EXPECT_EQ(got.second, "");
}

TEST(HttpFraming, ArbitraryBytesNeverGrowOrBreakTheFramer) {
  std::mt19937 rng(7);
  const std::string pieces[] = {
      kPush, "HTTP/1.1 2", "Content-Length: ",   "\r\n",    "\n\n", "{", "}", "9",
      "-",   " ",          std::string(1, '\0'), "\r\n\r\n"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
      if (rng() % 3 == 0) {
        text += static_cast<char>(rng() % 256);
      } else {
        text += pieces[rng() % (sizeof(pieces) / sizeof(pieces[0]))];
      }
    }
    const size_t before = text.size();
    size_t framed = 0;
    std::string message;
    for (int step = 0; step < 100; ++step) {
      const HttpFrame f = getHttpData(text, message);
      if (f != HttpFrame::kMessage) break;
      ASSERT_FALSE(message.empty());
      framed += message.size();
    }
    EXPECT_LE(framed + text.size(), before);
  }
}

TEST(HttpFraming, HeaderGrowingPastTheCapBreaks) {
  std::string text = kPush + "X: " + std::string(kHttpMessageCap, 'a');
  std::string message;
  EXPECT_EQ(getHttpData(text, message), HttpFrame::kBroken);
}

TEST(HttpRequestText, LinesAndTarget) {
  EXPECT_EQ(
      CHttpProtocol::buildRequest("DELETE", "10.0.0.5", "HTTP://10.0.0.5:80/ZEZE/V1.0/X/1", "", ""),
      "DELETE /ZEZE/V1.0/X/1 HTTP/1.1\r\nHost: 10.0.0.5\r\nAccept: */*\r\n"
      "Content-Type: application/json\r\nConnection: keep-alive\r\nContent-Length: 0\r\n\r\n");
  const std::string withAuth =
      CHttpProtocol::buildRequest("POST", "h", "/ZEZE/A", "Authorization: Digest x=\"1\"", " ");
  EXPECT_NE(withAuth.find("\r\nAuthorization: Digest x=\"1\"\r\nConnection: keep-alive\r\n"),
            std::string::npos);
  EXPECT_NE(withAuth.find("Content-Length: 1\r\n\r\n "), std::string::npos);
  EXPECT_EQ(CHttpProtocol::buildRequest("POST", "h", "/ZEZE/A", "Digest x", "").find("Digest"),
            std::string::npos);
  // Nothing a caller passes may add header lines of its own.
  EXPECT_EQ(CHttpProtocol::buildRequest("POST", "h", "/ZEZE/A", "Authorization: a\r\nX: y", ""),
            "");
  EXPECT_EQ(CHttpProtocol::buildRequest("POST", "h", "/other", "", ""), "");
}

// A listening socket on 127.0.0.1 the test accepts from and writes to by hand.
class Peer {
 public:
  Peer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listenFd_, reinterpret_cast<sockaddr *>(&sa), sizeof(sa));
    listen(listenFd_, 8);
    socklen_t len = sizeof(sa);
    getsockname(listenFd_, reinterpret_cast<sockaddr *>(&sa), &len);
    port = ntohs(sa.sin_port);
  }
  ~Peer() {
    if (fd >= 0) close(fd);
    close(listenFd_);
  }
  void accept1() { fd = accept(listenFd_, nullptr, nullptr); }
  // One whole request (header and Content-Length body).
  std::string readRequest() {
    std::string text;
    char c;
    while (text.find("\r\n\r\n") == std::string::npos && recv(fd, &c, 1, 0) == 1) text += c;
    const size_t at = text.find("Content-Length: ");
    size_t n = at == std::string::npos ? 0 : std::stoul(text.substr(at + 16));
    while (n-- > 0 && recv(fd, &c, 1, 0) == 1) text += c;
    return text;
  }
  void write(const std::string &bytes) {
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  }
  int port = 0;
  int fd = -1;

 private:
  int listenFd_ = -1;
};

struct Pushes {
  std::mutex lock;
  std::condition_variable cond;
  std::vector<std::string> got;
  static void onPush(std::string message, void *user) {
    auto *self = static_cast<Pushes *>(user);
    std::lock_guard<std::mutex> g(self->lock);
    self->got.push_back(std::move(message));
    self->cond.notify_all();
  }
  bool waitFor(size_t n) {
    std::unique_lock<std::mutex> g(lock);
    return cond.wait_for(g, std::chrono::seconds(20), [&] { return got.size() >= n; });
  }
};

TEST(HttpProtocol, OpenFailures) {
  CHttpProtocol http;
  int index = -1;
  EXPECT_EQ(http.httpInit("", 80, index), -1);
  EXPECT_EQ(http.httpInit("127.0.0.1", 0, index), -1);
  EXPECT_EQ(http.httpInit("localhost", 80, index), -1);
  EXPECT_EQ(http.connectionCount(), 0u);
  std::string response;
  EXPECT_EQ(http.httpPost(HttpConnKey::bySocket(3), "/ZEZE/A", "", "", response), -1);
  EXPECT_EQ(http.httpClose(HttpConnKey::byId(3)), -1);
  EXPECT_EQ(http.httpUpdateIndex(3, 4), -1);
  http.stopAll();
}

TEST(HttpProtocol, ExchangeRekeyPushesAndLoss) {
  Peer peer;
  Pushes pushes;
  CHttpProtocol http;
  http.setRecvCallBack(&Pushes::onPush, &pushes);
  int index = -1;
  ASSERT_EQ(http.httpInit("127.0.0.1", peer.port, index), 0);
  peer.accept1();
  EXPECT_TRUE(http.hasConnection(HttpConnKey::bySocket(index)));

  std::string response;
  std::thread device([&] {
    const std::string req = peer.readRequest();
    EXPECT_EQ(
        req.rfind("POST /ZEZE/V1.0/System/Event/Subscription HTTP/1.1\r\nHost: 127.0.0.1\r\n", 0),
        0u)
        << req;
    // A push right before the body-less answer, in one write.
    peer.write(push("{\"Seq\":1}") + "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  });
  EXPECT_EQ(
      http.httpPost(HttpConnKey::bySocket(index),
                    "HTTP://127.0.0.1:1/ZEZE/V1.0/System/Event/Subscription", "", "{}", response),
      0);
  device.join();
  EXPECT_EQ(response, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  ASSERT_TRUE(pushes.waitFor(1));
  EXPECT_EQ(pushes.got[0], push("{\"Seq\":1}"));

  // Re-keyed: the ID names it, the socket number no longer does; an ID
  // equal to a socket number is no clash.
  ASSERT_EQ(http.httpUpdateIndex(index, static_cast<uint32_t>(index)), 0);
  EXPECT_TRUE(http.hasConnection(HttpConnKey::byId(static_cast<uint32_t>(index))));
  EXPECT_FALSE(http.hasConnection(HttpConnKey::bySocket(index)));
  const HttpConnKey key = HttpConnKey::byId(static_cast<uint32_t>(index));

  // A request that times out still owns the next response: it is dropped
  // and the following request gets its own.
  http.setResponseTimeOut(1);
  EXPECT_EQ(http.httpPut(key, "/ZEZE/A", "", "{}", response), -1);
  http.setResponseTimeOut(15);
  device = std::thread([&] {
    peer.readRequest();
    peer.readRequest();
    peer.write(reply("{\"late\":1}") + reply("{\"mine\":2}"));
  });
  EXPECT_EQ(http.httpPut(key, "/ZEZE/B", "", "{}", response), 0);
  device.join();
  EXPECT_EQ(response, reply("{\"mine\":2}"));

  // The device closes while a request waits: -1, and the connection is gone.
  device = std::thread([&] {
    peer.readRequest();
    peer.write(push("{\"Seq\":2}") + "\r\n" + push("{\"Seq\":3}") +
               push("{\"Seq\":4}").substr(0, 60));
    shutdown(peer.fd, SHUT_RDWR);
  });
  EXPECT_EQ(http.httpDelete(key, "/ZEZE/C", "", "", response), -1);
  device.join();
  ASSERT_TRUE(pushes.waitFor(3));
  EXPECT_EQ(pushes.got.size(), 3u);
  EXPECT_EQ(pushes.got[2], push("{\"Seq\":3}"));
  for (int i = 0; i < 200 && http.connectionCount() != 0; ++i) SleepMs(20);
  EXPECT_EQ(http.connectionCount(), 0u);
  EXPECT_EQ(http.httpPut(key, "/ZEZE/D", "", "{}", response), -1);
  http.stopAll();
}

TEST(HttpProtocol, OneRequestAtATimePerConnection) {
  Peer peer;
  CHttpProtocol http;
  int index = -1;
  ASSERT_EQ(http.httpInit("127.0.0.1", peer.port, index), 0);
  peer.accept1();
  const HttpConnKey key = HttpConnKey::bySocket(index);
  std::string a;
  std::string b;
  std::thread first([&] { EXPECT_EQ(http.httpPut(key, "/ZEZE/A", "", "{}", a), 0); });
  std::thread second([&] { EXPECT_EQ(http.httpPut(key, "/ZEZE/B", "", "{}", b), 0); });
  // Each answer names the request it answers; the second request is only
  // sent once the first has its answer.
  for (int i = 0; i < 2; ++i) {
    const std::string req = peer.readRequest();
    peer.write(reply("{\"For\":\"" + req.substr(0, req.find(" HTTP/1.1")) + "\"}"));
  }
  first.join();
  second.join();
  EXPECT_EQ(a, reply("{\"For\":\"PUT /ZEZE/A\"}"));
  EXPECT_EQ(b, reply("{\"For\":\"PUT /ZEZE/B\"}"));
}

TEST(HttpProtocol, OversizedMessageClosesItsConnection) {
  Peer peer;
  CHttpProtocol http;
  int index = -1;
  ASSERT_EQ(http.httpInit("127.0.0.1", peer.port, index), 0);
  peer.accept1();
  std::string response;
  std::thread device([&] {
    peer.readRequest();
    peer.write("HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\n{");
  });
  EXPECT_EQ(http.httpPost(HttpConnKey::bySocket(index), "/ZEZE/A", "", "{}", response), -1);
  device.join();
  EXPECT_FALSE(http.hasConnection(HttpConnKey::bySocket(index)));
  char c;
  EXPECT_EQ(recv(peer.fd, &c, 1, 0), 0);  // closed on our side
}

TEST(HttpProtocol, DescriptorsAbove1024AreRead) {
  std::vector<int> filler;
  while (true) {
    const int fd = open("/dev/null", O_RDONLY);
    if (fd < 0) GTEST_SKIP() << "cannot open 1024 descriptors";
    filler.push_back(fd);
    if (fd >= 1030) break;
  }
  Peer peer;
  Pushes pushes;
  CHttpProtocol http;
  http.setRecvCallBack(&Pushes::onPush, &pushes);
  int index = -1;
  ASSERT_EQ(http.httpInit("127.0.0.1", peer.port, index), 0);
  EXPECT_GE(index, 1024);
  peer.accept1();
  std::string response;
  std::thread device([&] {
    peer.readRequest();
    peer.write(reply("{}") + push("{}"));
  });
  EXPECT_EQ(http.httpPost(HttpConnKey::bySocket(index), "/ZEZE/A", "", "{}", response), 0);
  device.join();
  EXPECT_EQ(response, reply("{}"));
  EXPECT_TRUE(pushes.waitFor(1));
  http.stopAll();
  for (int fd : filler) close(fd);
}

}  // namespace
}  // namespace ns_RirIRE
