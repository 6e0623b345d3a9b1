#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "player/rtsp/rm_engine.h"
#include "player/rtsp/rm_test_support.h"

namespace {

std::vector<std::pair<u64, std::string>> g_data;

void OnData(u64 session, const char *data, u32 len) {
    g_data.emplace_back(session, std::string(data, len));
    rmtest::CollectLog(0, "", 0, "data %u", len);
}

std::string Frame(u8 channel, const std::string &payload) {
    std::string f = "$";
    f += static_cast<char>(channel);
    f += static_cast<char>(payload.size() >> 8);
    f += static_cast<char>(payload.size() & 0xFF);
    return f + payload;
}

std::string TsPacket(bool priority, char fill) {
    std::string p(188, fill);
    p[0] = 0x47;
    p[1] = priority ? 0x20 : 0x00;
    return p;
}

class RmSession : public ::testing::Test {
protected:
    void SetUp() override {
        RM_SetLogFunc(rmtest::CollectLog);
        rmtest::ClearLog();
        g_data.clear();
        ASSERT_EQ(RM_SetupCore(4, OnData), 0u);
        ASSERT_EQ(InitSessionInfo(), 0u);
        ASSERT_EQ(InitRtspMsgQueue(), 0u);
        s = RM_GetSession(1);
        RM_ResetSession(s);
        s->hSocket = sp.fd[0];
        s->enSessionState = 9;
        s->bDeliverMedia = 1;
    }
    void TearDown() override {
        s->hSocket = -1;
        RM_FreeCore();
    }
    // Feeds one read's worth of bytes into the framing.
    u32 Feed(const std::string &bytes) {
        EXPECT_EQ(write(sp.fd[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        return RM_ProcessRecvData(s);
    }
    std::vector<std::string> Messages(std::vector<u64> *origins = nullptr) {
        std::vector<std::string> out;
        std::vector<char> buf(RM_MSG_SLOT_SIZE);
        u64 origin = 0;
        while (GetRtspMsg(buf.data(), &origin) == 0) {
            out.emplace_back(buf.data());
            if (origins) origins->push_back(origin);
        }
        return out;
    }

    rmtest::SockPair sp;
    tagRtspSessionS *s = nullptr;
};

const std::string kReply = "RTSP/1.0 200 OK\r\nCSeq: 5\r\nSession: 77\r\n\r\n";

TEST_F(RmSession, ReplyAndFrameInOneRead) {
    ASSERT_EQ(Feed(kReply + Frame(0, std::string(400, 'v'))), 0u);
    std::vector<u64> origins;
    auto msgs = Messages(&origins);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], kReply);
    EXPECT_EQ(origins[0], 1u);
    ASSERT_EQ(g_data.size(), 1u);
    EXPECT_EQ(g_data[0].first, 1u);
    EXPECT_EQ(g_data[0].second, std::string(400, 'v'));
    std::string log = rmtest::AllLog();
    EXPECT_LT(log.find("Session[S001] Add Rtsp Msg, SessionState[9]"), log.find("data 400"));
    EXPECT_EQ(s->lCurRcvLen, 0);
}

TEST_F(RmSession, PartialUnitsWaitForTheRest) {
    std::string f = Frame(2, std::string(1000, 'a'));
    ASSERT_EQ(Feed(f.substr(0, 300)), 0u);
    EXPECT_EQ(s->enRecvStatus, RM_RECV_BINARY_PENDING);
    EXPECT_TRUE(g_data.empty());
    ASSERT_EQ(Feed(f.substr(300)), 0u);
    ASSERT_EQ(g_data.size(), 1u);
    EXPECT_EQ(g_data[0].second.size(), 1000u);

    std::string body(120, 'b');
    std::string msg = "RTSP/1.0 200 OK\r\nCSeq: 6\r\nContent-Length: 120\r\n\r\n" + body;
    ASSERT_EQ(Feed(msg.substr(0, msg.size() - 50)), 0u);
    EXPECT_EQ(s->enRecvStatus, RM_RECV_TEXT_PENDING);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(Feed(msg.substr(msg.size() - 50)), 0u);
    auto msgs = Messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], msg);
}

std::string RtpPacket(u8 pt, u32 ssrc, char fill) {
    std::string p = {'\x80', static_cast<char>(pt), 0, 1, 0, 0, 0, 0};
    for (int i = 3; i >= 0; --i) p += static_cast<char>(ssrc >> (8 * i));
    return p + std::string(6, fill);
}

// Video and audio on one interleaved channel under one payload number are
// told apart by the SSRCs their SETUP replies named, the audio handed on
// under its own number; on channels of their own, each track keeps the
// first SSRC it sent. Packets of any other SSRC are not handed on.
TEST_F(RmSession, TracksAreToldApartBySsrcAndOtherSendersAreLeftOut) {
    struct Case {
        const char *name;
        u8 audioChannel;
        bool named;
    };
    for (const Case &c : {Case{"one channel", 0, true}, Case{"two channels", 2, false}}) {
        SCOPED_TRACE(c.name);
        g_data.clear();
        s->astPayload[0] = {96, RM_MEDIA_H264, 90000};
        s->astPayload[1] = {96, RM_MEDIA_AAC, 16000};
        s->ulTrackNum = 2;
        s->aucTrackChannel[0] = 0;
        s->aucTrackChannel[1] = c.audioChannel;
        s->stTrackSsrc = RTP_TRACK_SSRC_S{};
        if (c.named) {
            RTP_NameTrackSsrc(&s->stTrackSsrc, 0, 0xA0);
            RTP_NameTrackSsrc(&s->stTrackSsrc, 1, 0xB0);
        }
        ASSERT_EQ(Feed(Frame(0, RtpPacket(96, 0xA0, 'v')) +
                       Frame(c.audioChannel, RtpPacket(96, 0xB0, 'a')) +
                       Frame(0, RtpPacket(96, 0xC0, 'x')) +
                       Frame(c.audioChannel, RtpPacket(96, 0xC0, 'y')) +
                       Frame(0, RtpPacket(96, 0xA0, 'v')) +
                       Frame(c.audioChannel, RtpPacket(96, 0xB0, 'a'))),
                  0u);
        u8 alias = 0;
        ASSERT_TRUE(RM_AudioPayloadAlias(s, &alias));
        ASSERT_EQ(g_data.size(), 4u);
        for (size_t i = 0; i < g_data.size(); ++i) {
            const std::string &p = g_data[i].second;
            const bool audio = p.back() == 'a';
            EXPECT_EQ(audio, i % 2 == 1);
            EXPECT_EQ(static_cast<u8>(p[1]) & 0x7F, audio ? alias : 96);
        }
    }
}

TEST_F(RmSession, RtcpIsCountedNeverDelivered) {
    std::string all;
    for (int i = 0; i < 1001; ++i) all += Frame(i % 2 ? 1 : 3, std::string(8, 'r'));
    for (size_t off = 0; off < all.size(); off += 8000) ASSERT_EQ(Feed(all.substr(off, 8000)), 0u);
    EXPECT_TRUE(g_data.empty());
    EXPECT_EQ(s->ulRtcpCount, 1001u);
    EXPECT_EQ(rmtest::CountLog("-------->RTCP Msg[1]<-----------"), 1);
    EXPECT_EQ(rmtest::CountLog("-------->RTCP Msg[1001]<-----------"), 1);
    EXPECT_EQ(rmtest::CountLog("-------->RTCP Msg["), 2);
}

// Frames of channels the client does not read are skipped whole: bytes in
// their payload that look like a frame or a reply never surface.
TEST_F(RmSession, OtherChannelsAreSkippedByLength) {
    std::string fake = Frame(0, "FAKE") + kReply;
    ASSERT_EQ(Feed(Frame(5, fake) + Frame(4, "\x24\x02\x00\x02zz") + Frame(0, "real-payload")), 0u);
    ASSERT_EQ(g_data.size(), 1u);
    EXPECT_EQ(g_data[0].second, "real-payload");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(rmtest::CountLog("lRemoveStartPos"), 0);
}

// RTSP's 16-bit frame length allows 65535 bytes: frames of every size come
// out whole, however the reads cut them, and what follows is read rightly.
TEST_F(RmSession, LargeInterleavedFramesWhole) {
    std::string stream, payloads[4];
    const size_t kSizes[] = {10240, 12000, 65535, 300};
    for (size_t i = 0; i < 4; ++i) {
        payloads[i].resize(kSizes[i]);
        for (size_t j = 0; j < kSizes[i]; ++j)
            payloads[i][j] = static_cast<char>((i * 7 + j) & 0xFF);
        payloads[i][0] = '$';  // a marker inside the payload is not a frame start
        stream += Frame(0, payloads[i]);
    }
    stream += kReply;
    for (size_t at = 0; at < stream.size(); at += 9000)
        ASSERT_EQ(Feed(stream.substr(at, 9000)), 0u);
    ASSERT_EQ(g_data.size(), 4u) << rmtest::AllLog();
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(g_data[i].second == payloads[i]) << i;
    auto msgs = Messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], kReply);
    EXPECT_EQ(rmtest::CountLog("Error Pack Len"), 0);
}

TEST_F(RmSession, GarbageWithoutMarkerIsDiscarded) {
    // Bytes with no line end, as some devices put before their replies.
    ASSERT_EQ(Feed(std::string(500, 'g')), 0u);
    EXPECT_EQ(s->lCurRcvLen, 0);
    EXPECT_EQ(rmtest::CountLog("Session[S001] lCurRcvLen[500], lRemoveStartPos[500]."), 1);
}

TEST_F(RmSession, TsRunsThenReply) {
    std::string ts = TsPacket(false, 'a') + TsPacket(false, 'b') + TsPacket(false, 'c');
    ASSERT_EQ(Feed(ts + kReply), 0u);
    ASSERT_EQ(g_data.size(), 1u);
    EXPECT_EQ(g_data[0].second, ts);
    EXPECT_EQ(s->bTsStream, 1);
    EXPECT_EQ(Messages().size(), 1u);

    g_data.clear();
    std::string ts2 = TsPacket(false, 'd') + TsPacket(true, 'e') + TsPacket(false, 'f');
    ASSERT_EQ(Feed(ts2), 0u);
    ASSERT_EQ(g_data.size(), 2u);
    EXPECT_EQ(g_data[0].second.size(), 376u);
    EXPECT_EQ(g_data[1].second.size(), 188u);
}

TEST_F(RmSession, AnnounceWithoutLengthEndsAtItsSecondBlankLine) {
    std::string ann =
        "ANNOUNCE rtsp://1.2.3.4/x RTSP/1.0\r\nCSeq: 3\r\nSession: "
        "77\r\n\r\nCORVANE_ANNOUNCE_QUIT:2002\r\n\r\n";
    ASSERT_EQ(Feed(ann + Frame(0, "after-payload")), 0u);
    auto msgs = Messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], ann);
    ASSERT_EQ(g_data.size(), 1u);
    EXPECT_EQ(g_data[0].second, "after-payload");
}

TEST_F(RmSession, MediaHeldBackUntilDelivering) {
    s->bDeliverMedia = 0;
    ASSERT_EQ(Feed(Frame(0, "early-payload")), 0u);
    EXPECT_TRUE(g_data.empty());
    EXPECT_EQ(s->bMediaSeen, 1u);
}

// An RTP packet numbered usSeq with a byte of payload telling it apart.
std::string RtpNumbered(u16 usSeq, char cTag) {
    std::string p = {'\x80', '\x60', static_cast<char>(usSeq >> 8),
                     static_cast<char>(usSeq & 0xFF)};
    p += std::string(8, '\0');
    return p + cTag;
}

// While a positioned PLAY awaits its reply the media is held; the reply
// hands on each track's packets from the one its RTP-Info names, and what
// comes after the reply goes on at once. A reply without RTP-Info drops
// what was held; a refusal drops it and delivers nothing more; a reply to
// another request changes nothing.
TEST_F(RmSession, SeekReplyHandsOnTheNewPositionOfWhatWasHeld) {
    const std::string kInfo =
        "RTP-Info: url=rtsp://10.0.0.5/rec/track1;seq=12;rtptime=9, "
        "url=rtsp://10.0.0.5/rec/track2/;seq=101\r\n";
    struct Case {
        const char *pcName;
        std::string reply;
        std::vector<char> want;  // the tags handed on, in order
        u32 bDelivering;
    } cases[] = {
        {"RTP-Info", "RTSP/1.0 200 OK\r\nCSeq: 7\r\n" + kInfo + "\r\n", {'c', 'y', 'd', 'e'}, 1},
        {"lone entry",
         "RTSP/1.0 200 OK\r\nCSeq: 7\r\nRTP-Info: url=rtsp://10.0.0.5/rec;seq=12\r\n\r\n",
         {'c', 'd', 'e'},
         1},
        {"no RTP-Info", "RTSP/1.0 200 OK\r\nCSeq: 7\r\n\r\n", {'e'}, 1},
        {"refused", "RTSP/1.0 457 Invalid Range\r\nCSeq: 7\r\n" + kInfo + "\r\n", {}, 0},
        {"another request's", "RTSP/1.0 200 OK\r\nCSeq: 6\r\n" + kInfo + "\r\n", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pcName);
        g_data.clear();
        snprintf(s->szVideoURL, RM_URL_LEN, "rtsp://10.0.0.5/rec/track1");
        snprintf(s->szAudioURL, RM_URL_LEN, "rtsp://10.0.0.5/rec/track2");
        s->ulCSeq = 7;
        s->bDeliverMedia = 0;
        RM_BeginHold(s);
        // The old position's last packets, then the new position's first.
        ASSERT_EQ(Feed(Frame(0, RtpNumbered(10, 'a')) + Frame(0, RtpNumbered(11, 'b')) +
                       Frame(2, RtpNumbered(100, 'x')) + Frame(0, RtpNumbered(12, 'c')) +
                       Frame(2, RtpNumbered(101, 'y')) + Frame(0, RtpNumbered(13, 'd'))),
                  0u);
        EXPECT_TRUE(g_data.empty());
        ASSERT_EQ(Feed(c.reply + Frame(0, RtpNumbered(14, 'e'))), 0u);
        std::vector<char> got;
        for (const auto &d : g_data) got.push_back(d.second.back());
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(s->bDeliverMedia, c.bDelivering);
        EXPECT_EQ(Messages().size(), 1u);  // the main thread still takes the reply
        s->bHoldMedia = 0;
    }
}

// Held media is bounded: past the bound the hold ends and the media is
// dropped until the reply, as a seek did before holding.
TEST_F(RmSession, AFullHoldEndsAndDropsUntilTheReply) {
    s->ulCSeq = 7;
    s->bDeliverMedia = 0;
    RM_BeginHold(s);
    const std::string big = Frame(0, RtpNumbered(1, 'a') + std::string(60000, 'p'));
    for (u32 i = 0; i * big.size() < RM_HOLD_MAX + big.size(); ++i)
        for (size_t off = 0; off < big.size(); off += 8000)
            ASSERT_EQ(Feed(big.substr(off, 8000)), 0u);
    EXPECT_EQ(s->bHoldMedia, 0u);
    EXPECT_EQ(s->ulHeldLen, 0u);
    EXPECT_EQ(rmtest::CountLog("Seek Hold Full"), 1);
    ASSERT_EQ(Feed("RTSP/1.0 200 OK\r\nCSeq: 7\r\nRTP-Info: url=x;seq=1\r\n\r\n"), 0u);
    ASSERT_EQ(Feed(Frame(0, RtpNumbered(2, 'b'))), 0u);
    EXPECT_TRUE(g_data.empty());
}

TEST_F(RmSession, QueueFullDropsAndRecovers) {
    const std::string m = "RTSP/1.0 200 OK\r\nCSeq: 1\r\n\r\n";
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(AddRtspMsg(m.data(), static_cast<i32>(m.size()), 0), 0u) << i;
    EXPECT_EQ(AddRtspMsg(m.data(), static_cast<i32>(m.size()), 0), 100u);
    EXPECT_EQ(rmtest::CountLog("AddRtspMsg Failed, Rtsp Msg Buf Full."), 1);
    std::vector<char> buf(RM_MSG_SLOT_SIZE);
    ASSERT_EQ(GetRtspMsg(buf.data(), nullptr), 0u);
    EXPECT_EQ(AddRtspMsg(m.data(), static_cast<i32>(m.size()), 0), 0u);
    EXPECT_EQ(Messages().size(), 11u);
    EXPECT_EQ(GetRtspMsg(buf.data(), nullptr), 100u);
    std::string big(RM_MSG_SLOT_SIZE, 'x');
    EXPECT_EQ(AddRtspMsg(big.data(), static_cast<i32>(big.size()), 0), 101u);
    // Every queued message posted the event.
    EXPECT_EQ(RM_WaitMsgEvent(0), 0u);
}

// A reply or ANNOUNCE is applied only to the session whose connection it
// arrived on, even when another session's CSeq or identifier matches.
TEST_F(RmSession, MatchingStaysWithinTheOwningConnection) {
    tagRtspSessionS *other = RM_GetSession(2);
    other->ulCSeq = 5;
    snprintf(other->szSessionID, sizeof(other->szSessionID), "77");
    s->ulCSeq = 4;
    tagRtspMsgInfoS info{};
    ASSERT_EQ(ParseRTSPMsg(kReply.data(), static_cast<u32>(kReply.size()), &info), 0u);
    EXPECT_EQ(RM_FindSessionByCSeq(&info, 1), nullptr);
    EXPECT_EQ(RM_FindSessionByCSeq(&info, 2), other);
    EXPECT_EQ(RM_FindSessionBySessionID(&info, 1), nullptr);
    EXPECT_EQ(RM_FindSessionBySessionID(&info, 2), other);
    EXPECT_EQ(RM_FindSessionByCSeq(&info, 99), nullptr);
    s->ulCSeq = 5;
    EXPECT_EQ(RM_FindSessionByCSeq(&info, 1), s);
}

// A reply to a back-channel SETUP, a PLAY, a PAUSE or a keep-alive OPTIONS
// moves the session on; a refusal leaves the failure state and its line
// alone, never a line calling it OK.
TEST_F(RmSession, RepliesMoveTheSessionOnAndRefusalsAreNotCalledOk) {
    struct Case {
        u32 enAwaiting;
        int iStatus;
        u32 enAfter;
        u32 bDeliver;
        const char *pcLine;
        const char *pcNotLogged;
    };
    const Case aCases[] = {
        {18, 200, 20, 0, "Session[S001] MsgSetup BackAudio OK.", nullptr},
        {18, 454, 19, 0, "Session[S001] SETUP BACK AUDIO Failed, Reply State[454].", " OK."},
        {21, 200, 23, 1, "Session[S001] CSeq[5] Reply PLAY Msg OK.", nullptr},
        {21, 503, 22, 0, "Session[S001] PLAY Failed, Reply State[503].", " OK."},
        {27, 200, 29, 1, "Session[S001] CSeq[5] Reply PAUSE Msg OK.", nullptr},
        {27, 500, 28, 0, "Session[S001] PAUSE Failed, Reply State[500].", " OK."},
        {24, 200, 26, 1, "Session[S001] CSeq[5] SessionState[24] Msg OPTION State[200].", nullptr},
        {24, 500, 25, 0, "Session[S001] OPTION Failed, Reply State[500].", " OK."},
    };
    for (const Case &c : aCases) {
        SCOPED_TRACE(std::to_string(c.enAwaiting) + " " + std::to_string(c.iStatus));
        rmtest::ClearLog();
        s->enSessionState = c.enAwaiting;
        s->ulCSeq = 5;
        s->bDeliverMedia = 0;
        s->lReplyState = 0;
        const std::string reply =
            "RTSP/1.0 " + std::to_string(c.iStatus) + " X\r\nCSeq: 5\r\nSession: 77\r\n\r\n";
        tagRtspMsgInfoS info{};
        ASSERT_EQ(ParseRTSPMsg(reply.data(), static_cast<u32>(reply.size()), &info), 0u);
        EXPECT_EQ(ProcessReplyMsg(&info, 1), 0u);
        EXPECT_EQ(s->enSessionState, c.enAfter);
        EXPECT_EQ(s->bDeliverMedia, c.bDeliver);
        EXPECT_EQ(s->lReplyState, c.iStatus == 200 ? 0 : c.iStatus);
        EXPECT_EQ(rmtest::CountLog(c.pcLine), 1) << rmtest::AllLog();
        if (c.pcNotLogged != nullptr) {
            EXPECT_EQ(rmtest::CountLog(c.pcNotLogged), 0) << rmtest::AllLog();
        }
    }
}

TEST_F(RmSession, ReadFailureEndsTheSession) {
    close(sp.fd[1]);
    sp.fd[1] = -1;
    EXPECT_EQ(RM_ProcessRecvData(s), 100u);
    EXPECT_EQ(s->enSessionState, 5u);
    EXPECT_EQ(s->hSocket, -1);
    sp.fd[0] = -1;
    EXPECT_EQ(rmtest::CountLog("Session[S001] RecvMsg Failed."), 1);
}

TEST_F(RmSession, UnframeableMessagesEndTheSessionAtOnce) {
    // Each of these would hold the caller until the reply time-out (or have
    // its body read as units); the session ends as soon as the bytes show it.
    std::string sdp;
    for (int i = 0; i < 10000; ++i) sdp += "a=x-filler-" + std::to_string(i) + ":ffffffff\r\n";
    const struct {
        const char *name;
        std::string bytes;
    } kCases[] = {
        {"head without end", "RTSP/1.0 200 OK\r\nCSeq: 5\r\n" + std::string(30000, 'h')},
        {"1 MiB header line",
         "RTSP/1.0 200 OK\r\nCSeq: 5\r\nX-Filler: " + std::string(1 << 20, 'a') + "\r\n\r\n"},
        {"length 10^20",
         "RTSP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length: 100000000000000000000\r\n\r\nv=0\r\n"},
        {"negative length", "RTSP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length: -100\r\n\r\nv=0\r\n"},
        {"length abc", "RTSP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length: abc\r\n\r\nv=0\r\n"},
        {"length 12abc", "RTSP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length: 12abc\r\n\r\nv=0\r\n"},
        {"empty length", "RTSP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length:\r\n\r\nv=0\r\n"},
        {"10000-line SDP", "RTSP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length: " +
                               std::to_string(sdp.size()) + "\r\n\r\n" + sdp},
        {"endless ANNOUNCE",
         "ANNOUNCE rtsp://x RTSP/1.0\r\nCSeq: 2\r\n\r\n" + std::string(30000, 'a')},
        // Where DESCRIBE's reply is due, another service's first line.
        {"an SSH banner", std::string("SSH-2.0-OpenSSH_9.2p1\r\n\x00\x00\x05\xdc\x07\x14", 29)},
        {"an HTTP reply", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        rmtest::SockPair pair;
        RM_ResetSession(s);
        s->hSocket = pair.fd[0];
        s->enSessionState = 9;
        u32 ulRet = 0;
        size_t ulFed = 0;
        // Fed as a server sends it, a read's worth at a time, until the
        // framing gives up.
        while (ulRet == 0 && ulFed < c.bytes.size()) {
            const size_t ulPiece = std::min<size_t>(RM_READ_SIZE, c.bytes.size() - ulFed);
            ASSERT_EQ(write(pair.fd[1], c.bytes.data() + ulFed, ulPiece),
                      static_cast<ssize_t>(ulPiece));
            ulFed += ulPiece;
            ulRet = RM_ProcessRecvData(s);
        }
        EXPECT_EQ(ulRet, 100u);
        EXPECT_LE(ulFed, RM_MSG_SLOT_SIZE + RM_READ_SIZE);
        EXPECT_EQ(s->enSessionState, RM_STATE_MALFORMED);
        EXPECT_EQ(s->hSocket, -1);
        pair.fd[0] = -1;  // closed by the session
        EXPECT_TRUE(Messages().empty());
    }
    EXPECT_GT(rmtest::CountLog("Malformed Or Over-Long RTSP Message"), 0);
}

// The body's length is read from a Content-Length header in any letter
// case, and only from a header line: the word in another value says nothing.
TEST_F(RmSession, ContentLengthInAnyCaseFromItsOwnLine) {
    const std::string body = "v=0\r\nm=video 0 RTP/AVP 96\r\n";
    for (const char *name : {"Content-Length", "content-length", "CONTENT-LENGTH"}) {
        SCOPED_TRACE(name);
        const std::string msg = "RTSP/1.0 200 OK\r\nCseq: 2\r\nX-Why: Content-Length: 900\r\n" +
                                std::string(name) + ": " + std::to_string(body.size()) +
                                "\r\n\r\n" + body;
        ASSERT_EQ(Feed(msg + kReply), 0u);
        auto msgs = Messages();
        ASSERT_EQ(msgs.size(), 2u);
        EXPECT_EQ(msgs[0], msg);
        EXPECT_EQ(msgs[1], kReply);
    }
}

// The reply to a positioned PLAY is known by its CSeq and its RTP-Info in
// any letter case of their names.
TEST_F(RmSession, SeekReplyHeadersInAnyCase) {
    s->ulCSeq = 9;
    snprintf(s->szVideoURL, sizeof(s->szVideoURL), "rtsp://h/x/trackID=0");
    snprintf(s->szAudioURL, sizeof(s->szAudioURL), "rtsp://h/x/trackID=1");
    const std::string reply =
        "RTSP/1.0 200 OK\r\nServer: x CSeq: 1\r\nCseq: 9\r\nsession: 77\r\n"
        "rtp-info: url=rtsp://h/x/trackID=0;seq=100;rtptime=1,url=rtsp://h/x/trackID=1;seq=7\r\n"
        "\r\n";
    bool ok = false;
    ASSERT_TRUE(RM_IsReplyToLast(s, reply.data(), static_cast<long>(reply.size()), &ok));
    EXPECT_TRUE(ok);
    bool known[2] = {};
    u16 seq[2] = {};
    RM_ReadRtpInfo(s, reply.data(), static_cast<long>(reply.size()), known, seq);
    EXPECT_TRUE(known[0] && known[1]);
    EXPECT_EQ(seq[0], 100);
    EXPECT_EQ(seq[1], 7);
}

TEST_F(RmSession, LengthsAtTheLimitAreTaken) {
    const std::string head = "RTSP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length: ";
    for (const char *pad : {"", " ", "\t"}) {
        const u32 ulMax = RM_GetProfile().ulMaxMessageLen;
        // Head and body exactly at the limit.
        std::string msg = head + pad;
        const size_t ulHead = msg.size() + 5 + 4;  // 5 digits, CRLF CRLF
        const size_t ulBody = ulMax - ulHead;
        msg += std::to_string(ulBody) + "\r\n\r\n" + std::string(ulBody, 'b');
        ASSERT_EQ(msg.size(), ulMax);
        ASSERT_EQ(Feed(msg.substr(0, RM_READ_SIZE / 2)), 0u);
        ASSERT_EQ(Feed(msg.substr(RM_READ_SIZE / 2)), 0u);
        auto msgs = Messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].size(), ulMax);
        EXPECT_EQ(s->enSessionState, 9u);
    }
}

}  // namespace
