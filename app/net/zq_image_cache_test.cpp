// The picture cache on disk and in memory, and the loader's bound headers
// against a small picture server on loopback.
#include "app/net/zq_image_cache.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"
#include "testsupport/peer_process.h"
#include "wire/http_auth.h"

namespace fs = std::filesystem;

namespace {

ZQImageCache::Bytes bytes(const std::string &s) { return ZQImageCache::Bytes(s.begin(), s.end()); }

// A folder that does not exist counts as 0: with the error code passed in, the iterator starts at
// its end instead of throwing. Each regular file adds 1, subfolders add nothing.
size_t filesIn(const std::string &folder) {
  size_t n = 0;
  std::error_code ec;
  for (auto &e : fs::directory_iterator(folder, ec)) n += e.is_regular_file();
  return n;
}

// The inner block ends the first cache before a second one opens the same folder, so the later
// read cannot be answered from the first one's memory.
TEST(ZQImageCache, PicturesLiveUnderTheDigestOfTheirAddress) {
  foundation_test::ScratchFolder dir;
  const std::string folder = dir / "cache";
  const std::string url = "http://127.0.0.1:80/ZEZE/V1.0/Media/a&ID=1";
  {
    ZQImageCache cache(folder);
    // The digest is taken over the whole address, query included, so two addresses that differ
    // only in their ID are two pictures.
    EXPECT_EQ(cache.cachePathForKey(url), folder + "/" + ns_RirIRE::sha256Hex(url));
    EXPECT_FALSE(cache.imageForKey(url));
    ASSERT_TRUE(cache.storeImage(bytes("jpeg"), url));
    EXPECT_EQ(*cache.imageForKey(url), bytes("jpeg"));
    // Only the picture itself is left: no temporary file.
    EXPECT_EQ(filesIn(folder), 1u);
    // An empty picture is refused, so a hit never has to be told apart from a stored nothing.
    EXPECT_FALSE(cache.storeImage({}, "http://h/empty"));
  }
  // A new cache over the same folder reads the disk.
  ZQImageCache again(folder);
  EXPECT_EQ(*again.imageForKey(url), bytes("jpeg"));
  // Removal has to reach both places: a copy left in memory or on disk would still answer the next
  // lookup.
  again.removeImageForKey(url);
  EXPECT_FALSE(again.imageForKey(url));
  EXPECT_EQ(filesIn(folder), 0u);
}

// One picture more than the memory limit of 64 is stored: numbers 0 to 64 make 65, so storing
// number 64 pushes out number 0 and leaves 1 to 64.
TEST(ZQImageCache, MemoryKeepsTheLatestPicturesAndDiskAllOfThem) {
  foundation_test::ScratchFolder dir;
  ZQImageCache cache(dir / "cache");
  auto url = [](int i) { return "http://h/" + std::to_string(i); };
  for (int i = 0; i < 65; ++i)
    ASSERT_TRUE(cache.storeImage(bytes("p" + std::to_string(i)), url(i)));
  // Without their files only the pictures still in memory answer.
  for (int i : {0, 1, 64}) fs::remove(cache.cachePathForKey(url(i)));
  // Number 0 has neither its memory copy nor its file any more. Numbers 1 and 64, the oldest and
  // the newest still held, have lost their files too and can only come from memory.
  EXPECT_FALSE(cache.imageForKey(url(0)));
  EXPECT_EQ(*cache.imageForKey(url(1)), bytes("p1"));
  EXPECT_EQ(*cache.imageForKey(url(64)), bytes("p64"));
  EXPECT_EQ(*cache.imageForKey(url(30)), bytes("p30"));
}

// A plain file in the folder's place makes the write fail whatever rights the test runs with. The
// lookup afterwards shows that a failed store leaves no copy in memory either.
TEST(ZQImageCache, AFailedWriteKeepsNothing) {
  foundation_test::ScratchFolder dir;
  std::ofstream(dir / "taken") << "a file where the folder should be";
  ZQImageCache cache(dir / "taken");
  EXPECT_FALSE(cache.storeImage(bytes("jpeg"), "http://h/a"));
  EXPECT_FALSE(cache.imageForKey("http://h/a"));
}

TEST(ZQImageCache, HeadersGoOnlyToTheirBoundHostAndPort) {
  struct Case {
    const char *url, *host;
    int port;
    bool sent;
  };
  // The sent rows cover a named port, the default ports 80 and 443, a host that differs only in
  // letter case, and an IPv6 host bound with its brackets. Each refused row breaks one thing: the
  // port, the host, the scheme's default port (443 against 80), a user in the address, or an
  // address that does not parse.
  const Case cases[] = {
      {"http://10.0.0.5:8080/p", "10.0.0.5", 8080, true},
      {"http://10.0.0.5/p", "10.0.0.5", 80, true},
      {"https://cam.example/p", "CAM.example", 443, true},
      {"http://[fe80::1]:81/p", "[fe80::1]", 81, true},
      {"http://10.0.0.5:8081/p", "10.0.0.5", 8080, false},
      {"http://10.0.0.6:8080/p", "10.0.0.5", 8080, false},
      {"https://10.0.0.5/p", "10.0.0.5", 80, false},
      {"http://admin:pw@10.0.0.5:8080/p", "10.0.0.5", 8080, false},
      {"not an address", "10.0.0.5", 8080, false},
  };
  for (const Case &c : cases) {
    ZQImageRequest r;
    r.url = c.url;
    r.headers = {{"Authorization", "Digest x"}};
    r.boundHost = c.host;
    r.boundPort = c.port;
    EXPECT_EQ(zqImageRequestHeaders(r).size(), c.sent ? 1u : 0u) << c.url;
  }
}

// Answers every GET with the Authorization header it received ("none").
constexpr const char *kEchoServer = R"(
import http.server, sys
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = (self.headers.get('Authorization') or 'none').encode()
        self.send_response(404 if self.path.startswith('/missing') else 200)
        self.send_header('Content-Type', 'image/jpeg')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *a): pass
s = http.server.HTTPServer(('127.0.0.1', 0), H)
print('PORT %d' % s.server_address[1], flush=True)
s.serve_forever()
)";

// Runs the loader against a real server process, which echoes the Authorization header back as the
// picture; the stored bytes therefore show what was sent.
class ImageLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shared cache works out its folder from the app's home at each use, so the home has to
    // point at the scratch folder before the first load.
    platform::Paths::setAppHome(home_.path());
    std::ofstream(home_ / "echo.py") << kEchoServer;
    ASSERT_TRUE(server_.start({"/usr/bin/python3", home_ / "echo.py"}));
    // The server binds port 0 and prints the port the system gave it, so the port is known only
    // once it is running.
    port_ = server_.waitPort();
    ASSERT_GT(port_, 0);
  }
  void TearDown() override { platform::Paths::setAppHome(""); }
  // Turns the asynchronous loader into a blocking call. The callback writes to locals of this
  // frame, so the frame must not return before it has run.
  std::pair<int64_t, std::string> load(const ZQImageRequest &r) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::pair<int64_t, std::string> out;
    zqLoadImage(r, [&](int64_t code, const ZQImageCache::Bytes &b) {
      std::lock_guard<std::mutex> g(m);
      out = {code, std::string(b.begin(), b.end())};
      done = true;
      // Notified with the mutex still held: the waiter cannot wake, return and destroy the
      // condition variable while this call is using it.
      cv.notify_all();
    });
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return done; });
    return out;
  }
  // The address always names the running server; only the bound port varies, which decides whether
  // the header goes along.
  ZQImageRequest request(const std::string &path, int boundPort) {
    ZQImageRequest r;
    r.url = "http://127.0.0.1:" + std::to_string(port_) + path;
    r.headers = {{"Authorization", "Digest secret"}};
    r.boundHost = "127.0.0.1";
    r.boundPort = boundPort;
    return r;
  }
  foundation_test::ScratchFolder home_;
  testsupport::PeerProcess server_;
  int port_ = 0;
};

TEST_F(ImageLoader, FetchesOnceAndSendsHeadersOnlyToTheBoundPeer) {
  EXPECT_EQ(load(request("/bound.jpg", port_)),
            std::make_pair(int64_t{0}, std::string("Digest secret")));
  // A path not loaded before, so the answer comes from the server and not from the cache. Bound
  // one port off, the request still succeeds but carries no header.
  EXPECT_EQ(load(request("/other.jpg", port_ + 1)),
            std::make_pair(int64_t{0}, std::string("none")));
  // Stored under the address: a second load answers from the cache, even
  // when it is bound elsewhere now.
  EXPECT_EQ(load(request("/bound.jpg", port_ + 1)).second, "Digest secret");
  EXPECT_TRUE(fs::is_regular_file(
      ZQImageCache::shared().cachePathForKey(request("/bound.jpg", port_).url)));
  EXPECT_EQ(load(request("/missing.jpg", port_)).first, 404);
  ZQImageRequest ftp;
  ftp.url = "ftp://127.0.0.1/x";
  EXPECT_EQ(load(ftp).first, -1);
}

}  // namespace
