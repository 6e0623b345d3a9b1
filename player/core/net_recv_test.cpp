/*
 * Checks the receiving stage at two levels: framing, parsing and statistics are called directly on
 * a hand-built port record, and whole network streams are received from real senders over
 * loopback. In the loopback tests the port's receive thread hands packets to a callback, which
 * copies them into a shared list guarded by a mutex. Most of these tests then replay that list, in
 * arrival order, through the stream parser on a fresh record and compare the frames with the
 * source file. The list outlives a stream, so a test that receives more than once empties it
 * before the next run.
 */
#include "player/core/net_recv.h"
#include "player/core/stream_formats.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec.h"
#include "player/core/com_report.h"
#include "player/core/module_decode.h"
#include "player/core/net_test_support.h"
#include "player/base/player_os.h"
#include "testsupport/peer_process.h"

namespace {

using Bytes = std::vector<u8>;

using net_test::HasLog;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto &p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Puts the four-byte interleave header before a packet: the marker 0x24, the channel, then the
// body length in two bytes, high byte first. The length leaves the header out: a 3000-byte body
// gives 0x0B 0xB8 and a frame of 3004 bytes. Bodies must stay below 65536 bytes to fit the field.
Bytes Interleave(u8 ucChannel, const Bytes &pkt) {
    return Cat(
        {{0x24, ucChannel, static_cast<u8>(pkt.size() >> 8), static_cast<u8>(pkt.size())}, pkt});
}

// A port record with the buffers a network open gives, for driving the
// framing and parsing operations directly.
struct TestPort {
    // Owned here and deleted in the destructor, so helpers take a TestPort by reference. The
    // record points into the vectors below, which must keep their size while it is in use.
    tagPlayerPortS *p = new tagPlayerPortS{};
    Bytes a = Bytes(PLAYER_TCP_RECV_BUF_SIZE);
    Bytes b = Bytes(PLAYER_TCP_RECV_BUF_SIZE);
    Bytes frame = Bytes(PLAYER_FRAME_BUF_SIZE);
    Bytes audio = Bytes(PLAYER_RTP_AUDIO_BUF_SIZE);
    PLAYER_PAYLOAD_ENTRY_S map[2] = {};
    TestPort() {
        // The log lines the tests look for carry this number, as in "Port[007]".
        p->ulPort = 7;
        p->recv.pcRecvDataAddr = a.data();
        p->recv.pcRecvDataTmpAddr = b.data();
        p->recv.pcFrameDataAddr = frame.data();
        p->recv.ulFrameDataSize = static_cast<u32>(frame.size());
        p->recv.pcRtpAudioFrameDataAddr = audio.data();
        p->recv.ulRtpAudioFrameDataSize = static_cast<u32>(audio.size());
    }
    ~TestPort() {
        // The parser state hangs on the record, so it is released before the record is deleted.
        // The vectors are destroyed after this body, so the buffers still exist during the call.
        Player_ReleaseFlvParser(p);
        delete p;
    }
    // Gives the record a payload map whose first entry is filled and whose second stays zero. The
    // map lives inside the TestPort, so the pointer is good for as long as the record. Without
    // this call the record has no map, and number 96 is still parsed as H.264, as the audio and
    // video test below shows.
    void UseMap(u8 ucPt, u32 ulCodec) {
        map[0] = {ucPt, static_cast<i32>(ulCodec), 90000};
        p->pstPayloadMap = map;
    }
};

class NetRecvTest : public ::testing::Test {
protected:
    void SetUp() override { net_test::StartLogCapture(); }
    void TearDown() override { net_test::StopLogCapture(); }
};

// Calls the interleave framer until it hands out a frame; returns the frame
// (header included) or an empty buffer on a failure code.
Bytes NextFrame(TestPort &t, const NET_SOCK_INFO_S &stSock) {
    // The bound turns a framer that keeps asking for another call into an empty result instead of
    // an endless loop.
    for (int i = 0; i < 200; ++i) {
        const u32 ulRet = Player_RecvPacketEx(&stSock, t.p);
        if (ulRet == 0) {
            // The frame is copied out before its length is zeroed for the next call. Bytes of
            // later frames that came with the same read have to survive that, since the tests
            // write several frames at once.
            Bytes f(t.p->recv.pcRecvDataAddr, t.p->recv.pcRecvDataAddr + t.p->recv.ulRecvLen);
            t.p->recv.ulRecvLen = 0;
            return f;
        }
        // Only the code for "call again" keeps the loop going; a closed connection or a bad
        // argument ends it at once with an empty buffer.
        if (ulRet != PLAYER_ERR_TCP_MORE) {
            return {};
        }
    }
    return {};
}

TEST_F(NetRecvTest, InterleavedFramesAreCutAndOtherChannelsSkippedByLength) {
    int aiPair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, aiPair));
    TestPort t;
    NET_SOCK_INFO_S stSock{};
    stSock.lSocket = aiPair[1];
    stSock.ulTransProtl = 1;
    const Bytes one = Interleave(0, {0x80, 1, 2, 3});
    const Bytes two = Interleave(2, {0x80, 4, 5});
    const Bytes three = Interleave(0, Bytes(3000, 0x33));
    // An RTCP frame whose body looks like a media frame start.
    const Bytes rtcp = Interleave(1, {0x81, 0xC8, 0x24, 0x00, 0x00, 0x02, 0xEE, 0xEE, 0x24, 0x02});
    // The RTCP body holds 24 00 00 02 EE EE, which by itself reads as a two-byte frame on channel
    // 0. A framer that searched for the next marker instead of skipping by length would hand that
    // out between the first and second frame.
    const Bytes sent = Cat({one, rtcp, two, three});
    // Holding back 1500 bytes cuts the third frame in two: its 4-byte header and half of its
    // 3000-byte body are sent first, so the framer has to keep a partial frame between calls.
    const size_t ulFirst = sent.size() - 1500;
    ASSERT_EQ(static_cast<ssize_t>(ulFirst), write(aiPair[0], sent.data(), ulFirst));
    EXPECT_EQ(one, NextFrame(t, stSock));
    EXPECT_EQ(two, NextFrame(t, stSock));
    ASSERT_EQ(1500, write(aiPair[0], sent.data() + ulFirst, 1500));
    EXPECT_EQ(three, NextFrame(t, stSock));

    // A long frame of another channel split over reads is passed over too.
    const Bytes bigRtcp = Interleave(3, Bytes(15000, 0x24));
    const Bytes four = Interleave(0, {0x80, 9});
    const Bytes more = Cat({bigRtcp, four});
    // The skipped body is 15000 bytes, more than PLAYER_INTERLEAVE_MAX, and consists wholly of
    // marker bytes. The frame after it comes out right only if the skip is carried on by count
    // over several reads.
    ASSERT_EQ(static_cast<ssize_t>(more.size()), write(aiPair[0], more.data(), more.size()));
    EXPECT_EQ(four, NextFrame(t, stSock));

    // Text between frames and an impossible length make it look for the next frame.
    const Bytes text = {'R', 'T', 'S', 'P', '/', '1', '.', '0', ' ', '2', '0', '0', '\r', '\n'};
    const Bytes five = Interleave(0, {0x80, 5});
    const Bytes six = Interleave(0, {0x80, 6});
    // The length field 0x2801 is 10241, one more than PLAYER_INTERLEAVE_MAX, so these four bytes
    // are not taken as a header. With the two bytes behind them, the next real marker is 6 bytes
    // on, the offset the second log line reports.
    const Bytes bad = {0x24, 0x00, 0x28, 0x01, 0x11, 0x22};
    const Bytes rest = Cat({text, five, bad, six});
    ASSERT_EQ(static_cast<ssize_t>(rest.size()), write(aiPair[0], rest.data(), rest.size()));
    EXPECT_EQ(five, NextFrame(t, stSock));
    // The text is 14 bytes long, so the first marker after it lies at offset 14.
    EXPECT_TRUE(HasLog("Port[007] Player_RecvPacketEx Failed, Not Find Magic, offset:[14]."));
    EXPECT_EQ(six, NextFrame(t, stSock));
    EXPECT_TRUE(HasLog("Port[007] Player_RecvPacketEx Failed, Find New Magic, offset:[6]."));

    close(aiPair[0]);
    // Once the peer has closed, NextFrame gives an empty buffer, and calling the framer again
    // still fails, with code 6, instead of asking for more data.
    EXPECT_EQ(Bytes{}, NextFrame(t, stSock));
    EXPECT_EQ(6u, Player_RecvPacketEx(&stSock, t.p));
    close(aiPair[1]);
    // The framer needs both receive buffers. Without the second one it answers 2, the same code a
    // busy port gives when it is opened again.
    t.p->recv.pcRecvDataTmpAddr = nullptr;
    EXPECT_EQ(2u, Player_RecvPacketEx(&stSock, t.p));
}

TEST_F(NetRecvTest, StreamKindsAreRecognised) {
    // The codec and type are compared only where ret is 0. Type 0 goes with key pictures: 0x65 &
    // 0x1F is 5 in H.264, and (0x26 >> 1) & 0x3F is 19 in H.265. The slices starting with 0x41 and
    // 0x02 both have unit type 1 and give frame type 1, and a JPEG picture gives -1. Parameter
    // sets with no slice behind them are answered with 524.
    struct Case {
        Bytes data;
        u32 ret;
        u32 codec;
        i32 type;
    } cases[] = {
        {{0, 0, 1, 0x67, 0x42, 0, 0x1E, 0, 0, 1, 0x65, 0x88, 0x84, 0, 0}, 0, 3, 0},
        {{0, 0, 0, 1, 0x41, 0x9A, 0x02, 0x03, 0x04, 0x05}, 0, 3, 1},
        {{0, 0, 0, 1, 0x67, 0x42, 0, 0x1E, 0, 0, 0, 1, 0x68, 0xCE, 0x38, 0x80}, 524, 0, 0},
        {{0, 0, 0, 1, 0x26, 0x01, 0xAF, 0x01, 0x02}, 0, 8, 0},
        {{0, 0, 1, 0x02, 0x01, 0xD0, 0x11, 0x12}, 0, 8, 1},
        {{0xFF, 0xD8, 0xFF, 0xE0}, 0, 4, -1},
        {{0x47, 0x40, 0x00, 0x10}, 525, 0, 0},  // no whole TS packet: no frame started
        {{'F', 'L', 'V', 1, 5}, 2, 0, 0},       // an FLV header too short to read
        {{0x12, 0x34}, 524, 0, 0},
    };
    for (const auto &c : cases) {
        // A new record for each case keeps half-built parser state of one input from changing the
        // answer for the next.
        TestPort t;
        EXPECT_EQ(c.ret, Player_ParseStream(c.data.data(), static_cast<u32>(c.data.size()), t.p))
            << int(c.data[0]) << " " << c.data.size();
        if (c.ret == 0) {
            EXPECT_EQ(c.codec, t.p->recv.stFrame.enCodec);
            EXPECT_EQ(c.type, t.p->recv.stFrame.lFrameType);
            // The frame is the whole input, start codes included.
            EXPECT_EQ(c.data.size(), t.p->recv.stFrame.ulLen);
        }
    }
    EXPECT_TRUE(HasLog("Player_ParseStream Failed, Unknown Stream[0x12]."));
}

TEST_F(NetRecvTest, PrivateHeaderAnnouncesTheNextPacket) {
    TestPort t;
    // The fields read back below show the layout: the codec is at byte 4, the frame type at byte
    // 8, and the timestamp starts at byte 16, low byte first. Bytes 0x39 0x30 are 0x3039, which is
    // 12345.
    Bytes hdr = {'R', 'd', 'H', 'd'};
    hdr.resize(24, 0);
    hdr[4] = 8;
    hdr[8] = 1;
    hdr[16] = 0x39;
    hdr[17] = 0x30;
    // The header alone completes no frame, so the answer is 526. What it said is kept in the
    // record and applied to the next packet.
    EXPECT_EQ(526u, Player_ParseStream(hdr.data(), 24, t.p));
    // These bytes would pass for the start of an RTP packet with payload number 96. After the
    // private header they are taken as plain frame data instead.
    const Bytes body = {0x80, 0x60, 0, 1};
    EXPECT_EQ(0u, Player_ParseStream(body.data(), 4, t.p));
    EXPECT_EQ(8u, t.p->recv.stFrame.enCodec);
    EXPECT_EQ(1, t.p->recv.stFrame.lFrameType);
    EXPECT_EQ(12345u, t.p->recv.stFrame.u64TimeStamp);
    // The frame points into the caller's buffer and is not a copy, so the input has to stay alive
    // and unchanged while the frame is used.
    EXPECT_EQ(body.data(), t.p->recv.stFrame.pucData);
}

TEST_F(NetRecvTest, RtpAudioIsHandedOutWhileVideoGrows) {
    TestPort t;
    // Both video packets have timestamp 9 and the same SSRC, and only the second has the marker
    // bit set. The audio packet between them has its own SSRC, payload number 0 and timestamp 8.
    const Bytes v1 = {0x80, 96, 0, 1, 0, 0, 0, 9, 1, 2, 3, 4, 0x41, 0xAA};
    const Bytes a1 = {0x80, 0, 0, 1, 0, 0, 0, 8, 1, 2, 3, 5, 0x55, 0x66};
    const Bytes v2 = {0x80, 0x80 | 96, 0, 2, 0, 0, 0, 9, 1, 2, 3, 4, 0x41, 0xBB};
    EXPECT_EQ(526u, Player_ParseStream(v1.data(), static_cast<u32>(v1.size()), t.p));
    // The audio frame comes out at once while the first half of the picture is waiting. The two
    // kinds are gathered in separate buffers, so handing out the audio must leave the unfinished
    // picture as it was.
    EXPECT_EQ(0u, Player_ParseStream(a1.data(), static_cast<u32>(a1.size()), t.p));
    EXPECT_EQ(0u, t.p->recv.stFrame.enCodec);
    EXPECT_EQ(5, t.p->recv.stFrame.lFrameType);
    EXPECT_EQ(8u, t.p->recv.stFrame.u64TimeStamp);
    EXPECT_EQ((Bytes{0x55, 0x66}), Bytes(t.p->recv.stFrame.pucData, t.p->recv.stFrame.pucData + 2));
    EXPECT_EQ(0u, Player_ParseStream(v2.data(), static_cast<u32>(v2.size()), t.p));
    EXPECT_EQ(3u, t.p->recv.stFrame.enCodec);
    // Each unit gets a four-byte start code in front, so two units of 2 bytes make a picture of 12
    // bytes. The audio packet leaves no trace in it.
    EXPECT_EQ(
        (Bytes{0, 0, 0, 1, 0x41, 0xAA, 0, 0, 0, 1, 0x41, 0xBB}),
        Bytes(t.p->recv.stFrame.pucData, t.p->recv.stFrame.pucData + t.p->recv.stFrame.ulLen));
    // The gathered length is back at zero, so the next picture starts empty.
    EXPECT_EQ(0u, t.p->recv.stVideoRtp.ulFrameLen);
}

TEST_F(NetRecvTest, RateAndLossWindows) {
    PLAYER_STAT_S st{};
    JQP_GetTimeOfDay(&st.tvRateStart, nullptr);
    // The window is made to look three seconds old, so 1500000 bytes give at most 500000 per
    // second. The lower limit of 480000 leaves room for about an eighth of a second of delay on a
    // slow machine.
    st.tvRateStart.lSec -= 3;
    NET_CountBitRate(1500000, &st);
    EXPECT_GT(st.ulAvgByteRate, 480000u);
    EXPECT_LE(st.ulAvgByteRate, 500000u);
    EXPECT_EQ(0u, st.u64RateBytes);
    NET_CountBitRate(100, &st);
    // Inside a fresh window bytes are only added up; the average stays as it was until the window
    // has run out.
    EXPECT_EQ(100u, st.u64RateBytes);

    JQP_GetTimeOfDay(&st.tvCountStart, nullptr);
    for (u32 i = 1; i < 5; ++i) {
        // Slots 1 to 4 stand for earlier windows: 10, 20, 30 and 40 packets make 100, and 1, 2, 3
        // and 4 losses make 10. Slot 0 is the window now being counted.
        st.aulPacketCount[i] = 10 * i;
        st.aulLostCount[i] = i;
    }
    NET_CountLostPacket(&st);
    NET_CountPacket(&st);  // inside the window: counted only
    // A lost packet is counted apart from the received ones, so after one call of each kind this
    // slot holds 1, not 2.
    EXPECT_EQ(1u, st.aulPacketCount[0]);
    EXPECT_EQ(0u, st.ulPacketSum);
    st.tvCountStart.lSec -= 2;
    NET_CountPacket(&st);
    // When the window has run out, the sums are taken first and the slots moved afterwards. The
    // sum is therefore 2 + 100, with the oldest 40 still in it. Then slot 0 is cleared, the 2
    // moves to slot 1 and the 30 moves to slot 4, pushing the 40 out.
    EXPECT_EQ(2u + 100u, st.ulPacketSum);
    EXPECT_EQ(1u + 10u, st.ulLostSum);
    EXPECT_EQ(0u, st.aulPacketCount[0]);
    EXPECT_EQ(2u, st.aulPacketCount[1]);
    EXPECT_EQ(30u, st.aulPacketCount[4]);
}

// ---- Real peers over loopback --------------------------------------------

std::mutex g_pktMutex;
// Filled on the port's receive thread and read on the test's thread, so it is touched only with
// g_pktMutex held.
std::vector<Bytes> g_packets;

// Keeps data of type 3 and ignores the rest. The bytes are copied because the list is read long
// after the callback has returned. What is kept starts with the RTP header, as Depack and
// HasPacketOfType expect.
void CollectPacket(u32, u8 *pucData, u32 ulLen, u32 ulType, void *, u32) {
    if (ulType != 3) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_pktMutex);
    g_packets.emplace_back(pucData, pucData + ulLen);
}

size_t PacketCount() {
    std::lock_guard<std::mutex> lock(g_pktMutex);
    return g_packets.size();
}

// A file that cannot be opened gives an empty buffer and no error. Two missing files would compare
// equal, so callers also check a size or some known content.
Bytes ReadFile(const std::string &strPath) {
    std::ifstream f(strPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string &strPath) {
    const Bytes data = ReadFile(strPath);
    return std::string(data.begin(), data.end());
}

// The stream is closed on return, so a command started afterwards reads the complete file.
void WriteFile(const std::string &strPath, const Bytes &data) {
    std::ofstream f(strPath, std::ios::binary);
    f.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
}

// NAL units of an Annex-B stream (3- or 4-byte start codes), without
// trailing zero bytes.
std::vector<Bytes> SplitNals(const Bytes &s) {
    std::vector<Bytes> nals;
    size_t start = std::string::npos;
    // Written as an addition so that an input shorter than three bytes ends the loop at once;
    // size() - 3 would wrap around to a huge number.
    for (size_t i = 0; i + 3 <= s.size(); ++i) {
        // Matching the three-byte code finds the four-byte one too, with its first zero left at
        // the end of the unit before. In 00 00 00 01 67 42 00 00 00 01 68 the first unit is cut as
        // 67 42 00, and the loop below shortens it to 67 42.
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            if (start != std::string::npos) {
                nals.emplace_back(s.begin() + start, s.begin() + i);
            }
            start = i + 3;
            // Together with the loop's own increment this continues at the first byte after the
            // start code.
            i += 2;
        }
    }
    if (start != std::string::npos) {
        nals.emplace_back(s.begin() + start, s.end());
    }
    for (auto &n : nals) {
        // A NAL unit does not end in a zero byte, so what is removed here is padding or part of
        // the next start code and never unit data.
        while (!n.empty() && n.back() == 0) {
            n.pop_back();
        }
    }
    return nals;
}

// H.265 keeps the type in the six bits below the top bit, H.264 in the low five: 0x42 >> 1 is 33
// and 0x67 & 0x1F is 7, a sequence parameter set in both cases. The unit must not be empty.
u8 NalType(const Bytes &nal, bool bH265) {
    return bH265 ? static_cast<u8>((nal[0] >> 1) & 0x3F) : (nal[0] & 0x1F);
}

// VPS, SPS and PPS are 32 to 34 in H.265; SPS and PPS are 7 and 8 in H.264. Other units without
// picture data, such as SEI, do not count as parameter sets.
bool IsParamSet(const Bytes &nal, bool bH265) {
    const u8 t = NalType(nal, bH265);
    return bH265 ? (t >= 32 && t <= 34) : (t == 7 || t == 8);
}

// In H.265 the types below 32 are those that carry picture data, in H.264 the types 1 to 5.
bool IsSlice(const Bytes &nal, bool bH265) {
    const u8 t = NalType(nal, bH265);
    return bH265 ? t < 32 : (t >= 1 && t <= 5);
}

struct Depacked {
    std::vector<Bytes> video;  // one Annex-B access unit each
    std::vector<u32> videoType;
    std::vector<Bytes> audio;
    // 9 is none of the codec numbers the tests compare with (0, 3, 4 and 8), so a run that
    // produced no frame of a kind also fails its codec check.
    u32 videoCodec = 9;
    u32 audioCodec = 9;
};

// Replays packets through one record in arrival order and sorts the completed frames into video
// and audio. Answers other than 0 are passed over without an error, so a wrongly refused packet
// shows up only as a missing or short frame in the caller's checks.
Depacked Depack(const std::vector<Bytes> &packets, u8 ucPt, u32 ulCodec) {
    TestPort t;
    t.UseMap(ucPt, ulCodec);
    Depacked out;
    for (const Bytes &pkt : packets) {
        if (Player_ParseStream(pkt.data(), static_cast<u32>(pkt.size()), t.p) != 0) {
            continue;
        }
        const PLAYER_CUR_FRAME_S &f = t.p->recv.stFrame;
        // Copied right away, because the next parse call may reuse the buffer the frame points to.
        Bytes frame(f.pucData, f.pucData + f.ulLen);
        if (f.lFrameType == 5) {
            out.audio.push_back(frame);
            out.audioCodec = f.enCodec;
        } else {
            out.video.push_back(frame);
            // The type is stored unsigned, so the -1 of a JPEG picture becomes the largest u32
            // value.
            out.videoType.push_back(static_cast<u32>(f.lFrameType));
            out.videoCodec = f.enCodec;
        }
    }
    return out;
}

class PeerTest : public NetRecvTest {
protected:
    void SetUp() override {
        NetRecvTest::SetUp();
        char szDir[] = "/tmp/net_recv_testXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(szDir));
        m_dir = szDir;
        std::lock_guard<std::mutex> lock(g_pktMutex);
        g_packets.clear();
        ASSERT_EQ(0u, Player_Startup());
        ASSERT_EQ(0u, Player_AllocPort(&m_ulPort));
        // With 0 as the third argument the packets reach the callback but are not passed on for
        // decoding. The test that needs pictures sets it again with 1.
        ASSERT_EQ(0u, Player_SetSourceMediaDataCB(m_ulPort, CollectPacket, 0, nullptr));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the port is given back before the player is shut down.
        Player_FreePort(m_ulPort);
        Player_Cleanup();
        Run("rm -rf " + m_dir);
        NetRecvTest::TearDown();
    }
    static int Run(const std::string &strCmd) { return std::system(strCmd.c_str()); }
    std::string Path(const std::string &strName) const { return m_dir + "/" + strName; }

    // Opens the port on UDP from the sender's port, runs the sender, and
    // returns the RTP packets the port received.
    std::vector<Bytes> ReceiveUdp(const std::vector<std::string> &sender, u16 usLocal, u16 usFrom) {
        // The port is opened before the sender starts, so the first packets already find a bound
        // socket. The sender then runs to its end while the port's own thread collects.
        EXPECT_EQ(0u, Player_OpenNetStream(m_ulPort, "127.0.0.1", usLocal, "127.0.0.1", usFrom, 0));
        EXPECT_EQ(0, testsupport::runToEnd(sender));
        // The last datagrams are in the socket already; give the thread a moment.
        size_t ulSeen = 0;
        // Polls every 100 ms and stops once an interval brought nothing new, after four polls at
        // the earliest and fifty, or five seconds, at the latest. The four-poll minimum also
        // covers runs that are meant to receive nothing.
        for (int i = 0; i < 50; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const size_t ulNow = PacketCount();
            if (ulNow == ulSeen && i >= 3) {
                break;
            }
            ulSeen = ulNow;
        }
        // Closed before the mutex is taken, since the receive thread may itself be waiting for
        // that mutex in CollectPacket.
        Player_CloseNetStream(m_ulPort);
        std::lock_guard<std::mutex> lock(g_pktMutex);
        // Returns a copy of everything gathered since the list was last emptied, not only this
        // run's packets.
        return g_packets;
    }

    std::vector<std::string> FfmpegRtp(const std::vector<std::string> &input, u16 usTo,
                                       u16 usFrom) const {
        // The option -re paces the sending at the stream's own rate, and "-c copy" leaves the
        // coded bytes alone so they can be compared with the source. The local port has to be
        // fixed because the receiver accepts datagrams only from the port it was opened with.
        // Packets of at most 1200 bytes force larger units to be fragmented.
        std::vector<std::string> argv{"/usr/bin/ffmpeg", "-nostdin", "-v", "error", "-re"};
        argv.insert(argv.end(), input.begin(), input.end());
        argv.insert(argv.end(), {"-c", "copy", "-f", "rtp",
                                 "rtp://127.0.0.1:" + std::to_string(usTo) +
                                     "?localrtpport=" + std::to_string(usFrom) + "&pkt_size=1200"});
        return argv;
    }
    std::vector<std::string> GstRtp(const std::string &strKind, const std::string &strFile,
                                    u16 usTo, u16 usFrom) const {
        return {"/usr/bin/python3",
                TALVEX_SOURCE_DIR "/tools/gst_rtp_send.py",
                strKind,
                strFile,
                "127.0.0.1",
                std::to_string(usTo),
                std::to_string(usFrom),
                "96"};
    }

    // iSlices > 1: every picture cut into that many slices, large enough
    // (640x480, fine quantiser) that the payloader fragments them.
    void MakeVideo(const std::string &strCodec, const std::string &strFile, int iSlices = 1) {
        const std::string strSlices = std::to_string(iSlices);
        std::string strEnc = strCodec == "h265"
                                 ? "-c:v libx265 -x265-params keyint=10:bframes=0:log-level=error"
                                 : "-c:v libx264 -g 10 -bf 0";
        // For H.265 the slice option is joined with a colon to the parameter list that ends
        // strEnc, so nothing may be appended to strEnc before this. H.264 has no such list yet and
        // gets one of its own.
        if (iSlices > 1) {
            strEnc += strCodec == "h265" ? ":slices=" + strSlices + " -qp 12"
                                         : " -x264-params slices=" + strSlices + " -qp 12";
        }
        const std::string strSize = iSlices > 1 ? "640x480" : "320x240";
        ASSERT_EQ(0, Run("ffmpeg -v error -y -f lavfi -i testsrc=size=" + strSize +
                         ":rate=25 -frames:v 30 -pix_fmt yuv420p " + strEnc + " " + Path(strFile)));
    }

    // Every access unit holds one picture, and together they are the source
    // stream unit for unit (units the payloader added itself aside).
    // bExact: also byte for byte (start codes made 4 bytes long); the H.265
    // sender keeps the zero padding between access units on the last unit.
    void ExpectSameStream(const Depacked &got, const std::string &strSource, bool bH265,
                          bool bPayloaderAddsParamSets, bool bExact = false,
                          int iSlicesPerPicture = 1) {
        // MakeVideo encodes 30 frames, so anything else means a picture was lost, split or merged.
        // Stopping here also keeps the index into videoType below within range.
        ASSERT_EQ(30u, got.video.size());
        EXPECT_EQ(bH265 ? 8u : 3u, got.videoCodec);
        EXPECT_EQ(0u, got.videoType[0]);
        const std::vector<Bytes> src = SplitNals(ReadFile(Path(strSource)));
        std::vector<Bytes> want;
        std::vector<Bytes> params;
        for (const Bytes &n : src) {
            if (IsParamSet(n, bH265)) {
                params.push_back(n);
            }
            // When the payloader repeats parameter sets itself, their number and places differ
            // from the source. They are then left out of both lists, and the received ones need
            // only equal some parameter set of the source.
            if (!bPayloaderAddsParamSets || !IsParamSet(n, bH265)) {
                want.push_back(n);
            }
        }
        std::vector<Bytes> have;
        for (const Bytes &au : got.video) {
            ASSERT_EQ((Bytes{0, 0, 0, 1}), Bytes(au.begin(), au.begin() + 4));
            int iSlices = 0;
            for (const Bytes &n : SplitNals(au)) {
                iSlices += IsSlice(n, bH265) ? 1 : 0;
                if (bPayloaderAddsParamSets && IsParamSet(n, bH265)) {
                    EXPECT_NE(params.end(), std::find(params.begin(), params.end(), n));
                    continue;
                }
                have.push_back(n);
            }
            // Fewer slices would mean a picture was cut short or split, more that two pictures ran
            // together.
            EXPECT_EQ(iSlicesPerPicture, iSlices);
        }
        EXPECT_EQ(want.size(), have.size());
        // The lists are compared as a whole, so order counts as well as content.
        EXPECT_TRUE(want == have);
        if (bExact) {
            // Byte for byte: the source with every start code made 4 bytes long.
            Bytes whole;
            for (const Bytes &au : got.video) {
                whole.insert(whole.end(), au.begin(), au.end());
            }
            Bytes source;
            // The units were stripped of trailing zeros when split, so the rebuilt source has
            // neither padding nor three-byte start codes.
            for (const Bytes &n : src) {
                source.insert(source.end(), {0, 0, 0, 1});
                source.insert(source.end(), n.begin(), n.end());
            }
            EXPECT_TRUE(source == whole);
        }
    }

    std::string m_dir;
    u32 m_ulPort = 0;
};

bool HasPacketOfType(const std::vector<Bytes> &packets, u8 ucType, bool bH265) {
    for (const Bytes &p : packets) {
        // Byte 12 is the first payload byte, given an RTP header without extension or contributing
        // sources. The size check leaves at least two payload bytes. The types looked for are
        // those of the RTP payload formats: 24 and 28 are aggregation and fragment in H.264, 48
        // and 49 the same in H.265.
        if (p.size() > 13 && NalType(Bytes(p.begin() + 12, p.end()), bH265) == ucType) {
            return true;
        }
    }
    return false;
}

TEST_F(PeerTest, FfmpegH264OverUdpAndInterleavedTcpWithRtcp) {
    MakeVideo("h264", "src.h264");
    const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
    const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
    const std::vector<Bytes> packets = ReceiveUdp(
        FfmpegRtp({"-f", "h264", "-i", Path("src.h264")}, usLocal, usFrom), usLocal, usFrom);
    EXPECT_TRUE(HasPacketOfType(packets, 24, false));  // ffmpeg aggregates small units
    EXPECT_TRUE(HasPacketOfType(packets, 28, false));
    ExpectSameStream(Depack(packets, 96, CODEC_H264), "src.h264", false, false, true);

    // The same packets again, interleaved on TCP with RTCP frames mixed in
    // whose bodies hold what looks like a media frame start.
    const int iListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(iListen, reinterpret_cast<sockaddr *>(&a), sizeof(a)));
    socklen_t n = sizeof(a);
    // The socket was bound to port 0, so the system chose the port. This call writes the chosen
    // one back into the address, where the open below reads it.
    getsockname(iListen, reinterpret_cast<sockaddr *>(&a), &n);
    listen(iListen, 1);
    Bytes wire;
    for (size_t i = 0; i < packets.size(); ++i) {
        const Bytes f = Interleave(0, packets[i]);
        wire.insert(wire.end(), f.begin(), f.end());
        // Every third media frame is followed by a channel 1 frame. Its body contains 24 00 00 04
        // and 24 00 40 00, which read as channel 0 headers of lengths 4 and 16384, so a framer
        // that lost count would show it here.
        if (i % 3 == 0) {
            const Bytes rtcp = Interleave(1, {0x80, 0xC9, 0x00, 0x04, 0x24, 0x00, 0x00, 0x04, 0x80,
                                              0xE0, 0x24, 0x02, 0x24, 0x00, 0x40, 0x00});
            wire.insert(wire.end(), rtcp.begin(), rtcp.end());
        }
    }
    std::atomic<bool> bDone{false};
    std::thread server([&] {
        const int c = accept(iListen, nullptr, nullptr);
        // Pieces of 777 bytes do not line up with the frames, so headers and bodies are cut at
        // changing places.
        for (size_t off = 0; off < wire.size(); off += 777) {
            const size_t len = std::min<size_t>(777, wire.size() - off);
            ASSERT_EQ(static_cast<ssize_t>(len), write(c, wire.data() + off, len));
        }
        // The connection stays open until the receiver has what it needs, so the end of the
        // connection cannot be mistaken for lost packets. The flag must be set before the join
        // below, or the join would wait forever.
        while (!bDone.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(c);
    });
    {
        std::lock_guard<std::mutex> lock(g_pktMutex);
        // Empties out the UDP run's packets; otherwise the wait below would be satisfied before
        // anything had come over TCP.
        g_packets.clear();
    }
    ASSERT_EQ(0u, Player_OpenNetStream(m_ulPort, nullptr, 0, "127.0.0.1", ntohs(a.sin_port), 1));
    // Waits at most about ten seconds, then lets the comparison below report what is missing.
    for (int i = 0; i < 1000 && PacketCount() < packets.size(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bDone.store(true);
    server.join();
    close(iListen);
    Player_CloseNetStream(m_ulPort);
    std::vector<Bytes> tcpPackets;
    {
        std::lock_guard<std::mutex> lock(g_pktMutex);
        tcpPackets = g_packets;
    }
    // The same packets in the same order with nothing added: the interleave headers are gone and
    // no RTCP frame has slipped in.
    EXPECT_TRUE(tcpPackets == packets);
    ExpectSameStream(Depack(tcpPackets, 96, CODEC_H264), "src.h264", false, false, true);
}

TEST_F(PeerTest, FfmpegH265OverUdp) {
    MakeVideo("h265", "src.h265");
    const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
    const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
    const std::vector<Bytes> packets = ReceiveUdp(
        FfmpegRtp({"-f", "hevc", "-i", Path("src.h265")}, usLocal, usFrom), usLocal, usFrom);
    // Both ways of packing units must occur in the capture, or the comparison below would say
    // nothing about how the parser handles them.
    EXPECT_TRUE(HasPacketOfType(packets, 48, true));
    EXPECT_TRUE(HasPacketOfType(packets, 49, true));
    ExpectSameStream(Depack(packets, 96, CODEC_H265), "src.h265", true, false);
}

TEST_F(PeerTest, GstreamerH264AndH265OverUdp) {
    for (const std::string strKind : {"h264", "h265"}) {
        const bool bH265 = strKind == "h265";
        MakeVideo(strKind, "src." + strKind);
        {
            std::lock_guard<std::mutex> lock(g_pktMutex);
            // ReceiveUdp returns the whole list, so the first codec's packets have to go before
            // the second run.
            g_packets.clear();
        }
        const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
        const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
        const std::vector<Bytes> packets =
            ReceiveUdp(GstRtp(strKind, Path("src." + strKind), usLocal, usFrom), usLocal, usFrom);
        ExpectSameStream(Depack(packets, 96, bH265 ? CODEC_H265 : CODEC_H264), "src." + strKind,
                         bH265, true);
    }
}

// Pictures of several slices, each slice fragmented: a fragment's end bit
// ends a slice, only the marker ends the picture. ffmpeg decodes the
// pictures we assembled to the same frames (framemd5) as the source.
TEST_F(PeerTest, GstreamerSlicedPicturesStayWhole) {
    for (const std::string strKind : {"h264", "h265"}) {
        const bool bH265 = strKind == "h265";
        const std::string strSource = "sliced." + strKind;
        MakeVideo(strKind, strSource, 4);
        {
            std::lock_guard<std::mutex> lock(g_pktMutex);
            g_packets.clear();
        }
        const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
        const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
        const std::vector<Bytes> packets =
            ReceiveUdp(GstRtp(strKind, Path(strSource), usLocal, usFrom), usLocal, usFrom);
        // Makes sure the slices really were fragmented; with unfragmented slices the end bit this
        // test is about would not occur.
        EXPECT_TRUE(HasPacketOfType(packets, bH265 ? 49 : 28, bH265));
        const Depacked got = Depack(packets, 96, bH265 ? CODEC_H265 : CODEC_H264);
        ExpectSameStream(got, strSource, bH265, true, false, 4);
        // The payloader repeats the parameter sets ahead of every key slice;
        // copies after a picture's first slice would make a reader of the
        // bare stream start a new picture there, so they are left out.
        Bytes whole;
        for (const Bytes &au : got.video) {
            bool bSliceSeen = false;
            for (const Bytes &n : SplitNals(au)) {
                // Parameter sets ahead of the picture's first slice are kept, since the decoder
                // needs them.
                if (bSliceSeen && IsParamSet(n, bH265)) {
                    continue;
                }
                bSliceSeen = bSliceSeen || IsSlice(n, bH265);
                whole.insert(whole.end(), {0, 0, 0, 1});
                whole.insert(whole.end(), n.begin(), n.end());
            }
        }
        WriteFile(Path("got." + strKind), whole);
        const std::string strFormat = bH265 ? " -f hevc -i " : " -f h264 -i ";
        for (const std::string &strName : {strSource, "got." + strKind}) {
            ASSERT_EQ(0, Run("ffmpeg -v error -y" + strFormat + Path(strName) + " -f framemd5 " +
                             Path(strName + ".md5")));
        }
        const std::string strWant = ReadText(Path(strSource + ".md5"));
        // The line for the thirtieth picture, counted from 0, must be present. This guards the
        // comparison below, which would also hold for two empty or equally short results.
        EXPECT_NE(std::string::npos, strWant.find("0,         29,"));
        EXPECT_TRUE(strWant == ReadText(Path("got." + strKind + ".md5"))) << strKind;
    }
}

std::mutex g_msgMutex;
// Filled from the player's callback and read by the test, so access goes through g_msgMutex.
std::vector<std::pair<u32, std::string>> g_streamMsgs;  // code, text
std::atomic<u32> g_pictures{0};

// Keeps the code and text of stream messages and ignores other kinds. The text is copied into a
// string, so nothing depends on pstInfo after the return.
void OnRunMsg(u32 ulKind, TQPLAYER_RUN_INFO_S *pstInfo) {
    if (ulKind != PLAYER_MSG_STREAM) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_msgMutex);
    g_streamMsgs.emplace_back(pstInfo->ulErrCode, pstInfo->szPathName);
}

void OnPicture(u32, TQPLAYER_PICTURE_DATA_S *, void *, void *) { g_pictures.fetch_add(1); }

// Pictures the player does not show (H.265 Range Extensions 4:4:4 12-bit,
// H.264 High 4:4:4) end in one clear report through the run messages, not
// in silence; an 8-bit 4:2:0 stream decodes without it.
TEST_F(PeerTest, PicturesThePlayerCannotShowAreReportedOnce) {
    struct Case {
        const char *kind;
        const char *pixfmt;
        bool shown;
    } cases[] = {
        {"h265", "yuv444p12le", false}, {"h264", "yuv444p", false}, {"h265", "yuv420p", true}};
    ASSERT_EQ(0u, Report_SetRunMsgCB(OnRunMsg));
    // The packets go on to the decoder this time.
    ASSERT_EQ(0u, Player_SetSourceMediaDataCB(m_ulPort, CollectPacket, 1, nullptr));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pixfmt);
        const bool bH265 = std::string(c.kind) == "h265";
        const std::string strFile = Path(std::string("src_") + c.pixfmt + "." + c.kind);
        const std::string strEnc =
            bH265 ? "-c:v libx265 -x265-params keyint=10:bframes=0:log-level=error"
                  : "-c:v libx264 -g 10 -bf 0";
        ASSERT_EQ(0, Run("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 "
                         "-frames:v 30 -pix_fmt " +
                         std::string(c.pixfmt) + " " + strEnc + " " + strFile));
        {
            std::lock_guard<std::mutex> lock(g_msgMutex);
            g_streamMsgs.clear();
        }
        g_pictures = 0;
        // This map has codec numbers of its own: H.265 is 4 and H.264 is 2 here, where the
        // parser's frames carry 8 and 3.
        const TQPLAYER_PAYLOAD_MAP_S map[1] = {{96, 0, bH265 ? 4u : 2u, 90000}};
        ASSERT_EQ(0u, Player_SetPayloadType(m_ulPort, 1, map));
        // Map and picture callback are set before ReceiveUdp opens the stream, so they already
        // apply to the first packet.
        ASSERT_EQ(0u, Player_SetDecodeVideoMediaDataCB(m_ulPort, OnPicture, 1, nullptr));
        const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
        const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
        ReceiveUdp(GstRtp(c.kind, strFile, usLocal, usFrom), usLocal, usFrom);
        std::lock_guard<std::mutex> lock(g_msgMutex);
        std::vector<std::string> reports;
        for (const auto &m : g_streamMsgs) {
            if (m.first == PLAYER_MSG_CODE_UNSUPPORTED_FORMAT) {
                reports.push_back(m.second);
            }
        }
        if (c.shown) {
            EXPECT_GT(g_pictures.load(), 0u);
            EXPECT_TRUE(reports.empty());
        } else {
            EXPECT_EQ(0u, g_pictures.load());
            // Exactly one report, although the stream has 30 pictures that cannot be shown.
            ASSERT_EQ(1u, reports.size());
            EXPECT_NE(std::string::npos, reports[0].find("unsupported picture format"));
        }
    }
    // The callback is set for the whole player and not for one port, so it is taken out again
    // before later tests run.
    Report_SetRunMsgCB(nullptr);
}

TEST_F(PeerTest, DatagramsFromAnotherPortAreNotTaken) {
    MakeVideo("h264", "src.h264");
    const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
    const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
    const u16 usExpected = testsupport::unusedPort(SOCK_DGRAM);
    // The sender uses usFrom while the port is opened for usExpected. Address and destination are
    // right and only the source port differs, so an empty list shows that the source port is
    // checked.
    const std::vector<Bytes> packets = ReceiveUdp(
        FfmpegRtp({"-f", "h264", "-i", Path("src.h264")}, usLocal, usFrom), usLocal, usExpected);
    EXPECT_TRUE(packets.empty());
    // A port with a stream open is not opened over it.
    const u16 usAgain = testsupport::unusedPort(SOCK_DGRAM);
    ASSERT_EQ(0u, Player_OpenNetStream(m_ulPort, nullptr, usAgain, "127.0.0.1", usFrom, 0));
    // The second open is refused with 2, and the checks after it show that the first stream is
    // still in place and can be closed normally.
    EXPECT_EQ(2u, Player_OpenNetStream(m_ulPort, nullptr, testsupport::unusedPort(SOCK_DGRAM),
                                       "127.0.0.1", usFrom, 0));
    EXPECT_EQ(PLAYER_STREAM_NET, Player_GetPort(m_ulPort)->enStreamKind);
    EXPECT_EQ(0u, Player_CloseNetStream(m_ulPort));
    // In a port record 0, not -1, stands for "no socket".
    EXPECT_EQ(0, Player_GetPort(m_ulPort)->recv.stNetInfo.lSocket);
}

TEST_F(PeerTest, FfmpegRtpJpegPicturesRebuildAndDecode) {
    // RTP's JPEG format does not carry Huffman tables, and the receiver puts in the standard ones.
    // The encoder is therefore told to use those; with tables of its own the rebuilt pictures
    // would decode wrongly.
    ASSERT_EQ(0, Run("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -frames:v 5 "
                     "-c:v mjpeg -huffman default -pix_fmt yuvj420p -q:v 4 -f mjpeg " +
                     Path("src.mjpeg")));
    const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
    const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
    const std::vector<Bytes> packets = ReceiveUdp(
        FfmpegRtp({"-f", "mjpeg", "-i", Path("src.mjpeg")}, usLocal, usFrom), usLocal, usFrom);
    // The map has an entry only for payload number 0. JPEG has the fixed number 26 and is
    // recognised without one.
    const Depacked got = Depack(packets, 0, 0);
    ASSERT_EQ(5u, got.video.size());
    EXPECT_EQ(4u, got.videoCodec);
    Bytes all;
    for (const Bytes &pic : got.video) {
        all.insert(all.end(), pic.begin(), pic.end());
    }
    WriteFile(Path("got.mjpeg"), all);
    // The pictures get new JPEG headers on reception, so the files may differ although the images
    // are the same. Both are decoded to raw pixels and those are compared.
    const std::string strDecode = " -f rawvideo -pix_fmt yuv420p ";
    ASSERT_EQ(0, Run("ffmpeg -v error -y -f mjpeg -i " + Path("src.mjpeg") + strDecode +
                     Path("src.yuv")));
    ASSERT_EQ(0, Run("ffmpeg -v error -y -f mjpeg -i " + Path("got.mjpeg") + strDecode +
                     Path("got.yuv")));
    const Bytes want = ReadFile(Path("src.yuv"));
    // Five pictures of 320x240 at one and a half bytes per pixel make 576000 bytes. The check also
    // rules out that two empty files are found equal.
    EXPECT_EQ(5u * 320 * 240 * 3 / 2, want.size());
    EXPECT_TRUE(want == ReadFile(Path("got.yuv")));
}

TEST_F(PeerTest, FfmpegPcmuPacketsAreAudioFrames) {
    ASSERT_EQ(0, Run("ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=8000 -t 1 "
                     "-c:a pcm_mulaw -f mulaw " +
                     Path("src.ul")));
    const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
    const u16 usFrom = testsupport::unusedPort(SOCK_DGRAM);
    const std::vector<Bytes> packets =
        ReceiveUdp(FfmpegRtp({"-f", "mulaw", "-ar", "8000", "-ac", "1", "-i", Path("src.ul")},
                             usLocal, usFrom),
                   usLocal, usFrom);
    const Depacked got = Depack(packets, 0, 0);
    EXPECT_TRUE(got.video.empty());
    // Every audio packet is a frame by itself. Joined together, the frames must give back the
    // source file byte for byte, with no header bytes left in them.
    EXPECT_EQ(packets.size(), got.audio.size());
    EXPECT_EQ(0u, got.audioCodec);
    Bytes all;
    for (const Bytes &f : got.audio) {
        all.insert(all.end(), f.begin(), f.end());
    }
    EXPECT_TRUE(ReadFile(Path("src.ul")) == all);
}

}  // namespace

namespace net_recv_ssrc {

// Builds a 12-byte RTP header, with version 2 in 0x80 and a timestamp of zero, followed by four
// payload bytes that start like an H.264 slice. The payload number fills the whole second byte, so
// a value below 128 leaves the marker bit clear.
Bytes RtpOf(u8 ucPt, u16 usSeq, u32 ulSsrc) {
    Bytes p = {0x80, ucPt, static_cast<u8>(usSeq >> 8), static_cast<u8>(usSeq), 0, 0, 0, 0};
    // Appends the SSRC high byte first: 0x1111 becomes 00 00 11 11 in bytes 8 to 11, where SsrcOf
    // reads it.
    for (int i = 3; i >= 0; --i) p.push_back(static_cast<u8>(ulSsrc >> (8 * i)));
    p.insert(p.end(), {0x41, 0x9a, 0x9a, 0x9a});
    return p;
}

u32 SsrcOf(const Bytes &p) {
    // The top bytes are widened to u32 before the shift; as int, a first byte of 0x80 or more
    // would not fit after a shift by 24.
    return (static_cast<u32>(p[8]) << 24) | (static_cast<u32>(p[9]) << 16) |
           (static_cast<u32>(p[10]) << 8) | p[11];
}

}  // namespace net_recv_ssrc

// Video and audio from one server port under one payload number are told
// apart by their SSRCs (the ones SETUP named, or, unnamed, the first each
// track was seen to send); a third sender on that port is not taken.
TEST_F(PeerTest, TracksOnOnePortAreToldApartBySsrcAndOtherSendersAreLeftOut) {
    using net_recv_ssrc::RtpOf;
    using net_recv_ssrc::SsrcOf;
    constexpr u32 kVideo = 0x1111, kAudio = 0x2222, kStray = 0x3333;
    struct Case {
        const char *name;
        bool bNamed;
        u32 ulTracks;
    };
    for (const Case &c :
         {Case{"named", true, 2}, Case{"first seen", false, 2}, Case{"one track", false, 1}}) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(g_pktMutex);
            g_packets.clear();
        }
        u16 usFrom = 0;
        // One bound socket sends for all three SSRCs, so neither address nor port can tell the
        // senders apart.
        const int iSender = net_test::BoundSocket(SOCK_DGRAM, &usFrom);
        const u16 usLocal = testsupport::unusedPort(SOCK_DGRAM);
        // The audio shares the video's number on the wire; the map names it
        // by a number of its own.
        const TQPLAYER_PAYLOAD_MAP_S map[2] = {{96, 0, 2, 90000}, {97, 1, 0, 8000}};
        // With one track only the first entry of the map is passed on, so the audio entry does not
        // exist in that case.
        ASSERT_EQ(0u, Player_SetPayloadType(m_ulPort, c.ulTracks, map));
        ASSERT_EQ(0u, Player_OpenNetStream(m_ulPort, "127.0.0.1", usLocal, "127.0.0.1", usFrom, 0));
        const u16 ausPorts[2] = {usFrom, usFrom};
        ASSERT_EQ(0u, Player_SetNetStreamSourcePorts(m_ulPort, ausPorts, c.ulTracks));
        const u32 aulNamed[2] = {kVideo, kAudio};
        if (c.bNamed) {
            // The SSRCs are given once the stream is open, but before the first packet is sent.
            ASSERT_EQ(0u, Player_SetNetStreamTrackSsrcs(m_ulPort, aulNamed, 2));
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(usLocal);
        // Unnamed, the audio is told by being the second SSRC of the number.
        std::vector<u32> order = {kVideo, kAudio, kStray, kVideo, kStray, kAudio, kVideo};
        // With a single track the first SSRC seen claims it, and later packets with another SSRC
        // have no track to go to. In the two-track order above, video and audio come before the
        // stray for the same reason.
        if (c.ulTracks == 1) order = {kVideo, kStray, kVideo, kStray, kVideo};
        u16 usSeq = 1;
        for (u32 ulSsrc : order) {
            const Bytes p = RtpOf(96, usSeq++, ulSsrc);
            sendto(iSender, p.data(), p.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
        }
        // Of the seven packets for two tracks two are strays, leaving 5; of the five for one track
        // two are strays, leaving 3.
        const size_t ulWant = c.ulTracks == 1 ? 3 : 5;
        for (int i = 0; i < 300 && PacketCount() < ulWant; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Nothing more is on its way: a last video packet closes the run.
        const Bytes last = RtpOf(96, usSeq++, kVideo);
        // Packets from one socket over loopback arrive in order, so once this one is in the list,
        // a stray sent earlier and wrongly accepted would be in it too.
        sendto(iSender, last.data(), last.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
        for (int i = 0; i < 300 && PacketCount() < ulWant + 1; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Player_CloseNetStream(m_ulPort);
        close(iSender);
        std::lock_guard<std::mutex> lock(g_pktMutex);
        // The accepted packets plus the closing one; a stray taken by mistake makes the count too
        // high.
        ASSERT_EQ(ulWant + 1, g_packets.size());
        for (const Bytes &p : g_packets) {
            EXPECT_NE(kStray, SsrcOf(p));
            // The audio was sent as 96 but arrives with 97 in its header: the port rewrites the
            // payload number to the one the map gives the track. The mask leaves out the marker
            // bit.
            EXPECT_EQ(SsrcOf(p) == kAudio ? 97 : 96, p[1] & 0x7F) << std::hex << SsrcOf(p);
        }
    }
}
