// The caching player on the wire: a remote clip from nginx (ranges,
// 200 KB/s) and from tools/range_fault_server.py, both on 127.0.0.1, played
// through the model the screen drives.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/files/ym_player_model.h"
#include "app/files/ym_range_servers_test_support.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

namespace fs = std::filesystem;
using ym_test::readAll;

// Keeps the message texts in the order shown and ignores the rest, so a test can tell both what
// was reported and how often.
struct YMMessageControls : YMPlayerControls {
  std::vector<std::string> messages;
  void showPlayImages(bool) override {}
  void setCurrentTime(double) override {}
  void setTotalTime(double) override {}
  void setSliderRange(int64_t) override {}
  void setSliderValue(double) override {}
  void setBufferProgress(float) override {}
  void showActivityHud() override {}
  void hideHud() override {}
  void showMessage(const std::string &t, bool) override { messages.push_back(t); }
  void back() override {}
};

// The servers are started once for the suite; model, controls and manual clock are made for each
// test. All tests share one cache path, so SetUp removes what the previous test left there, and
// clears the server log for tests that search it.
class YMPlayerOnTheWire : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    servers_ = new ym_test::RangeServers();
    ASSERT_TRUE(servers_->start("ym_player_sim"));
  }
  static void TearDownTestSuite() {
    delete servers_;
    servers_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(servers_);
    platform::Clock::install(clock_);
    std::error_code ec;
    fs::remove(cache_, ec);
    servers_->clearLog();
  }
  void TearDown() override {
    // The model goes first, while the controls its destructor calls still exist; controls_ is
    // declared after model_ and would otherwise be destroyed before it. Draining then runs the
    // model's callbacks that are still queued, which find their weak pointers expired, before the
    // clock is taken away.
    model_.reset();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }
  void make(std::shared_ptr<platform::HttpSession> session = nullptr) {
    model_ = std::make_shared<YMPlayerModel>(session, cache_);
    model_->setControls(&controls_);
    model_->setMuted(true);
  }
  bool pump(const std::function<bool()> &until, double seconds = 40) {
    return platform::mainQueue()->runUntil(until, seconds);
  }
  std::shared_ptr<YMVideoRequestTask> task() {
    return model_->resouerLoader() ? model_->resouerLoader()->task() : nullptr;
  }
  // Ready, and the model has seen it (the duration is known).
  bool ready() { return model_->currentPlayerItem() && model_->duration() > 0; }

  static ym_test::RangeServers *servers_;
  // Evaluated when the fixture is constructed, before SetUp, so servers_ must already be set by
  // SetUpTestSuite.
  std::string cache_ = (servers_->dir / "temp.mp4").string();
  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::shared_ptr<YMPlayerModel> model_;
  YMMessageControls controls_;
};
ym_test::RangeServers *YMPlayerOnTheWire::servers_ = nullptr;

TEST_F(YMPlayerOnTheWire, PlaysWhileDownloadingAndCachesTheWholeFile) {
  make();
  model_->playWithUrl(servers_->nginxUrl());
  EXPECT_EQ(model_->state(), YMPlayerStateBuffering);
  ASSERT_TRUE(pump([&] { return ready(); }));
  EXPECT_EQ(model_->duration(), 12);
  ASSERT_TRUE(pump([&] { return model_->currentPlayerItem()->isPlaybackLikelyToKeepUp(); }));
  // Moves the clock second by second, with a short real-time pump after each so that network and
  // player events can run between ticks.
  for (int i = 0; i < 3; ++i) {
    platform::mainQueue()->advanceClock(*clock_, 1.0);
    pump([] { return false; }, 0.05);
  }
  ASSERT_TRUE(pump([&] { return model_->current() >= 1; }));
  EXPECT_EQ(model_->state(), YMPlayerStatePlaying);
  const uint64_t total = fs::file_size(servers_->movie());
  ASSERT_TRUE(task());
  EXPECT_LT(task()->downLoadingOffset(), total / 2);  // played long before the file was there
  ASSERT_TRUE(pump([&] { return task()->downLoadingOffset() == total; }, 60));
  EXPECT_EQ(readAll(cache_), readAll(servers_->movie()));
  EXPECT_EQ(testsupport::runToEnd({"/usr/bin/cmp", cache_, servers_->movie()}), 0);
  EXPECT_EQ(testsupport::runToEnd({"/usr/bin/ffprobe", "-loglevel", "error", cache_}), 0);
  const auto lines = servers_->logged();
  ASSERT_FALSE(lines.empty());
  // The first request carries no Range header, which the log shows as "-", and is answered with
  // the whole file.
  EXPECT_EQ(lines[0], "200 \"-\"");
  EXPECT_TRUE(controls_.messages.empty());
}

TEST_F(YMPlayerOnTheWire, ASeekFarAheadDownloadsTheTailFromThere) {
  make();
  model_->playWithUrl(servers_->nginxUrl());
  ASSERT_TRUE(pump([&] { return ready(); }));
  const uint64_t before = task()->downLoadingOffset();
  model_->seekToTime(11);  // the key picture at 10 s lies well past the wait window
  // An offset above 0 means the loader has begun a download that does not start at the head of the
  // file.
  ASSERT_TRUE(pump([&] { return task()->offset() > 0; }));
  const uint64_t from = task()->offset();
  EXPECT_GT(from, before + YMloaderURLConnection::kWaitAhead);
  const std::string whole = readAll(servers_->movie());
  // downLoadingOffset counts from the task's own offset, and the cache holds just that part. With
  // 1000 bytes and a start at 600, it ends at 400, and the request asks for 600-999 as a range's
  // last byte is inclusive.
  ASSERT_TRUE(pump([&] { return task()->downLoadingOffset() == whole.size() - from; }, 60));
  EXPECT_EQ(readAll(cache_), whole.substr(from));
  const std::string asked =
      "206 \"bytes=" + std::to_string(from) + "-" + std::to_string(whole.size() - 1) + "\"";
  // nginx writes its log line once the request is finished on its side,
  // which may come a moment after the last byte reached the player.
  const auto logged = [&] {
    const auto lines = servers_->logged();
    return std::find(lines.begin(), lines.end(), asked) != lines.end();
  };
  EXPECT_TRUE(pump(logged, 10)) << asked;
}

TEST_F(YMPlayerOnTheWire, FaultyAnswersCacheNothingAndShowTheirCode) {
  // -1011 has no text in ymPlayerDownloadErrorText and shows as a number; a reset connection
  // arrives as -1005, which has one.
  const std::pair<const char *, const char *> cases[] = {{"404", "-1011"}, {"reset", "网络中断"}};
  for (const auto &[mode, text] : cases) {
    SCOPED_TRACE(mode);
    controls_.messages.clear();
    make();
    model_->playWithUrl(servers_->faultUrl(mode));
    ASSERT_TRUE(pump([&] { return !controls_.messages.empty(); }));
    EXPECT_EQ(controls_.messages[0], text);
    // file_size throws when the file is missing, so this also requires that the cache file was
    // created.
    EXPECT_EQ(fs::file_size(cache_), 0u);
    model_.reset();
  }
}

TEST_F(YMPlayerOnTheWire, AStallRetriesOnceFromWhatWasWrittenThenShowsTheTimeOut) {
  platform::HttpSessionConfig config;
  config.timeoutSeconds = 1.0;  // stands for the 20 s of silence
  make(std::make_shared<platform::HttpSession>(config));
  model_->playWithUrl(servers_->faultUrl("stall"));
  ASSERT_TRUE(pump([&] { return controls_.messages.size() == 1; }));
  EXPECT_EQ(controls_.messages[0], "请求超时");
  const uint64_t written = task()->downLoadingOffset();
  // Each stalled answer yields 100000 bytes. The retry asks from byte 100000 on, so the cache must
  // end with the first 200000 bytes of the movie, appended and not overwritten.
  EXPECT_EQ(written, 100000u);
  // The retry is due on the manual clock, so it goes out only now, while the session's time-out
  // runs in real time.
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  ASSERT_TRUE(pump([&] { return controls_.messages.size() == 2; }));
  EXPECT_EQ(controls_.messages[1], "请求超时");
  const std::string whole = readAll(servers_->movie());
  EXPECT_TRUE(servers_->faults.waitLine("REQ /stall/guide.mp4 bytes=" + std::to_string(written) +
                                        "-" + std::to_string(whole.size() - 1)));
  EXPECT_EQ(readAll(cache_), whole.substr(0, 200000));
  platform::mainQueue()->advanceClock(*clock_, 5.0);
  platform::mainQueue()->drain();
  EXPECT_EQ(controls_.messages.size(), 2u);
}

TEST_F(YMPlayerOnTheWire, ReleaseDuringADownloadCancelsIt) {
  make();
  model_->playWithUrl(servers_->nginxUrl());
  ASSERT_TRUE(pump([&] { return task() && task()->downLoadingOffset() > 0; }));
  model_->releasePlayer();
  // releasePlayer cancels the task but keeps loader_, so the task can still be examined.
  EXPECT_TRUE(task()->isCancelled());
  const uint64_t size = fs::file_size(cache_);
  // A download still running would add to the file during this real second.
  pump([] { return false; }, 1.0);
  EXPECT_EQ(fs::file_size(cache_), size);
  EXPECT_EQ(task()->downLoadingOffset(), size);
}

TEST_F(YMPlayerOnTheWire, AReleasedPlayersRetryWritesNothing) {
  platform::HttpSessionConfig config;
  config.timeoutSeconds = 1.0;
  make(std::make_shared<platform::HttpSession>(config));
  model_->playWithUrl(servers_->faultUrl("stall"));
  ASSERT_TRUE(pump([&] { return controls_.messages.size() == 1; }));
  model_->releasePlayer();
  const uint64_t size = fs::file_size(cache_);
  platform::mainQueue()->advanceClock(*clock_, 1.0);
  // Longer than the 1 s time-out, so a retry that had gone out would have had time to add a second
  // message.
  pump([] { return false; }, 1.5);
  EXPECT_EQ(controls_.messages.size(), 1u);
  EXPECT_EQ(fs::file_size(cache_), size);
  EXPECT_FALSE(task()->once());
}

}  // namespace
