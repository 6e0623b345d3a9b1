// VMP wire format: the 36-byte header, information elements (u16 id, u16
// length, value), the per-id byte-order converters and the stream cutter.
// A message is one flat buffer, header first; places are byte offsets into
// it, so they stay valid while IEs are appended.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "wire/byte_reader.h"

namespace vextal::vmp {

constexpr size_t kHeadLen = 36;
constexpr uint8_t kSync = 0xBC;
constexpr uint8_t kVersion = 5;

enum MsgType : uint8_t { kTypeReq = 0, kTypeNotify = 1, kTypeRspOk = 2, kTypeRspFailed = 3 };

// Header offsets.
enum HeadOff : size_t {
  kOffType = 3,
  kOffCode = 4,
  kOffResult = 6,
  kOffMsgId = 8,
  kOffModule = 12,
  kOffWord16 = 16,
  kOffWord20 = 20,
  kOffBodyLen = 28,
  kOffOrder = 32,
};

// 0 on a little-endian host, 1 on a big-endian one: the value of the
// header's byte-order flag for messages in host order.
uint8_t hostOrder();

struct FieldSwap {
  uint16_t off;
  uint8_t width;  // 2 or 4
};

// One information element: its id, its value length (0 when the SDK knows
// only its converter) and the value fields swapped when the peer's byte
// order differs from ours.
struct IeDef {
  uint16_t id;
  uint16_t len;
  uint8_t nswap;
  FieldSwap swap[18];
};

// Every IE the SDK knows, sorted by id.
// clang-format off
inline constexpr IeDef kIes[] = {
    {0, 84, 0, {}},
    {1, 24, 2, {{0, 2}, {20, 2}}},
    {2, 44, 2, {{20, 4}, {24, 2}}},
    {3, 4, 1, {{0, 4}}},
    {4, 8, 2, {{0, 4}, {4, 4}}},
    {5, 8, 0, {}},
    {6, 72, 0, {}},
    {7, 8, 0, {}},
    {8, 4, 1, {{0, 4}}},
    {10, 0, 1, {{0, 4}}},
    {11, 44, 0, {}},
    {500, 8, 3, {{0, 2}, {2, 2}, {4, 2}}},
    {501, 24, 2, {{2, 2}, {4, 2}}},
    {502, 4, 1, {{0, 4}}},
    {503, 4, 1, {{0, 4}}},
    {504, 0, 2, {{0, 4}, {4, 4}}},
    {505, 8, 1, {{0, 4}}},
    {507, 4, 1, {{0, 4}}},
    {508, 0, 2, {{0, 2}, {2, 2}}},
    {510, 76, 3, {{64, 4}, {68, 4}, {72, 4}}},
    {511, 8, 2, {{0, 4}, {4, 4}}},
    {514, 0, 1, {{0, 4}}},
    {516, 0, 3, {{0, 2}, {20, 2}, {22, 2}}},
    {517, 0, 1, {{0, 4}}},
    {518, 0, 4, {{0, 4}, {4, 4}, {8, 4}, {12, 4}}},
    {519, 0, 3, {{0, 4}, {4, 4}, {8, 4}}},
    {520, 0, 1, {{0, 4}}},
    {522, 20, 4, {{4, 4}, {8, 4}, {12, 4}, {16, 4}}},
    {523, 24, 1, {{8, 2}}},
    {524, 0, 2, {{0, 2}, {2, 2}}},
    {525, 0, 1, {{0, 4}}},
    {526, 0, 4, {{4, 4}, {8, 4}, {12, 4}, {16, 4}}},
    {527, 0, 5, {{0, 2}, {2, 2}, {4, 4}, {8, 4}, {12, 4}}},
    {528, 0, 3, {{8, 4}, {12, 4}, {16, 4}}},
    {529, 0, 1, {{0, 4}}},
    {533, 0, 4, {{4, 4}, {8, 4}, {12, 4}, {16, 4}}},
    {534, 0, 1, {{66, 2}}},
    {535, 0, 1, {{72, 4}}},
    {536, 4, 0, {}},
    {537, 0, 3, {{4, 2}, {24, 4}, {28, 2}}},
    {538, 0, 3, {{4, 2}, {24, 4}, {28, 2}}},
    {539, 0, 1, {{8, 4}}},
    {540, 0, 2, {{0, 2}, {20, 2}}},
    {543, 0, 1, {{0, 4}}},
    {545, 0, 1, {{2, 2}}},
    {546, 0, 5, {{0, 4}, {8, 2}, {10, 2}, {12, 2}, {32, 2}}},
    {547, 0, 2, {{64, 2}, {66, 2}}},
    {548, 0, 2, {{0, 2}, {2, 2}}},
    {551, 0, 5, {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 2}}},
    {553, 4, 2, {{0, 2}, {2, 2}}},
    {554, 100, 4, {{0, 4}, {4, 2}, {6, 2}, {80, 2}}},
    {555, 4, 0, {}},
    {558, 0, 1, {{0, 4}}},
    {559, 0, 18, {{0, 2}, {2, 2}, {6, 2}, {12, 2}, {18, 2}, {24, 2}, {30, 2}, {36, 2}, {42, 2},
                  {48, 2}, {54, 2}, {60, 2}, {66, 2}, {72, 2}, {78, 2}, {84, 2}, {90, 2}, {96, 2}}},
    {560, 12, 1, {{0, 2}}},
    {562, 0, 1, {{12, 4}}},
    {565, 0, 2, {{8, 4}, {12, 4}}},
    {567, 0, 1, {{0, 2}}},
    {569, 0, 3, {{8, 2}, {28, 4}, {36, 4}}},
    {571, 0, 2, {{0, 2}, {20, 2}}},
    {572, 0, 3, {{0, 2}, {56, 2}, {68, 4}}},
    {573, 16, 0, {}},
    {575, 96, 1, {{76, 2}}},
    {577, 0, 3, {{0, 2}, {20, 4}, {24, 2}}},
    {578, 0, 1, {{74, 2}}},
    {579, 0, 1, {{80, 4}}},
    {580, 0, 5, {{0, 4}, {4, 4}, {8, 4}, {12, 4}, {16, 4}}},
    {581, 4, 0, {}},
    {586, 0, 3, {{0, 4}, {4, 4}, {8, 4}}},
    {587, 0, 1, {{0, 4}}},
    {588, 0, 2, {{0, 4}, {4, 4}}},
    {589, 0, 1, {{0, 4}}},
    {590, 0, 5, {{8, 4}, {12, 4}, {80, 4}, {84, 4}, {88, 4}}},
    {592, 4, 0, {}},
    {593, 24, 0, {}},
    {594, 24, 0, {}},
    {595, 4, 0, {}},
    {596, 8, 0, {}},
    {597, 14, 0, {}},
    {598, 12, 0, {}},
    {599, 4, 0, {}},
    {600, 20, 0, {}},
    {617, 4, 0, {}},
    {618, 4, 0, {}},
    {619, 32, 0, {}},
    {620, 32, 0, {}},
    {621, 32, 0, {}},
    {622, 32, 0, {}},
    {626, 4, 0, {}},
    {629, 4, 0, {}},
    {632, 4, 0, {}},
    {633, 244, 0, {}},
    {635, 8, 0, {}},
    {636, 8, 0, {}},
    {637, 4, 0, {}},
    {638, 4, 0, {}},
    {644, 20, 0, {}},
    {669, 36, 0, {}},
    {680, 32, 0, {}},
    {689, 4, 0, {}},
    {690, 4, 0, {}},
    {691, 32, 0, {}},
    {692, 4, 0, {}},
    {693, 4, 0, {}},
    {697, 80, 0, {}},
    {698, 12, 0, {}},
    {717, 248, 0, {}},
    {797, 20, 0, {}},
    {818, 4, 0, {}},
    {819, 4, 0, {}},
    {820, 24, 0, {}},
    {860, 8, 0, {}},
    {986, 8, 0, {}},
    {1008, 1188, 0, {}},
    {1040, 12, 0, {}},
    {1160, 20, 0, {}},
};
// clang-format on

constexpr bool sortedById() {
  for (size_t i = 1; i < sizeof kIes / sizeof kIes[0]; ++i)
    if (kIes[i - 1].id >= kIes[i].id) return false;
  return true;
}
static_assert(sortedById(), "IE table must stay sorted by id");

constexpr const IeDef *findIeDef(uint16_t id) {
  size_t lo = 0, hi = sizeof kIes / sizeof kIes[0];
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (kIes[mid].id == id) return &kIes[mid];
    if (kIes[mid].id < id)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

constexpr uint16_t ieLen(uint16_t id) {
  for (const auto &d : kIes)
    if (d.id == id) return d.len;
  return 0;
}

inline void wr16(uint8_t *p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void wr32(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }

// Reads of a message's fields within a block. A message is in host order
// once msgNtoh has read its order flag (and a request is built in it by
// wr16/wr32), so a field is read little-endian on a little-endian host and
// big-endian on a big-endian one. A field past the block's end is refused
// and reads 0.
inline uint32_t rdHostAt(const ByteReader &r, size_t off, bool wide) {
  constexpr bool kLittle = std::endian::native == std::endian::little;
  uint32_t v = 0;
  if (wide)
    (void)(kLittle ? r.Le32At(off, &v) : r.Be32At(off, &v));
  else
    (void)(kLittle ? r.Le16At(off, &v) : r.Be16At(off, &v));
  return v;
}
inline uint16_t rdHost16(const ByteReader &r, size_t off) {
  return static_cast<uint16_t>(rdHostAt(r, off, false));
}
inline uint32_t rdHost32(const ByteReader &r, size_t off) { return rdHostAt(r, off, true); }

// A flat message held in a vector, as a block.
inline ByteReader blockOf(const std::vector<uint8_t> &m) { return ByteReader(m.data(), m.size()); }

// A message under construction or as received: header and body, flat.
struct Msg {
  std::vector<uint8_t> buf;
  uint8_t *data() { return buf.data(); }
  const uint8_t *data() const { return buf.data(); }
  uint32_t bodyLen() const { return rdHost32(blockOf(buf), kOffBodyLen); }
  size_t size() const { return buf.size(); }
};

// A new request: sync, version 5, type 0, a throw-away id, flag 0.
Msg createMsg();
// Appends `count` IEs of one id and length (values zero); returns the place
// of the first IE's head. Body length grows by count * (4 + len).
size_t addIE(Msg &msg, uint16_t id, uint16_t len, uint32_t count = 1);

// Walks of a flat message (header + body of `size` bytes). An IE whose head
// or value would pass the end of the body ends the walk. 0, or 5 at the end.
int findIE(const uint8_t *msg, size_t size, uint16_t id, size_t *place);
int findIEArray(const uint8_t *msg, size_t size, uint16_t id, size_t *place, uint16_t *count);
// From place 0 (none) the first IE, otherwise the IE after `cur`.
int nextIE(const uint8_t *msg, size_t size, size_t cur, size_t *next);

// Converts a message whose flag differs from host order, in place, and sets
// the flag to host order. Value fields of an IE shorter than their offset
// are left alone.
void msgNtoh(uint8_t *msg, size_t size);
// Converts a host-order message to little-endian for the wire (a no-op on a
// little-endian host).
void msgHton(uint8_t *msg, size_t size);

// The stream cutter: finds BC BC, then a whole message. 0 with the message's
// start and size when one is complete, 1 otherwise; `skip` is where the
// sync begins (when there is none, the whole size, less a last byte that
// may start it).
int findRecvMsg(const uint8_t *buf, size_t size, size_t *start, uint64_t *msgSize, size_t *skip);

// Stamps a request header: type 0, code, id (module << 28 | seq & 0x0FFFFFFF).
void fillReqHeader(Msg &msg, uint16_t code, uint32_t seq, uint32_t module, uint32_t word16,
                   uint32_t word20);

}  // namespace vextal::vmp
