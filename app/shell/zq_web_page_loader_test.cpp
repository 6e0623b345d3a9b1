// The web pages' loader against nginx over TLS (a CA made for the test):
// a page is fetched once and then served from the cache without the
// network, failures and error statuses are not kept, an untrusted server
// fails, and a cancelled load reports nothing.
#include "app/shell/zq_web_page_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/shell/zq_web_page_test_support.h"
#include "platform/foundation/main_queue.h"

namespace {

class WebPageLoader : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    platform::Reachability::setStatus(platform::kReachabilityViaWiFi);
  }
  void TearDown() override { platform::Reachability::setStatus(platform::kReachabilityUnknown); }

  ZQWebPageLoader::Result load(ZQWebPageLoader &loader, const std::string &url) {
    std::optional<ZQWebPageLoader::Result> result;
    loader.load(url, [&](const ZQWebPageLoader::Result &r) { result = r; });
    EXPECT_FALSE(result) << "never inside the call";
    platform::mainQueue()->runUntil([&] { return result.has_value(); }, 20);
    if (!result) {
      ZQWebPageLoader::Result none;
      none.errorCode = -1;
      return none;
    }
    return *result;
  }

  ZQWebTlsServer server{"zq_web_page_loader_test"};
};

}  // namespace

TEST_F(WebPageLoader, CachedDataFirst) {
  ZQWebPageLoader loader((server.scratch() / "cache").string(), server.caBundle());
  server.put("doc/page.html", "<p>第一版</p>");
  const std::string url = server.url("/doc/page.html");

  ZQWebPageLoader::Result first = load(loader, url);
  ASSERT_TRUE(first.ok()) << first.errorCode;
  EXPECT_EQ(first.statusCode, 200);
  EXPECT_EQ(first.body, "<p>第一版</p>");
  EXPECT_EQ(first.contentType, "text/html");
  EXPECT_FALSE(first.fromCache);
  EXPECT_TRUE(std::filesystem::is_regular_file(loader.cacheFile(url)));
  EXPECT_EQ(loader.cacheFile(url).rfind(loader.cacheFolder() + "/", 0), 0u);

  // A newer page on the server does not matter, nor the server being gone:
  // the cached copy is shown without asking.
  server.put("doc/page.html", "<p>第二版</p>");
  server.stop();
  ZQWebPageLoader::Result again = load(loader, url);
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.fromCache);
  EXPECT_EQ(again.body, "<p>第一版</p>");
  EXPECT_EQ(again.contentType, "text/html");
  EXPECT_EQ(loader.networkLoads(), 1);
}

TEST_F(WebPageLoader, OnlySuccessesAreKept) {
  ZQWebPageLoader loader((server.scratch() / "cache").string(), server.caBundle());
  const std::string missing = server.url("/missing.html");
  ZQWebPageLoader::Result reply = load(loader, missing);
  ASSERT_TRUE(reply.ok()) << "a reply came";
  EXPECT_EQ(reply.statusCode, 404);
  EXPECT_FALSE(loader.cached(missing));
  server.put("missing.html", "now here");
  EXPECT_EQ(load(loader, missing).body, "now here") << "asked again, as nothing was kept";
  EXPECT_EQ(loader.networkLoads(), 2);

  const std::string pictureUrl = server.url("/p.png");
  server.put("p.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(16, '\0'));
  ZQWebPageLoader::Result picture = load(loader, pictureUrl);
  EXPECT_EQ(picture.contentType, "image/png") << "any type, as it came";
  EXPECT_EQ(picture.body.size(), 24u) << "bytes kept whole, zeros too";
  EXPECT_EQ(loader.cached(pictureUrl)->body, picture.body);
}

TEST_F(WebPageLoader, TlsIsVerified) {
  // The system's certificates do not know the test CA.
  ZQWebPageLoader loader((server.scratch() / "cache").string());
  server.put("page.html", "x");
  ZQWebPageLoader::Result reply = load(loader, server.url("/page.html"));
  EXPECT_FALSE(reply.ok());
  EXPECT_EQ(reply.statusCode, 0);
  EXPECT_FALSE(loader.cached(server.url("/page.html")));
}

TEST_F(WebPageLoader, OtherSchemesAndCancelled) {
  ZQWebPageLoader loader((server.scratch() / "cache").string(), server.caBundle());
  for (const char *url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", ""}) {
    EXPECT_EQ(load(loader, url).errorCode, platform::kHttpErrorUnsupportedURL) << url;
  }
  EXPECT_EQ(loader.networkLoads(), 0);

  server.put("page.html", "x");
  bool called = false;
  const uint64_t id = loader.load(server.url("/page.html"), [&](const auto &) { called = true; });
  loader.cancel(id);
  const uint64_t cachedId = loader.load("ftp://x", [&](const auto &) { called = true; });
  loader.cancel(cachedId);
  // A load after them that answers: theirs would have come by then.
  EXPECT_EQ(load(loader, server.url("/page.html")).body, "x");
  platform::mainQueue()->drain();
  EXPECT_FALSE(called);
}

TEST_F(WebPageLoader, ContentTypeIsOneLineInTheCache) {
  ZQWebPageLoader loader((server.scratch() / "cache").string(), server.caBundle());
  loader.store("https://h/x", "text/html\r\nsecond line", "body\nwith lines");
  auto hit = loader.cached("https://h/x");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->contentType, "text/html");
  EXPECT_EQ(hit->body, "body\nwith lines");
}
