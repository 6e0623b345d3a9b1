// The client's authentication and interleaved framing against cameras as
// they are found: GStreamer's RTSP server with Digest-only or Basic-only
// authentication (ffprobe as the reference client), and a small scripted
// camera (tools/rtsp_auth_peer.py) for long and broken challenges, Digest
// with qop, -sess and SHA-256 (ffprobe beside us where it speaks them), and
// large interleaved RTP packets.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/rtsp/rm_client.h"
#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_test_support.h"
#include "testsupport/peer_process.h"
#include "wire/http_auth.h"

namespace {

using Clock = std::chrono::steady_clock;
const char *kUser = "admin";

std::mutex g_mtx;
std::vector<std::string> g_media;

void OnState(u64, u32) {}
void OnMedia(u64, const char *d, u32 n) {
    std::lock_guard<std::mutex> l(g_mtx);
    g_media.emplace_back(d, n);
}
void OnJpeg(u64, const char *, u32) {}

size_t MediaCount() {
    std::lock_guard<std::mutex> l(g_mtx);
    return g_media.size();
}

template <typename F>
bool WaitFor(F f, int seconds = 20) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return f();
}

// As the SDK writes credentials into the URL.
std::string Encode(const std::string &text) {
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            snprintf(hex, sizeof(hex), "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

class RmAuth : public ::testing::Test {
protected:
    void SetUp() override {
        tagRmProfileS p = RM_DefaultProfile();
        p.ulStartWaitMs = 10000;  // a start that cannot succeed fails well within the test
        p.ulReplyTimeoutS = 5;
        RM_SetProfile(p);
        {
            std::lock_guard<std::mutex> l(g_mtx);
            g_media.clear();
        }
        rmtest::ClearLog();
        ASSERT_EQ(VORN_RM_Init(4, OnState, OnMedia, OnJpeg, rmtest::CollectLog), 0u);
    }
    void TearDown() override {
        VORN_RM_Cleanup();
        RM_SetProfile(RM_DefaultProfile());
        ns_RirIRE::setPlainBasicAllowed(false);
    }
    static std::string Url(const std::string &pass, int port, const char *path) {
        return "rtsp://" + std::string(kUser) + ":" + Encode(pass) +
               "@127.0.0.1:" + std::to_string(port) + path;
    }
    static u32 Start(const std::string &url, u64 *s) {
        char sid[64] = {};
        return VORN_RM_StartStreamV2(static_cast<u64>(-1), url.c_str(), 0, "", 0, 0, 1, 9, 0, 0, 0,
                                     nullptr, 1, s, sid);
    }
};

// ffmpeg decodes the URL's credentials: where ffprobe plays, the client plays.
TEST_F(RmAuth, PercentEncodedPasswordsOnGstreamer) {
    for (const char *auth : {"digest", "basic"}) {
        for (const char *pass : {"pa:ss@w0rd", "p@ss:w/rd%"}) {
            SCOPED_TRACE(std::string(auth) + " " + pass);
            // Basic goes over plain RTSP only where the process allows it.
            ns_RirIRE::setPlainBasicAllowed(std::string(auth) == "basic");
            rmtest::GstServer gst;
            ASSERT_TRUE(gst.Start({"--auth", auth, "--user", kUser, "--password", pass}));
            const std::string url = Url(pass, gst.Port(), "/h264");
            std::string probe;
            testsupport::runToEnd(
                {"/usr/bin/ffprobe", "-v", "error", "-rtsp_transport", "tcp", "-select_streams",
                 "v", "-show_entries", "stream=codec_name", "-of", "csv=p=0", url},
                std::chrono::seconds(30), &probe);
            ASSERT_NE(probe.find("h264"), std::string::npos) << probe;

            {
                std::lock_guard<std::mutex> l(g_mtx);
                g_media.clear();
            }
            u64 s = 0;
            ASSERT_EQ(Start(url, &s), 0u) << rmtest::AllLog();
            EXPECT_TRUE(WaitFor([] { return MediaCount() > 5; }));
            EXPECT_EQ(VORN_RM_StopStream(s), 0u);
            EXPECT_EQ(rmtest::AllLog().find(pass), std::string::npos);
        }
    }
    ns_RirIRE::setPlainBasicAllowed(false);
}

struct PeerCase {
    std::vector<std::string> args;
    const char *pass;
    u32 bAllowBasic;
    // 0; or no answer is sent to the challenge: 707 when it cannot be read
    // or answered, 704 when it asks only for Basic and Basic is not sent.
    // Never 705, the wrong password's: no password was tried.
    u32 result;
    bool plainBasic = true;  // the process allows Basic over plain connections
};

TEST_F(RmAuth, ChallengesOfTheScriptedCamera) {
    const PeerCase cases[] = {
        {{"--realm-len", "200", "--nonce-len", "200"}, "pa:ss@w0rd", 1, 0},
        {{"--realm-len", "600", "--nonce-len", "1024"}, "p@ss:w/rd%", 1, 0},
        {{"--realm-len", "1024", "--nonce-len", "64"}, "secret", 1, 0},
        {{"--nonce-len", "1100"}, "secret", 1, 707},
        {{"--realm-len", "1025"}, "secret", 1, 707},
        {{"--challenge", "no-nonce"}, "secret", 1, 707},
        {{"--challenge", "unterminated"}, "secret", 1, 707},
        {{"--challenge", "negotiate"}, "secret", 1, 707},
        {{"--auth", "basic"}, "p@ss:w/rd%", 1, 0},
        {{"--auth", "basic"}, "p@ss:w/rd%", 0, 704},
        // As for HTTP: not in clear unless the process allows it.
        {{"--auth", "basic"}, "p@ss:w/rd%", 1, 704, false},
    };
    for (const auto &c : cases) {
        std::string name;
        for (const auto &a : c.args) name += a + " ";
        SCOPED_TRACE(name + "allowBasic=" + std::to_string(c.bAllowBasic));
        VORN_RM_Cleanup();
        tagRmProfileS p = RM_GetProfile();
        p.bAllowBasicDefault = c.bAllowBasic;
        RM_SetProfile(p);
        ns_RirIRE::setPlainBasicAllowed(c.plainBasic);
        ASSERT_EQ(VORN_RM_Init(4, OnState, OnMedia, OnJpeg, rmtest::CollectLog), 0u);
        rmtest::ToolPeer peer;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--user", kUser, "--password", c.pass, "--rtp-count", "4"});
        ASSERT_TRUE(peer.Start("rtsp_auth_peer.py", args));
        const std::string base = "rtsp://127.0.0.1:" + std::to_string(peer.Port()) + "/live";
        u64 s = 0;
        rmtest::ClearLog();
        EXPECT_EQ(Start(Url(c.pass, peer.Port(), "/live"), &s), c.result) << peer.Output();
        if (c.result == 0) {
            EXPECT_EQ(VORN_RM_StopStream(s), 0u);
        }
        peer.Stop();
        const std::string out = peer.Output();
        if (c.result != 0) {
            // The challenge got no answer at all.
            EXPECT_EQ(out.find("\"authorization\": \""), std::string::npos) << out;
            continue;
        }
        EXPECT_EQ(out.find("AUTHBAD"), std::string::npos) << out;
        EXPECT_NE(out.find("AUTHOK {\"method\": \"DESCRIBE\", \"uri\": \"" + base + "\""),
                  std::string::npos)
            << out;
        // SETUP is answered for its own URI, the track's.
        EXPECT_NE(out.find("AUTHOK {\"method\": \"SETUP\", \"uri\": \"" + base + "/trackID=0\""),
                  std::string::npos)
            << out;
        if (c.args[0] == "--auth") {
            EXPECT_NE(
                out.find("\"user\": \"admin\", \"password\": \"" + std::string(c.pass) + "\""),
                std::string::npos)
                << out;
        } else {
            EXPECT_NE(out.find("\"digest_uri\": \"" + base + "/trackID=0\""), std::string::npos);
        }
        // Neither the password nor a Basic credential reaches the log.
        const std::string log = rmtest::AllLog();
        EXPECT_EQ(log.find(c.pass), std::string::npos);
        EXPECT_EQ(log.find("Basic "), std::string::npos) << log;
    }
}

// The AUTHOK lines of the scripted camera's output from one client: ffmpeg
// (its User-Agent starts "Lavf") or ours.
std::vector<std::string> AuthOkLines(const std::string &out, bool ffmpeg) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while ((pos = out.find("AUTHOK {", pos)) != std::string::npos) {
        const size_t end = out.find('\n', pos);
        std::string line = out.substr(pos, end - pos);
        if ((line.find("\"agent\": \"Lavf") != std::string::npos) == ffmpeg) lines.push_back(line);
        pos = end;
    }
    return lines;
}

// Digest as cameras offer it: qop "auth", MD5-sess with an opaque value,
// SHA-256 beside MD5, passwords holding ":@/%". ffprobe, the reference
// client, and ours play from the same URL. ffmpeg speaks no SHA-256: offered
// SHA-256 and MD5 as two challenges it answers MD5, ours SHA-256.
TEST_F(RmAuth, DigestVariantsBesideFfmpeg) {
    struct Case {
        std::vector<std::string> args;
        const char *pass;
        const char *ours;    // the algorithm our answers name ("" none)
        const char *ffmpeg;  // ffmpeg's; null: ffmpeg not asked
    } cases[] = {
        {{"--qop", "auth"}, "p@ss:w/rd%", "", ""},
        {{"--qop", "auth", "--algorithm", "MD5-sess", "--opaque", "5ccc069c403e"},
         "pa:ss@w0rd/%",
         "MD5-sess",
         "MD5-sess"},
        {{"--qop", "auth", "--algorithm", "SHA-256", "--algorithm", "MD5"},
         "p@ss:w/rd%",
         "SHA-256",
         "MD5"},
        {{"--algorithm", "SHA-256"}, "%/@:", "SHA-256", nullptr},
        {{"--qop", "auth", "--algorithm", "MD5", "--algorithm", "SHA-256-sess", "--one-header"},
         "p@ss:w/rd%",
         "SHA-256-sess",
         nullptr},
    };
    for (const auto &c : cases) {
        std::string name;
        for (const auto &a : c.args) name += a + " ";
        SCOPED_TRACE(name);
        rmtest::ToolPeer peer;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--user", kUser, "--password", c.pass, "--rtp-size", "1000",
                                 "--rtp-count", "400"});
        ASSERT_TRUE(peer.Start("rtsp_auth_peer.py", args));
        const std::string url = Url(c.pass, peer.Port(), "/live");
        if (c.ffmpeg != nullptr) {
            std::string probe;
            testsupport::runToEnd({"/usr/bin/ffprobe", "-v", "fatal", "-rtsp_transport", "tcp",
                                   "-analyzeduration", "300000", "-select_streams", "v",
                                   "-show_entries", "stream=codec_name", "-of", "csv=p=0", url},
                                  std::chrono::seconds(30), &probe);
            EXPECT_NE(probe.find("h264"), std::string::npos) << probe;
        }
        {
            std::lock_guard<std::mutex> l(g_mtx);
            g_media.clear();
        }
        rmtest::ClearLog();
        u64 s = 0;
        ASSERT_EQ(Start(url, &s), 0u) << rmtest::AllLog() << peer.Output();
        EXPECT_TRUE(WaitFor([] { return MediaCount() > 5; }));
        EXPECT_EQ(VORN_RM_StopStream(s), 0u);
        peer.Stop();
        const std::string out = peer.Output();
        EXPECT_EQ(out.find("AUTHBAD"), std::string::npos) << out;
        const bool qop = c.args[0] == "--qop";
        for (bool ffmpeg : {false, true}) {
            if (ffmpeg && c.ffmpeg == nullptr) continue;
            const std::vector<std::string> ok = AuthOkLines(out, ffmpeg);
            std::string methods;
            for (const std::string &line : ok) {
                SCOPED_TRACE(line);
                methods += line.substr(19, line.find('"', 19) - 19) + " ";
                EXPECT_NE(
                    line.find("\"algorithm\": \"" + std::string(ffmpeg ? c.ffmpeg : c.ours) + "\""),
                    std::string::npos);
                EXPECT_NE(line.find(qop ? "\"qop\": \"auth\"" : "\"qop\": \"\""),
                          std::string::npos);
            }
            EXPECT_EQ(methods.rfind("DESCRIBE SETUP PLAY ", 0), 0u)
                << (ffmpeg ? "ffmpeg: " : "ours: ") << methods;
        }
        EXPECT_EQ(rmtest::AllLog().find(c.pass), std::string::npos);
    }
}

// RTP packets of 12,000 bytes on the interleaved channel, with RTCP between
// them, come to the media callback whole and in order.
TEST_F(RmAuth, LargeInterleavedPacketsArriveWhole) {
    rmtest::ToolPeer peer;
    ASSERT_TRUE(peer.Start("rtsp_auth_peer.py", {"--user", kUser, "--password", "pa:ss@w0rd",
                                                 "--rtp-size", "12000", "--rtp-count", "40"}));
    u64 s = 0;
    ASSERT_EQ(Start(Url("pa:ss@w0rd", peer.Port(), "/live"), &s), 0u) << rmtest::AllLog();
    EXPECT_TRUE(WaitFor([] { return MediaCount() >= 40; })) << MediaCount();
    EXPECT_EQ(VORN_RM_StopStream(s), 0u);
    std::lock_guard<std::mutex> l(g_mtx);
    ASSERT_EQ(g_media.size(), 40u);
    for (size_t n = 0; n < g_media.size(); ++n) {
        const std::string &pkt = g_media[n];
        SCOPED_TRACE(n);
        ASSERT_EQ(pkt.size(), n % 2 == 0 ? 12000u : 200u);
        const u32 seq = (static_cast<u8>(pkt[2]) << 8) | static_cast<u8>(pkt[3]);
        EXPECT_EQ(seq, 1000 + n);
        bool whole = true;
        for (size_t i = 13; i < pkt.size(); ++i)
            whole = whole && static_cast<u8>(pkt[i]) == ((seq + i - 13) & 0xFF);
        EXPECT_TRUE(whole);
    }
    EXPECT_EQ(rmtest::CountLog("Error Pack Len"), 0);
}

}  // namespace
