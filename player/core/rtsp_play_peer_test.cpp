// The RTSP client and a port together against servers we did not write
// (GStreamer's RTSP server), over interleaved TCP and over UDP, set up the
// way the media sessions set them up: the session's payload map and audio
// settings become the port's, and over UDP the port takes datagrams only from
// the server ports SETUP named.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "player/core/module_render.h"
#include "player/core/codec.h"
#include "player/core/codec_test_support.h"
#include "player/core/com_report.h"
#include "player/core/module_decode.h"
#include "player/core/module_record.h"
#include "player/core/net_recv.h"
#include "player/core/net_test_support.h"
#include "player/core/player_manager.h"
#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_test_support.h"
#include "testsupport/loopback_client.h"
#include "testsupport/peer_process.h"

namespace {

using codec_test::TempDir;
using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(30);  // proves progress, not speed

std::atomic<u32> g_port{PLAYER_MAX_PORT};
std::atomic<u32> g_pictures{0};
std::mutex g_mutex;
std::vector<std::string> g_early;  // interleaved packets before the port has its map
bool g_mapped = false;
struct Msg {
    u32 kind, code;
    std::string path;
};
std::vector<Msg> g_msgs;  // run messages

void OnPicture(u32, TQPLAYER_PICTURE_DATA_S *, void *, void *) { g_pictures.fetch_add(1); }
std::atomic<u32> g_rtspPlayWaves{0};
void OnRtspPlayWave(u32, TQPLAYER_WAVE_DATA_S *data, void *, void *) {
    if (data != nullptr && data->ulLen > 0) g_rtspPlayWaves.fetch_add(1);
}
void OnState(u64, u32) {}
void OnRunMsg(u32 ulKind, TQPLAYER_RUN_INFO_S *pstInfo) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_msgs.push_back({ulKind, pstInfo->ulErrCode, pstInfo->szPathName});
}

std::string PlayProbe(const std::string &file, const std::string &args) {
    return codec_test::Run("ffprobe -v error " + args + " -of csv=p=0 '" + file + "' 2>&1");
}

// As the media sessions do: packets that come before the port has the
// session's payload map wait for it.
void OnMedia(u64, const char *pcData, u32 ulLen) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_mapped) {
            g_early.emplace_back(pcData, ulLen);
            return;
        }
    }
    Player_InputMediaData(g_port.load(), reinterpret_cast<const u8 *>(pcData), ulLen);
}

// The media sessions' translation of the client's media codes.
TQPLAYER_PAYLOAD_MAP_S MapEntry(const tagRmPayloadTypeS &e) {
    TQPLAYER_PAYLOAD_MAP_S m{e.ucPayloadType, 0, 0, static_cast<u32>(e.ulClockRate)};
    switch (e.enCodecType) {
        case RM_MEDIA_PCMU: m.bAudio = 1, m.enStreamType = 0; break;
        case RM_MEDIA_AAC: m.bAudio = 1, m.enStreamType = 2; break;
        case RM_MEDIA_H264: m.bAudio = 0, m.enStreamType = 2; break;
        case RM_MEDIA_JPEG: m.bAudio = 0, m.enStreamType = 3; break;
        case RM_MEDIA_PCMA: m.bAudio = 1, m.enStreamType = 3; break;
        case RM_MEDIA_H265: m.bAudio = 0, m.enStreamType = 4; break;
        case RM_MEDIA_AAC_LATM: m.bAudio = 1, m.enStreamType = 5; break;
        case RM_MEDIA_L16: m.bAudio = 1, m.enStreamType = 6; break;
        case RM_MEDIA_L16_STEREO: m.bAudio = 1, m.enStreamType = 7; break;
        case RM_MEDIA_AAC_LATM_INBAND: m.bAudio = 1, m.enStreamType = 8; break;
        case RM_MEDIA_OPUS: m.bAudio = 1, m.enStreamType = 9; break;
        case RM_MEDIA_AUDIO_UNKNOWN: m.bAudio = 1, m.enStreamType = 255; break;
        default: m.ulClockRate = 0; break;
    }
    return m;
}

class RtspPlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new rmtest::GstServer;
        ASSERT_TRUE(server_->Start({"--auth", "none"}));
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        net_test::StartLogCapture();
        ASSERT_EQ(Player_Startup(), 0u);
        ASSERT_EQ(Report_SetRunMsgCB(OnRunMsg), 0u);
        ASSERT_EQ(Player_AllocPort(&port_), 0u);
        g_port = port_;
        g_pictures = 0;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_early.clear();
            g_mapped = false;
            g_msgs.clear();
        }
        rmtest::ClearLog();
        ASSERT_EQ(VORN_RM_Init(4, OnState, OnMedia, nullptr, rmtest::CollectLog), 0u);
    }
    void TearDown() override {
        if (session_ != kNone) VORN_RM_StopStream(session_);
        VORN_RM_Cleanup();
        if (udp_) Player_CloseNetStream(port_);
        Player_FreePort(port_);
        g_port = PLAYER_MAX_PORT;
        Report_SetRunMsgCB(nullptr);
        Player_Cleanup();
        net_test::StopLogCapture();
    }

    // Plays the mount over UDP or TCP with the port decoding its pictures.
    void Play(const std::string &mount, bool udp, int serverPort = 0) {
        udp_ = udp;
        ASSERT_EQ(Player_SetDecodeVideoMediaDataCB(port_, OnPicture, 1, nullptr), 0u);
        const std::string url = "rtsp://user:pass@127.0.0.1:" +
                                std::to_string(serverPort != 0 ? serverPort : server_->Port()) +
                                mount;
        u16 local = 0;
        if (udp) {
            local = testsupport::unusedPort(SOCK_DGRAM);
            ASSERT_EQ(Player_OpenNetStream(port_, "", local, "127.0.0.1", 0, 0), 0u);
        } else {
            ASSERT_EQ(Player_OpenInputStream(port_, nullptr, 0), 0u);
        }
        char sid[64] = {};
        u64 session = 0;
        ASSERT_EQ(VORN_RM_StartStreamV2(kNone, url.c_str(), udp ? 1 : 0, "", local, local, 1, 9, 0,
                                        0, 0, nullptr, 1, &session, sid),
                  0u)
            << rmtest::AllLog();
        session_ = session;
        u64 count = 2;
        tagRmPayloadTypeS entries[2] = {};
        ASSERT_EQ(VORN_RM_GetPayloadType(session, &count, entries), 0u);
        TQPLAYER_PAYLOAD_MAP_S map[2] = {};
        for (u64 i = 0; i < count && i < 2; ++i) map[i] = MapEntry(entries[i]);
        map_.assign(map, map + count);
        ASSERT_EQ(Player_SetPayloadType(port_, static_cast<u32>(count), map), 0u);
        // The SDP's parameter sets, as the media sessions hand them on: over
        // UDP the one key frame that carries them in band may be lost.
        u8 sets[1024];
        u32 setsLen = sizeof(sets);
        if (VORN_RM_GetVideoParamSets(session, sets, &setsLen) == 0 && setsLen > 0) {
            ASSERT_EQ(Player_SetVideoParamSets(port_, sets, setsLen), 0u);
        }
        u8 config[3] = {};
        ASSERT_EQ(VORN_RM_GetAudioInfo(session, config), 0u);
        const TQPLAYER_AUDIO_INFO_S info{config[0], config[1], config[2], 0};
        ASSERT_EQ(Player_SetAudioInfo(port_, &info), 0u);
        if (udp) {
            u16 ports[2] = {};
            u32 num = 2;
            ASSERT_EQ(VORN_RM_GetServerRtpPorts(session, ports, &num), 0u);
            ASSERT_EQ(Player_SetNetStreamSourcePorts(port_, ports, num), 0u);
        }
        std::vector<std::string> early;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            early.swap(g_early);
            g_mapped = true;
        }
        for (const std::string &p : early)
            Player_InputMediaData(port_, reinterpret_cast<const u8 *>(p.data()),
                                  static_cast<u32>(p.size()));
    }

    // Waits until the port has decoded n pictures (or the bound passed).
    u32 WaitPictures(u32 n) {
        const auto until = Clock::now() + kBound;
        while (g_pictures.load() < n && Clock::now() < until && !Refused())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return g_pictures.load();
    }
    static u32 Refused() {
        std::lock_guard<std::mutex> lock(g_mutex);
        u32 n = 0;
        for (const auto &m : g_msgs)
            n +=
                m.kind == PLAYER_MSG_STREAM && m.code == PLAYER_MSG_CODE_UNSUPPORTED_FORMAT ? 1 : 0;
        return n;
    }
    // The file a stopped recording was written to ("" when none came).
    static std::string RecordedFile() {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                for (const auto &m : g_msgs)
                    if (m.kind == PLAYER_MSG_RECORD && m.code == RECORD_MSG_STOPPED) return m.path;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }
    // Records the session until the port has shown n pictures more, in the
    // given format (0 MP4, 1 TS).
    std::string Record(u32 n, u32 format = 0) {
        const std::string base = dir_.File(udp_ ? "udp" : "tcp");
        EXPECT_EQ(Player_StartRecord(port_, base.c_str(), format, nullptr, 0), 0u);
        EXPECT_GE(WaitPictures(g_pictures.load() + n), n);
        EXPECT_EQ(Player_StopRecord(port_), 0u);
        return RecordedFile();
    }

    static constexpr u64 kNone = static_cast<u64>(-1);
    static rmtest::GstServer *server_;
    u32 port_ = 0;
    u64 session_ = kNone;
    bool udp_ = false;
    std::vector<TQPLAYER_PAYLOAD_MAP_S> map_;
    TempDir dir_;
};

rmtest::GstServer *RtspPlay::server_ = nullptr;

// VLC's RTSP server ("Cseq:" in its replies, video and audio both on
// payload number 96, AAC as MPEG4-GENERIC) streaming a file ffmpeg made.
// VLC refuses to run as root: it runs as nobody then.
class VlcServer {
public:
    // An empty text when it serves, else why not. The clip's video is made
    // with the given encoder options (no B-frames when none are given).
    std::string Start(const std::string &dir,
                      const std::string &video = "-c:v libx264 -g 15 -bf 0") {
        if (access("/usr/bin/cvlc", X_OK) != 0)
            return "VLC is not installed (Debian packages vlc-bin and vlc-plugin-base)";
        chmod(dir.c_str(), 0755);
        const std::string clip = dir + "/clip.mp4";
        if (codec_test::Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=15 "
                            "-f lavfi -i sine=frequency=440:sample_rate=16000 -t 30 " +
                            video + " -pix_fmt yuv420p -c:a aac -ac 1 '" + clip + "' 2>&1") != "")
            return "ffmpeg could not make the clip";
        chmod(clip.c_str(), 0644);
        port_ = testsupport::unusedPort();
        std::vector<std::string> argv;
        if (geteuid() == 0)
            argv = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
        const std::vector<std::string> vlc = {
            "/usr/bin/cvlc",
            "-I",
            "dummy",
            "--no-video-title-show",
            clip,
            "--sout",
            "#rtp{sdp=rtsp://127.0.0.1:" + std::to_string(port_) + "/test}",
            "--sout-keep",
            "--loop"};
        argv.insert(argv.end(), vlc.begin(), vlc.end());
        testsupport::PeerProcess::Options options;
        options.workDir = dir;
        if (!peer_.start(argv, options) || !peer_.waitListening(port_))
            return "VLC did not start: " + peer_.errors();
        // VLC listens before its stream is set up and answers DESCRIBE with
        // 500 until then (seconds on a loaded machine): the tests start
        // playing once it describes the stream.
        if (!Describes()) {
            ADD_FAILURE() << "VLC did not describe its stream within 30 s: " << peer_.errors();
            return "VLC did not describe its stream";
        }
        return "";
    }
    int Port() const { return port_; }

private:
    // Whether a DESCRIBE of the stream is answered 200 within 30 s.
    bool Describes() {
        const std::string ask = "DESCRIBE rtsp://127.0.0.1:" + std::to_string(port_) +
                                "/test RTSP/1.0\r\nCSeq: 1\r\nAccept: application/sdp\r\n\r\n";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            const int fd = testsupport::ConnectLoopback(port_, 5);
            std::string head;
            if (fd >= 0 && testsupport::SendAll(fd, ask)) {
                char buf[512];
                const ssize_t n = recv(fd, buf, sizeof(buf), 0);
                if (n > 0) head.assign(buf, static_cast<size_t>(n));
            }
            if (fd >= 0) close(fd);
            if (head.rfind("RTSP/1.0 200", 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    testsupport::PeerProcess peer_;
    int port_ = 0;
};

// H.265 plays over UDP as it does over interleaved TCP.
TEST_F(RtspPlay, H265OverUdpAndTcp) {
    for (bool udp : {true, false}) {
        SCOPED_TRACE(udp ? "udp" : "tcp");
        if (!udp) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(Play("/h265", udp));
        EXPECT_GE(WaitPictures(30), 30u);
        EXPECT_EQ(Refused(), 0u);
    }
}

// A stream the player cannot show (H.265 4:4:4 12-bit) is refused over
// UDP as over TCP: one report, no pictures, not silence.
TEST_F(RtspPlay, UnshownH265IsRefusedOverUdpAsOverTcp) {
    rmtest::GstServer wide;
    ASSERT_TRUE(wide.Start({"--auth", "none", "--format", "Y444_12LE"}));
    for (bool udp : {true, false}) {
        SCOPED_TRACE(udp ? "udp" : "tcp");
        if (!udp) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(Play("/h265", udp, wide.Port()));
        const auto until = Clock::now() + kBound;
        while (Refused() == 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(Refused(), 1u);
        EXPECT_EQ(g_pictures.load(), 0u);
    }
}

// Video and audio on one payload number: the tracks stay apart by their
// interleaved channel or their server port, the video keeps every picture
// (no sequence gaps) and the recording has both.
TEST_F(RtspPlay, AudioAndVideoOnOnePayloadType) {
    for (bool udp : {true, false}) {
        SCOPED_TRACE(udp ? "udp" : "tcp");
        if (!udp) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(Play("/h264-samept", udp));
        ASSERT_EQ(map_.size(), 2u);
        EXPECT_EQ(map_[0].ucPayloadType, 96);
        EXPECT_NE(map_[1].ucPayloadType, 96);  // the audio's own number
        EXPECT_EQ(map_[1].bAudio, 1u);
        ASSERT_GE(WaitPictures(15), 15u);
        const std::string f = Record(30);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(PlayProbe(f, "-select_streams v:0 -show_entries stream=codec_name"), "h264\n");
        EXPECT_EQ(
            PlayProbe(f,
                      "-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"),
            "aac,8000,1\n");
        EXPECT_EQ(net_test::CountLog("Cur Num:"), 0u);
    }
}

// AAC as standard servers send it (MPEG4-GENERIC, or MP4A-LATM, on a
// dynamic number, its frames whole or cut across packets) is mapped by its
// rtpmap, depacketised and recorded.
TEST_F(RtspPlay, AacOnADynamicPayloadTypeIsRecorded) {
    struct Case {
        const char *mount;
        bool udp;
        u32 kind;
    };
    bool first = true;
    for (const Case &c :
         {Case{"/h264-aac97", true, 2}, Case{"/h264-aac97", false, 2}, Case{"/h264-latm", true, 5},
          Case{"/h264-latm", false, 5}, Case{"/h264-latm-cut", false, 5}}) {
        SCOPED_TRACE(std::string(c.mount) + (c.udp ? " udp" : " tcp"));
        const bool udp = c.udp;
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        g_rtspPlayWaves = 0;
        ASSERT_EQ(Player_SetDecodeAudioMediaDataCB(port_, OnRtspPlayWave, 1, nullptr), 0u);
        ASSERT_NO_FATAL_FAILURE(Play(c.mount, udp));
        ASSERT_EQ(Player_OpenSound(port_), 0u);
        ASSERT_EQ(map_.size(), 2u);
        EXPECT_EQ(map_[1].ucPayloadType, 97);
        EXPECT_EQ(map_[1].bAudio, 1u);
        EXPECT_EQ(map_[1].enStreamType, c.kind);  // AAC, as AU headers or LATM
        ASSERT_GE(WaitPictures(15), 15u);
        // The audio is decoded too.
        const auto until = Clock::now() + kBound;
        while (g_rtspPlayWaves.load() < 5 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_GE(g_rtspPlayWaves.load(), 5u);
        const std::string f = Record(30);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(
            PlayProbe(f,
                      "-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"),
            "aac,16000,1\n");
        EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"), "");
    }
}

// Uncompressed audio (L16 on a dynamic number, at the rtpmap's rate) and
// Opus are played: their samples reach the decoded-audio callback; a
// recording holds them as AAC at the rate they are decoded at beside the
// video.
TEST_F(RtspPlay, L16AndOpusArePlayedAndRecorded) {
    struct Case {
        const char *mount;
        u32 kind;  // L16 of one channel, of two, Opus
        u32 rate;  // the map's clock rate (0: not looked at)
        const char *recorded;
    };
    bool first = true;
    for (const Case &c : {Case{"/h264-l16", 6, 16000, "aac,16000,1\n"},
                          Case{"/h264-l16-stereo", 7, 44100, "aac,44100,1\n"},
                          Case{"/h264-opus", 9, 0, "aac,48000,1\n"}}) {
        SCOPED_TRACE(c.mount);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        g_rtspPlayWaves = 0;
        ASSERT_EQ(Player_SetDecodeAudioMediaDataCB(port_, OnRtspPlayWave, 1, nullptr), 0u);
        ASSERT_NO_FATAL_FAILURE(Play(c.mount, false));
        ASSERT_EQ(Player_OpenSound(port_), 0u);
        ASSERT_EQ(map_.size(), 2u);
        EXPECT_EQ(map_[1].ucPayloadType, 97);
        EXPECT_EQ(map_[1].bAudio, 1u);
        EXPECT_EQ(map_[1].enStreamType, c.kind);
        if (c.rate != 0) {
            EXPECT_EQ(map_[1].ulClockRate, c.rate);
        }
        ASSERT_GE(WaitPictures(15), 15u);
        const auto until = Clock::now() + kBound;
        while (g_rtspPlayWaves.load() < 5 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_GE(g_rtspPlayWaves.load(), 5u);
        // Recorded as AAC of one channel at the stream's rate, the two
        // channels mixed down.
        const std::string f = Record(30);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(PlayProbe(f, "-select_streams v:0 -show_entries stream=codec_name"), "h264\n");
        EXPECT_EQ(
            PlayProbe(f,
                      "-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"),
            c.recorded);
        EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"), "");
    }
}

// Opus in a TS recording: the container takes MPEG audio, so the sound is
// decoded and made MP2 (at its encoder's 44.1 kHz, one channel) beside the
// pictures, lasting as long as they do; the recording is not said to be
// video-only.
TEST_F(RtspPlay, OpusIsRecordedIntoTsAsMpegAudio) {
    ASSERT_NO_FATAL_FAILURE(Play("/h264-opus", false));
    ASSERT_EQ(Player_OpenSound(port_), 0u);
    ASSERT_EQ(map_.size(), 2u);
    EXPECT_EQ(map_[1].enStreamType, 9u);
    ASSERT_GE(WaitPictures(15), 15u);
    const std::string f = Record(45, 1);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.substr(f.size() - 3), ".ts") << f;
    // A TS file lists its program's streams too: the first line is the stream's.
    const auto first = [&](const std::string &args) {
        const std::string out = PlayProbe(f, args);
        return out.substr(0, out.find('\n'));
    };
    EXPECT_EQ(first("-select_streams v:0 -show_entries stream=codec_name"), "h264");
    EXPECT_EQ(first("-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"),
              "mp2,44100,1");
    // Every MPEG audio frame decodes (about 38 a second).
    const std::string decoded =
        PlayProbe(f, "-select_streams a:0 -count_frames -show_entries stream=nb_read_frames");
    EXPECT_GT(std::atoi(decoded.c_str()), 60) << decoded;
    // The sound's span is the pictures' (a second either way, as the first
    // sound may come before the first key frame is taken).
    const auto span = [&](const char *stream) {
        std::istringstream in(PlayProbe(
            f, std::string("-select_streams ") + stream + " -show_entries packet=pts_time"));
        std::vector<double> times;
        for (std::string line; std::getline(in, line);) {
            char *end = nullptr;
            const double t = std::strtod(line.c_str(), &end);
            if (end != line.c_str()) times.push_back(t);
        }
        return times.size() < 2 ? 0.0
                                : *std::max_element(times.begin(), times.end()) -
                                      *std::min_element(times.begin(), times.end());
    };
    const double pictures = span("v:0"), sound = span("a:0");
    EXPECT_GT(pictures, 1.0);
    EXPECT_NEAR(sound, pictures, 1.0);
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto &m : g_msgs)
        EXPECT_FALSE(m.kind == PLAYER_MSG_RECORD && m.code == RECORD_MSG_VIDEO_ONLY);
}

// What the decoded-audio callback was given: the rate code of the last
// block and the rate and channels the decoder gave it.
struct WaveSeen {
    std::atomic<u32> blocks{0}, bytes{0}, rateCode{99}, rate{0}, channels{0}, peak{0};
};
WaveSeen g_waveSeen;
void OnWaveSeen(u32 port, TQPLAYER_WAVE_DATA_S *data, void *, void *) {
    if (data == nullptr || data->ulLen == 0) return;
    // Called on the port's decode thread, right after the decode.
    const tagPlayerPortS *pstPort = Player_GetPort(port);
    g_waveSeen.rateCode = data->enSampleRate;
    g_waveSeen.rate = pstPort->stWave.ulSampleRate;
    g_waveSeen.channels = pstPort->stWave.ulChannels;
    g_waveSeen.bytes.fetch_add(data->ulLen);
    g_waveSeen.blocks.fetch_add(1);
    for (u32 i = 0; i + 1 < data->ulLen; i += 2) {
        int16_t s = 0;
        std::memcpy(&s, data->pucData + i, 2);
        const u32 a = static_cast<u32>(s < 0 ? -static_cast<int>(s) : s);
        if (a > g_waveSeen.peak.load()) g_waveSeen.peak = a;
    }
}

// GStreamer's server with G.711 A-law or Opus (stereo) beside the video:
// the live view's sound is decoded to samples at the stream's rate, in the
// one channel the decoded-audio record's consumers play, over interleaved
// TCP and over UDP.
TEST_F(RtspPlay, PcmaAndOpusSoundIsDecoded) {
    struct Case {
        const char *mount;
        u8 pt;
        u32 kind, rateCode, rate, channels;
    };
    bool first = true;
    for (const Case &c :
         {Case{"/h264-pcma", 8, 3, 0, 8000, 1}, Case{"/h264-opus", 97, 9, 6, 48000, 1}}) {
        for (const bool udp : {false, true}) {
            SCOPED_TRACE(std::string(c.mount) + (udp ? " udp" : " tcp"));
            if (!first) {
                TearDown();
                SetUp();
            }
            first = false;
            g_waveSeen.blocks = 0;
            g_waveSeen.bytes = 0;
            g_waveSeen.rateCode = 99;
            g_waveSeen.peak = 0;
            ASSERT_EQ(Player_SetDecodeAudioMediaDataCB(port_, OnWaveSeen, 1, nullptr), 0u);
            ASSERT_NO_FATAL_FAILURE(Play(c.mount, udp));
            ASSERT_EQ(Player_OpenSound(port_), 0u);
            ASSERT_EQ(map_.size(), 2u);
            EXPECT_EQ(map_[1].ucPayloadType, c.pt);
            EXPECT_EQ(map_[1].bAudio, 1u);
            EXPECT_EQ(map_[1].enStreamType, c.kind);
            ASSERT_GE(WaitPictures(15), 15u);
            const auto until = Clock::now() + kBound;
            while (g_waveSeen.blocks.load() < 20 && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_GE(g_waveSeen.blocks.load(), 20u);
            EXPECT_EQ(g_waveSeen.rateCode.load(), c.rateCode);
            EXPECT_EQ(g_waveSeen.rate.load(), c.rate);
            EXPECT_EQ(g_waveSeen.channels.load(), c.channels);
            // Whole 16-bit samples of every channel, of the tone, not silence.
            EXPECT_EQ(g_waveSeen.bytes.load() % (2 * c.channels), 0u);
            EXPECT_GT(g_waveSeen.peak.load(), 1000u);
        }
    }
}

// GStreamer's server with G.722 beside the video, sound the player has no
// decoder for: the payload stays sound, said once to the port's caller (not
// once a frame in the log), and the pictures play on, with the sound on.
TEST_F(RtspPlay, SoundWithoutADecoderIsReportedOnceAndThePicturesPlay) {
    ASSERT_NO_FATAL_FAILURE(Play("/h264-g722", false));
    ASSERT_EQ(Player_OpenSound(port_), 0u);
    ASSERT_EQ(map_.size(), 2u);
    EXPECT_EQ(map_[1].ucPayloadType, 9);
    EXPECT_EQ(map_[1].bAudio, 1u);
    EXPECT_EQ(map_[1].enStreamType, 255u);
    // Two seconds of pictures at 15 a second, and the sound of that time.
    EXPECT_GE(WaitPictures(30), 30u);
    EXPECT_EQ(Refused(), 0u);
    auto reports = [] {
        std::lock_guard<std::mutex> lock(g_mutex);
        u32 n = 0;
        for (const auto &m : g_msgs)
            n += m.kind == PLAYER_MSG_STREAM && m.code == PLAYER_MSG_CODE_AUDIO_FORMAT ? 1 : 0;
        return n;
    };
    // The report thread hands it on in its own time.
    const auto until = Clock::now() + kBound;
    while (reports() == 0 && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(reports(), 1u);
    auto logged = [](const char *what) {
        std::lock_guard<std::mutex> lock(net_test::g_logMutex);
        size_t n = 0;
        for (const auto &line : net_test::g_logs) n += line.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(logged("Unsupported Audio Format"), 1u);
    EXPECT_EQ(logged("Player_FindDecode Failed"), 0u);
}

// VLC's server: header names in its own letter case, one payload number
// for video and audio, AAC as MPEG4-GENERIC; played and recorded with both
// tracks. It streams over UDP only (interleaved SETUPs get 461).
TEST_F(RtspPlay, VlcServerPlaysAndRecordsBothTracks) {
    TempDir vlcDir;
    VlcServer vlc;
    const std::string why = vlc.Start(vlcDir.File(""));
    if (!why.empty()) GTEST_SKIP() << why;
    {
        const bool udp = true;
        ASSERT_NO_FATAL_FAILURE(Play("/test", udp, vlc.Port()));
        ASSERT_EQ(map_.size(), 2u);
        EXPECT_EQ(map_[0].ucPayloadType, 96);
        EXPECT_EQ(map_[0].enStreamType, 2u);  // H.264
        EXPECT_NE(map_[1].ucPayloadType, 96);
        EXPECT_EQ(map_[1].bAudio, 1u);
        EXPECT_EQ(map_[1].enStreamType, 2u);  // AAC
        ASSERT_GE(WaitPictures(15), 15u);
        const std::string f = Record(30);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(PlayProbe(f, "-select_streams v:0 -show_entries stream=codec_name"), "h264\n");
        EXPECT_EQ(
            PlayProbe(f,
                      "-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels"),
            "aac,16000,1\n");
        EXPECT_EQ(net_test::CountLog("Cur Num:"), 0u);
    }
}

// B-frames, as x264's and x265's defaults make them: the stream's times go
// back and forth. The recording keeps every picture at its own time: the
// decode times rise, the presentation times lie on the 15 frames/s grid
// one picture apart, and the file lasts as long as its pictures.
void ExpectBFramesAtTheirTimes(const std::string &f) {
    std::vector<double> pts, dts;
    double last = -1, lastDuration = 0;  // the picture shown last
    {
        std::istringstream in(PlayProbe(
            f, "-select_streams v:0 -show_entries packet=pts_time,dts_time,duration_time"));
        for (std::string line; std::getline(in, line);) {
            double p = 0, d = 0, length = 0;
            if (std::sscanf(line.c_str(), "%lf,%lf,%lf", &p, &d, &length) != 3) continue;
            pts.push_back(p);
            dts.push_back(d);
            if (p >= last) last = p, lastDuration = length;
        }
    }
    ASSERT_GE(pts.size(), 45u);
    size_t reordered = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_GE(pts[i], dts[i] - 1e-6) << "packet " << i;
        if (i > 0) {
            EXPECT_GT(dts[i], dts[i - 1]) << "packet " << i;
        }
        reordered += i > 0 && pts[i] < pts[i - 1] ? 1 : 0;
    }
    EXPECT_GT(reordered, 0u) << "no B-frames reached the file";
    // None is shown before the key frame the file starts with (H.265's
    // open groups send such pictures after it, which cannot be shown
    // without the pictures before the file). The stop may come before the
    // last B-frames, leaving a gap of a few pictures at the very end.
    EXPECT_EQ(*std::min_element(pts.begin(), pts.end()), pts[0]);
    std::sort(pts.begin(), pts.end());
    for (size_t i = 1; i < pts.size(); ++i) {
        const double step = pts[i] - pts[i - 1];
        if (i + 4 < pts.size())
            EXPECT_NEAR(step, 1.0 / 15, 0.0015) << "picture " << i;
        else
            EXPECT_NEAR(step, std::max(1.0, std::round(step * 15)) / 15, 0.0015);
    }
    const double span = pts.back() - pts.front();
    // The last picture lasts one frame interval, as every other.
    EXPECT_NEAR(last + lastDuration - pts.front(), span + 1.0 / 15, 0.005);
    EXPECT_GE(span, 40 / 15.0);
    EXPECT_EQ(codec_test::Run("ffmpeg -nostdin -v error -i '" + f + "' -f null - 2>&1"), "");
}

TEST_F(RtspPlay, VlcServerRecordsBFramesAtTheirTimes) {
    struct Case {
        const char *video;
        const char *codec;
    } cases[] = {{"-c:v libx264 -g 15", "h264"},
                 {"-c:v libx265 -g 15 -x265-params log-level=error", "hevc"}};
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codec);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        TempDir vlcDir;
        VlcServer vlc;
        const std::string why = vlc.Start(vlcDir.File(""), c.video);
        if (!why.empty()) GTEST_SKIP() << why;
        ASSERT_NO_FATAL_FAILURE(Play("/test", true, vlc.Port()));
        ASSERT_GE(WaitPictures(15), 15u);
        const std::string f = Record(60);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(PlayProbe(f, "-select_streams v:0 -show_entries stream=codec_name"),
                  std::string(c.codec) + "\n");
        ExpectBFramesAtTheirTimes(f);
    }
}

// The same from GStreamer's server, its x264 and x265 making B-frames.
TEST_F(RtspPlay, GstServerRecordsBFramesAtTheirTimes) {
    rmtest::GstServer bframes;
    ASSERT_TRUE(bframes.Start({"--auth", "none", "--bframes"}));
    struct Case {
        const char *mount;
        const char *codec;
    } cases[] = {{"/h264", "h264"}, {"/h265", "hevc"}};
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codec);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        ASSERT_NO_FATAL_FAILURE(Play(c.mount, false, bframes.Port()));
        ASSERT_GE(WaitPictures(15), 15u);
        const std::string f = Record(60);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(PlayProbe(f, "-select_streams v:0 -show_entries stream=codec_name"),
                  std::string(c.codec) + "\n");
        ExpectBFramesAtTheirTimes(f);
    }
}

}  // namespace
