// H.264 and H.265 files sent by GStreamer's RTP payloaders (FU-A, STAP-A,
// parameter sets in band) decode on a port's network stream, over UDP and
// over interleaved TCP, to ffmpeg's pictures frame for frame, as the same
// packets do through the media player's own port.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "player/core/codec_test_support.h"
#include "player/core/module_render.h"
#include "player/core/net_recv.h"
#include "player/core/player_manager.h"
#include "testsupport/peer_process.h"
#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_port.h"

namespace {

using Bytes = std::vector<u8>;
using codec_test::TempDir;

// Must agree with the -frames:v 20 given to ffmpeg in SetUp.
constexpr size_t kFrames = 20;
// Pictures a decoder may keep until more data come.
constexpr size_t kDecoderLatency = 4;

// Collects the MD5 of each picture in order of arrival. The player's callbacks add to it while the
// test thread waits, so md5s is guarded by the lock.
struct Pictures {
  std::mutex lock;
  std::condition_variable cv;
  std::vector<std::string> md5s;

  void Add(const uint8_t *const planes[3], const uint32_t lines[3], u32 ulWidth, u32 ulHeight) {
    // Hashed before the lock is taken, so a waiting test is not held up by the work.
    const std::string md5 =
        codec_test::Md5Yuv420(planes, lines, static_cast<int>(ulWidth), static_cast<int>(ulHeight));
    std::lock_guard<std::mutex> guard(lock);
    md5s.push_back(md5);
    cv.notify_all();
  }
  // Returns false if fewer than n pictures have come after 10 seconds.
  bool Wait(size_t n) {
    std::unique_lock<std::mutex> guard(lock);
    return cv.wait_for(guard, std::chrono::seconds(10), [&] { return md5s.size() >= n; });
  }
  // Every picture that came is ffmpeg's picture of the same place, and no
  // more than the decoder's latency are missing.
  void ExpectFfmpegs(const std::vector<std::string> &want) {
    // With 20 pictures wanted this waits for 16. The list must hold at least kDecoderLatency
    // entries, or the unsigned subtraction wraps; SetUp makes sure of it.
    ASSERT_TRUE(Wait(want.size() - kDecoderLatency)) << md5s.size();
    std::lock_guard<std::mutex> guard(lock);
    // More than the awaited number may have come by now. This bound also keeps the range below
    // from running past the end of want.
    ASSERT_LE(md5s.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(want.begin(), want.begin() + static_cast<long>(md5s.size())),
              md5s);
  }
};

// pUser3 is the Pictures object registered in OpenXPort. The planes are hashed inside the call, so
// no pointer to them is kept.
void OnXPicture(u32, void *pRecord, u64, u64, void *pUser3, u32) {
  const auto *rec = static_cast<XPLAYER_DECODED_PICTURE_S *>(pRecord);
  const uint8_t *planes[3] = {rec->apucPlane[0], rec->apucPlane[1], rec->apucPlane[2]};
  const uint32_t lines[3] = {rec->aulLineSize[0], rec->aulLineSize[1], rec->aulLineSize[2]};
  static_cast<Pictures *>(pUser3)->Add(planes, lines, rec->ulWidth, rec->ulHeight);
}

void OnPlayerPicture(u32, TQPLAYER_PICTURE_DATA_S *pstData, void *pvUser, void *) {
  const uint8_t *planes[3] = {pstData->pucData[0], pstData->pucData[1], pstData->pucData[2]};
  const uint32_t lines[3] = {static_cast<uint32_t>(pstData->lLineSize[0]),
                             static_cast<uint32_t>(pstData->lLineSize[1]),
                             static_cast<uint32_t>(pstData->lLineSize[2])};
  static_cast<Pictures *>(pvUser)->Add(planes, lines, pstData->ulWidth, pstData->ulHeight);
}

sockaddr_in Loopback(u16 usPort) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(usPort);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// With *pusPort 0 the kernel picks a free port, which getsockname reads back for the caller. The
// caller closes the descriptor.
int Bound(int type, u16 *pusPort) {
  const int fd = socket(AF_INET, type, 0);
  sockaddr_in a = Loopback(*pusPort);
  EXPECT_EQ(0, bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a)));
  socklen_t n = sizeof(a);
  getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
  *pusPort = ntohs(a.sin_port);
  return fd;
}

// The packets GStreamer's payloader makes of a Matroska file, caught on a
// local socket: units of up to 1000 bytes, smaller ones of a picture
// aggregated, larger ones fragmented.
std::vector<Bytes> CatchPackets(const char *pcKind, const std::string &strFile, u8 ucPt) {
  u16 usCatch = 0;
  const int fd = Bound(SOCK_DGRAM, &usCatch);
  // Nothing is read until the sender has finished, so the whole stream has to fit in the socket's
  // buffer. The kernel may grant less than asked; SetUp's sequence check would show packets lost
  // in the middle.
  const int iBuf = 8 << 20;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &iBuf, sizeof(iBuf));
  const u16 usFrom = static_cast<u16>(testsupport::unusedPort(SOCK_DGRAM));
  EXPECT_EQ(0, testsupport::runToEnd({"/usr/bin/python3",
                                      TALVEX_SOURCE_DIR "/tools/gst_rtp_send.py", pcKind, strFile,
                                      "127.0.0.1", std::to_string(usCatch), std::to_string(usFrom),
                                      std::to_string(ucPt), "--mtu=1000", "--aggregate"}));
  // The sender has ended, so an empty buffer means there is no more to come: recv then fails at
  // once and ends the loop instead of blocking.
  fcntl(fd, F_SETFL, O_NONBLOCK);
  std::vector<Bytes> packets;
  // Larger than any UDP datagram, so none is cut short.
  Bytes buf(65536);
  for (;;) {
    const ssize_t n = recv(fd, buf.data(), buf.size(), 0);
    if (n <= 0) {
      break;
    }
    packets.emplace_back(buf.begin(), buf.begin() + n);
  }
  close(fd);
  return packets;
}

// Bytes 4 to 7 of the RTP header, high byte first: 00 00 0E 10 gives 3600, which is 40 ms on a 90
// kHz clock.
u32 TimeStamp(const Bytes &p) {
  return (static_cast<u32>(p[4]) << 24) | (static_cast<u32>(p[5]) << 16) |
         (static_cast<u32>(p[6]) << 8) | p[7];
}

// Hands the packets over at the stream's own rate: 25 pictures a second.
void FeedAtStreamRate(const std::vector<Bytes> &packets,
                      const std::function<void(const Bytes &)> &send) {
  for (size_t i = 0; i < packets.size(); ++i) {
    // Packets of one picture share a time stamp and go out back to back; the pause comes only
    // where the stamp changes, 19 times for 20 pictures.
    if (i > 0 && TimeStamp(packets[i]) != TimeStamp(packets[i - 1])) {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    send(packets[i]);
  }
}

// A failed ASSERT leaves only this function, so the feeding loop goes on with the next packet.
void SendUdp(int fd, u16 usTo, const Bytes &p) {
  const sockaddr_in to = Loopback(usTo);
  ASSERT_EQ(static_cast<ssize_t>(p.size()),
            sendto(fd, p.data(), p.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to)));
}

// One codec to test. ucPt also tells the codecs apart in SetUp: 96 is taken as H.264, anything
// else as H.265.
struct Case {
  const char *kind;
  u8 ucPt;
  u32 ulPlayerCodec;  // the media player's payload-map code
  const char *encoder;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Case &c, std::ostream *os) { *os << c.kind; }

// Without B-frames pictures leave the decoder in the order they were sent. Slices of up to 1200
// bytes exceed the payloader's 1000, which gives fragments, while the small parameter sets can be
// aggregated.
const Case kCases[] = {
    {"h264", 96, 2,
     "-c:v libx264 -bf 0 -tune zerolatency -x264-params slice-max-size=1200 -f "
     "h264"},
    {"h265", 108, 4, "-c:v libx265 -x265-params bframes=0:log-level=none -f hevc"},
};

class XPlayerRtpPeerTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case &c = GetParam();
    const std::string file = dir.File(std::string("in.") + c.kind);
    ASSERT_TRUE(
        codec_test::Ffmpeg("-f lavfi -i testsrc=size=320x240:rate=25 "
                           "-frames:v 20 -pix_fmt yuv420p " +
                               std::string(c.encoder),
                           file));
    // Taken from the raw stream; the container made next copies the coded data unchanged, so these
    // sums hold for the packets too.
    want = codec_test::FrameMd5(file);
    ASSERT_EQ(kFrames, want.size());
    // In a container the pictures have their time stamps, which the
    // payloader puts in the packets.
    const std::string mkv = dir.File(std::string("in.") + c.kind + ".mkv");
    ASSERT_TRUE(codec_test::Ffmpeg(
        std::string("-r 25 -f ") + (c.ucPt == 96 ? "h264" : "hevc") + " -i '" + file + "' -c copy",
        mkv));
    packets = CatchPackets(c.kind, mkv, c.ucPt);
    ASSERT_FALSE(packets.empty());
    std::set<u32> stamps;
    std::set<u8> kinds;
    for (const Bytes &p : packets) {
      stamps.insert(TimeStamp(p));
      // The payload starts at byte 12, after an RTP header without extras. H.264 keeps the unit
      // type in the low five bits (0x7C gives 28), H.265 in the six bits above the lowest (0x62
      // gives 49).
      kinds.insert(c.ucPt == 96 ? p[12] & 0x1F : (p[12] >> 1) & 0x3F);
    }
    EXPECT_EQ(kFrames, stamps.size());
    // Aggregated and fragmented units both travel.
    EXPECT_EQ(1u, kinds.count(c.ucPt == 96 ? 24 : 48));
    EXPECT_EQ(1u, kinds.count(c.ucPt == 96 ? 28 : 49));
    // All of them caught, in order.
    for (size_t i = 1; i < packets.size(); ++i) {
      // The casts let the sequence number wrap: 65535 is followed by 0.
      ASSERT_EQ(static_cast<u16>(((packets[i - 1][2] << 8) | packets[i - 1][3]) + 1),
                static_cast<u16>((packets[i][2] << 8) | packets[i][3]))
          << i;
    }
  }

  // The test's part of a port on the older SDK's player.
  void OpenXPort(u32 *pulPort) {
    ASSERT_EQ(0u, XPlayer_Startup());
    ASSERT_EQ(0u, XPlayer_GetPort(pulPort));
    // Set before a stream is opened, so the first picture already finds the callback.
    ASSERT_EQ(0u, XPlayer_SetDecodeVideoMediaDataCB(*pulPort, OnXPicture, 1, 0, 0, &pictures));
  }

  TempDir dir;
  std::vector<std::string> want;
  std::vector<Bytes> packets;
  // The players hold its address, so a port must be freed before the fixture goes away.
  Pictures pictures;
};

TEST_P(XPlayerRtpPeerTest, UdpStreamDecodesAsFfmpegDoes) {
  u32 port = 0;
  OpenXPort(&port);
  u16 usDevice = 0;
  // The sending socket is bound first, because the port under test is opened with its number as
  // the remote one.
  const int device = Bound(SOCK_DGRAM, &usDevice);
  const u16 usLocal = static_cast<u16>(testsupport::unusedPort(SOCK_DGRAM));
  ASSERT_EQ(0u, XPlayer_OpenNetStream(port, "127.0.0.1", usLocal, "127.0.0.1", usDevice, 0));
  ASSERT_EQ(0u, XPlayer_SetNatParam(port, 2, "unused"));
  FeedAtStreamRate(packets, [&](const Bytes &p) { SendUdp(device, usLocal, p); });
  // Has to come before the port is freed, since the port's threads are still decoding while it
  // waits.
  pictures.ExpectFfmpegs(want);
  XPlayer_FreePort(port);
  XPlayer_Cleanup();
  close(device);
}

// Transport 4 reads the same interleaved frames and holds a packet
// converter while its stream is open.
TEST_P(XPlayerRtpPeerTest, InterleavedTcpStreamDecodesAsFfmpegDoes) {
  for (const u32 ulTransport : {1u, 4u}) {
    SCOPED_TRACE(ulTransport);
    u32 port = 0;
    OpenXPort(&port);
    u16 usDevice = 0;
    const int listener = Bound(SOCK_STREAM, &usDevice);
    ASSERT_EQ(0, listen(listener, 1));
    // A connection can complete in the listen backlog before accept is called, so this one thread
    // can play both ends.
    ASSERT_EQ(0u, XPlayer_OpenNetStream(port, "127.0.0.1", 0, "127.0.0.1", usDevice, ulTransport));
    EXPECT_EQ(ulTransport == 4, vextal_play::GetPortRecord(port)->pstConverter != nullptr);
    const int peer = accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    ASSERT_EQ(0u, XPlayer_SetNatParam(port, 1, "SESSION-0123456789"));
    // The device reads the NAT packet before it sends anything.
    u8 nat[vextal_play::kNatPacketLen];
    // TCP may deliver the packet in pieces, so reading goes on until all of it is in.
    for (size_t got = 0; got < sizeof(nat);) {
      const ssize_t n = recv(peer, nat + got, sizeof(nat) - got, 0);
      ASSERT_GT(n, 0);
      got += static_cast<size_t>(n);
    }
    u16 usRtcpSeq = 0;
    FeedAtStreamRate(packets, [&](const Bytes &p) {
      // Marker, channel 0 and the length with the high byte first: a packet of 1000 bytes gets 24
      // 00 03 E8.
      Bytes frame = {0x24, 0x00, static_cast<u8>(p.size() >> 8), static_cast<u8>(p.size())};
      frame.insert(frame.end(), p.begin(), p.end());
      // Every 16th packet carries the report in the same send. Its length field of 8 covers the
      // bytes from 0x80 on, and the receiver must step over exactly those to find the next '$'.
      if (++usRtcpSeq % 16 == 0) {
        // A receiver report on the control channel now and then.
        const Bytes rtcp = {0x24, 0x01, 0x00, 0x08, 0x80, 0xC9, 0x00, 0x01, 1, 2, 3, 4};
        frame.insert(frame.end(), rtcp.begin(), rtcp.end());
      }
      ASSERT_EQ(static_cast<ssize_t>(frame.size()), send(peer, frame.data(), frame.size(), 0));
    });
    pictures.ExpectFfmpegs(want);
    EXPECT_EQ(0u, XPlayer_CloseNetStream(port));
    // Checked while the port is still allocated, as the record is looked up by port.
    EXPECT_EQ(nullptr, vextal_play::GetPortRecord(port)->pstConverter);
    XPlayer_FreePort(port);
    XPlayer_Cleanup();
    close(peer);
    close(listener);
    std::lock_guard<std::mutex> guard(pictures.lock);
    // The fixture serves both transports. Sums left from the first would satisfy the second's wait
    // at once and make its count too high.
    pictures.md5s.clear();
  }
}

// Sends the packets to the other player as a cross-check: if this passes where the UDP test fails,
// the packets themselves are not the cause.
TEST_P(XPlayerRtpPeerTest, MediaPlayersOwnPortDecodesTheSamePacketsAsFfmpegDoes) {
  const Case &c = GetParam();
  ASSERT_EQ(0u, Player_Startup());
  u32 port = 0;
  ASSERT_EQ(0u, Player_AllocPort(&port));
  const TQPLAYER_PAYLOAD_MAP_S map[1] = {{c.ucPt, 0, c.ulPlayerCodec, 90000}};
  // The payload map and the callback are both in place before the stream opens, so the first
  // packet meets a port that is fully set up.
  ASSERT_EQ(0u, Player_SetPayloadType(port, 1, map));
  ASSERT_EQ(0u, Player_SetDecodeVideoMediaDataCB(port, OnPlayerPicture, 1, &pictures));
  u16 usDevice = 0;
  const int device = Bound(SOCK_DGRAM, &usDevice);
  const u16 usLocal = static_cast<u16>(testsupport::unusedPort(SOCK_DGRAM));
  ASSERT_EQ(0u, Player_OpenNetStream(port, "127.0.0.1", usLocal, "127.0.0.1", usDevice, 0));
  FeedAtStreamRate(packets, [&](const Bytes &p) { SendUdp(device, usLocal, p); });
  pictures.ExpectFfmpegs(want);
  Player_CloseNetStream(port);
  Player_FreePort(port);
  Player_Cleanup();
  close(device);
}

INSTANTIATE_TEST_SUITE_P(Codecs, XPlayerRtpPeerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                           // Becomes the end of each test's name, so it must be unique and hold
                           // only letters, digits and underscores.
                           return std::string(info.param.kind);
                         });

}  // namespace
