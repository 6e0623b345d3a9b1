/*
 * Runs the voice talk service over a local socket pair and checks the bytes that come out at the
 * far end. The fixture gives a test one allocated port and a connected pair: the service writes to
 * one end and the test reads interleaved frames from the other. Tests set the encode type if they
 * need one, open the service in some mode, feed PCM or let a capture input supply it, then split
 * or decode what arrived. The input factory and the broadcast count outlive a single port, so
 * tests that touch them put them back before they end.
 */
#include "player/core/module_talk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <poll.h>
#include <string>
#include <vector>

#include "platform/audio/wav_file.h"

#include "player/core/player_manager.h"
#include "player/core/player_sdk_func.h"

namespace {

class Talk : public ::testing::Test {
protected:
    // The fatal asserts stop the setup at the first failure, since later steps need the player
    // initialised before a port can be had from it.
    void SetUp() override {
        ASSERT_TRUE(TQPlayer_Init());
        ASSERT_EQ(PLAYER_OK, Player_AllocPort(&port_));
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv_), 0);
        // Only the reading end is non-blocking: Frames() reads until nothing is left, and on a
        // blocking socket that last read would hang.
        fcntl(sv_[1], F_SETFL, fcntl(sv_[1], F_GETFL, 0) | O_NONBLOCK);
    }
    void TearDown() override {
        // The talk is closed before its port is freed and before the sockets go, so nothing still
        // sends on a closed descriptor. The result is ignored because a test may have closed the
        // talk already or never opened it.
        Player_CloseVoiceSvc(port_);
        Player_FreePort(port_);
        TQPlayer_Cleanup();
        close(sv_[0]);
        close(sv_[1]);
    }
    // Interleaved frames written to the device's side so far.
    std::vector<std::string> Frames() {
        std::string all;
        char b[8192];
        ssize_t n;
        while ((n = read(sv_[1], b, sizeof(b))) > 0) all.append(b, static_cast<size_t>(n));
        std::vector<std::string> v;
        size_t i = 0;
        while (i + 4 <= all.size()) {
            // Bytes 2 and 3 hold the length, high byte first, without the 4-byte prefix. A
            // 320-byte payload behind a 12-byte RTP header gives 0x01 0x4C, 332, so the next frame
            // starts 336 bytes on.
            const size_t len = (static_cast<u8>(all[i + 2]) << 8) | static_cast<u8>(all[i + 3]);
            v.push_back(all.substr(i, 4 + len));
            i += 4 + len;
        }
        // Catches broken framing both ways: stray bytes after the last frame leave i short of the
        // size, and a truncated frame carries it past.
        EXPECT_EQ(i, all.size());
        return v;
    }
    u32 port_ = 0;
    int sv_[2] = {-1, -1};
};

TEST_F(Talk, EncodeTypeChecks) {
    struct {
        u32 type, rate, ch, ret;
    } const kCases[] = {{0, 0, 1, 0}, {2, 1, 1, 0}, {4, 0, 1, 0},
                        {3, 0, 1, 7}, {0, 2, 1, 7}, {0, 0, 2, 7}};
    // The last three cases each change one value of an accepted call: the type, the rate code or
    // the channel count. Rate code 2 is refused here although Player_GetSampleRate knows it.
    for (auto &c : kCases) EXPECT_EQ(Player_SetVoiceEncodeType(port_, c.type, c.rate, c.ch), c.ret);
    EXPECT_EQ(Player_SetVoiceEncodeType(255, 0, 0, 1), PLAYER_ERR_PORT);
    EXPECT_EQ(Player_GetSampleRate(2), 44100u);
    EXPECT_EQ(Player_GetSampleRate(9), 0u);
}

TEST_F(Talk, MulawBlocksBecomeInterleavedRtpOnChannelFour) {
    // No encode type set: µ-law.
    ASSERT_EQ(Player_OpenVoiceSvc(port_, 2, sv_[0], "", 0, "", 0, 1), PLAYER_OK);
    EXPECT_EQ(Player_GetPort(port_)->enStreamKind, PLAYER_STREAM_TALK);
    // 320 samples of 16 bits are 640 bytes in; µ-law makes one byte of each sample, hence the
    // 320-byte payload below.
    std::vector<int16_t> pcm(320, 1000);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(Player_VoiceInputData(port_, reinterpret_cast<const u8 *>(pcm.data()), 640),
                  PLAYER_OK);
    auto f = Frames();
    ASSERT_EQ(f.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const std::string &p = f[i];
        ASSERT_EQ(p.size(), 4u + 12u + 320u);
        EXPECT_EQ(static_cast<u8>(p[0]), 0x24);
        EXPECT_EQ(static_cast<u8>(p[1]), 0x04);
        // RTP version 2 with no padding, extension or sources, then a clear marker bit with
        // payload type 0, which is µ-law.
        EXPECT_EQ(static_cast<u8>(p[4]), 0x80);
        EXPECT_EQ(static_cast<u8>(p[5]), 0x00);
        EXPECT_EQ((static_cast<u8>(p[6]) << 8) | static_cast<u8>(p[7]), static_cast<int>(i));
        const u32 ts = (static_cast<u32>(static_cast<u8>(p[10])) << 8) | static_cast<u8>(p[11]);
        // The timestamp advances by the input bytes, 640 a block, not by the 320 samples, and the
        // first packet already carries 640. Only its low 16 bits are compared, enough for 640 and
        // 1280.
        EXPECT_EQ(ts, 640u * (i + 1));
    }
    EXPECT_EQ(Player_CloseVoiceSvc(port_), PLAYER_OK);
    EXPECT_EQ(Player_GetPort(port_)->enStreamKind, PLAYER_STREAM_NONE);
    EXPECT_NE(Player_VoiceInputData(port_, reinterpret_cast<const u8 *>(pcm.data()), 640),
              PLAYER_OK);
}

TEST_F(Talk, LongBlockIsSplitIntoThreeFrames) {
    ASSERT_EQ(Player_SetVoiceEncodeType(port_, 4, 0, 1), PLAYER_OK);  // linear PCM passes through
    ASSERT_EQ(Player_OpenVoiceSvc(port_, 2, sv_[0], "", 0, "", 0, 1), PLAYER_OK);
    std::vector<u8> block(3000, 0x11);
    ASSERT_EQ(Player_VoiceInputData(port_, block.data(), 3000), PLAYER_OK);
    auto f = Frames();
    ASSERT_EQ(f.size(), 3u);
    // The payload is cut at 1400 bytes: 3000 = 1400 + 1400 + 200, each piece with 16 bytes of
    // prefix and RTP header.
    EXPECT_EQ(f[0].size(), 1416u);
    EXPECT_EQ(f[1].size(), 1416u);
    EXPECT_EQ(f[2].size(), 216u);
}

TEST_F(Talk, OpenFailuresUndoEverything) {
    EXPECT_EQ(Player_OpenVoiceSvc(port_, 2, sv_[0], "", 0, "", 0, 9), PLAYER_ERR_NOT_SUPPORT);
    EXPECT_EQ(Player_GetTalkChannel(port_)->bOpen, 0u);
    // Captured talk without an audio input fails whole.
    platform::audio::setPcmInputFactory(
        [] { return std::make_unique<platform::audio::WavFileSource>("/nonexistent.wav"); });
    EXPECT_EQ(Player_OpenVoiceSvc(port_, 3, sv_[0], "", 0, "", 0, 1), PLAYER_ERR_NOT_SUPPORT);
    // The factory is shared by the whole process, so it is cleared before the checks that follow
    // and before other tests run.
    platform::audio::setPcmInputFactory(nullptr);
    EXPECT_EQ(Player_GetTalkChannel(port_)->pcVoiceSendBuf, nullptr);
    EXPECT_EQ(Player_GetTalkChannel(port_)->pCaptureInput, nullptr);
    // The first broadcast port alone cannot talk.
    EXPECT_EQ(Player_OpenVoiceSvc(port_, 1, sv_[0], "", 0, "", 0, 1), PLAYER_ERR_NOT_SUPPORT);
    EXPECT_EQ(Player_GetBroadcastCount(), 0u);
    // Transport 0 builds packets but sends nothing.
    ASSERT_EQ(Player_OpenVoiceSvc(port_, 2, -1, "127.0.0.1", 0, "127.0.0.1", 9, 0), PLAYER_OK);
    std::vector<int16_t> pcm(320, 5);
    EXPECT_EQ(Player_VoiceInputData(port_, reinterpret_cast<const u8 *>(pcm.data()), 640),
              PLAYER_OK);
    EXPECT_TRUE(Frames().empty());
}

// Expands one µ-law byte to 16 bits. The code is stored inverted, and the bias 0x84 added by the
// encoder comes off again at the end. For 0x80 the inverted value is 0x7F: exponent 7, mantissa
// 15, (120 + 132) << 7 = 32256, less 132 gives 32124; 0xFF gives 0.
int16_t MulawToPcm(u8 code) {
    code = static_cast<u8>(~code);
    const int sign = code & 0x80, exponent = (code >> 4) & 7, mantissa = code & 0x0F;
    const int magnitude = ((mantissa << 3) + 0x84) << exponent;
    return static_cast<int16_t>(sign ? 0x84 - magnitude : magnitude - 0x84);
}

// Mode 3 records the microphone itself: here a WAV file as the input
// device, every 80-sample buffer one µ-law packet on the socket.
TEST_F(Talk, CapturedTalkSendsTheInputsAudio) {
    const auto wav = std::filesystem::temp_directory_path() /
                     ("talk_capture_" + std::to_string(getpid()) + ".wav");
    platform::audio::WavData data{8000, 1, {}};
    for (int i = 0; i < 8000; ++i)
        data.samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05) + (i % 400) * 5));
    ASSERT_TRUE(platform::audio::writeWavFile(wav.string(), data));
    platform::audio::setPcmInputFactory(
        [wav] { return std::make_unique<platform::audio::WavFileSource>(wav.string()); });

    ASSERT_EQ(Player_OpenVoiceSvc(port_, 3, sv_[0], "", 0, "", 0, 1), PLAYER_OK);
    EXPECT_EQ(Player_GetTalkChannel(port_)->ulCaptureBufSize, 160u);
    // The file holds 100 buffers; wait for their packets (the bound only
    // ends a broken run).
    const size_t want = 100 * (4 + 12 + 80);
    std::string all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (all.size() < want && std::chrono::steady_clock::now() < deadline) {
        pollfd p{sv_[1], POLLIN, 0};
        // The wait is cut into 100 ms slices so that the deadline is looked at again even when no
        // packet comes.
        if (poll(&p, 1, 100) <= 0) continue;
        char b[4096];
        const ssize_t n = read(sv_[1], b, sizeof(b));
        if (n > 0) all.append(b, static_cast<size_t>(n));
    }
    EXPECT_EQ(Player_CloseVoiceSvc(port_), PLAYER_OK);
    EXPECT_EQ(Player_GetTalkChannel(port_)->pCaptureInput, nullptr);
    platform::audio::setPcmInputFactory(nullptr);
    std::filesystem::remove(wav);
    // Checked before decoding, because the loops below step in whole 96-byte packets and index the
    // source samples by the count of decoded ones.
    ASSERT_EQ(all.size(), want);

    std::vector<int16_t> sent;
    for (size_t at = 0; at < all.size(); at += 96) {
        ASSERT_EQ(static_cast<u8>(all[at]), 0x24);
        for (size_t i = at + 16; i < at + 96; ++i)
            sent.push_back(MulawToPcm(static_cast<u8>(all[i])));
    }
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
        xy += double(sent[i]) * data.samples[i];
        xx += double(data.samples[i]) * data.samples[i];
        yy += double(sent[i]) * sent[i];
    }
    // µ-law loses precision, so the samples are compared by normalised correlation rather than for
    // equality; it ignores overall gain but drops when audio is lost or out of order.
    EXPECT_GE(xy / std::sqrt(xx * yy), 0.99);
}

TEST_F(Talk, BroadcastCounterStopsAt128) {
    std::vector<u32> ports;
    for (int i = 0; i < 128; ++i) {
        u32 p = 0;
        ASSERT_EQ(PLAYER_OK, Player_AllocPort(&p));
        ports.push_back(p);
        ASSERT_EQ(Player_OpenVoiceSvc(p, 0, sv_[0], "", 0, "", 0, 1), PLAYER_OK) << i;
    }
    EXPECT_EQ(Player_GetBroadcastCount(), 128u);
    // The fixture's own port is the 129th to ask. The refusal must leave the count as it was.
    EXPECT_EQ(Player_OpenVoiceSvc(port_, 0, sv_[0], "", 0, "", 0, 1), PLAYER_ERR_NO_TALK_CHANNEL);
    EXPECT_EQ(Player_GetBroadcastCount(), 128u);
    // A broadcast member joins while mode-0 ports hold the counter.
    u32 p = 0;
    ASSERT_EQ(PLAYER_OK, Player_AllocPort(&p));
    // Closing one mode-0 port brings the count to 127, and the mode-1 port takes the free place,
    // so both modes count. Mode 1 is accepted here because other broadcast ports are open, unlike
    // in the test where it stood alone.
    ASSERT_EQ(Player_CloseVoiceSvc(ports.back()), PLAYER_OK);
    ASSERT_EQ(Player_OpenVoiceSvc(p, 1, sv_[0], "", 0, "", 0, 1), PLAYER_OK);
    EXPECT_EQ(Player_GetBroadcastCount(), 128u);
    Player_CloseVoiceSvc(p);
    Player_FreePort(p);
    for (u32 q : ports) {
        // The last port in the list was closed above and is closed again here. A repeated close
        // must not lower the count a second time, or the unsigned counter would not end at 0.
        Player_CloseVoiceSvc(q);
        Player_FreePort(q);
    }
    EXPECT_EQ(Player_GetBroadcastCount(), 0u);
}

}  // namespace
