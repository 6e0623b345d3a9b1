// The PCM sink and source on SDL's disk driver: what the sink plays lands
// in a file, and the source records a file's samples.
#include "platform/audio/pcm_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform::audio {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;

// The disk driver plays and records in real time: waits for the device, with
// a bound far past what the work takes, only so that a broken device fails.
bool waitFor(const std::function<bool()> &done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::vector<int16_t> tone(double hz, int samples, int channels = 1) {
    std::vector<int16_t> out;
    for (int i = 0; i < samples; ++i) {
        const auto v =
            static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * hz * i / kRate)));
        for (int c = 0; c < channels; ++c) out.push_back(v);
    }
    return out;
}

// The share of a window's energy at `hz` (Goertzel): near 1 for the pure
// tone, near 0 for silence or another pitch.
double toneShare(const int16_t *x, int n, double hz) {
    const double k = 2 * std::cos(2 * M_PI * hz / kRate);
    double s1 = 0, s2 = 0, energy = 0;
    for (int i = 0; i < n; ++i) {
        const double s = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
        energy += double(x[i]) * x[i];
    }
    if (energy == 0) return 0;
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return power / (energy * n / 2);
}

// How many windows of 480 samples (10 ms) hold mostly `hz`.
int toneWindows(const std::vector<int16_t> &x, double hz) {
    int found = 0;
    for (size_t at = 0; at + 480 <= x.size(); at += 480)
        if (toneShare(x.data() + at, 480, hz) > 0.9) ++found;
    return found;
}

std::vector<int16_t> readSamples(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(bytes.size() / 2);
    std::copy_n(bytes.data(), out.size() * 2, reinterpret_cast<char *>(out.data()));
    return out;
}

class PcmAudio : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("pcm_audio_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ / "out.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", (dir_ / "in.raw").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PcmAudio, ToneWrittenToTheSinkIsInTheDevicesFile) {
    PcmSink sink;
    ASSERT_TRUE(sink.open(kRate, 1)) << sink.lastError();
    EXPECT_EQ(sink.rate(), kRate);
    EXPECT_EQ(sink.channels(), 1);
    const auto samples = tone(1000, kRate / 4);  // 250 ms
    ASSERT_TRUE(sink.write(samples.data(), samples.size()));
    ASSERT_TRUE(waitFor([&] { return sink.queuedBytes() == 0; }));
    // The device takes its last buffer from the queue before it writes it,
    // through a buffered stream; it goes on with silence.
    ASSERT_TRUE(
        waitFor([&] { return fs::file_size(dir_ / "out.raw") >= samples.size() * 2 + 16384; }));
    sink.close();
    EXPECT_FALSE(sink.isOpen());

    const auto played = readSamples(dir_ / "out.raw");
    EXPECT_GE(toneWindows(played, 1000), 20);  // of the 25 the tone fills
    EXPECT_EQ(toneWindows(played, 1500), 0);
}

TEST_F(PcmAudio, StereoSinkTakesWholeFramesOnly) {
    PcmSink sink;
    ASSERT_TRUE(sink.open(kRate, 2)) << sink.lastError();
    const auto samples = tone(1000, 480, 2);
    EXPECT_TRUE(sink.write(samples.data(), samples.size()));
    EXPECT_FALSE(sink.write(samples.data(), 3));
    EXPECT_TRUE(sink.write(samples.data(), 0));
    sink.close();
    EXPECT_FALSE(sink.write(samples.data(), samples.size()));
    EXPECT_EQ(sink.queuedBytes(), 0u);
}

TEST_F(PcmAudio, BadFormatsAreRefused) {
    PcmSink sink;
    PcmSource source;
    for (auto [rate, channels] : {std::pair{0, 1}, {-8000, 1}, {kRate, 0}, {kRate, 9}}) {
        EXPECT_FALSE(sink.open(rate, channels)) << rate << " " << channels;
        EXPECT_FALSE(source.open(rate, channels)) << rate << " " << channels;
        EXPECT_FALSE(sink.lastError().empty());
    }
    int16_t out[4];
    EXPECT_EQ(source.read(out, 4), 0u);
}

TEST_F(PcmAudio, SourceReadsTheFilesSamplesBack) {
    // A tone with a slow ramp on it, so that no stretch repeats.
    auto recorded = tone(1000, kRate / 4);
    for (size_t i = 0; i < recorded.size(); ++i) recorded[i] += static_cast<int16_t>(i % 1001);
    {
        std::ofstream out(dir_ / "in.raw", std::ios::binary);
        out.write(reinterpret_cast<const char *>(recorded.data()), recorded.size() * 2);
    }
    PcmSource source;
    ASSERT_TRUE(source.open(kRate, 1)) << source.lastError();
    std::vector<int16_t> got;
    ASSERT_TRUE(waitFor([&] {
        int16_t buffer[4096];
        const size_t n = source.read(buffer, 4096);
        got.insert(got.end(), buffer, buffer + n);
        return got.size() >= recorded.size() + kRate / 10;
    }));
    source.close();

    const auto start = std::search(got.begin(), got.end(), recorded.begin(), recorded.begin() + 64);
    ASSERT_NE(start, got.end()) << "the file's first samples were not recorded";
    ASSERT_GE(got.end() - start, static_cast<long>(recorded.size()));
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.end(), start));
}

}  // namespace
}  // namespace platform::audio
