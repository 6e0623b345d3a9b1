// The media player on a clip ffmpeg makes here: 59.9 s of H.264 pictures
// and AAC sound (a rising tone), its pictures and sound compared against
// ffmpeg's own decoding. The test's manual clock moves the time line.
#include "platform/media/media_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/audio/wav_file.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace {

namespace fs = std::filesystem;
using platform::media::I420Frame;
using platform::media::ItemEvent;
using platform::media::ItemStatus;
using platform::media::MediaPlayer;
using platform::media::MediaPlayerItem;

// Set by SetUpTestSuite() before any test calls clip().
fs::path gClipDir;

int runCommand(const std::string &command) { return std::system(command.c_str()); }

// A file that cannot be opened gives an empty string, which psnr() scores 0.
std::string readAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The clip every test plays: 320x240 at 25 pictures a second, 44.1 kHz mono.
fs::path clip() {
    // Made by whichever test asks first and reused by the others, so the tests do not depend on
    // their order.
    const fs::path path = gClipDir / "clip.mp4";
    if (fs::exists(path)) return path;
    // Encoded under another name and moved only if ffmpeg succeeds, so a broken encode is not
    // taken for the clip by the exists() check. The tone's phase is (200+40t)t, so its pitch is
    // 200+80t Hz, 1800 Hz at 20 s: sound from another place in the clip does not match.
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=320x240:rate=25 -f lavfi -i "
        "'aevalsrc=0.5*sin(2*PI*(200+40*t)*t):s=44100' -t 59.9 -c:v libx264 -preset veryfast "
        "-pix_fmt yuv420p -g 50 -c:a aac -b:a 128k -movflags +faststart '" +
        path.string() + ".tmp.mp4' && mv '" + path.string() + ".tmp.mp4' '" + path.string() + "'";
    // EXPECT, as ASSERT can only be used in a function that returns void. On failure the path
    // still comes back and the calling test fails on it.
    EXPECT_EQ(runCommand(command), 0);
    return path;
}

struct Picture {
    // Negative until a picture is taken; the recorder tests this to keep just one.
    double time = -1;
    int width = 0, height = 0;
    std::string yuv;  // tightly packed I420
};

// The likeness of two byte strings in decibels. Different sizes or no bytes give 0, which fails
// any sensible bound, and equal ones give 99 instead of a division by zero. If each byte is off by
// 2 the mean square is 4 and the result about 42.1; off by 3 it is about 38.6.
double psnr(const std::string &a, const std::string &b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Through uint8_t, because a plain char may be signed and 200 would then read as -56.
        const double d = static_cast<double>(static_cast<uint8_t>(a[i])) -
                         static_cast<double>(static_cast<uint8_t>(b[i]));
        sum += d * d;
    }
    const double mse = sum / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The best normalised correlation of `b` against `a` within `maxLag` samples.
double correlation(const std::vector<int16_t> &a, const std::vector<int16_t> &b, size_t length,
                   int maxLag, int *bestLag) {
    double best = -1;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        // Starting at maxLag keeps j from going below zero: with 441, the lowest is 441 - 441 = 0.
        // `length` is thus the end index in `a`, not the number of products.
        for (size_t i = static_cast<size_t>(maxLag); i < length; ++i) {
            const long j = static_cast<long>(i) + lag;
            if (j < 0 || static_cast<size_t>(j) >= b.size() || i >= a.size()) break;
            ab += static_cast<double>(a[i]) * b[static_cast<size_t>(j)];
            aa += static_cast<double>(a[i]) * a[i];
            bb += static_cast<double>(b[static_cast<size_t>(j)]) * b[static_cast<size_t>(j)];
        }
        // Divided by both energies, so loudness does not matter, only shape. Silence on either
        // side counts as 0.
        const double c = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
        if (c > best) {
            best = c;
            *bestLag = lag;
        }
    }
    return best;
}

// A WAV file as the player's sound output that counts the samples written.
class CountingWavSink : public platform::audio::WavFileSink {
public:
    using WavFileSink::WavFileSink;
    bool write(const int16_t *samples, size_t count) override {
        // Counts what the player hands over, before the file write and whatever its result.
        written += count;
        return WavFileSink::write(samples, count);
    }
    std::atomic<size_t> written{0};
};

// Puts a manual clock in place for each test and records what the player shows. Members written by
// the video sink are read under `mutex_`.
class MediaPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gClipDir = fs::temp_directory_path() / ("media_player_test_" + std::to_string(getpid()));
        fs::create_directories(gClipDir);
    }
    static void TearDownTestSuite() { fs::remove_all(gClipDir); }

    void SetUp() override { platform::Clock::install(clock_); }
    void TearDown() override { platform::Clock::install(nullptr); }

    bool pump(const std::function<bool()> &until, double seconds = 30) {
        return platform::mainQueue()->runUntil(until, seconds);
    }
    void advance(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }

    // Keeps every picture's time and the first one's planes.
    platform::media::VideoSurfaceSink recorder() {
        // The sink refers to the fixture, so the player must be gone before it. The tests keep
        // their players as locals, which end first.
        return [this](const I420Frame &f) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Updated for every picture, also those whose planes are not kept.
            lastTime_ = f.time;
            ++pictures_;
            // Paused at the start, the player shows only the picture at 0
            // before the seek: the first one past it is the seek's.
            if (f.time < 1.0 || first_.time >= 0) return;
            first_.time = f.time;
            first_.width = f.width;
            first_.height = f.height;
            // Copies row by row and leaves out the padding a stride may add, giving the layout of
            // ffmpeg's raw yuv420p. At 320x240 that is 76800 + 2 * 19200 = 115200 bytes.
            auto plane = [&](const uint8_t *p, int stride, int w, int h) {
                for (int r = 0; r < h; ++r)
                    first_.yuv.append(reinterpret_cast<const char *>(p + r * stride),
                                      static_cast<size_t>(w));
            };
            plane(f.y, f.strideY, f.width, f.height);
            plane(f.u, f.strideU, f.width / 2, f.height / 2);
            plane(f.v, f.strideV, f.width / 2, f.height / 2);
        };
    }
    double lastTime() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastTime_;
    }

    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    std::mutex mutex_;
    Picture first_;
    double lastTime_ = -1;
    int pictures_ = 0;
};

TEST_F(MediaPlayerTest, ReadsDurationSeeksExactlyAndPlaysPicturesAndSound) {
    const fs::path path = clip();
    const fs::path wav = gClipDir / "sound.wav";
    auto item = MediaPlayerItem::withFile(path.string());
    std::map<ItemEvent, int> events;
    item->setObserver([&](ItemEvent e) { ++events[e]; });
    // Held by pointer so that the test can destroy it before reading the sound file.
    auto player = std::make_unique<MediaPlayer>(item);
    player->setVideoSink(recorder());
    auto sound = std::make_shared<CountingWavSink>(wav.string());
    player->setAudioOutput(sound);
    ASSERT_TRUE(pump([&] { return item->status() != ItemStatus::Unknown; }));
    ASSERT_EQ(item->status(), ItemStatus::ReadyToPlay);
    // Waited for by itself, since the status may be visible before the observer is called.
    ASSERT_TRUE(pump([&] { return events[ItemEvent::StatusChanged] == 1; }));
    EXPECT_NEAR(item->duration(), 59.9, 0.05);
    EXPECT_EQ(static_cast<int>(item->duration()), 59);

    // Some sound from the start first: none of it may be heard after the
    // seek.
    player->play();
    advance(0.5);
    ASSERT_TRUE(pump([&] { return sound->written > 0; }));
    player->pause();

    bool sought = false;
    player->seekToTime(20.0, [&](bool done) { sought = done; });
    std::vector<double> ticks;
    player->addPeriodicTimeObserver(1.0, [&](double t) { ticks.push_back(t); });
    // Play is asked for before the seek is done. The clock stands still until then, so the time is
    // still exactly 20 s below.
    player->play();
    ASSERT_TRUE(pump([&] { return sought; }));
    EXPECT_NEAR(item->currentTime(), 20.0, 1e-6);
    advance(3.0);
    // Pictures come every 0.04 s, so this accepts the one at 22.96 or the one at 23.
    ASSERT_TRUE(pump([&] { return lastTime() >= 22.95; }, 5))
        << lastTime() << " " << item->currentTime() << " " << pictures_;
    // From 20 to 23 s the whole seconds passed are 21, 22 and 23; the starting point itself gives
    // no tick.
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[0], 21.0, 1e-6);
    EXPECT_NEAR(ticks[2], 23.0, 1e-6);
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp());
    EXPECT_FALSE(item->isPlaybackBufferEmpty());
    const auto ranges = item->loadedTimeRanges();
    ASSERT_EQ(ranges.size(), 1u);
    // What was loaded from the start of the clip no longer counts after the seek.
    EXPECT_NEAR(ranges[0].start, 20.0, 1e-6);
    EXPECT_GE(ranges[0].start + ranges[0].duration, 25.0);
    player->pause();
    // The clock moves but the player is paused, so the item stays at 23 s.
    advance(2.0);
    EXPECT_NEAR(item->currentTime(), 23.0, 1e-6);

    // The picture at 20 s is ffmpeg's.
    EXPECT_NEAR(first_.time, 20.0, 1e-6);
    // With -ss ahead of -i ffmpeg seeks in the input and decodes up to exactly 20 s, so both sides
    // show the same picture.
    ASSERT_EQ(runCommand("ffmpeg -loglevel error -y -ss 20 -i '" + path.string() +
                         "' -frames:v 1 -f rawvideo -pix_fmt yuv420p '" +
                         (gClipDir / "at20.yuv").string() + "'"),
              0);
    // An average error of 2 per byte passes and 3 does not, so small decoder or conversion
    // differences are allowed but a neighbouring picture should not be.
    EXPECT_GE(psnr(first_.yuv, readAll(gClipDir / "at20.yuv")), 40.0);

    // The sound from 20 s on is ffmpeg's, and nothing before it.
    player.reset();
    item.reset();
    platform::audio::WavData ours;
    ASSERT_TRUE(platform::audio::readWavFile(wav.string(), ours));
    EXPECT_EQ(ours.rate, 44100);
    // Mono 16-bit samples without video, to be compared sample by sample with the sink's file.
    ASSERT_EQ(
        runCommand("ffmpeg -loglevel error -y -ss 20 -i '" + path.string() +
                   "' -t 3 -vn -ac 1 -c:a pcm_s16le '" + (gClipDir / "at20.wav").string() + "'"),
        0);
    platform::audio::WavData theirs;
    ASSERT_TRUE(platform::audio::readWavFile((gClipDir / "at20.wav").string(), theirs));
    // Two of the three seconds played are enough for the comparison.
    ASSERT_GE(ours.samples.size(), 44100u * 2);
    int lag = 0;
    // Shifts up to 441 samples, 10 ms at 44.1 kHz, are tried. If the half second from the start
    // were still in the file, the sound would sit 22050 samples late and match nowhere in that
    // range.
    EXPECT_GE(correlation(theirs.samples, ours.samples, 44100 * 2, 441, &lag), 0.9);
    EXPECT_LE(std::abs(lag), 441 / 2);  // within 5 ms
}

TEST_F(MediaPlayerTest, ReachesTheEnd) {
    // A file URL here, where the first test gives a plain path.
    auto item = MediaPlayerItem::withFile("file://" + clip().string());
    int ends = 0;
    item->setObserver([&](ItemEvent e) { ends += e == ItemEvent::DidPlayToEnd; });
    MediaPlayer player(item);
    player.setVideoSink(recorder());
    player.setMuted(true);
    ASSERT_TRUE(pump([&] { return item->status() == ItemStatus::ReadyToPlay; }));
    bool sought = false;
    // 1.9 s before the end: the first second stops at 59 s with no end reported, the next would
    // reach 60 s and has to stop at the duration of 59.9 s.
    player.seekToTime(58.0, [&](bool done) { sought = done; });
    ASSERT_TRUE(pump([&] { return sought; }));
    player.play();
    advance(1.0);
    EXPECT_EQ(ends, 0);
    advance(1.0);
    ASSERT_TRUE(pump([&] { return ends == 1; }));
    EXPECT_NEAR(item->currentTime(), item->duration(), 1e-6);
    // The last picture is at 1497 * 0.04 = 59.88 s.
    EXPECT_GE(lastTime(), 59.8);
    EXPECT_TRUE(item->isPlaybackLikelyToKeepUp());  // everything read
}

TEST_F(MediaPlayerTest, AFileThatIsNoMediaFails) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the item opens it.
    std::ofstream(gClipDir / "not.mp4") << "not a movie";
    auto item = MediaPlayerItem::withFile((gClipDir / "not.mp4").string());
    MediaPlayer player(item);
    ASSERT_TRUE(pump([&] { return item->status() != ItemStatus::Unknown; }));
    EXPECT_EQ(item->status(), ItemStatus::Failed);
    EXPECT_TRUE(item->loadedTimeRanges().empty());
}

}  // namespace
