/*
 * Checks a port's network side at two levels. Plain tests call the NAT packet builder, the rate
 * counters and the TCP frame cutter directly, with hand-made records and a scripted reader in
 * place of a socket. The fixture tests then run a whole port against loopback sockets: the test
 * plays the device and sends RTP, and callbacks count what comes through under a lock the test
 * waits on. Parsed pictures are counted, not decoded ones, so a few bytes of slice data serve as a
 * picture.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vextal/play/xplayer.h"
#include "vextal/play/xplayer_port.h"

namespace {

using Bytes = std::vector<u8>;
using namespace vextal_play;

// The marker bit is set on every packet, so each one ends a picture of its own and the parsed
// count equals the number of packets accepted.
Bytes Rtp(u16 usSeq, u32 ulTs, const Bytes &payload) {
  Bytes b = {0x80,
             static_cast<u8>(0x80 | 96),
             static_cast<u8>(usSeq >> 8),
             static_cast<u8>(usSeq),
             static_cast<u8>(ulTs >> 24),
             static_cast<u8>(ulTs >> 16),
             static_cast<u8>(ulTs >> 8),
             static_cast<u8>(ulTs),
             1,
             2,
             3,
             4};
  b.insert(b.end(), payload.begin(), payload.end());
  return b;
}

Bytes Interleaved(u8 ucChannel, const Bytes &pkt) {
  // The length is big-endian and leaves out these four bytes: kIdr makes a 17-byte RTP packet, so
  // the header is 24 00 00 11.
  Bytes b = {0x24, ucChannel, static_cast<u8>(pkt.size() >> 8), static_cast<u8>(pkt.size())};
  b.insert(b.end(), pkt.begin(), pkt.end());
  return b;
}

// The low five bits of the first byte are the H.264 unit type: 5 for an IDR slice, 1 for any other
// slice.
const Bytes kIdr = {0x65, 0x88, 0x84, 0x21, 0x0F};
const Bytes kSlice = {0x41, 0x9A, 0x02, 0x03};

// The text fills at most 16 bytes and is zero-padded to 18: ten letters get eight zeros, and
// nineteen lose their last three. With the ten fixed bytes that makes 28, of which the header
// announces 0x18, or 24, after its own four.
TEST(XxNetTest, NatPacketCarriesTheSessionText) {
  struct Case {
    const char *session;
    Bytes tail;
  } cases[] = {
      {"ABCDEFGHIJKLMNOP",
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0, 0}},
      {"ABCDEFGHIJ", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"ABCDEFGHIJKLMNOPQRS",
       {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0, 0}}};
  for (const Case &c : cases) {
    NatRecord stNat;
    XXNET_SetNatParam(1, c.session, &stNat);
    u8 out[kNatPacketLen];
    XXNET_BuildNatPacket(stNat, out);
    Bytes want = {0x24, 0x00, 0x00, 0x18, 0xFF, 0xFD, 0x00, 0x30, 0x00, 0x01};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(want, Bytes(out, out + kNatPacketLen)) << c.session;
  }
}

TEST(XxNetTest, RateWindowsFollowTheClock) {
  TrafficStats st;
  // The first call leaves the rate at 0. The second divides the sum of both by the whole time:
  // 250000 * 1000 / 2501 = 99960, in bytes per second.
  XXNET_CalcBitRate(100000, &st, 1000);
  EXPECT_EQ(0u, st.ulByteRate.load());
  XXNET_CalcBitRate(150000, &st, 2501);  // 250000 bytes in 2.501 s
  EXPECT_EQ(99960u, st.ulByteRate.load());
  for (int i = 0; i < 10; ++i) {
    XXNET_CalcPacketRate(&st, 100 + i);
  }
  // A loss has its own counter and does not add to the packets: ten calls and one more give 11,
  // beside 1 lost.
  XXNET_CountLostPacket(&st);
  XXNET_CalcPacketRate(&st, 1200);
  EXPECT_EQ(11u, st.ulPackets5s.load());
  EXPECT_EQ(1u, st.ulLost5s.load());
}

// Feeds the reassembly from a script of reads.
struct Script {
  std::vector<Bytes> reads;
  size_t next = 0;
};

// Hands out one scripted read per call. Once the script is used up it still returns 0 and leaves
// *pulLen as the caller set it.
u32 ScriptRead(void *pCtx, u8 *pucBuf, u32 ulRoom, u32 *pulLen) {
  auto *s = static_cast<Script *>(pCtx);
  if (s->next < s->reads.size()) {
    const Bytes &r = s->reads[s->next++];
    EXPECT_LE(r.size(), ulRoom);
    std::memcpy(pucBuf, r.data(), r.size());
    *pulLen = static_cast<u32>(r.size());
  }
  return 0;
}

// The frames the reassembly cuts out of a script, in order.
std::vector<Bytes> CutFrames(Script script) {
  PortRecord port;
  port.recv.assign(20480, 0);
  port.spare.assign(20480, 0);
  std::vector<Bytes> frames;
  // Forty calls are more than any script here needs, so the later ones find no data; a call
  // without a frame must return 529.
  for (int round = 0; round < 40; ++round) {
    const u32 ulRet = XXPlayer_RecvTcpFrame(&port, ScriptRead, &script);
    if (ulRet == 0) {
      frames.emplace_back(port.recv.begin(), port.recv.begin() + port.ulRecvLen);
      // Marks the frame as taken before the next call. Bytes read beyond it must still come out
      // later, as the case with two frames in one read demands.
      port.ulRecvLen = 0;
    } else {
      EXPECT_EQ(529u, ulRet);
    }
  }
  return frames;
}

TEST(XxNetTest, InterleavedFramesAreCutFromTheTcpStream) {
  const Bytes a = Interleaved(0, Rtp(1, 1, kIdr));
  const Bytes b = Interleaved(0, Rtp(2, 2, kSlice));
  const Bytes rtcp = Interleaved(1, {0x80, 0xC8, 0, 1});
  Bytes huge = {0x24, 0x00, 0x28, 0x01};  // 10241 bytes announced
  // In the garbage case 0x24 is followed by 0x07, so the marker byte alone must not start a frame:
  // read as a header with the next bytes, 24 00, it would announce 9216 bytes and swallow the real
  // frame.
  struct Case {
    const char *name;
    std::vector<Bytes> reads;
    std::vector<Bytes> frames;
  } cases[] = {
      {"garbage before the marker", {Bytes{0x01, 0x02, 0x24, 0x07}, a}, {a}},
      {"two frames in one read", {Bytes(a.begin(), a.end()), b}, {a, b}},
      {"rtcp channel skipped", {rtcp, a}, {a}},
      {"split header", {Bytes(a.begin(), a.begin() + 2), Bytes(a.begin() + 2, a.end())}, {a}},
      {"oversize length drops what is held", {huge, a}, {a}},
  };
  // Joins both frames into a single 41-byte read, replacing the two separate reads in the table.
  cases[1].reads = {[&] {
    Bytes both = a;
    both.insert(both.end(), b.begin(), b.end());
    return both;
  }()};
  for (const Case &c : cases) {
    Script s;
    s.reads = c.reads;
    EXPECT_EQ(c.frames, CutFrames(s)) << c.name;
  }
}

struct Counter {
  std::mutex lock;
  std::condition_variable cv;
  size_t parsed = 0;
  size_t sources = 0;
  bool Wait(size_t n) {
    std::unique_lock<std::mutex> guard(lock);
    return cv.wait_for(guard, std::chrono::seconds(5), [&] { return parsed >= n; });
  }
};

void OnParsed(u32, void *, u64, u64, void *pUser3, u32) {
  auto *c = static_cast<Counter *>(pUser3);
  std::lock_guard<std::mutex> guard(c->lock);
  ++c->parsed;
  c->cv.notify_all();
}

// Wakes nobody, since waiting is done on parsed alone; sources is read after the stream is closed.
void OnSource(u32, const u8 *, u32, u32, u64, u64, void *pUser3, u32) {
  auto *c = static_cast<Counter *>(pUser3);
  std::lock_guard<std::mutex> guard(c->lock);
  ++c->sources;
}

// Binding to port 0 lets the kernel pick a free port, which getsockname then reports. The caller
// closes the descriptor.
int Bound(int type, u16 *pusPort) {
  const int fd = socket(AF_INET, type, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof(a));
  socklen_t n = sizeof(a);
  getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
  *pusPort = ntohs(a.sin_port);
  return fd;
}

class XPlayerNetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0u, XPlayer_Startup());
    ASSERT_EQ(0u, XPlayer_GetPort(&port));
    ASSERT_EQ(0u, XPlayer_SetParseVideoDataCB(port, OnParsed, 1, 0, 0, &counter));
    ASSERT_EQ(0u, XPlayer_SetSourceMediaDataCB(port, OnSource, 1, 0, 0, &counter));
  }
  void TearDown() override {
    // The TCP test frees the port itself, so the result is not checked here.
    XPlayer_FreePort(port);
    XPlayer_Cleanup();
  }
  u32 port = 0;
  Counter counter;
};

TEST_F(XPlayerNetTest, UdpTakesTheDevicesDatagramsOnly) {
  u16 usDevice = 0;
  u16 usOther = 0;
  u16 usLocal = 0;
  const int device = Bound(SOCK_DGRAM, &usDevice);
  const int other = Bound(SOCK_DGRAM, &usOther);
  const int probe = Bound(SOCK_DGRAM, &usLocal);
  close(probe);  // a free local port for the player
  ASSERT_EQ(0u, XPlayer_OpenNetStream(port, "127.0.0.1", usLocal, "127.0.0.1", usDevice, 0));
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(usLocal);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto send = [&](int fd, const Bytes &p) {
    sendto(fd, p.data(), p.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof(to));
  };
  // Sent before any NAT mode is set: they wait in the socket.
  send(device, Rtp(1, 90, kIdr));
  // These repeat the device's sequence numbers and times but come from another port. Were they let
  // in, sources would exceed 3.
  send(other, Rtp(2, 180, kSlice));
  send(other, Rtp(3, 270, kSlice));
  ASSERT_EQ(0u, XPlayer_SetNatParam(port, 2, "unused"));
  send(device, Rtp(2, 180, kSlice));
  send(device, Rtp(3, 270, kSlice));
  ASSERT_TRUE(counter.Wait(3));
  // Closed before the lock is taken, because the callbacks need the same lock to finish and the
  // counts must no longer change.
  XPlayer_CloseNetStream(port);
  std::lock_guard<std::mutex> guard(counter.lock);
  EXPECT_EQ(3u, counter.parsed);
  EXPECT_EQ(3u, counter.sources);
  close(device);
  close(other);
}

TEST_F(XPlayerNetTest, TcpSendsTheNatPacketOnceThenReadsInterleavedFrames) {
  u16 usDevice = 0;
  const int listener = Bound(SOCK_STREAM, &usDevice);
  // The kernel completes a connection into the backlog, so the player can connect before this same
  // thread reaches accept.
  ASSERT_EQ(0, listen(listener, 1));
  ASSERT_EQ(0u, XPlayer_OpenNetStream(port, "127.0.0.1", 0, "127.0.0.1", usDevice, 1));
  const int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_EQ(0u, XPlayer_SetNatParam(port, 1, "SESSION-0123456789"));
  u8 nat[kNatPacketLen];
  size_t got = 0;
  // TCP may deliver the packet in pieces, so read until all of it is there.
  while (got < sizeof(nat)) {
    const ssize_t n = recv(peer, nat + got, sizeof(nat) - got, 0);
    ASSERT_GT(n, 0);
    got += static_cast<size_t>(n);
  }
  NatRecord want;
  XXNET_SetNatParam(1, "SESSION-0123456789", &want);
  u8 wantBytes[kNatPacketLen];
  XXNET_BuildNatPacket(want, wantBytes);
  EXPECT_EQ(Bytes(wantBytes, wantBytes + kNatPacketLen), Bytes(nat, nat + kNatPacketLen));
  Bytes stream = {0x13, 0x37};  // noise before the first marker
  for (const Bytes &f :
       {Interleaved(0, Rtp(1, 90, kIdr)), Interleaved(1, {0x80, 0xC8, 0x00, 0x01}),
        Interleaved(0, Rtp(2, 180, kSlice)), Interleaved(0, Rtp(3, 270, kSlice))}) {
    stream.insert(stream.end(), f.begin(), f.end());
  }
  ASSERT_EQ(static_cast<ssize_t>(stream.size()), send(peer, stream.data(), stream.size(), 0));
  ASSERT_TRUE(counter.Wait(3));
  // The mode was set to 1 and reads 3 once the NAT packet has gone out and frames are flowing.
  EXPECT_EQ(3u, GetPortRecord(port)->stNat.ulMode.load());
  XPlayer_FreePort(port);  // closes the stream, joins its threads
  char extra = 0;
  // A result of 0 means the other end closed with nothing left to read; a stray byte would give 1.
  // The port must be freed first, or this call would block.
  EXPECT_EQ(0, recv(peer, &extra, 1, 0));  // nothing but the one NAT packet
  close(peer);
  close(listener);
}

}  // namespace
