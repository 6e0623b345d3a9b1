/*
 * Drives zqFetchPagePictures through a table of fake calls and checks which pictures a batch
 * returns, in what order, and which renewals and downloads it asked for. FetchFixture holds the
 * state the fakes share: queues for background and main work, a cache and a server keyed by
 * address, and lists of what was requested. A test fills these, starts a batch with start(), then
 * calls drain() so that the queued work runs on the test's own thread. Only after that is the
 * result there to check.
 */
#include "app/alarm/zq_alarm_picture_fetch.h"

#include <gtest/gtest.h>

#include <deque>

using namespace zqalarm;

namespace {

std::vector<uint8_t> fetchBytes(const std::string &s) { return {s.begin(), s.end()}; }

// Fakes of everything a batch reaches; queued work runs when the test says.
struct FetchFixture {
  // Tasks posted by the fetch wait here and run in the order they were posted, which makes each
  // test deterministic without threads.
  std::deque<std::function<void()>> background, main;
  std::map<std::string, std::vector<uint8_t>> cache, server;
  std::vector<std::string> downloads, renewals, logs;
  // picID -> (ok, url, expire)
  std::map<std::string, std::tuple<bool, std::string, int32_t>> urlInfo;
  // Filled only while holdDownloads is set. The test calls the entries itself, and so decides the
  // order in which downloads finish.
  std::vector<std::function<void()>> heldDownloads;
  bool holdDownloads = false;
  int updates = 0;
  bool network = true;
  std::optional<ZQPagerItems> result;

  // The lambdas capture this fixture by pointer, so it must outlive the batch and every task or
  // held answer that came from it.
  ZQAlarmPictureFetchCalls calls() {
    ZQAlarmPictureFetchCalls c;
    c.cachedPicture = [this](const std::string &url) -> std::optional<std::vector<uint8_t>> {
      auto it = cache.find(url);
      if (it == cache.end()) return std::nullopt;
      return it->second;
    };
    c.download = [this](const std::string &url,
                        std::function<void(std::optional<std::vector<uint8_t>>)> done) {
      downloads.push_back(url);
      // Copies url and done, because a held answer runs after download() has returned. The bytes
      // go into the cache before done is called, so a later cachedPicture lookup for the same
      // address finds them.
      auto answer = [this, url, done] {
        auto it = server.find(url);
        if (it == server.end()) return done(std::nullopt);
        cache[url] = it->second;
        done(it->second);
      };
      if (holdDownloads)
        heldDownloads.push_back(answer);
      else
        answer();
    };
    c.renewURL = [this](const std::string &id,
                        std::function<void(bool, const std::string &, int32_t)> done) {
      renewals.push_back(id);
      auto it = urlInfo.find(id);
      // An id with no entry is answered as a failed renewal, not left without an answer.
      if (it == urlInfo.end()) return done(false, "", 0);
      done(std::get<0>(it->second), std::get<1>(it->second), std::get<2>(it->second));
    };
    // Counts the call and reports success: the count is already at least 1 when it is compared.
    c.updateAlarmEvent = [this](const ZQAlarmEventBean &) { return ++updates > 0; };
    c.isNetworkConnected = [this] { return network; };
    c.runInBackground = [this](std::function<void()> t) { background.push_back(std::move(t)); };
    c.runOnMain = [this](std::function<void()> t) { main.push_back(std::move(t)); };
    // The half second shows that the renewal limit is truncated: 1700000000.5 + 180 gives
    // 1700000180.
    c.now = [] { return 1700000000.5; };
    c.log = [this](const std::string &l) { logs.push_back(l); };
    return c;
  }
  // The outer loop is needed because a main task may queue more background work, and the reverse.
  // Held downloads are not touched, so a batch waiting for them stays unfinished when this
  // returns.
  void drain() {
    while (!background.empty() || !main.empty()) {
      // The task is popped only after it ran. It may append to the same deque meanwhile, since
      // push_back on a deque keeps references to existing elements valid.
      for (; !background.empty(); background.pop_front()) background.front()();
      for (; !main.empty(); main.pop_front()) main.front()();
    }
  }
  bool start(const ZQPagerEvent &event) {
    return zqFetchPagePictures(calls(), event, [this](ZQPagerItems r) { result = std::move(r); });
  }
};

std::shared_ptr<ZQCloudAlarmPicInfo> fetchPic(const std::string &id, const std::string &url,
                                              int32_t expire, int32_t smartType = 1) {
  auto p = std::make_shared<ZQCloudAlarmPicInfo>();
  p->picID = id;
  p->picURL = url;
  p->expire = expire;
  p->smartType = smartType;
  return p;
}

ZQPagerEvent fetchEvent(std::vector<std::shared_ptr<ZQCloudAlarmPicInfo>> pics) {
  auto e = std::make_shared<ZQAlarmEventBean>();
  e->isCloudAlarm = true;
  e->cloudPicInfoList = std::move(pics);
  return e;
}

}  // namespace

TEST(AlarmPictureFetch, RenewsAtNowPlus180AndDownloadsAt181) {
  FetchFixture f;
  // Equals the truncated now plus the 180 s margin. An expire of 1700000180 is still renewed,
  // while 1700000181 is downloaded from its present address.
  const int32_t limit = 1700000180;
  auto renewed = fetchPic("m-1", "https://old/1.jpg", limit);
  auto direct = fetchPic("m-2", "https://cos/2.jpg", limit + 1);
  f.urlInfo["m-1"] = {true, "https://cos/1.jpg?expires=9", 1700009999};
  f.server["https://cos/1.jpg?expires=9"] = fetchBytes("one");
  f.server["https://cos/2.jpg"] = fetchBytes("two");
  auto event = fetchEvent({renewed, direct});
  ASSERT_TRUE(f.start(event));
  f.drain();
  EXPECT_EQ(f.renewals, std::vector<std::string>{"m-1"});
  // The renewed address and expiry are written back into the event's own record, which the test
  // still shares through its pointer.
  EXPECT_EQ(renewed->picURL, "https://cos/1.jpg?expires=9");
  EXPECT_EQ(renewed->expire, 1700009999);
  // One update is expected for the batch, matching its one renewed picture.
  EXPECT_EQ(f.updates, 1);
  ASSERT_TRUE(f.result);
  ASSERT_EQ(f.result->size(), 2u);
  EXPECT_EQ((*f.result)[0].bytes, fetchBytes("one"));
  EXPECT_EQ(f.logs.back(), "[alarmImage] has load new Pic");
}

TEST(AlarmPictureFetch, ReversedArrivalsKeepListOrder) {
  FetchFixture f;
  f.holdDownloads = true;
  f.server["https://cos/a"] = fetchBytes("A");
  f.server["https://cos/b"] = fetchBytes("B");
  auto event = fetchEvent(
      {fetchPic("a", "https://cos/a", 1800000000), fetchPic("b", "https://cos/b", 1800000000)});
  ASSERT_TRUE(f.start(event));
  f.drain();
  ASSERT_EQ(f.heldDownloads.size(), 2u);
  // The second picture finishes first, so a result in order of arrival would be B, A.
  f.heldDownloads[1]();
  f.heldDownloads[0]();
  f.drain();
  ASSERT_TRUE(f.result && f.result->size() == 2);
  EXPECT_EQ((*f.result)[0].bytes, fetchBytes("A"));
  EXPECT_EQ((*f.result)[1].bytes, fetchBytes("B"));
}

TEST(AlarmPictureFetch, RefusedAddressesAndEmptyIdsFetchNothing) {
  // The last field is the number of renewal requests expected: 0 where none is due or there is no
  // id to ask with, 1 where the renewal is asked and its answer cannot be used.
  struct Case {
    const char *name;
    std::string id, url;
    int32_t expire;
    std::tuple<bool, std::string, int32_t> renewal;
    size_t renewals;
  } cases[] = {
      {"plain http", "m", "http://cos/1.jpg", 1800000000, {}, 0},
      {"credentials", "m", "https://u:p@cos/1.jpg", 1800000000, {}, 0},
      {"empty id", "", "https://cos/1.jpg", 0, {}, 0},
      {"renewed to http", "m", "https://cos/1.jpg", 0, {true, "http://cos/1.jpg", 1}, 1},
      {"renewal refused", "m", "https://cos/1.jpg", 0, {false, "", 0}, 1},
  };
  for (const auto &c : cases) {
    FetchFixture f;
    f.urlInfo["m"] = c.renewal;
    // The server does hold bytes for the refused addresses, so an empty result comes from the
    // address rule and not from a missing picture.
    f.server["http://cos/1.jpg"] = fetchBytes("x");
    f.server["https://u:p@cos/1.jpg"] = fetchBytes("x");
    ASSERT_TRUE(f.start(fetchEvent({fetchPic(c.id, c.url, c.expire)})));
    f.drain();
    EXPECT_TRUE(f.downloads.empty()) << c.name;
    EXPECT_EQ(f.renewals.size(), c.renewals) << c.name;
    // A batch that fetched nothing still has to finish and hand over an empty list.
    ASSERT_TRUE(f.result) << c.name;
    EXPECT_TRUE(f.result->empty()) << c.name;
    EXPECT_EQ(f.logs.back(), "[alarmImage] has load new Pic Failed") << c.name;
  }
}

TEST(AlarmPictureFetch, CachedPicturesNeedNoNetworkAndNoNetworkStartsNothing) {
  FetchFixture f;
  f.cache["https://cos/a"] = fetchBytes("A");
  // An expire of 0 would call for a renewal, but the cached bytes are found first, so neither a
  // renewal nor a download is made.
  ASSERT_TRUE(f.start(fetchEvent({fetchPic("a", "https://cos/a", 0)})));
  f.drain();
  EXPECT_TRUE(f.downloads.empty());
  EXPECT_TRUE(f.renewals.empty());
  ASSERT_TRUE(f.result && f.result->size() == 1);

  FetchFixture off;
  off.network = false;
  // Without a network, start() reports false and queues no work, even for the same event.
  EXPECT_FALSE(off.start(fetchEvent({fetchPic("a", "https://cos/a", 0)})));
  EXPECT_TRUE(off.background.empty());
}

TEST(AlarmPictureFetch, CloudEventWithoutPicturesReadsItsSnapshots) {
  FetchFixture f;
  auto event = fetchEvent({});
  // Works on a copy of the fixture's calls and adds the three that snapshots need. The fixture's
  // queues are still used, so drain() runs this batch too.
  auto calls = f.calls();
  int lookups = 0;
  calls.getCatchImageURL = [&](const ZQPagerEvent &e, const ZQAlarmPictureFetchCalls::Device &) {
    ++lookups;
    e->picInfo = std::make_shared<ZQAlarmPicInfo>();
    ZQFileBean a, b;
    a.path = "/snap/a.jpg";
    b.path = "/snap/missing.jpg";
    e->picInfo->alarmPicList = {a, b};
  };
  calls.downloadAllImages = [&](const ZQPagerEvent &, std::function<void()> done) {
    // Queued instead of called at once, so completion arrives later, during drain().
    f.main.push_back(done);
  };
  calls.readFile = [](const std::string &path) -> std::optional<std::vector<uint8_t>> {
    if (path == "/snap/a.jpg") return fetchBytes("snap");
    // The missing second snapshot is left out of the result and does not fail the batch, hence a
    // size of 1 below.
    return std::nullopt;
  };
  ASSERT_TRUE(zqFetchPagePictures(calls, event, [&](ZQPagerItems r) { f.result = r; }));
  f.drain();
  EXPECT_EQ(lookups, 1);
  ASSERT_TRUE(f.result && f.result->size() == 1);
  EXPECT_EQ(f.result->front().bytes, fetchBytes("snap"));
}
