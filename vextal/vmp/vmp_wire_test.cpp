#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "vextal/vmp/vmp_cls.h"
#include "vextal/vmp/vmp_fill.h"
#include "vextal/vmp/vmp_msg.h"

using namespace vextal;
using namespace vextal::vmp;

namespace {

std::vector<uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> v;
  for (int b : list) v.push_back(static_cast<uint8_t>(b));
  return v;
}

// A response of one code holding IEs of the given (id, length), values zero.
std::vector<uint8_t> response(uint16_t code, std::initializer_list<std::pair<int, int>> ies) {
  Msg m = createMsg();
  m.data()[kOffType] = kTypeRspOk;
  wr16(m.data() + kOffCode, code);
  for (auto [id, len] : ies) addIE(m, static_cast<uint16_t>(id), static_cast<uint16_t>(len));
  return m.buf;
}

int decode(uint16_t code, const std::vector<uint8_t> &rsp, MsgCls **keep = nullptr) {
  MsgCls *cls = newMsgCls(code);
  setRspMsg(*cls, rsp.data(), rsp.size());
  int rc = decodeRsp(*cls);
  if (keep)
    *keep = cls;
  else
    freeMsgCls(cls);
  return rc;
}

void setSession(SdkUser &u, uint32_t handle) {
  std::memset(u.vmp.session, 0, 48);
  wr16(u.vmp.session, 2);
  wr16(u.vmp.session + 2, 44);
  for (int i = 0; i < 20; ++i) u.vmp.session[4 + i] = static_cast<uint8_t>(0xA0 + i);
  wr32(u.vmp.session + 24, handle);
}

}  // namespace

TEST(VmpWire, KeepAliveIs84BytesOnTheWire) {
  SdkUser u;
  setSession(u, 7);
  u.vmp.seq = 6;
  MsgCls *cls = nullptr;
  ASSERT_EQ(SDK_FillKeepAliveMsg(u, &cls), 0);
  const auto &b = cls->req.buf;
  ASSERT_EQ(b.size(), 84u);
  auto head = bytes({0xBC, 0xBC, 0x05, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 36), head);
  EXPECT_EQ(0, std::memcmp(b.data() + 36, u.vmp.session, 48));
  freeMsgCls(cls);
}

TEST(VmpWire, DeviceInformationRequestHasNoBody) {
  SdkUser u;
  MsgCls *cls = nullptr;
  ASSERT_EQ(SDK_FillGetDevInfoMsg(u, &cls), 0);
  EXPECT_EQ(cls->req.size(), 36u);
  freeMsgCls(cls);
}

TEST(VmpWire, SuccessiveFillsTakeSuccessiveSequences) {
  SdkUser u;
  u.vmp.seq = 4999;
  MsgCls *a = nullptr, *b = nullptr;
  ASSERT_EQ(SDK_FillKeepAliveMsg(u, &a), 0);
  ASSERT_EQ(SDK_FillKeepAliveMsg(u, &b), 0);
  EXPECT_EQ(rdHost32(blockOf(a->req.buf), kOffMsgId), 5000u);
  EXPECT_EQ(rdHost32(blockOf(b->req.buf), kOffMsgId), 5001u);
  u.vmp.seq = 0x10000004;
  freeMsgCls(a);
  ASSERT_EQ(SDK_FillKeepAliveMsg(u, &a), 0);
  EXPECT_EQ(rdHost32(blockOf(a->req.buf), kOffMsgId), 5u);
  freeMsgCls(a);
  freeMsgCls(b);
}

TEST(VmpWire, ResourceCodesOfChannels) {
  SdkUser u;
  u.devInfo[4] = 4;
  setSession(u, 0x51);
  uint8_t rc[8];
  SDK_FillResCode(u, 3, rc);
  EXPECT_EQ(std::vector<uint8_t>(rc, rc + 8), bytes({16, 0, 3, 0, 1, 0, 0, 3}));
  SDK_FillResCode(u, 300, rc);
  EXPECT_EQ(rc[7], 44);
  SDK_FillResCode(u, 6, rc);
  Msg m = createMsg();
  size_t at = addIE(m, 5, 8);
  std::memcpy(m.data() + at + 4, rc, 8);
  EXPECT_EQ(std::vector<uint8_t>(m.buf.begin() + 36, m.buf.end()),
            bytes({0x05, 0x00, 0x08, 0x00, 0x11, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x06}));

  struct Case {
    std::vector<ChannelKind> kinds;
    uint8_t kind;
  };
  const Case cases[] = {
      {{{6, 1}}, 16}, {{{6, 0}, {6, 1}}, 16}, {{{6, 1}, {6, 0}}, 16}, {{{6, 0}}, 17}};
  for (const auto &c : cases) {
    auto e = VMP_AddLoginHandle(0x51);
    e->kinds = c.kinds;
    SDK_FillResCode(u, 6, rc);
    EXPECT_EQ(rc[0], c.kind);
    EXPECT_EQ(rc[2], 6);
  }
  VMP_RemoveLoginHandle(0x51);
  SDK_FillAlarmInResCode(9, rc);
  EXPECT_EQ(std::vector<uint8_t>(rc, rc + 8), bytes({16, 0, 0, 0, 7, 0, 0, 9}));
}

TEST(VmpWire, LoginRequestCarriesTheCipherOnlyWhenAsked) {
  SdkUser u;
  std::strcpy(u.devAddr, "10.1.2.3");
  u.devPort = 6036;
  uint8_t cipher[80] = {1};
  for (int flag : {0, 1}) {
    MsgCls *cls = nullptr;
    ASSERT_EQ(SDK_FillLoginMsg(u, "admin", "0123456789abcdef0123456789abcdef", 0x7F000001, flag,
                               cipher, &cls),
              0);
    size_t place = 0;
    EXPECT_EQ(findIE(cls->req.data(), cls->req.size(), 697, &place), flag ? 0 : 5);
    ASSERT_EQ(findIE(cls->req.data(), cls->req.size(), 820, &place), 0);
    EXPECT_EQ(
        std::vector<uint8_t>(cls->req.buf.begin() + place + 8, cls->req.buf.begin() + place + 12),
        bytes({10, 1, 2, 3}));
    EXPECT_EQ(rdHost16(blockOf(cls->req.buf), place + 24), 6036);
    ASSERT_EQ(findIE(cls->req.data(), cls->req.size(), 1, &place), 0);
    EXPECT_EQ(cls->req.buf[place + 8], 127);
    freeMsgCls(cls);
  }
}

TEST(VmpWire, ArraysAndWalks) {
  Msg m = createMsg();
  addIE(m, 9, 4, 3);
  EXPECT_EQ(m.bodyLen(), 24u);
  addIE(m, 10, 0);
  addIE(m, 9, 4, 2);
  size_t place = 0;
  uint16_t count = 0;
  ASSERT_EQ(findIEArray(m.data(), m.size(), 9, &place, &count), 0);
  EXPECT_EQ(place, 36u);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(findIE(m.data(), m.size(), 10, &place), 0);
  size_t next = 0;
  ASSERT_EQ(nextIE(m.data(), m.size(), place, &next), 0);
  EXPECT_EQ(next, place + 4);  // a zero-length IE takes exactly its head
  Msg empty = createMsg();
  EXPECT_EQ(nextIE(empty.data(), empty.size(), 0, &next), 5);
}

TEST(VmpWire, BigEndianMessageConvertsItsListedFieldsOnly) {
  Msg m = createMsg();
  m.data()[kOffType] = kTypeRspOk;
  wr16(m.data() + kOffCode, 201);
  wr16(m.data() + kOffResult, 0x1234);
  wr32(m.data() + kOffMsgId, 0x01020304);
  size_t rec = addIE(m, 510, 76);
  std::memcpy(m.data() + rec + 4, "name", 4);
  wr32(m.data() + rec + 4 + 64, 0x11223344);
  wr32(m.data() + rec + 4 + 72, 0x55667788);
  size_t addr = addIE(m, 1, 24);
  wr16(m.data() + addr + 4, 2);
  std::memcpy(m.data() + addr + 8, "\x0a\x00\x00\x01", 4);
  size_t cfg = addIE(m, 523, 24);
  wr16(m.data() + cfg + 4 + 8, 0x0102);
  wr16(m.data() + cfg + 4 + 12, 0x0304);
  size_t odd = addIE(m, 9999, 4);
  wr32(m.data() + odd + 4, 0xA1B2C3D4);
  const std::vector<uint8_t> host = m.buf;

  // The same message as a big-endian peer writes it.
  std::vector<uint8_t> be = host;
  auto sw16 = [&](size_t o) { std::swap(be[o], be[o + 1]); };
  auto sw32 = [&](size_t o) {
    std::swap(be[o], be[o + 3]);
    std::swap(be[o + 1], be[o + 2]);
  };
  sw16(4);
  sw16(6);
  for (size_t o : {8, 12, 16, 20, 24, 28}) sw32(o);
  be[kOffOrder] = 1;
  for (size_t ie : {rec, addr, cfg, odd}) {
    sw16(ie);
    sw16(ie + 2);
  }
  sw32(rec + 4 + 64);
  sw32(rec + 4 + 68);
  sw32(rec + 4 + 72);
  sw16(addr + 4);
  sw16(addr + 4 + 20);
  sw16(cfg + 4 + 8);

  msgNtoh(be.data(), be.size());
  EXPECT_EQ(be, host);
  EXPECT_EQ(be[kOffOrder], 0);
  std::vector<uint8_t> again = host;
  msgNtoh(again.data(), again.size());
  EXPECT_EQ(again, host);  // already in host order: untouched
}

TEST(VmpWire, CutterFindsWholeMessagesOnly) {
  auto msg = response(2, {{2, 44}});
  std::vector<uint8_t> stream = bytes({1, 2, 0xBC, 3});
  stream.insert(stream.end(), msg.begin(), msg.end());
  size_t start = 0, skip = 0;
  uint64_t size = 0;
  ASSERT_EQ(findRecvMsg(stream.data(), stream.size(), &start, &size, &skip), 0);
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(size, msg.size());
  EXPECT_EQ(findRecvMsg(stream.data(), stream.size() - 1, &start, &size, &skip), 1);
  EXPECT_EQ(skip, 4u);
  // Garbage is skipped, but for a last byte that may begin the sync.
  auto garbage = bytes({1, 2, 3, 0xBC});
  EXPECT_EQ(findRecvMsg(garbage.data(), garbage.size(), &start, &size, &skip), 1);
  EXPECT_EQ(skip, 3u);
  garbage.back() = 4;
  EXPECT_EQ(findRecvMsg(garbage.data(), garbage.size(), &start, &size, &skip), 1);
  EXPECT_EQ(skip, 4u);
  std::vector<uint8_t> be = msg;
  be[kOffOrder] = 1;
  std::swap(be[28], be[31]);
  std::swap(be[29], be[30]);
  ASSERT_EQ(findRecvMsg(be.data(), be.size(), &start, &size, &skip), 0);
  EXPECT_EQ(size, msg.size());
}

TEST(VmpClasses, DecodeRules) {
  struct Case {
    const char *what;
    uint16_t code;
    std::vector<uint8_t> rsp;
    int result;
  };
  const Case cases[] = {
      {"login", 0, response(0, {{11, 44}, {500, 8}, {2, 44}}), 0},
      {"login without 500", 0, response(0, {{2, 44}, {11, 44}}), 5},
      {"short device info", 0, response(0, {{2, 44}, {500, 8}, {11, 10}}), 20},
      {"short session", 0, response(0, {{2, 8}, {500, 8}, {11, 44}}), 20},
      {"status out of order", 206, response(206, {{511, 8}, {3, 4}}), 5},
      {"status in order", 206, response(206, {{3, 4}, {511, 8}}), 0},
      {"status short handle", 206, response(206, {{3, 2}, {511, 8}}), 20},
      {"live without 573", 100, response(100, {{501, 24}, {3, 4}}), 4},
      {"capability 632 only", 506, response(506, {{632, 4}}), 112},
      {"capability 595", 506, response(506, {{632, 4}, {595, 4}}), 0},
      {"outputs 3 vs 2", 1005, response(1005, {{536, 4}, {536, 4}, {536, 4}, {5, 8}, {5, 8}}), 5},
      {"outputs none", 1005, response(1005, {{5, 8}}), 5},
      {"outputs 2 vs 2", 1005, response(1005, {{536, 4}, {536, 4}, {5, 8}, {5, 8}}), 0},
      {"search empty", 201, response(201, {}), 0},
      {"device info", 6, response(6, {{617, 4}, {619, 32}, {620, 32}, {621, 32}, {622, 32}}), 0},
      {"device info without 620", 6, response(6, {{617, 4}, {619, 32}, {621, 32}, {622, 32}}), 5},
      {"log without total", 1602, response(1602, {{554, 100}}), 5},
  };
  for (const auto &c : cases) EXPECT_EQ(decode(c.code, c.rsp), c.result) << c.what;
}

TEST(VmpClasses, ArrayCountsAfterDecoding) {
  MsgCls *cls = nullptr;
  ASSERT_EQ(decode(706,
                   response(706, {{6, 72},
                                  {523, 24},
                                  {523, 24},
                                  {523, 24},
                                  {523, 24},
                                  {669, 36},
                                  {669, 36},
                                  {669, 36},
                                  {669, 36}}),
                   &cls),
            0);
  EXPECT_EQ(cls->rspCount[cls->rowOf(523, true)], 4);
  EXPECT_EQ(cls->rspCount[cls->rowOf(669, true)], 4);
  freeMsgCls(cls);
  ASSERT_EQ(decode(201, response(201, {}), &cls), 0);
  EXPECT_EQ(cls->rspCount[0], 0);
  freeMsgCls(cls);
}

TEST(VmpClasses, DeviceMessages) {
  auto alarm = response(7, {{5, 8}, {644, 20}});
  MsgCls *cls = newMsgCls(7);
  EXPECT_EQ(decodeDeviceMsg(*cls, alarm.data(), alarm.size()), 0);
  freeMsgCls(cls);
  auto shortNotice = response(5, {{5, 8}, {505, 2}});
  cls = newMsgCls(5);
  EXPECT_EQ(decodeDeviceMsg(*cls, shortNotice.data(), shortNotice.size()), 20);
  freeMsgCls(cls);
}
