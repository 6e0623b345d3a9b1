// The request/reply layer against GStreamer's RTSP server, and the receive
// framing on a recorded interleaved session.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "player/rtsp/rm_test_support.h"
#include "wire/http_auth.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(20);  // proves progress, not speed
const char *kUser = "admin";
const char *kPass = "pa:ss@word";

std::mutex g_dataMutex;
// Keyed by session number. Each string is one packet without its 4-byte interleaved header, which
// lets the replay test compare it with its own cut of the capture.
std::map<u64, std::vector<std::string>> g_packets;

void OnData(u64 session, const char *data, u32 len) {
    std::lock_guard<std::mutex> lock(g_dataMutex);
    g_packets[session].emplace_back(data, len);
}

// Sits between the session's socket and the server's connection and keeps
// every byte the server sent.
class Recorder {
public:
    // Both descriptors are borrowed: the destructor stops the thread but closes neither of them.
    Recorder(int server, int client) : server_(server), client_(client), t_([this] { Run(); }) {}
    ~Recorder() {
        stop_ = true;
        t_.join();
    }
    std::string Capture() {
        std::lock_guard<std::mutex> lock(m_);
        return capture_;
    }

private:
    void Run() {
        char buf[65536];
        while (!stop_) {
            pollfd p[2] = {{server_, POLLIN, 0}, {client_, POLLIN, 0}};
            // The 50 ms limit lets an idle relay look at stop_ again, and so bounds how long the
            // destructor waits in join.
            if (poll(p, 2, 50) <= 0) continue;
            if (p[0].revents & (POLLIN | POLLHUP)) {
                ssize_t n = read(server_, buf, sizeof(buf));
                if (n <= 0) break;
                {
                    // Bytes are stored before they are passed on. Once the session has seen a
                    // reply, that reply is already in the capture, which the replay test relies on
                    // when it calls Capture right after TEARDOWN is answered.
                    std::lock_guard<std::mutex> lock(m_);
                    capture_.append(buf, static_cast<size_t>(n));
                }
                WriteAll(client_, buf, static_cast<size_t>(n));
            }
            if (p[1].revents & POLLIN) {
                ssize_t n = read(client_, buf, sizeof(buf));
                if (n <= 0) break;
                WriteAll(server_, buf, static_cast<size_t>(n));
            }
        }
    }
    // A write may take part of the data: of 5000 bytes it may accept 4096, and the loop goes on
    // with the other 904. A full non-blocking socket is waited for in 100 ms turns; other failures
    // drop the rest silently.
    static void WriteAll(int fd, const char *b, size_t n) {
        while (n > 0) {
            ssize_t w = write(fd, b, n);
            if (w < 0 && errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            if (w <= 0) return;
            b += w;
            n -= static_cast<size_t>(w);
        }
    }
    int server_, client_;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::string capture_;
    // Declared last because members are built in declaration order: Run uses the flag, the mutex
    // and the buffer as soon as the thread starts.
    std::thread t_;
};

// Drives the client core from the test's own thread: WaitReply and PumpUntil poll the session's
// socket and call the receive framing themselves. The digest server is shared by the suite, while
// the core is set up and freed for each test.
class RmGst : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        digest_ = new rmtest::GstServer;
        ASSERT_TRUE(digest_->Start({"--auth", "digest", "--user", kUser, "--password", kPass}));
    }
    static void TearDownTestSuite() {
        delete digest_;
        digest_ = nullptr;
    }
    void SetUp() override {
        RM_SetLogFunc(rmtest::CollectLog);
        rmtest::ClearLog();
        g_packets.clear();
        ASSERT_EQ(RM_SetupCore(4, OnData), 0u);
        ASSERT_EQ(InitSessionInfo(), 0u);
        ASSERT_EQ(InitRtspMsgQueue(), 0u);
    }
    void TearDown() override {
        // Sockets are closed while the sessions can still be looked up, before the core is freed.
        for (u64 i = 0; i < RM_GetMaxSession(); ++i) RM_CloseMsg(&RM_GetSession(i)->hSocket);
        RM_FreeCore();
    }

    // Opens session no on the URL; its connection runs through a recorder.
    tagRtspSessionS *Open(u64 no, int port, const char *mount, u32 streamType) {
        tagRtspSessionS *s = RM_GetSession(no);
        // A test may open the same session twice, so the descriptor left from the earlier run is
        // closed before the fields are reset.
        RM_CloseMsg(&s->hSocket);
        RM_ResetSession(s);
        char url[200];
        snprintf(url, sizeof(url), "rtsp://%s:%s@127.0.0.1:%d%s", kUser, kPass, port, mount);
        EXPECT_EQ(RetrieveUserAndPass(url, s), 0u);
        EXPECT_EQ(RetrieveIPandPort(url, s), 0u);
        snprintf(s->szURL, sizeof(s->szURL), "%s", url);
        EXPECT_STREQ(s->szPassword, kPass);
        s->ulStreamType = streamType;
        s->ulStartMethod = 1;
        s->enSessionState = 1;
        i32 server = -1;
        EXPECT_EQ(RM_InitMsg(s->szServerIP, s->usServerPort, s->ulIPType, &server), 0u);
        // The connect may still be in progress. Writable means it has ended either way, and
        // SO_ERROR then tells success from failure.
        pollfd p{server, POLLOUT, 0};
        EXPECT_EQ(poll(&p, 1, 5000), 1);
        int err = 0;
        socklen_t len = sizeof(err);
        getsockopt(server, SOL_SOCKET, SO_ERROR, &err, &len);
        EXPECT_EQ(err, 0);
        // From here the fixture owns the server connection, the session owns one end of the pair,
        // and the recorder relays between that connection and the other end.
        serverFd_ = server;
        recorder_ = std::make_unique<Recorder>(server, pair_.fd[1]);
        s->hSocket = pair_.fd[0];
        pair_.fd[0] = -1;  // the session owns it now
        s->enSessionState = 2;
        return s;
    }
    void Close() {
        // The relay thread must be joined before its descriptor is closed; otherwise it could poll
        // a number the system has already given to something else.
        recorder_.reset();
        if (serverFd_ >= 0) close(serverFd_);
        serverFd_ = -1;
    }

    // Runs the receive framing until the reply to the session's last request.
    bool WaitReply(tagRtspSessionS *s, tagRtspMsgInfoS *info, std::string *text = nullptr) {
        const auto end = Clock::now() + kBound;
        std::vector<char> buf(RM_MSG_SLOT_SIZE);
        while (Clock::now() < end) {
            u64 origin = 0;
            // The queue is emptied before the socket is polled, since one receive can complete
            // several messages and a reply already queued would otherwise wait for new bytes.
            while (GetRtspMsg(buf.data(), &origin) == 0) {
                // Cleared for each message so that no field of a skipped one survives into the
                // reply handed back.
                memset(info, 0, sizeof(*info));
                if (ParseRTSPMsg(buf.data(), RM_MSG_SLOT_SIZE, info) != 0) continue;
                // A message whose CSeq does not lead back to this session is dropped, and the wait
                // goes on.
                if (RM_FindSessionByCSeq(info, origin) != s) continue;
                if (text) *text = buf.data();
                return true;
            }
            pollfd p{s->hSocket, POLLIN, 0};
            if (poll(&p, 1, 100) == 1 && RM_ProcessRecvData(s) != 0) return false;
        }
        return false;
    }
    // Keeps the framing running until pred() holds.
    template <class Pred>
    bool PumpUntil(tagRtspSessionS *s, Pred pred) {
        const auto end = Clock::now() + kBound;
        while (Clock::now() < end) {
            {
                // pred runs with the lock held, so it must not lock g_dataMutex itself. The lock
                // is released before the framing runs because OnData takes the same non-recursive
                // mutex.
                std::lock_guard<std::mutex> lock(g_dataMutex);
                if (pred()) return true;
            }
            pollfd p{s->hSocket, POLLIN, 0};
            if (poll(&p, 1, 100) == 1 && RM_ProcessRecvData(s) != 0) return false;
        }
        return false;
    }

    // DESCRIBE (answering the challenge), SETUP of each track, PLAY.
    void StartStream(tagRtspSessionS *s, tagRtspMsgInfoS *sdp) {
        // An ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test as well.
        tagRtspMsgInfoS info{};
        std::string text;
        // The first DESCRIBE is meant to fail: its 401 carries the challenge, which is read from
        // the raw reply text before the request is repeated with bAuthNeeded set.
        ASSERT_EQ(RM_MsgDescribe(s), 0u);
        ASSERT_TRUE(WaitReply(s, &info, &text));
        ASSERT_EQ(info.lStateCode, 401);
        ASSERT_EQ(GetAuthenticateInfo(text.c_str(), s), 0u);
        s->bAuthNeeded = 1;
        ASSERT_EQ(RM_MsgDescribe(s), 0u);
        ASSERT_TRUE(WaitReply(s, sdp));
        ASSERT_EQ(sdp->lStateCode, 200);
        const struct {
            const char *from;
            char *to;
        } tracks[] = {{sdp->szVideoURL, s->szVideoURL}, {sdp->szAudioURL, s->szAudioURL}};
        for (const auto &t : tracks) {
            if (t.from[0] == '\0') continue;
            // Length decides the form. A short control name such as "stream=0" (8 characters) is
            // appended to the session URL after a slash; one of more than 20 characters is taken
            // as a complete URL.
            if (strlen(t.from) > 20)
                snprintf(t.to, RM_URL_LEN, "%s", t.from);
            else
                snprintf(t.to, RM_URL_LEN, "%.200s/%.50s", s->szURL, t.from);
        }
        for (u32 track : {RM_TRACK_VIDEO, RM_TRACK_AUDIO}) {
            // A track the description did not offer has an empty URL and gets no SETUP, as with
            // the audio-only mount.
            if ((track == RM_TRACK_VIDEO ? s->szVideoURL : s->szAudioURL)[0] == '\0') continue;
            ASSERT_EQ(MsgSetup(s, track), 0u);
            ASSERT_TRUE(WaitReply(s, &info));
            ASSERT_EQ(info.lStateCode, 200) << track;
            ASSERT_NE(info.szSessionID[0], '\0');
            // The id from the first SETUP reply is kept for the whole session; a second track's
            // reply does not replace it.
            if (s->szSessionID[0] == '\0')
                memcpy(s->szSessionID, info.szSessionID, RM_SESSION_ID_LEN);
            // With two tracks the later reply overwrites these ports. The UDP test, which reads
            // them, has a single track.
            s->usServerRtpPort = info.usServerRtpPort;
            s->usServerRtcpPort = info.usServerRtcpPort;
        }
        ASSERT_EQ(MsgPlay(s, 0, 0), 0u);
        ASSERT_TRUE(WaitReply(s, &info));
        ASSERT_EQ(info.lStateCode, 200);
        // Set once PLAY has been accepted. The replay test sets it by hand, because its second
        // session never goes through this function.
        s->bDeliverMedia = 1;
    }

    // Counts packets that have the 12-byte RTP header, version 2 in the top two bits and the given
    // payload type. The mask removes the marker bit: 0xE0 & 0x7F is 96. It takes no lock, so
    // PumpUntil's lock covers it.
    static int CountPt(u64 session, int pt) {
        int n = 0;
        for (const auto &p : g_packets[session])
            if (p.size() >= 12 && (static_cast<u8>(p[0]) >> 6) == 2 &&
                (static_cast<u8>(p[1]) & 0x7F) == pt)
                ++n;
        return n;
    }

    static rmtest::GstServer *digest_;
    rmtest::SockPair pair_;
    int serverFd_ = -1;
    // Declared after pair_, so it is destroyed first: if a test ends before Close, the relay
    // thread is still joined before the pair goes away.
    std::unique_ptr<Recorder> recorder_;
};

rmtest::GstServer *RmGst::digest_ = nullptr;

TEST_F(RmGst, DigestSessionOverInterleavedTcp) {
    tagRtspSessionS *s = Open(0, digest_->Port(), "/h264", 0);
    tagRtspMsgInfoS sdp{};
    ASSERT_NO_FATAL_FAILURE(StartStream(s, &sdp));
    EXPECT_EQ(s->enAuthType, RM_AUTH_DIGEST_MD5);
    EXPECT_EQ(sdp.astPayload[0].ucPayloadType, 96);
    EXPECT_EQ(sdp.astPayload[0].lCodec, RM_MEDIA_H264);
    EXPECT_EQ(sdp.astPayload[0].lClockRate, 90000);
    EXPECT_EQ(sdp.astPayload[1].ucPayloadType, 0);
    EXPECT_EQ(sdp.astPayload[1].lCodec, RM_MEDIA_PCMU);
    EXPECT_EQ(sdp.astPayload[1].lClockRate, 8000);
    // Waiting for both payload types shows that the two tracks are told apart on one connection.
    ASSERT_TRUE(PumpUntil(s, [] { return CountPt(0, 96) >= 30 && CountPt(0, 0) >= 10; }));

    tagRtspMsgInfoS info{};
    ASSERT_EQ(MsgTeardown(s), 0u);
    ASSERT_TRUE(WaitReply(s, &info));
    EXPECT_EQ(info.lStateCode, 200);
    // The password never reaches the log.
    EXPECT_EQ(rmtest::CountLog(kPass), 0);
    Close();
}

// A recorded interleaved session replayed in uneven reads splits into the
// same messages and packets as an independent walk of the bytes.
TEST_F(RmGst, RecordedSessionReplaysIntoTheSameUnits) {
    tagRtspSessionS *s = Open(0, digest_->Port(), "/h265", 0);
    tagRtspMsgInfoS sdp{};
    ASSERT_NO_FATAL_FAILURE(StartStream(s, &sdp));
    EXPECT_EQ(sdp.astPayload[0].lCodec, RM_MEDIA_H265);
    EXPECT_EQ(sdp.astPayload[1].lCodec, RM_MEDIA_PCMA);
    ASSERT_TRUE(PumpUntil(s, [] { return CountPt(0, 96) >= 30 && CountPt(0, 8) >= 10; }));
    tagRtspMsgInfoS info{};
    ASSERT_EQ(MsgTeardown(s), 0u);
    ASSERT_TRUE(WaitReply(s, &info));
    std::string capture = recorder_->Capture();
    Close();

    // Independent walk: interleaved frames by their length, text by its
    // blank line and Content-Length.
    std::vector<std::string> wantMsgs, wantRtp;
    u64 wantRtcp = 0;
    size_t pos = 0;
    while (pos < capture.size()) {
        if (capture[pos] == '$') {
            // The capture can end inside a frame, as the recorder stops at an arbitrary read. Such
            // a tail is left out here, and the framing cannot deliver it either.
            if (capture.size() - pos < 4) break;
            // The length is big-endian and excludes the 4 header bytes: 0x05 0x78 is 1400, so the
            // next unit starts 1404 bytes on.
            size_t len =
                (static_cast<u8>(capture[pos + 2]) << 8) | static_cast<u8>(capture[pos + 3]);
            if (capture.size() - pos < len + 4) break;
            u8 ch = static_cast<u8>(capture[pos + 1]);
            // Each track uses a channel pair, even for RTP and odd for RTCP: 0 and 1 for the
            // first, 2 and 3 for the second. RTP is compared byte for byte, RTCP by count.
            if (ch == 0 || ch == 2) wantRtp.push_back(capture.substr(pos + 4, len));
            if (ch == 1 || ch == 3) ++wantRtcp;
            pos += len + 4;
            continue;
        }
        size_t hdr = capture.find("\r\n\r\n", pos);
        ASSERT_NE(hdr, std::string::npos);
        size_t body = 0, cl = capture.find("Content-Length: ", pos);
        // A Content-Length found beyond this blank line belongs to a later message, so this one
        // has no body. The 16 skips the name, colon and space, and stoul stops at the line end.
        if (cl != std::string::npos && cl < hdr) body = std::stoul(capture.substr(cl + 16));
        wantMsgs.push_back(capture.substr(pos, hdr + 4 + body - pos));
        pos = hdr + 4 + body;
    }
    ASSERT_GE(wantMsgs.size(), 6u);  // 401, DESCRIBE, 2 x SETUP, PLAY, TEARDOWN
    // PumpUntil has already seen 30 video and 10 audio packets of this session, so the capture
    // holds at least 40.
    ASSERT_GE(wantRtp.size(), 40u);

    // A second session keeps the replayed packets under key 1, apart from the live ones under key
    // 0.
    tagRtspSessionS *r = RM_GetSession(1);
    RM_ResetSession(r);
    rmtest::SockPair feed;
    r->hSocket = feed.fd[0];
    r->bDeliverMedia = 1;
    std::vector<std::string> gotMsgs;
    std::vector<char> buf(RM_MSG_SLOT_SIZE);
    // The sizes add up to 13050 bytes a round. The small ones can cut inside a 4-byte frame header
    // or a header line, while 9000 can bring several units at once.
    const size_t steps[] = {1, 7, 10, 517, 1400, 3, 9000, 64, 2048};
    for (size_t off = 0, i = 0; off < capture.size(); ++i) {
        size_t n = std::min(steps[i % 9], capture.size() - off);
        // Writer and reader share this thread, so a piece has to fit the socket's buffer whole;
        // nothing would drain it during the write.
        ASSERT_EQ(write(feed.fd[1], capture.data() + off, n), static_cast<ssize_t>(n));
        off += n;
        ASSERT_EQ(RM_ProcessRecvData(r), 0u);
        u64 origin = 0;
        while (GetRtspMsg(buf.data(), &origin) == 0) {
            EXPECT_EQ(origin, 1u);
            gotMsgs.emplace_back(buf.data());
        }
    }
    // The descriptor belongs to feed, so the session lets go of it and TearDown does not close it
    // a second time.
    r->hSocket = -1;
    EXPECT_EQ(gotMsgs, wantMsgs);
    EXPECT_EQ(g_packets[1], wantRtp);
    EXPECT_EQ(r->ulRtcpCount, wantRtcp);
    EXPECT_EQ(rmtest::CountLog("lRemoveStartPos"), 0);
}

TEST_F(RmGst, UdpTransportNegotiatesPorts) {
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks one and getsockname reads it back.
    ASSERT_EQ(bind(udp, reinterpret_cast<sockaddr *>(&a), sizeof(a)), 0);
    socklen_t l = sizeof(a);
    getsockname(udp, reinterpret_cast<sockaddr *>(&a), &l);
    int rtcp = -1;
    // The RTCP port is the next one; find a free even/odd pair.
    for (int tries = 0; tries < 50 && rtcp < 0; ++tries) {
        sockaddr_in b = a;
        b.sin_port = htons(static_cast<u16>(ntohs(a.sin_port) + 1));
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        if (bind(fd, reinterpret_cast<sockaddr *>(&b), sizeof(b)) == 0) {
            rtcp = fd;
            break;
        }
        // If the next port is taken, both sockets are dropped and a new first port is drawn: with
        // 40000 bound and 40001 busy, the search restarts from another number.
        close(fd);
        close(udp);
        udp = socket(AF_INET, SOCK_DGRAM, 0);
        // Without the zero, bind would ask for the previous port again.
        a.sin_port = 0;
        bind(udp, reinterpret_cast<sockaddr *>(&a), sizeof(a));
        l = sizeof(a);
        getsockname(udp, reinterpret_cast<sockaddr *>(&a), &l);
    }
    ASSERT_GE(rtcp, 0);

    tagRtspSessionS *s = Open(0, digest_->Port(), "/aac", 1);
    // Set after Open, which resets the session, and before StartStream, whose SETUP negotiates the
    // transport.
    s->usClientPort = ntohs(a.sin_port);
    s->usClientPort2 = static_cast<u16>(s->usClientPort + 1);
    tagRtspMsgInfoS sdp{};
    ASSERT_NO_FATAL_FAILURE(StartStream(s, &sdp));
    // Audio only: entry 0 holds the AAC track.
    EXPECT_EQ(sdp.astPayload[0].ucPayloadType, 104);
    EXPECT_EQ(sdp.astPayload[0].lCodec, RM_MEDIA_AAC);
    EXPECT_EQ(sdp.astPayload[1].lCodec, RM_MEDIA_NONE);
    EXPECT_EQ(sdp.stAudioInfo.ucObjectType, 2);
    EXPECT_EQ(sdp.stAudioInfo.ucSampleRateIndex, 8);  // 16000 Hz
    EXPECT_EQ(sdp.stAudioInfo.ucChannels, 1);
    EXPECT_NE(s->usServerRtpPort, 0);
    EXPECT_EQ(s->usServerRtcpPort, s->usServerRtpPort + 1);

    // The test owns the UDP sockets, so media is read here directly and does not pass through the
    // session's framing or OnData.
    pollfd p{udp, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    u8 pkt[2048];
    ASSERT_GE(recv(udp, pkt, sizeof(pkt), 0), 12);
    EXPECT_EQ(pkt[1] & 0x7F, 104);
    close(udp);
    close(rtcp);
    Close();
}

TEST_F(RmGst, BasicUnlessTheProfileForbidsIt) {
    rmtest::GstServer basic;
    ASSERT_TRUE(basic.Start({"--auth", "basic", "--user", kUser, "--password", kPass}));

    // Forbidden: the challenge is refused and nothing is sent in clear.
    tagRmProfileS forbid = RM_DefaultProfile();
    forbid.bAllowBasicDefault = 0;
    RM_SetProfile(forbid);
    tagRtspSessionS *s = Open(0, basic.Port(), "/jpeg", 0);
    // The default returns straight after Open, yet the refusal below still holds: the session
    // takes the setting when it is opened, not when the challenge arrives.
    RM_SetProfile(RM_DefaultProfile());
    tagRtspMsgInfoS info{};
    std::string text;
    ASSERT_EQ(RM_MsgDescribe(s), 0u);
    ASSERT_TRUE(WaitReply(s, &info, &text));
    ASSERT_EQ(info.lStateCode, 401);
    // The refusal comes while the challenge is read, and the test sends no second DESCRIBE that
    // could carry the credential.
    EXPECT_EQ(GetAuthenticateInfo(text.c_str(), s), 704u);
    Close();

    // Allowed, by the profile as by default and by the process (Basic in
    // clear): GStreamer accepts the credential and the stream plays.
    ns_RirIRE::setPlainBasicAllowed(true);
    rmtest::SockPair pair2;
    // The first Open gave one end of the pair to the session, so the second needs a fresh pair.
    // The swap leaves the used end to pair2, after Close has joined the relay that read it.
    std::swap(pair_.fd, pair2.fd);
    s = Open(0, basic.Port(), "/jpeg", 0);
    EXPECT_EQ(s->bAllowBasic, 1u);
    tagRtspMsgInfoS sdp{};
    ASSERT_NO_FATAL_FAILURE(StartStream(s, &sdp));
    EXPECT_EQ(s->enAuthType, RM_AUTH_BASIC);
    EXPECT_EQ(sdp.astPayload[0].lCodec, RM_MEDIA_JPEG);
    EXPECT_EQ(sdp.astPayload[1].lCodec, RM_MEDIA_AAC);
    ASSERT_TRUE(PumpUntil(s, [] { return CountPt(0, 26) >= 10 && CountPt(0, 104) >= 3; }));
    Close();
    // The switch is process-wide and would otherwise stay on for the tests that follow.
    ns_RirIRE::setPlainBasicAllowed(false);
}

}  // namespace
