#include "player/rtsp/rm_start_checks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "player/rtsp/rm_test_support.h"

namespace {

constexpr const char *kSdpHead =
    "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=cam\r\nc=IN IP4 0.0.0.0\r\nt=0 0\r\n";

std::string StartReply(const std::string &headers, const std::string &body = "") {
    std::string r = "RTSP/1.0 200 OK\r\nCSeq: 3\r\n" + headers;
    if (!body.empty())
        r += "Content-Type: application/sdp\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n";
    return r + "\r\n" + body;
}

class RmStartChecks : public ::testing::Test {
protected:
    void SetUp() override { RM_SetLogFunc(rmtest::CollectLog); }
    // Why the reply `text` to the request the session in `state` awaits
    // cannot be started from; "" when it can.
    std::string Why(const std::string &text, u32 state, bool wantsVideo = true,
                    const char *sessionId = "") {
        memset(&info, 0, sizeof(info));
        EXPECT_EQ(ParseRTSPMsg(text.data(), static_cast<u32>(text.size()), &info), 0u) << text;
        tagRtspSessionS session{};
        session.enSessionState = state;
        snprintf(session.szSessionID, sizeof(session.szSessionID), "%s", sessionId);
        const char *why = RM_UnusableStartReply(&session, &info, wantsVideo);
        return why != nullptr ? why : "";
    }
    tagRtspMsgInfoS info{};
};

// A description's video track: usable with a dynamic payload its rtpmap
// names with an encoding and a clock, or with a static payload; not with a
// dynamic payload no rtpmap names (the half-up camera's), nor with an
// rtpmap for another number or one without its clock. Without a video
// track, the no-video rule speaks, not this one.
TEST_F(RmStartChecks, TheDescriptionsVideoTrackMustNameItsPayload) {
    const std::string noRtpmap = "its video track's payload has no usable a=rtpmap";
    struct Case {
        const char *media;
        bool wantsVideo;
        std::string why;
    } cases[] = {
        {"m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:trackID=0\r\n", true, ""},
        {"m=video 0 RTP/AVP 96\r\na=rtpmap:96 H265/90000\r\n", true, ""},
        {"m=video 0 RTP/AVP 26\r\na=control:trackID=0\r\n", true, ""},
        {"m=audio 0 RTP/AVP 0\r\na=control:trackID=1\r\n", true, ""},
        {"m=video 0 RTP/AVP 96\r\n", true, noRtpmap},
        {"m=video 0 RTP/AVP 96\r\na=control:trackID=0\r\n", true, noRtpmap},
        {"m=video 0 RTP/AVP 96\r\na=rtpmap:97 H264/90000\r\n", true, noRtpmap},
        {"m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264\r\n", true, noRtpmap},
        {"m=video 0 RTP/AVP 96\r\na=rtpmap:96 /90000\r\n", true, noRtpmap},
        {"m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/x\r\n", true, noRtpmap},
        {"m=video 0 RTP/AVP\r\n", true, "its video track names no payload"},
        // The video's rtpmap does not come from the audio's section.
        {"m=video 0 RTP/AVP 96\r\nm=audio 0 RTP/AVP 96\r\na=rtpmap:96 PCMU/8000\r\n", true,
         noRtpmap},
        // A session that sets up sound alone does not look at the video.
        {"m=video 0 RTP/AVP 96\r\nm=audio 0 RTP/AVP 0\r\n", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.media);
        EXPECT_EQ(Why(StartReply("", std::string(kSdpHead) + c.media), 9, c.wantsVideo), c.why);
    }
}

// A SETUP reply names the transport its media come by, and the first
// SETUP of a session the session too (the half-up camera's names neither);
// the audio SETUP after the video's may leave the session out. Refusals
// are not judged here.
TEST_F(RmStartChecks, ASetupReplyMustNameItsTransportAndItsSession) {
    const std::string tcp = "Transport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n";
    const std::string udp =
        "Transport: RTP/AVP;unicast;client_port=5000-5001;server_port=6000-6001\r\n";
    const std::string session = "Session: 7355608;timeout=60\r\n";
    struct Case {
        std::string headers;
        u32 state;
        const char *sessionKnown;
        std::string why;
    } cases[] = {
        {session + tcp, 12, "", ""},
        {session + udp, 12, "", ""},
        {"", 12, "", "its SETUP reply names no Transport"},
        {session, 12, "", "its SETUP reply names no Transport"},
        {tcp, 12, "", "its SETUP reply names no Session"},
        // A session left from an earlier run does not stand in for it.
        {tcp, 12, "7355608", "its SETUP reply names no Session"},
        {session + tcp, 15, "", ""},
        {tcp, 15, "7355608", ""},
        {tcp, 15, "", "its SETUP reply names no Session"},
        {session, 15, "7355608", "its SETUP reply names no Transport"},
        // Other replies: the PLAY's, the keep-alive's.
        {"", 21, "7355608", ""},
        {"", 24, "7355608", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headers + " in state " + std::to_string(c.state));
        EXPECT_EQ(Why(StartReply(c.headers), c.state, true, c.sessionKnown), c.why);
    }
    // A refused SETUP is the refusal's to report.
    const std::string refused = "RTSP/1.0 461 Unsupported Transport\r\nCSeq: 3\r\n\r\n";
    EXPECT_EQ(Why(refused, 12), "");
}

}  // namespace
