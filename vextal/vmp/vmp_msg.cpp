#include "vextal/vmp/vmp_msg.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace vextal::vmp {

namespace {

inline uint16_t bswap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

// The caller has checked that the field lies inside the message.
void swapAt(uint8_t *p, uint8_t width) { std::reverse(p, p + width); }

void swapHead(uint8_t *m) {
  swapAt(m + kOffCode, 2);
  swapAt(m + kOffResult, 2);
  for (size_t off : {8, 12, 16, 20, 24, 28}) swapAt(m + off, 4);
}

// `idInHost`: the id as this host reads it, so the converter can be chosen
// before or after the head itself is swapped.
void swapIe(uint8_t *ie, uint16_t idInHost, uint16_t len) {
  swapAt(ie, 2);
  swapAt(ie + 2, 2);
  const IeDef *def = findIeDef(idInHost);
  if (def == nullptr) return;
  for (uint8_t i = 0; i < def->nswap; ++i) {
    const FieldSwap &f = def->swap[i];
    if (static_cast<size_t>(f.off) + f.width <= len) swapAt(ie + 4 + f.off, f.width);
  }
}

// Walks the body converting each IE; `foreign` tells whether the id and
// length are read swapped (receiving) or as they stand (sending).
void swapBody(uint8_t *m, size_t size, bool foreign) {
  const ByteReader r(m, size);
  size_t pos = kHeadLen;
  while (r.Has(pos, 4)) {
    uint16_t id = rdHost16(r, pos), len = rdHost16(r, pos + 2);
    if (foreign) {
      id = bswap16(id);
      len = bswap16(len);
    }
    if (!r.Has(pos + 4, len)) break;
    swapIe(m + pos, id, len);
    pos += 4u + len;
  }
}

// Bounds of the body of a flat message: the smaller of what the header
// claims and what the buffer holds.
size_t bodyEnd(const uint8_t *msg, size_t size) {
  if (size < kHeadLen) return kHeadLen;
  uint64_t end = kHeadLen + static_cast<uint64_t>(rdHost32(ByteReader(msg, size), kOffBodyLen));
  return end < size ? static_cast<size_t>(end) : size;
}

// `body`: the message up to its body's end.
bool ieFits(const ByteReader &body, size_t pos) {
  return body.Has(pos, 4) && body.Has(pos + 4, rdHost16(body, pos + 2));
}

}  // namespace

uint8_t hostOrder() {
  const uint16_t one = 1;
  uint8_t first;
  std::memcpy(&first, &one, 1);
  return first == 1 ? 0 : 1;
}

Msg createMsg() {
  Msg m;
  m.buf.assign(kHeadLen, 0);
  uint8_t *h = m.data();
  h[0] = h[1] = kSync;
  h[2] = kVersion;
  h[kOffType] = kTypeReq;
  // A placeholder id; every request gets its real one from its sequence.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  wr32(h + kOffMsgId, 0x10000000u | (static_cast<uint32_t>(std::rand() % 100000) & 0x0FFFFFFF));
  wr32(h + kOffModule, 0x101);
  wr32(h + kOffWord16, 1);
  h[kOffOrder] = 0;
  return m;
}

size_t addIE(Msg &msg, uint16_t id, uint16_t len, uint32_t count) {
  size_t place = msg.buf.size();
  for (uint32_t i = 0; i < count; ++i) {
    size_t at = msg.buf.size();
    msg.buf.resize(at + 4 + len, 0);
    wr16(msg.data() + at, id);
    wr16(msg.data() + at + 2, len);
  }
  wr32(msg.data() + kOffBodyLen, msg.bodyLen() + count * (4u + len));
  return place;
}

int findIE(const uint8_t *msg, size_t size, uint16_t id, size_t *place) {
  const ByteReader body(msg, bodyEnd(msg, size));
  for (size_t pos = kHeadLen; ieFits(body, pos); pos += 4u + rdHost16(body, pos + 2)) {
    if (rdHost16(body, pos) == id) {
      *place = pos;
      return 0;
    }
  }
  *place = 0;
  return 5;
}

int findIEArray(const uint8_t *msg, size_t size, uint16_t id, size_t *place, uint16_t *count) {
  const ByteReader body(msg, bodyEnd(msg, size));
  *place = 0;
  *count = 0;
  for (size_t pos = kHeadLen; ieFits(body, pos); pos += 4u + rdHost16(body, pos + 2)) {
    if (rdHost16(body, pos) == id) {
      if (*count == 0) *place = pos;
      if (*count < 0xFFFF) ++*count;
    } else if (*count > 0) {
      break;
    }
  }
  return *count ? 0 : 5;
}

int nextIE(const uint8_t *msg, size_t size, size_t cur, size_t *next) {
  const ByteReader body(msg, bodyEnd(msg, size));
  size_t pos = cur == 0 ? kHeadLen : cur + 4u + rdHost16(body, cur + 2);
  if (!ieFits(body, pos)) {
    *next = 0;
    return 5;
  }
  *next = pos;
  return 0;
}

void msgNtoh(uint8_t *m, size_t size) {
  if (size < kHeadLen || m[kOffOrder] == hostOrder()) return;
  swapHead(m);
  m[kOffOrder] = hostOrder();
  swapBody(m, size, true);
}

void msgHton(uint8_t *m, size_t size) {
  if (size < kHeadLen || hostOrder() == 0) return;
  swapBody(m, size, false);
  swapHead(m);
}

int findRecvMsg(const uint8_t *buf, size_t size, size_t *start, uint64_t *msgSize, size_t *skip) {
  size_t s = 0;
  while (s + 1 < size && !(buf[s] == kSync && buf[s + 1] == kSync)) ++s;
  if (s + 1 >= size) {
    // A last byte that may be the first half of the sync stays for the
    // next read: dropping it would lose a message split just there.
    *skip = size > 0 && buf[size - 1] == kSync ? size - 1 : size;
    return 1;
  }
  *skip = s;
  if (size - s < kHeadLen) return 1;
  uint32_t body = rdHost32(ByteReader(buf, size), s + kOffBodyLen);
  if (buf[s + kOffOrder] != hostOrder()) body = __builtin_bswap32(body);
  *msgSize = kHeadLen + static_cast<uint64_t>(body);
  if (size - s < *msgSize) return 1;
  *start = s;
  return 0;
}

void fillReqHeader(Msg &msg, uint16_t code, uint32_t seq, uint32_t module, uint32_t word16,
                   uint32_t word20) {
  uint8_t *h = msg.data();
  h[kOffType] = kTypeReq;
  wr16(h + kOffCode, code);
  wr32(h + kOffMsgId, (module << 28) | (seq & 0x0FFFFFFF));
  wr32(h + kOffModule, module);
  wr32(h + kOffWord16, word16);
  wr32(h + kOffWord20, word20);
}

}  // namespace vextal::vmp
