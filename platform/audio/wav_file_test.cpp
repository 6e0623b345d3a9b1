// WAV-file devices and the device factories.
#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/audio/pcm_audio.h"

namespace platform::audio {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory named by process id, so test processes running side by side do not
// share files.
class WavFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("wav_file_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The factories are process-wide; left installed, they would give later tests devices over
        // deleted files.
        setPcmInputFactory(nullptr);
        setPcmOutputFactory(nullptr);
        fs::remove_all(dir_);
    }
    std::string path(const char *name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

std::vector<int16_t> ramp(int n) {
    std::vector<int16_t> out;
    // Neighbouring samples differ by 37, so a shifted or lost one shows. ramp(1000) ends at 999 *
    // 37 - 9000 = 27963; up to 1129 samples fit in 16 bits.
    for (int i = 0; i < n; ++i) out.push_back(static_cast<int16_t>(i * 37 - 9000));
    return out;
}

TEST_F(WavFile, SinkWritesAFileTheSourceReadsBack) {
    const auto samples = ramp(1000);
    {
        WavFileSink sink(path("a.wav"));
        ASSERT_TRUE(sink.open(8000, 1));
        EXPECT_TRUE(sink.write(samples.data(), 600));
        EXPECT_TRUE(sink.write(samples.data() + 600, 400));
        EXPECT_EQ(sink.queuedBytes(), 0u);
    }  // closed by its destructor
    // The header plus 1000 samples of two bytes.
    EXPECT_EQ(fs::file_size(path("a.wav")), 44u + 2000u);

    WavFileSource source(path("a.wav"));
    // A source does not convert: a wrong rate or channel count is refused, and the same object can
    // still be opened with the right ones.
    EXPECT_FALSE(source.open(16000, 1));
    EXPECT_FALSE(source.open(8000, 2));
    ASSERT_TRUE(source.open(8000, 1));
    EXPECT_EQ(source.rate(), 8000);
    std::vector<int16_t> got(1200);
    EXPECT_EQ(source.read(got.data(), 300), 300u);
    // Asks for 900 when 1000 - 300 = 700 are left, so the read comes back short; the next one
    // gives 0.
    EXPECT_EQ(source.read(got.data() + 300, 900), 700u);
    EXPECT_EQ(source.read(got.data(), 10), 0u);
    got.resize(1000);
    EXPECT_EQ(got, samples);
}

TEST_F(WavFile, StereoSinkTakesWholeFramesOnly) {
    WavFileSink sink(path("s.wav"));
    ASSERT_TRUE(sink.open(44100, 2));
    const auto samples = ramp(4);
    // Three samples are one and a half stereo frames. The whole call is refused, so the file read
    // back below holds just the four samples of the next write.
    EXPECT_FALSE(sink.write(samples.data(), 3));
    EXPECT_TRUE(sink.write(samples.data(), 4));
    sink.close();
    EXPECT_FALSE(sink.write(samples.data(), 4));
    WavData data;
    ASSERT_TRUE(readWavFile(path("s.wav"), data));
    EXPECT_EQ(data.rate, 44100);
    EXPECT_EQ(data.channels, 2);
    EXPECT_EQ(data.samples, samples);
}

TEST_F(WavFile, DamagedFilesAreRefused) {
    const auto samples = ramp(8);
    ASSERT_TRUE(writeWavFile(path("good.wav"), WavData{8000, 1, samples}));
    std::ifstream in(path("good.wav"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    struct Case {
        const char *what;
        size_t at;
        std::string bytes;  // written over the good file at `at`; empty: cut there
    };
    // Offsets point into the 44-byte header. Strings holding zero bytes are built with a length;
    // from a bare literal, "no channels" would be empty and cut the file instead. The oversized
    // format chunk claims 65535 bytes where 40 remain.
    const Case cases[] = {
        {"not RIFF", 0, "RIFX"},
        {"not WAVE", 8, "AVI "},
        {"cut inside the header", 30, ""},
        {"format chunk past the end", 16, std::string("\xff\xff\x00\x00", 4)},
        {"8-bit samples", 34, std::string("\x08\x00", 2)},
        {"not PCM", 20, std::string("\x03\x00", 2)},
        {"no channels", 22, std::string("\x00\x00", 2)},
    };
    for (const Case &c : cases) {
        std::string bytes = good;
        if (c.bytes.empty())
            bytes.resize(c.at);
        else
            bytes.replace(c.at, c.bytes.size(), c.bytes);
        // The temporary stream is destroyed at the end of this statement, which flushes the file
        // before it is read.
        std::ofstream(path("bad.wav"), std::ios::binary) << bytes;
        WavData data;
        EXPECT_FALSE(readWavFile(path("bad.wav"), data)) << c.what;
    }
    WavData data;
    EXPECT_FALSE(readWavFile(path("missing.wav"), data));

    // A data length left open by a streaming writer runs to the file's end.
    std::string open = good;
    // Offset 40 is the data length. The value exceeds the 16 bytes that follow, so the reader
    // clamps it and finds all 8 samples.
    open.replace(40, 4, std::string("\xff\xff\xff\xff", 4));
    std::ofstream(path("open.wav"), std::ios::binary) << open;
    ASSERT_TRUE(readWavFile(path("open.wav"), data));
    EXPECT_EQ(data.samples, samples);
}

TEST_F(WavFile, FactoriesHandOutTheInstalledKind) {
    EXPECT_NE(dynamic_cast<PcmSink *>(makePcmOutput().get()), nullptr);
    EXPECT_NE(dynamic_cast<PcmSource *>(makePcmInput().get()), nullptr);
    const std::string file = path("f.wav");
    setPcmOutputFactory([file] { return std::make_unique<WavFileSink>(file); });
    setPcmInputFactory([file] { return std::make_unique<WavFileSource>(file); });
    auto out = makePcmOutput();
    ASSERT_TRUE(out->open(8000, 1));
    const auto samples = ramp(80);
    ASSERT_TRUE(out->write(samples.data(), samples.size()));
    // Needed before the input opens: the source loads the whole file at once, and closing flushes
    // the samples and completes the header.
    out->close();
    auto in = makePcmInput();
    ASSERT_TRUE(in->open(8000, 1));
    std::vector<int16_t> got(80);
    EXPECT_EQ(in->read(got.data(), 80), 80u);
    EXPECT_EQ(got, samples);
    // An empty factory brings the default output back; the input factory stays installed until
    // TearDown.
    setPcmOutputFactory(nullptr);
    EXPECT_NE(dynamic_cast<PcmSink *>(makePcmOutput().get()), nullptr);
}

}  // namespace
}  // namespace platform::audio
