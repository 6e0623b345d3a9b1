/*
 * Feeds literal RTSP messages to ParseRTSPMsg and compares the record it fills with expected
 * values. The messages are replies with headers and SDP bodies, and ANNOUNCE requests sent by a
 * server. A fixture holds the record and routes the library's log into a collector, so a test can
 * also assert how often a warning was written. Most tests walk a table of cases through the same
 * fixture, which is why the record is zeroed before a parse, while the collected log keeps growing
 * until the test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/rtsp/rm_test_support.h"

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so tests share no record. Cases inside
// one test do share it, and the expectations read whatever the latest parse left there.
class RmReply : public ::testing::Test {
protected:
    // The collector is emptied here and not between parses, so a CountLog result covers every
    // message the running test has parsed so far.
    void SetUp() override {
        RM_SetLogFunc(rmtest::CollectLog);
        rmtest::ClearLog();
    }
    // Returns the parser's result code: 0 for a message it accepts, 100 or 101 in the failing
    // cases below. The length comes from the string, so the parser is told exactly where the text
    // ends.
    u32 Parse(const std::string &text) {
        // Zeroing makes absence testable: a field the message does not set must read 0 or "".
        // Without it, a session ID or port from the previous case could satisfy or spoil the next
        // one.
        memset(&info, 0, sizeof(info));
        return ParseRTSPMsg(text.data(), static_cast<u32>(text.size()), &info);
    }
    tagRtspMsgInfoS info{};
};

// Builds a 200 reply. Each line in headers must bring its own CRLF, because the blank line that
// ends the head is appended directly after them. With a body, the content type and its true byte
// count are added; with an empty body, Reply("CSeq: 4\r\n") is just the status line, that header
// and the blank line.
std::string Reply(const std::string &headers, const std::string &body = "") {
    std::string r = "RTSP/1.0 200 OK\r\n" + headers;
    if (!body.empty())
        r += "Content-Type: application/sdp\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n";
    return r + "\r\n" + body;
}

TEST_F(RmReply, StatusCSeqErrorInfoAndSession) {
    // The expected fields show how far a failed parse gets. A reply without CSeq gives 100 but
    // keeps state 200, and its Session stays unread. A status of "abc" gives 101 with state 0.
    // "ErrorInfo: x" on a 500 also gives 101, and CSeq is then still 0 although the message
    // carries 8. The same ErrorInfo of 1234 is stored for the 500 and left at 0 for the 404.
    struct Case {
        std::string text;
        u32 result;
        i64 state, cseq, errorInfo;
        const char *sid;
    } cases[] = {
        {"RTSP/1.0 401 Unauthorized\r\nCSeq: 7\r\nWWW-Authenticate: Digest realm=\"r\"\r\n\r\n", 0,
         401, 7, 0, ""},
        {"RTSP/1.0 500 Internal\r\nCSeq: 8\r\nErrorInfo: 1234\r\n\r\n", 0, 500, 8, 1234, ""},
        {"RTSP/1.0 404 Not Found\r\nCSeq: 9\r\nErrorInfo: 1234\r\n\r\n", 0, 404, 9, 0, ""},
        {"RTSP/1.0 200 OK\r\nCSeq: 10\r\nSession: 4711ABC;timeout=60\r\n\r\n", 0, 200, 10, 0,
         "4711ABC"},
        {"RTSP/1.0 200 OK\r\nSession: 1\r\n\r\n", 100, 200, 0, 0, ""},
        {"RTSP/1.0 abc\r\nCSeq: 1\r\n\r\n", 101, 0, 0, 0, ""},
        {"RTSP/1.0 500 Internal\r\nCSeq: 8\r\nErrorInfo: x\r\n\r\n", 101, 500, 0, 0, ""},
        {"GET / HTTP/1.1\r\n\r\n", 100, 0, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text), c.result);
        EXPECT_EQ(info.lStateCode, c.state);
        EXPECT_EQ(info.ulCSeq, c.cseq);
        EXPECT_EQ(info.lErrorInfo, c.errorInfo);
        // The session ID ends at the semicolon: "4711ABC;timeout=60" must be stored as "4711ABC".
        EXPECT_STREQ(info.szSessionID, c.sid);
    }
}

TEST_F(RmReply, OverlongValuesAreCutToTheirFields) {
    // These lengths must stay greater than the matching RM_*_LEN constants. If a field grows past
    // its input, nothing is cut any more and the checks below fail.
    const std::string longSid(200, 'S'), longUrl(400, 'u'), longIp(100, '1');
    // The 150-character codec name is the fourth oversized value. It has no field of its own to
    // measure here, so its effect is checked through the codec and the log.
    std::string sdp = "v=0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 " + std::string(150, 'X') +
                      "/90000\r\na=control:" + longUrl + "\r\n";
    ASSERT_EQ(Parse(Reply("CSeq: 2\r\nSession: " + longSid +
                              "\r\nTransport: RTP/AVP;unicast;source=" + longIp +
                              ";server_port=6970-6971\r\n",
                          sdp)),
              0u);
    // A length of exactly LEN - 1 proves two things at once: the value fills its field, and the
    // last byte is left for the terminator that strlen relies on.
    EXPECT_EQ(strlen(info.szSessionID), RM_SESSION_ID_LEN - 1);
    EXPECT_EQ(strlen(info.szVideoURL), RM_URL_LEN - 1);
    EXPECT_EQ(strlen(info.szSourceIP), RM_ADDR_LEN - 1);
    // An overlong codec name does not fail the reply. The track is kept with an unknown codec and
    // one warning is logged.
    EXPECT_EQ(info.astPayload[0].lCodec, RM_MEDIA_UNKNOWN);
    EXPECT_EQ(rmtest::CountLog("3 Unknown Video PayloadType["), 1);
}

TEST_F(RmReply, SdpTracks) {
    struct Case {
        const char *name;
        std::string sdp;
        // Slots follow the order of the m= lines, not the kind of media: in "audio only" the PCMA
        // track sits in slot 0 and slot 1 stays zero. In this table an audio track with an fmtp
        // line expects 0xFFFFFFFF as its clock rate, while one without keeps the rtpmap rate, or
        // 8000 for static numbers 0 and 9.
        RM_PAYLOAD_S p0, p1;
        // A track marked a=sendonly puts its control value in back, so the earlier audio URL "a"
        // survives a second audio track.
        const char *video, *audio, *back;
        // Object type, sampling rate index and channels, taken from the fmtp config. For 1410 the
        // leading bits are 00010 1000 0010, which give 2, 8 and 2. The AAC-lbr case still expects
        // its 2, 11, 1 although the codec is reported unknown, whereas the LATM config with two
        // programs leaves all three at 0.
        u8 aac[3];
        u32 scramble;
    } cases[] = {
        {"h265+pcmu",
         "v=0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H265/90000\r\na=control:trackID=0\r\n"
         "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=control:trackID=1\r\n",
         {96, RM_MEDIA_H265, 90000},
         {0, RM_MEDIA_PCMU, 8000},
         "trackID=0",
         "trackID=1",
         "",
         {0, 0, 0},
         0},
        {"audio only",
         "v=0\r\nm=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=control:trackID=1\r\n",
         {8, RM_MEDIA_PCMA, 8000},
         {0, 0, 0},
         "",
         "trackID=1",
         "",
         {0, 0, 0},
         0},
        {"h264+aac fmtp",
         "v=0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 "
         "packetization-mode=1\r\n"
         "a=control:rtsp://10.1.1.1/ch1/video\r\nm=audio 0 RTP/AVP 104\r\na=rtpmap:104 "
         "MPEG4-GENERIC/16000/1\r\n"
         "a=fmtp:104 "
         "streamtype=5;mode=AAC-hbr;config=140856e500;sizelength=13\r\na=control:rtsp://10.1.1.1/"
         "ch1/audio\r\n"
         "a=scramble\r\n",
         {96, RM_MEDIA_H264, 90000},
         {104, RM_MEDIA_AAC, 0xFFFFFFFF},
         "rtsp://10.1.1.1/ch1/video",
         "rtsp://10.1.1.1/ch1/audio",
         "",
         {2, 8, 1},
         1},
        {"jpeg+back channel",
         "v=0\r\nm=video 0 RTP/AVP 26\r\na=rtpmap:26 JPEG/90000\r\na=control:v\r\n"
         "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=control:a\r\n"
         "m=audio 0 RTP/AVP 0\r\na=rtpmap:0 PCMU/8000\r\na=control:back\r\na=sendonly\r\n",
         {26, RM_MEDIA_JPEG, 90000},
         {0, RM_MEDIA_PCMU, 8000},
         "v",
         "a",
         "back",
         {0, 0, 0},
         0},
        // Dynamic numbers are mapped by the name their rtpmap gives.
        {"aac on 97",
         "v=0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:v\r\n"
         "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 mpeg4-generic/16000/2\r\na=fmtp:97 "
         "streamtype=5;profile-level-id=1;mode=AAC-hbr;sizeLength=13;indexLength=3;"
         "indexDeltaLength=3;config=1410\r\na=control:a\r\n",
         {96, RM_MEDIA_H264, 90000},
         {97, RM_MEDIA_AAC, 0xFFFFFFFF},
         "v",
         "a",
         "",
         {2, 8, 2},
         0},
        {"pcma on 98",
         "v=0\r\nm=audio 0 RTP/AVP 98\r\na=rtpmap:98 PCMA/8000\r\na=control:a\r\n",
         {98, RM_MEDIA_PCMA, 8000},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"aac-lbr is not read",
         "v=0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 MPEG4-GENERIC/8000\r\na=fmtp:97 "
         "mode=AAC-lbr;sizeLength=6;config=1588\r\na=control:a\r\n",
         {97, RM_MEDIA_AUDIO_UNKNOWN, 0xFFFFFFFF},
         {0, 0, 0},
         "",
         "a",
         "",
         {2, 11, 1},
         0},
        // LATM with its StreamMuxConfig in the SDP: AAC LC, 16000 Hz, mono.
        {"mp4a-latm",
         "v=0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:v\r\n"
         "m=audio 0 RTP/AVP 97\r\na=rtpmap:97 MP4A-LATM/16000/1\r\na=fmtp:97 "
         "cpresent=0;config=40002810adca00\r\na=control:a\r\n",
         {96, RM_MEDIA_H264, 90000},
         {97, RM_MEDIA_AAC_LATM, 0xFFFFFFFF},
         "v",
         "a",
         "",
         {2, 8, 1},
         0},
        // Its StreamMuxConfig in band, said so or by default: the stream
        // brings the settings.
        {"mp4a-latm config in band",
         "v=0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 MP4A-LATM/16000/1\r\na=fmtp:97 "
         "cpresent=1\r\na=control:a\r\n",
         {97, RM_MEDIA_AAC_LATM_INBAND, 0xFFFFFFFF},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"mp4a-latm without cpresent",
         "v=0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 MP4A-LATM/16000/1\r\n"
         "a=control:a\r\n",
         {97, RM_MEDIA_AAC_LATM_INBAND, 16000},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"mp4a-latm of two programs is not read",
         "v=0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 MP4A-LATM/16000/1\r\na=fmtp:97 "
         "cpresent=0;config=40102810\r\na=control:a\r\n",
         {97, RM_MEDIA_AUDIO_UNKNOWN, 0xFFFFFFFF},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"opus",
         "v=0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 OPUS/48000/2\r\na=control:a\r\n",
         {97, RM_MEDIA_OPUS, 48000},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"unknown audio",
         "v=0\r\nm=audio 0 RTP/AVP 97\r\na=rtpmap:97 G7221/16000\r\na=control:a\r\n",
         {97, RM_MEDIA_AUDIO_UNKNOWN, 16000},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"static numbers need no rtpmap: pcmu",
         "v=0\r\nm=audio 0 RTP/AVP 0\r\na=control:a\r\n",
         {0, RM_MEDIA_PCMU, 8000},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"static numbers need no rtpmap: g722",
         "v=0\r\nm=audio 0 RTP/AVP 9\r\na=control:a\r\n",
         {9, RM_MEDIA_AUDIO_UNKNOWN, 8000},
         {0, 0, 0},
         "",
         "a",
         "",
         {0, 0, 0},
         0},
        {"g722 beside h264: the sound is unknown, the pictures are not",
         "v=0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:v\r\n"
         "m=audio 0 RTP/AVP 9\r\na=rtpmap:9 G722/8000\r\na=control:a\r\n",
         {96, RM_MEDIA_H264, 90000},
         {9, RM_MEDIA_AUDIO_UNKNOWN, 8000},
         "v",
         "a",
         "",
         {0, 0, 0},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Unknown codecs must still give result 0, so a reply with G722 sound stays usable for its
        // H264 pictures. A failed ASSERT leaves the whole test, so later cases do not run; the
        // EXPECT lines below let them continue.
        ASSERT_EQ(Parse(Reply("CSeq: 3\r\n", c.sdp)), 0u);
        // Two slots are compared, so the payload of a third track, such as the back channel, is
        // not covered here.
        for (int i = 0; i < 2; ++i) {
            const RM_PAYLOAD_S &want = i == 0 ? c.p0 : c.p1;
            EXPECT_EQ(info.astPayload[i].ucPayloadType, want.ucPayloadType) << i;
            EXPECT_EQ(info.astPayload[i].lCodec, want.lCodec) << i;
            EXPECT_EQ(info.astPayload[i].lClockRate, want.lClockRate) << i;
        }
        EXPECT_STREQ(info.szVideoURL, c.video);
        EXPECT_STREQ(info.szAudioURL, c.audio);
        EXPECT_STREQ(info.szBackAudioURL, c.back);
        EXPECT_EQ(info.stAudioInfo.ucObjectType, c.aac[0]);
        EXPECT_EQ(info.stAudioInfo.ucSampleRateIndex, c.aac[1]);
        EXPECT_EQ(info.stAudioInfo.ucChannels, c.aac[2]);
        EXPECT_EQ(info.bScramble, c.scramble);
    }
}

// The video track's sprop-* become Annex-B units in SDP order; the audio
// track's fmtp is not read for them, and an unreadable value keeps none.
TEST_F(RmReply, SdpVideoParameterSets) {
    // Carries a readable sprop-sps on purpose. If the audio fmtp were searched too, additional
    // bytes would follow the video sets and the comparison would fail.
    const std::string kAudio =
        "m=audio 0 RTP/AVP 8\r\na=rtpmap:8 PCMA/8000\r\na=fmtp:8 sprop-sps=Z0IAHpWoKA9k\r\n";
    struct Case {
        const char *name;
        std::string fmtp;
        // Expected bytes, with the start code 0 0 0 1 before each unit: QAEM becomes 0 0 0 1 40 01
        // 0C. In "unreadable" the '!' is no base64 character, and the good sprop-vps before it is
        // dropped as well, so the result is empty rather than partial.
        std::vector<u8> sets;
    } cases[] = {
        {"h265",
         "a=fmtp:96 sprop-vps=QAEM; sprop-sps=QgEB;sprop-pps=RAHA",
         {0,    0,    0,    1, 0x40, 0x01, 0x0C, 0,    0,    0,   1,
          0x42, 0x01, 0x01, 0, 0,    0,    1,    0x44, 0x01, 0xC0}},
        {"h264",
         "a=fmtp:96 packetization-mode=1;sprop-parameter-sets=Z0IAHg==,aM4=",
         {0, 0, 0, 1, 0x67, 0x42, 0x00, 0x1E, 0, 0, 0, 1, 0x68, 0xCE}},
        {"unreadable", "a=fmtp:96 sprop-vps=QAEM;sprop-sps=Qg!B", {}},
        {"none", "a=fmtp:96 packetization-mode=1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rtpmap says H265 in all cases, including the one named h264, so the sets are found
        // by their sprop names and not by the codec.
        Parse(Reply("CSeq: 2\r\n", "v=0\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H265/90000\r\n" +
                                       c.fmtp + "\r\na=control:trackID=0\r\n" + kAudio));
        // Building the vector from the stored length checks size and content together; a length of
        // 0 gives the empty vector that the last two cases expect.
        EXPECT_EQ(std::vector<u8>(info.aucVideoParamSets,
                                  info.aucVideoParamSets + info.ulVideoParamSetLen),
                  c.sets);
    }
}

TEST_F(RmReply, TransportPorts) {
    ASSERT_EQ(Parse(Reply("CSeq: 4\r\nTransport: "
                          "RTP/AVP;unicast;source=10.0.0.9;server_port=6970-6971;ssrc=1\r\n")),
              0u);
    EXPECT_EQ(info.usServerRtpPort, 6970);
    EXPECT_EQ(info.usServerRtcpPort, 6971);
    EXPECT_STREQ(info.szSourceIP, "10.0.0.9");
    // Checked before the second parse, because the log is not cleared in between and the count of
    // 1 further down must come from that message alone.
    EXPECT_EQ(rmtest::CountLog("Get Server Port Failed"), 0);
    // A single port is accepted: it becomes the RTP port, the RTCP port stays 0, and a warning is
    // logged while the result remains 0.
    ASSERT_EQ(Parse(Reply("CSeq: 4\r\nTransport: RTP/AVP;unicast;server_port=6970\r\n")), 0u);
    EXPECT_EQ(info.usServerRtpPort, 6970);
    EXPECT_EQ(info.usServerRtcpPort, 0);
    EXPECT_EQ(rmtest::CountLog("2 ParseRTSPMsg, Get Server Port Failed."), 1);
}

// The SSRC a SETUP reply names (eight hexadecimal digits at most) and the
// interleaved channel its media come on.
TEST_F(RmReply, TransportSsrcAndInterleavedChannel) {
    // The flags are separate from the values because 0 is a valid channel: "interleaved=0-1"
    // expects flag 1 with channel 0, which the value alone could not tell from a missing
    // parameter.
    struct Case {
        const char *transport;
        u32 bSsrc;
        u32 ulSsrc;
        u32 bChannel;
        u8 ucChannel;
    };
    // The first number of the pair is the stored channel, so 2-3 gives 2. Bad values are dropped,
    // not trimmed: nine digits, a stray 'g' or nothing after "ssrc=" leave flag and value at 0.
    // Channel 300 does not fit a u8 and must not wrap to 44.
    const Case cases[] = {
        {"RTP/AVP/TCP;unicast;interleaved=0-1;ssrc=1A2b3C4d", 1, 0x1A2B3C4D, 1, 0},
        {"RTP/AVP/TCP;unicast;ssrc=00000007;interleaved=2-3;mode=play", 1, 7, 1, 2},
        {"RTP/AVP;unicast;server_port=6970-6971;SSRC=FFFFFFFF", 1, 0xFFFFFFFF, 0, 0},
        {"RTP/AVP;unicast;ssrc=123456789", 0, 0, 0, 0},
        {"RTP/AVP;unicast;ssrc=12g4", 0, 0, 0, 0},
        {"RTP/AVP;unicast;ssrc=", 0, 0, 0, 0},
        {"RTP/AVP/TCP;interleaved=300-301", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.transport);
        // The result must be 0 even for the malformed parameters, which cost the reply that one
        // value and not its acceptance.
        ASSERT_EQ(Parse(Reply("CSeq: 4\r\nTransport: " + std::string(c.transport) + "\r\n")), 0u);
        EXPECT_EQ(info.bSsrc, c.bSsrc);
        EXPECT_EQ(info.ulSsrc, c.ulSsrc);
        EXPECT_EQ(info.bInterleaved, c.bChannel);
        EXPECT_EQ(info.ucInterleaved, c.ucChannel);
    }
}

// Goes through three accepted forms of ANNOUNCE and one refused: an Event-Type header, a quit code
// in the body, an SDP body, and a request without CSeq.
TEST_F(RmReply, ServerAnnounce) {
    ASSERT_EQ(Parse("ANNOUNCE rtsp://1.2.3.4/x RTSP/1.0\r\nCSeq: 1\r\nEvent-Type: 1\r\nSession: "
                    "ABC;timeout=60\r\n\r\n"),
              0u);
    EXPECT_EQ(info.usMsgType, RM_MSG_REQUEST);
    EXPECT_EQ(info.ulMethod, RM_METHOD_ANNOUNCE);
    EXPECT_EQ(info.ulEventType, 1u);
    EXPECT_STREQ(info.szSessionID, "ABC");

    ASSERT_EQ(Parse("ANNOUNCE rtsp://1.2.3.4/x RTSP/1.0\r\nCSeq: 12\r\nSession: "
                    "ABC\r\n\r\nCORVANE_ANNOUNCE_QUIT:2002\r\n"),
              0u);
    // The reason is read from the body after the blank line, here without any Content-Length
    // header.
    EXPECT_EQ(info.ulQuitReason, 2002u);
    EXPECT_EQ(info.ulCSeq, 12);

    ASSERT_EQ(Parse("ANNOUNCE rtsp://1.2.3.4/x RTSP/1.0\r\nCSeq: 13\r\nSession: "
                    "ABC\r\nContent-Length: 70\r\n\r\n"
                    "m=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\nm=audio 0 RTP/AVP "
                    "8\r\na=rtpmap:8 PCMA/8000\r\n"),
              0u);
    // An SDP body carries no quit code, and the reason is then expected to be 2003, with the
    // tracks filled in as for a reply.
    EXPECT_EQ(info.ulQuitReason, 2003u);
    EXPECT_EQ(info.astPayload[0].lCodec, RM_MEDIA_H264);
    EXPECT_EQ(info.astPayload[1].lCodec, RM_MEDIA_PCMA);
    // The SDP has no a=control line. That is logged, yet the request was accepted with 0 above.
    EXPECT_EQ(rmtest::CountLog("Parse Announce Info, Get Video Control URL Failed."), 1);

    // A missing CSeq gives 100, the same code as for a reply without one.
    EXPECT_EQ(Parse("ANNOUNCE rtsp://1.2.3.4/x RTSP/1.0\r\nSession: ABC\r\n\r\n"), 100u);
    EXPECT_EQ(rmtest::CountLog("Parse Announce Info, NO Cseq."), 1);
}

// Header names in any letter case, read only where a line begins with them:
// a value or the body that holds a name is never taken for that header.
TEST_F(RmReply, HeaderNamesInAnyCaseAndOnlyAtALineStart) {
    // Besides letter case, the table covers a colon with no space after it, lines ended by a bare
    // LF, and near misses. "X-Note: CSeq: 7" counts as having no CSeq and gives 100, while
    // "CSeq-Extra: 9" is passed over so that the later "CSeq: 10" is found.
    struct Case {
        std::string text;
        u32 result;
        i64 cseq;
        const char *sid;
        u16 rtpPort;
    } cases[] = {
        {"RTSP/1.0 200 OK\r\nCseq: 3\r\nsession: ab12;timeout=60\r\n"
         "transport: RTP/AVP;unicast;Server_Port=7000-7001\r\n\r\n",
         0, 3, "ab12", 7000},
        {"RTSP/1.0 200 OK\r\nCSEQ:4\r\nSESSION:xy\r\n\r\n", 0, 4, "xy", 0},
        {"RTSP/1.0 200 OK\nCseq: 5\nSession: lf\n\n", 0, 5, "lf", 0},
        // A value naming another header is not that header.
        {"RTSP/1.0 200 OK\r\nServer: CSeq: 99 Session: fake\r\ncseq: 6\r\n\r\n", 0, 6, "", 0},
        {"RTSP/1.0 200 OK\r\nX-Note: CSeq: 7\r\n\r\n", 100, 0, "", 0},
        // The body is no header either.
        {"RTSP/1.0 200 OK\r\ncseq: 8\r\n\r\nSession: body\r\nTransport: x;server_port=1-2\r\n", 0,
         8, "", 0},
        // A longer name that begins with one is another header.
        {"RTSP/1.0 200 OK\r\nCSeq-Extra: 9\r\nSessionX: q\r\nCSeq: 10\r\n\r\n", 0, 10, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text), c.result);
        EXPECT_EQ(info.ulCSeq, c.cseq);
        EXPECT_STREQ(info.szSessionID, c.sid);
        EXPECT_EQ(info.usServerRtpPort, c.rtpPort);
    }
    // ErrorInfo and Event-Type have no column in the table, so their lower-case forms are checked
    // separately, each in the kind of message that uses it.
    ASSERT_EQ(Parse("RTSP/1.0 500 Internal\r\ncseq: 2\r\nerrorinfo: 77\r\n\r\n"), 0u);
    EXPECT_EQ(info.lErrorInfo, 77);
    ASSERT_EQ(Parse("ANNOUNCE rtsp://1.2.3.4/x RTSP/1.0\r\ncseq: 1\r\nevent-type: 3\r\n"
                    "session: S1\r\n\r\n"),
              0u);
    EXPECT_EQ(info.ulEventType, 3u);
    EXPECT_STREQ(info.szSessionID, "S1");
}

TEST_F(RmReply, ParseStopsAtTheGivenLength) {
    std::string text = "RTSP/1.0 200 OK\r\nCSeq: 5\r\n\r\nSession: should-not-be-read\r\n";
    // Parse would pass the full size of the text, so this test clears the record and calls the
    // parser itself.
    memset(&info, 0, sizeof(info));
    // The head is 28 bytes: 17 for the status line, 9 for CSeq and 2 for the blank line. A length
    // of 29 therefore ends just after the 'S' of "Session", although the buffer goes on without a
    // terminator at that point.
    ASSERT_EQ(ParseRTSPMsg(text.data(), 29, &info), 0u);
    EXPECT_STREQ(info.szSessionID, "");
}

}  // namespace
