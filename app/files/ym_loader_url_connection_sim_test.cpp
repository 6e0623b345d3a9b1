// The caching loader and its download against nginx (ranges, 200 KB/s) and
// against tools/range_fault_server.py (answers that go wrong), both on
// 127.0.0.1, with the media player reading through the loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/files/ym_loader_url_connection.h"
#include "app/files/ym_range_servers_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/media_player.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;
using platform::media::LoadingRequest;
using platform::media::ResourceLoader;

using ym_test::readAll;

// Counts finishes and keeps the failure codes in order, so a test can tell one callback from
// several.
struct Recorder : YMloaderURLConnectionDelegate {
  int finished = 0;
  std::vector<int64_t> failures;
  void didFinishLoadingWithTask(YMVideoRequestTask &) override { ++finished; }
  void didFailLoadingWithTask(YMVideoRequestTask &, int64_t code) override {
    failures.push_back(code);
  }
};

// The servers start once for the suite, while the cache path, clock and recorder are set up anew
// for each test.
class YMCachingLoader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    servers_ = new ym_test::RangeServers();
    ASSERT_TRUE(servers_->start("ym_loader_test"));
  }
  static void TearDownTestSuite() {
    delete servers_;
    servers_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(servers_);
    // The manual clock stands still until a test advances it, so a retry delay passes on command.
    // It is installed before a test creates its loader or task.
    platform::Clock::install(clock_);
    std::error_code ec;
    // The error_code overload does not throw when no cache file is left from an earlier test.
    fs::remove(cache_, ec);
    // Tests check log lines by index and count, so lines of earlier tests must be gone.
    servers_->clearLog();
  }
  void TearDown() override { platform::Clock::install(nullptr); }

  static std::string movie() { return servers_->movie(); }
  static std::string nginxUrl() { return servers_->nginxUrl(); }
  static std::string faultUrl(const std::string &mode) { return servers_->faultUrl(mode); }
  // Runs the main queue, where the callbacks arrive, until the condition holds or the time is up,
  // and returns whether it held. The long default leaves room for downloads the server throttles.
  bool pump(const std::function<bool()> &until, double seconds = 40) {
    return platform::mainQueue()->runUntil(until, seconds);
  }
  std::shared_ptr<YMloaderURLConnection> loader(
      std::shared_ptr<platform::HttpSession> s = nullptr) {
    // The loader must live in a shared_ptr, or its weak_from_this() would give the task no
    // delegate. It holds the recorder weakly too; the fixture keeps that alive.
    auto l = std::make_shared<YMloaderURLConnection>(s, cache_);
    l->setDelegate(recorder_);
    return l;
  }
  std::vector<std::string> logged() { return servers_->logged(); }

  static ym_test::RangeServers *servers_;
  // These initialisers read servers_ while the fixture is being constructed, which works because
  // GoogleTest runs SetUpTestSuite() before it creates the first fixture object.
  testsupport::PeerProcess *const faults_ = &servers_->faults;
  std::string cache_ = (servers_->dir / "temp.mp4").string();
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

ym_test::RangeServers *YMCachingLoader::servers_ = nullptr;

TEST_F(YMCachingLoader, PlaysWhileDownloadingAndCachesTheWholeFile) {
  auto ym = loader();
  auto bridge = std::make_shared<ResourceLoader>();
  bridge->setDelegate(ym);
  const std::string address = ym->getSchemeVideoURL(nginxUrl());
  // rfind with position 0 can match only at the start, so this is a prefix check; the port after
  // it varies.
  EXPECT_EQ(address.rfind("streaming://127.0.0.1:", 0), 0u);
  // Atomic, so the count holds even if the sink is called on another thread.
  std::atomic<int> pictures{0};
  auto item = platform::media::MediaPlayerItem::withLoader(address, bridge);
  platform::media::MediaPlayer player(item);
  player.setMuted(true);
  player.setVideoSink([&](const platform::media::I420Frame &) { ++pictures; });
  player.play();
  // Waits for any status other than Unknown, so a failed item ends the test at the next check
  // instead of running into the time limit.
  ASSERT_TRUE(pump([&] { return item->status() != platform::media::ItemStatus::Unknown; }));
  ASSERT_EQ(item->status(), platform::media::ItemStatus::ReadyToPlay);
  EXPECT_NEAR(item->duration(), 12.0, 0.1);
  // Two seconds ahead are there long before the file is.
  ASSERT_TRUE(pump([&] { return item->isPlaybackLikelyToKeepUp(); }));
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  ASSERT_TRUE(pump([&] { return pictures >= 20; }));
  // Pictures came while most of the file was still on its way.
  ASSERT_TRUE(ym->task());
  const uint64_t total = fs::file_size(movie());
  EXPECT_EQ(ym->task()->videoLength(), total);
  // Holds because the server sends slowly: the player has shown its pictures before half of the
  // file has arrived.
  EXPECT_LT(ym->task()->downLoadingOffset(), total / 2);
  ASSERT_TRUE(pump([&] { return recorder_->finished == 1; }));
  EXPECT_TRUE(recorder_->failures.empty());
  // The download was never restarted here, so the cache starts at byte 0 and must equal the source
  // byte for byte.
  EXPECT_EQ(readAll(cache_), readAll(movie()));
  EXPECT_EQ(testsupport::runToEnd({"/usr/bin/ffprobe", "-loglevel", "error", cache_}), 0);
  const auto lines = logged();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "200 \"-\"");  // the first download asks no range
}

TEST_F(YMCachingLoader, ARequestPastTheWaitWindowStartsARangeThere) {
  auto ym = loader();
  ResourceLoader bridge;
  const std::string address = ym->getSchemeVideoURL(nginxUrl());
  auto first = std::make_shared<LoadingRequest>(address, 0, 1 << 20, true);
  ym->shouldWaitForLoadingOfRequestedResource(bridge, first);
  // Waits for a real downloaded run first, so the window's edge is not measured from an empty
  // cache.
  ASSERT_TRUE(pump([&] { return ym->task()->downLoadingOffset() >= 100000; }));
  const uint64_t total = fs::file_size(movie());
  // Just inside the window: the running download serves it.
  const uint64_t end = ym->task()->offset() + ym->task()->downLoadingOffset();
  // The loader's comparison is strict, so a request exactly 307200 bytes past the end still waits.
  // The queue is not run between reading `end` and using it, so the download's count has not moved
  // on.
  auto near =
      std::make_shared<LoadingRequest>(address, static_cast<int64_t>(end + 307200), 1000, false);
  ym->shouldWaitForLoadingOfRequestedResource(bridge, near);
  EXPECT_EQ(ym->task()->offset(), 0u);
  // Cancelled so that it does not stay queued beside the far request.
  ym->didCancelLoadingRequest(bridge, near);
  // Past it: a new range from L to the end, the cache emptied for it.
  const uint64_t from = ym->task()->downLoadingOffset() + 307201;
  // `from` lies one byte past the window. The download still starts at 0, so its byte count alone
  // gives the end.
  auto far = std::make_shared<LoadingRequest>(address, static_cast<int64_t>(from), 4096, false);
  ym->shouldWaitForLoadingOfRequestedResource(bridge, far);
  EXPECT_EQ(ym->task()->offset(), from);
  // The restart clears the count within the call, before any byte of the new range has come.
  EXPECT_EQ(ym->task()->downLoadingOffset(), 0u);
  ASSERT_TRUE(pump([&] { return far->isFinished(); }));
  std::vector<char> got(4096);
  EXPECT_EQ(far->take(got.data(), got.size()), 4096u);
  const std::string whole = readAll(movie());
  // Comparing with the source at `from` shows that video offsets are turned into positions in a
  // cache file that now begins there.
  EXPECT_EQ(std::string(got.data(), got.size()), whole.substr(from, 4096));
  ASSERT_TRUE(pump([&] { return recorder_->finished == 1; }));
  // After the restart the cache holds the tail alone: the bytes before `from` are gone.
  EXPECT_EQ(readAll(cache_), whole.substr(from));
  const auto lines = logged();
  // Exactly two requests reached the server: the first download and the new range. The range's end
  // is inclusive, hence total - 1; a 5000-byte file read from 1000 would ask for 1000-4999.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            "206 \"bytes=" + std::to_string(from) + "-" + std::to_string(total - 1) + "\"");
  // A finished request must have left the queue, or it would be answered again with the next data.
  EXPECT_TRUE(std::find(ym->pendingRequests().begin(), ym->pendingRequests().end(), far) ==
              ym->pendingRequests().end());
}

TEST_F(YMCachingLoader, TheWaitWindowEndsAt300KiBPastTheDownload) {
  auto ym = loader();
  ResourceLoader bridge;
  const std::string address = ym->getSchemeVideoURL(faultUrl("pause-1000000"));
  ym->shouldWaitForLoadingOfRequestedResource(
      bridge, std::make_shared<LoadingRequest>(address, 0, 1 << 20, true));
  // The server pauses after exactly 1000000 bytes, so the edge can be tested to the byte: 1000000
  // + 307200 = 1307200 still waits and 1307201 restarts.
  ASSERT_TRUE(pump([&] { return ym->task()->downLoadingOffset() == 1000000; }));
  ym->shouldWaitForLoadingOfRequestedResource(
      bridge, std::make_shared<LoadingRequest>(address, 1307200, 1000, false));
  EXPECT_EQ(ym->task()->offset(), 0u);
  EXPECT_EQ(ym->task()->downLoadingOffset(), 1000000u);
  ym->shouldWaitForLoadingOfRequestedResource(
      bridge, std::make_shared<LoadingRequest>(address, 1307201, 1000, false));
  EXPECT_EQ(ym->task()->offset(), 1307201u);
  EXPECT_EQ(ym->task()->downLoadingOffset(), 0u);
  // The restart has already emptied the file, so old bytes cannot be read as part of the new
  // range.
  EXPECT_EQ(fs::file_size(cache_), 0u);
  const uint64_t total = fs::file_size(movie());
  // The first reply has given the total length, so the new range names its last byte instead of
  // being left open.
  ASSERT_TRUE(
      faults_->waitLine("REQ /pause-1000000/guide.mp4 bytes=1307201-" + std::to_string(total - 1)));
  // Stops the range that is still running before the servers are used by the next test.
  ym->task()->cancel();
}

TEST_F(YMCachingLoader, TheCacheStopsAtTheAnnouncedLength) {
  auto task = std::make_shared<YMVideoRequestTask>(nullptr, cache_);
  // Starting at 1000 makes the limit differ from the announced length: if the server announces
  // 2000000 bytes, the cache may hold 1999000.
  task->setUrl(faultUrl("short-total"), 1000);
  const std::string whole = readAll(movie());
  const uint64_t announced = whole.size() / 2;
  ASSERT_TRUE(pump([&] { return task->videoLength() == announced; }));
  ASSERT_TRUE(pump([&] { return task->downLoadingOffset() == announced - 1000; }));
  // The condition is never true, so the queue runs for the full half second and surplus bytes get
  // their chance to arrive.
  platform::mainQueue()->runUntil([] { return false; }, 0.5);
  EXPECT_EQ(task->downLoadingOffset(), announced - 1000);
  EXPECT_EQ(readAll(cache_), whole.substr(1000, announced - 1000));
}

TEST_F(YMCachingLoader, ARangeBegunBeforeAnyResponseRunsToTheEnd) {
  auto task = std::make_shared<YMVideoRequestTask>(nullptr, cache_);
  task->setUrl(nginxUrl(), 0);
  // Called before the queue has run, so no reply has told the length yet. The range therefore has
  // to be open, "bytes=2000000-", unlike the closed ranges asked for once the length is known.
  task->setUrl(nginxUrl(), 2000000);
  const std::string whole = readAll(movie());
  // Equality proves that the first download added nothing: any byte from it would make the count
  // or the content wrong.
  ASSERT_TRUE(pump([&] { return task->downLoadingOffset() == whole.size() - 2000000; }));
  EXPECT_EQ(readAll(cache_), whole.substr(2000000));
  EXPECT_EQ(task->videoLength(), whole.size());
  // The server writes its log line once the reply has gone, which may be
  // after the last byte reached the cache.
  const auto sawOpenRange = [&] {
    for (const auto &line : logged())
      if (line == "206 \"bytes=2000000-\"") return true;
    return false;
  };
  EXPECT_TRUE(pump(sawOpenRange, 5));
}

TEST_F(YMCachingLoader, FaultyAnswersCacheNothing) {
  struct Case {
    std::string mode;
    uint64_t offset;
    int64_t code;
  };
  // The range faults use offset 1000 because a download from 0 sends no range that could be
  // ignored or left unconfirmed. A plain error page and a dropped connection need none, so they
  // start at 0.
  const Case cases[] = {
      {"ignore-range", 1000, platform::kHttpErrorBadServerResponse},
      {"404", 0, platform::kHttpErrorBadServerResponse},
      {"416", 1000, platform::kHttpErrorBadServerResponse},
      {"no-content-range", 1000, platform::kHttpErrorBadServerResponse},
      {"reset", 0, platform::kHttpErrorNetworkConnectionLost},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    // Counts data callbacks as well, to show that a rejected answer is not even announced as data.
    struct TaskRecorder : YMVideoRequestTaskDelegate {
      std::vector<int64_t> failures;
      int data = 0;
      void taskDidReceiveVideoLength(YMVideoRequestTask &, uint64_t, const std::string &) override {
      }
      void didReceiveVideoDataWithTask(YMVideoRequestTask &) override { ++data; }
      void didFinishLoadingWithTask(YMVideoRequestTask &) override {}
      void didFailLoadingWithTask(YMVideoRequestTask &, int64_t code) override {
        failures.push_back(code);
      }
    };
    // A fresh recorder and task for each case make failures[0] belong to that case. The local
    // pointer keeps the recorder alive for the task.
    auto rec = std::make_shared<TaskRecorder>();
    auto task = std::make_shared<YMVideoRequestTask>(nullptr, cache_);
    task->setDelegate(rec);
    task->setUrl(faultUrl(c.mode), c.offset);
    ASSERT_TRUE(pump([&] { return !rec->failures.empty(); }));
    EXPECT_EQ(rec->failures[0], c.code);
    EXPECT_EQ(rec->data, 0);
    // file_size throws for a missing file, so this expects the cache to exist and be empty.
    EXPECT_EQ(fs::file_size(cache_), 0u);
  }
}

TEST_F(YMCachingLoader, OnlyWebAddressesAreFetched) {
  auto task = std::make_shared<YMVideoRequestTask>(nullptr, cache_);
  struct Fwd : YMVideoRequestTaskDelegate {
    std::vector<int64_t> failures;
    void taskDidReceiveVideoLength(YMVideoRequestTask &, uint64_t, const std::string &) override {}
    void didReceiveVideoDataWithTask(YMVideoRequestTask &) override {}
    void didFinishLoadingWithTask(YMVideoRequestTask &) override {}
    void didFailLoadingWithTask(YMVideoRequestTask &, int64_t code) override {
      failures.push_back(code);
    }
  };
  auto fwd = std::make_shared<Fwd>();
  task->setDelegate(fwd);
  // The remembered scheme replaces "streaming", so the address below would become a local file's;
  // the task must refuse it instead of copying that file into the cache.
  task->setScheme("file");
  task->setUrl("streaming:///etc/passwd", 0);
  // The refusal arrives as a callback like any other failure, so the queue has to run.
  ASSERT_TRUE(pump([&] { return !fwd->failures.empty(); }));
  EXPECT_EQ(fwd->failures[0], platform::kHttpErrorUnsupportedURL);
  EXPECT_EQ(fs::file_size(cache_), 0u);
}

TEST_F(YMCachingLoader, AStallRetriesOnceFromWhatWasWritten) {
  platform::HttpSessionConfig config;
  config.timeoutSeconds = 1.0;  // stands for the 20 s of silence
  auto session = std::make_shared<platform::HttpSession>(config);
  auto ym = loader(session);
  ResourceLoader bridge;
  const std::string address = ym->getSchemeVideoURL(faultUrl("stall"));
  auto first = std::make_shared<LoadingRequest>(address, 0, 1 << 20, true);
  ym->shouldWaitForLoadingOfRequestedResource(bridge, first);
  // A start other than 0 shows that the retry adds the written bytes to the range's start and does
  // not use the written count alone.
  const uint64_t from = 3000;
  // The length has to be known before the restart, so that both the range and its retry name the
  // last byte.
  ASSERT_TRUE(pump([&] { return ym->task()->videoLength() > 0; }));
  ym->task()->setUrl(address, from);
  // The manual clock is not moved here, yet the time-out fires: the session measures silence in
  // real time, while the retry waits for the manual clock.
  ASSERT_TRUE(pump([&] { return recorder_->failures.size() == 1; }));
  EXPECT_EQ(recorder_->failures[0], platform::kHttpErrorTimedOut);
  const uint64_t written = ym->task()->downLoadingOffset();
  EXPECT_EQ(written, 100000u);
  // One second later it goes on after the bytes it has.
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  // The retry stalls as well after another 100000 bytes, which gives the second failure and a
  // cache of 200000 bytes.
  ASSERT_TRUE(pump([&] { return recorder_->failures.size() == 2; }));
  EXPECT_EQ(recorder_->failures[1], platform::kHttpErrorTimedOut);
  EXPECT_TRUE(ym->task()->once());
  EXPECT_EQ(ym->task()->downLoadingOffset(), 200000u);
  const std::string whole = readAll(movie());
  // One unbroken piece of the source, so the retry neither repeated nor skipped bytes where the
  // two answers meet.
  EXPECT_EQ(readAll(cache_), whole.substr(from, 200000));
  const std::string out = faults_->output();
  // The retry starts at 3000 + 100000 = 103000 and keeps the same end.
  EXPECT_NE(out.find("REQ /stall/guide.mp4 bytes=" + std::to_string(from + written) + "-" +
                     std::to_string(whole.size() - 1)),
            std::string::npos);
  // No second retry.
  platform::mainQueue()->advanceClock(*clock_, 5.0);
  // Runs whatever the five seconds have made due; a second retry would have to start here.
  platform::mainQueue()->drain();
  EXPECT_EQ(recorder_->failures.size(), 2u);
}

TEST_F(YMCachingLoader, ACancelledTaskDoesNotRetry) {
  platform::HttpSessionConfig config;
  config.timeoutSeconds = 1.0;
  auto session = std::make_shared<platform::HttpSession>(config);
  auto ym = loader(session);
  ResourceLoader bridge;
  const std::string address = ym->getSchemeVideoURL(faultUrl("stall"));
  ym->shouldWaitForLoadingOfRequestedResource(
      bridge, std::make_shared<LoadingRequest>(address, 0, 1 << 20, true));
  // This first failure arms the retry, so the cancel below falls between the failure and the
  // second after which it would run.
  ASSERT_TRUE(pump([&] { return recorder_->failures.size() == 1; }));
  // Taken before the cancel, to show afterwards that nothing more was written.
  const uint64_t size = fs::file_size(cache_);
  ym->task()->cancel();
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  // Runs for 1.5 real seconds, longer than the one-second time-out, so a retry that had started
  // would have had time to fail and be counted.
  platform::mainQueue()->runUntil([] { return false; }, 1.5);
  EXPECT_EQ(recorder_->failures.size(), 1u);
  EXPECT_EQ(fs::file_size(cache_), size);
  EXPECT_FALSE(ym->task()->once());
}

}  // namespace

namespace {

struct YMFailureRecorder : YMVideoRequestTaskDelegate {
  std::vector<int64_t> failures;
  void taskDidReceiveVideoLength(YMVideoRequestTask &, uint64_t, const std::string &) override {}
  void didReceiveVideoDataWithTask(YMVideoRequestTask &) override {}
  void didFinishLoadingWithTask(YMVideoRequestTask &) override {}
  void didFailLoadingWithTask(YMVideoRequestTask &, int64_t code) override {
    failures.push_back(code);
  }
};

// The transport's failures reach the loader's delegate with the platform's
// codes: a refused connection, and no network at all.
TEST(YMVideoRequestTaskErrors, TransportFailuresKeepThePlatformCodes) {
  // The process id keeps test processes running side by side from sharing one cache file.
  const std::string cache =
      (fs::temp_directory_path() / ("ym_errors_" + std::to_string(getpid()) + ".mp4")).string();
  testsupport::RefusingPort refusing;
  struct Case {
    std::string url;
    int reachability;
    int64_t code;
  };
  // Both cases use the same refusing address, so the reachability status alone decides which code
  // is reported.
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/a.mp4",
       platform::kReachabilityViaWiFi, platform::kHttpErrorCannotConnectToHost},
      {"http://127.0.0.1:" + std::to_string(refusing.port()) + "/a.mp4",
       platform::kReachabilityNotReachable, platform::kHttpErrorNotConnectedToInternet},
  };
  // The status is shared by the whole process, so it is saved here and put back after the loop for
  // later tests.
  const int before = platform::Reachability::status();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    platform::Reachability::setStatus(c.reachability);
    auto rec = std::make_shared<YMFailureRecorder>();
    auto task = std::make_shared<YMVideoRequestTask>(nullptr, cache);
    task->setDelegate(rec);
    task->setUrl(c.url, 0);
    ASSERT_TRUE(platform::mainQueue()->runUntil([&] { return !rec->failures.empty(); }, 20));
    EXPECT_EQ(rec->failures[0], c.code);
    // The cache file is created even though no connection was made, and it has to stay empty.
    EXPECT_EQ(fs::file_size(cache), 0u);
  }
  platform::Reachability::setStatus(before);
  fs::remove(cache);
}

}  // namespace
