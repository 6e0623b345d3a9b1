// An item read through the resource loader: a delegate of the test's that
// answers from the clip's bytes, as far as the test lets it, on the main
// queue. The buffer runs dry where the bytes end and playback goes on when
// they come.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/media_player.h"

namespace {

namespace fs = std::filesystem;
using platform::media::ItemEvent;
using platform::media::ItemStatus;
using platform::media::LoadingRequest;
using platform::media::MediaPlayer;
using platform::media::MediaPlayerItem;
using platform::media::ResourceLoader;

// Answers requests from `bytes`, never past `limit`.
struct ScriptedDelegate : platform::media::ResourceLoaderDelegate {
    // The whole clip, copied in by SetUp().
    std::string bytes;
    // An offset into the whole clip, not a size per request. At 0 no byte goes out, and requests
    // wait until a test raises it.
    size_t limit = 0;
    // Counted from zero. `asked` has already grown when this is checked, so with 0 the first
    // request (size 1 > 0) is refused, and -1 refuses none.
    int failFrom = -1;  // requests from this one on fail
    // Accepted requests still short of bytes. serve() drops those it finishes,
    // didCancelLoadingRequest() those that are broken off.
    std::vector<std::shared_ptr<LoadingRequest>> pending;
    // Offset and length of every request in the order they came, refused ones included.
    std::vector<std::pair<int64_t, int64_t>> asked;
    int cancelled = 0;

    bool shouldWaitForLoadingOfRequestedResource(
        ResourceLoader &, const std::shared_ptr<LoadingRequest> &request) override {
        asked.emplace_back(request->requestedOffset(), request->requestedLength());
        if (failFrom >= 0 && static_cast<int>(asked.size()) > failFrom) return false;
        pending.push_back(request);
        // Answered within the callback: a request that lies wholly below `limit` is finished
        // before this returns.
        serve();
        return true;
    }
    void didCancelLoadingRequest(ResourceLoader &,
                                 const std::shared_ptr<LoadingRequest> &request) override {
        ++cancelled;
        pending.erase(std::remove(pending.begin(), pending.end(), request), pending.end());
    }
    // Sends each held request what has come within `limit` since the last call. It goes on from
    // currentOffset(), so it can be called repeatedly without sending a byte twice.
    void serve() {
        for (auto it = pending.begin(); it != pending.end();) {
            auto &r = **it;
            // Set before any data, because the first bytes make the information visible to the
            // reader.
            if (r.wantsContentInformation())
                r.setContentInformation(
                    {"public.mpeg-4", static_cast<int64_t>(bytes.size()), true});
            const size_t at = static_cast<size_t>(r.currentOffset());
            // With 1000 bytes, a limit of 300 and a request for 400 bytes from 200, `end` is 300
            // and 100 bytes go out. Once the limit is 1000, the next call sends 300 to 600.
            const size_t end =
                std::min({static_cast<size_t>(r.requestedOffset() + r.requestedLength()), limit,
                          bytes.size()});
            if (at < end) r.respondWithData(bytes.data() + at, end - at);
            // `limit` is left out here on purpose of the test: a request it cuts short stays open,
            // so the reader waits instead of seeing an end. The clip's size is in, so a request
            // reaching past the last byte still finishes.
            if (static_cast<size_t>(r.currentOffset()) >=
                std::min(static_cast<size_t>(r.requestedOffset() + r.requestedLength()),
                         bytes.size())) {
                r.finishLoading();
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// The clip is encoded once for the suite and its bytes shared, while each test gets a fresh clock,
// delegate and loader.
class MediaPlayerLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps runs side by side out of each other's directory.
        dir_ = new fs::path(fs::temp_directory_path() /
                            ("media_loader_test_" + std::to_string(getpid())));
        fs::create_directories(*dir_);
        const std::string clip = (*dir_ / "clip.mp4").string();
        // faststart puts the index ahead of the media data, so the first part of the file is
        // enough to learn the duration and become ready.
        ASSERT_EQ(
            std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=320x240:rate=25 "
                         "-f lavfi -i sine=frequency=500:sample_rate=22050 -t 30 -c:v libx264 "
                         "-preset veryfast -g 25 -pix_fmt yuv420p -c:a aac -movflags +faststart '" +
                         clip + "'")
                            .c_str()),
            0);
        std::ifstream in(clip, std::ios::binary);
        bytes_ =
            new std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete bytes_;
    }
    void SetUp() override {
        platform::Clock::install(clock_);
        delegate_->bytes = *bytes_;
        // The loader holds the delegate only weakly; the fixture's shared pointer keeps it alive
        // through the test.
        loader_->setDelegate(delegate_);
    }
    void TearDown() override { platform::Clock::install(nullptr); }
    // The loader asks its delegate on the main queue, so a test has to run that queue while it
    // waits or no request would be answered.
    bool pump(const std::function<bool()> &until, double seconds = 20) {
        return platform::mainQueue()->runUntil(until, seconds);
    }

    static fs::path *dir_;
    static std::string *bytes_;
    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    std::shared_ptr<ScriptedDelegate> delegate_ = std::make_shared<ScriptedDelegate>();
    std::shared_ptr<ResourceLoader> loader_ = std::make_shared<ResourceLoader>();
};

fs::path *MediaPlayerLoaderTest::dir_ = nullptr;
std::string *MediaPlayerLoaderTest::bytes_ = nullptr;

TEST_F(MediaPlayerLoaderTest, RunsDryWhereTheBytesEndAndGoesOnWhenTheyCome) {
    delegate_->limit = bytes_->size() / 3;  // about ten seconds
    std::map<ItemEvent, int> events;
    std::atomic<int> pictures{0};
    auto item = MediaPlayerItem::withLoader("streaming://host/clip.mp4", loader_);
    item->setObserver([&](ItemEvent e) { ++events[e]; });
    MediaPlayer player(item);
    player.setMuted(true);
    player.setVideoSink([&](const platform::media::I420Frame &) { ++pictures; });
    ASSERT_TRUE(pump([&] { return item->status() != ItemStatus::Unknown; }));
    ASSERT_EQ(item->status(), ItemStatus::ReadyToPlay);
    EXPECT_NEAR(item->duration(), 30.0, 0.1);
    // The first request asks the content information, from byte 0.
    ASSERT_FALSE(delegate_->asked.empty());
    EXPECT_EQ(delegate_->asked[0].first, 0);
    player.play();
    // Well past what a third of the clip can hold, so playback is sure to meet the end of the
    // bytes.
    platform::mainQueue()->advanceClock(*clock_, 20.0);
    ASSERT_TRUE(pump([&] { return item->isPlaybackBufferEmpty(); }));
    ASSERT_TRUE(pump([&] { return events[ItemEvent::PlaybackStalled] == 1; }));
    EXPECT_FALSE(item->isPlaybackLikelyToKeepUp());
    const double stopped = item->currentTime();
    // Wide bounds, since bytes are not spread evenly over the clip's time.
    EXPECT_GT(stopped, 5.0);
    EXPECT_LT(stopped, 15.0);
    const auto ranges = item->loadedTimeRanges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_NEAR(ranges[0].start + ranges[0].duration, stopped, 1.0);
    platform::mainQueue()->advanceClock(*clock_, 2.0);
    EXPECT_NEAR(item->currentTime(), stopped, 1e-6);  // the time line waits

    delegate_->limit = bytes_->size();
    // Raising the limit sends nothing by itself; the held request gets its bytes from this call.
    delegate_->serve();
    ASSERT_TRUE(pump([&] { return item->isPlaybackLikelyToKeepUp(); }));
    EXPECT_FALSE(item->isPlaybackBufferEmpty());
    platform::mainQueue()->advanceClock(*clock_, 3.0);
    // Time lost in the stall is not caught up: stopped at 10 s, the item is at 13 s now, whatever
    // the clock did while it was dry.
    EXPECT_NEAR(item->currentTime(), stopped + 3.0, 1e-6);
    // At least one change to empty and one back.
    EXPECT_GE(events[ItemEvent::PlaybackBufferEmptyChanged], 2);
}

TEST_F(MediaPlayerLoaderTest, AFarSeekCancelsTheRequestAndAsksFromThere) {
    // About the first quarter of the 30 s, far short of the seek's target.
    delegate_->limit = bytes_->size() / 4;
    double first = -1;
    // Guards `first`, which the sink writes and the last pump reads.
    std::mutex m;
    auto item = MediaPlayerItem::withLoader("streaming://host/clip.mp4", loader_);
    MediaPlayer player(item);
    player.setMuted(true);
    player.setVideoSink([&](const platform::media::I420Frame &f) {
        std::lock_guard<std::mutex> lock(m);
        if (f.time >= 1.0 && first < 0) first = f.time;  // the seek's, not the opening one
    });
    ASSERT_TRUE(pump([&] { return item->status() == ItemStatus::ReadyToPlay; }));
    // Any request beyond this count was made after the seek.
    const size_t before = delegate_->asked.size();
    bool sought = false;
    // The reader waits for bytes that do not come; the seek breaks that off.
    player.seekToTime(25.0, [&](bool done) { sought = done; });
    ASSERT_TRUE(pump([&] { return delegate_->asked.size() > before; }));
    // Raised only after the seek's request was seen, so what was asked before it had stayed cut
    // off at a quarter.
    delegate_->limit = bytes_->size();
    ASSERT_TRUE(pump([&] {
        // The request seen above may have been held under the old limit. Later ones are served as
        // they arrive.
        delegate_->serve();
        return sought;
    }));
    // 25 s of 30 s lies in the clip's second half, so reading on from the old place would not
    // pass.
    EXPECT_GT(delegate_->asked.back().first, static_cast<int64_t>(bytes_->size() / 2));
    // The text is built only if the check fails; it lists each request as offset+length.
    EXPECT_GE(delegate_->cancelled, 1) << [&] {
        std::string t;
        for (auto &a : delegate_->asked)
            t += std::to_string(a.first) + "+" + std::to_string(a.second) + " ";
        return t + " of " + std::to_string(bytes_->size());
    }();
    player.play();
    platform::mainQueue()->advanceClock(*clock_, 0.5);
    ASSERT_TRUE(pump([&] {
        std::lock_guard<std::mutex> lock(m);
        return first >= 0;
    }));
    // At 25 pictures a second, picture 625 falls exactly on 25 s.
    EXPECT_NEAR(first, 25.0, 1e-6);
}

TEST_F(MediaPlayerLoaderTest, ARefusedRequestFailsTheItem) {
    // The delegate's false makes the loader finish the request with an error, which has to reach
    // the item's status. No player is needed for that.
    delegate_->failFrom = 0;
    auto item = MediaPlayerItem::withLoader("streaming://host/clip.mp4", loader_);
    ASSERT_TRUE(pump([&] { return item->status() != ItemStatus::Unknown; }));
    EXPECT_EQ(item->status(), ItemStatus::Failed);
}

}  // namespace
