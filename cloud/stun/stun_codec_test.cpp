// The STUN codec of both dialects: request bytes, server texts and the
// decoder's rules as one table.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "cloud/stun/stun.h"
#include "cloud/stun/stun_api.h"

using cloudstun::Dialect;
using cloudstun::StunMessage;
using Bytes = std::vector<uint8_t>;

namespace {

// Appends the low 16 bits of v, high byte first, as STUN fields travel: 0x0101 gives 01 01. The
// casts drop higher bits, so a type or size above 0xFFFF would be cut silently.
void put16(Bytes &b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
// High half first through put16, so 0xFF000101 becomes FF 00 01 01.
void put32(Bytes &b, uint32_t v) {
  put16(b, v >> 16);
  put16(b, v & 0xFFFF);
}

// A message of the dialect: header with the right length, id 0x01 then
// 0xAA.., and the attributes given as (type, value) pairs.
Bytes message(Dialect d, const std::vector<std::pair<uint32_t, Bytes>> &attrs) {
  // The body is built before the header because the header's length field counts the attributes
  // alone, without the header's own 20 or 24 bytes.
  Bytes body;
  for (const auto &[type, value] : attrs) {
    if (d == Dialect::Classic) {
      put16(body, type);
      put16(body, static_cast<uint32_t>(value.size()));
    } else {
      put32(body, type);
      put32(body, static_cast<uint32_t>(value.size()));
    }
    // Values are appended without padding, so after a 5-byte value the next attribute starts at
    // once. The decoder cases below rely on this.
    body.insert(body.end(), value.begin(), value.end());
  }
  Bytes m;
  if (d == Dialect::Classic) {
    put16(m, 0x0101);
    put16(m, static_cast<uint32_t>(body.size()));
  } else {
    put32(m, 0xFF000101);
    put32(m, static_cast<uint32_t>(body.size()));
  }
  // The id fills the last 16 bytes of either header: 2 + 2 + 16 = 20 bytes for classic, 4 + 4 + 16
  // = 24 for private.
  m.push_back(0x01);
  for (int i = 0; i < 15; ++i) m.push_back(0xAA);
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

// An 8-byte address value: a zero byte, the family, then port and address in network order. Port
// 5000 goes out as 13 88.
Bytes addressValue(uint8_t family, uint16_t port, uint32_t addr) {
  Bytes v = {0, family};
  put16(v, port);
  put32(v, addr);
  return v;
}

// Gives an attribute type in the dialect's own numbering: 0x8020 stays as it is for classic and
// becomes 0xFF008020 for private.
uint32_t T(Dialect d, uint32_t classic) {
  return d == Dialect::Classic ? classic : 0xFF000000 | classic;
}

}  // namespace

// 34 is the 24-byte header, an 8-byte attribute header and a 2-byte value. The header's length
// field is therefore 0x0A, and the byte after it, the id's first, is the test number 2.
TEST(StunCodec, PrivateRequestForTest2Is34Bytes) {
  StunMessage req;
  cloudstun::stunBuildReqSimple(&req, 2);
  uint8_t buf[2048];
  int len = cloudstun::stunEncodeMessage(Dialect::Private, req, buf, sizeof(buf));
  ASSERT_EQ(len, 34);
  const uint8_t head[] = {0xFF, 0, 0, 1, 0, 0, 0, 0x0A, 0x02};
  EXPECT_EQ(memcmp(buf, head, sizeof(head)), 0);
  // The change-IP flag 0x04 of the record travels as 0x40 here: the private dialect shifts the
  // flags left by four bits.
  const uint8_t tail[] = {0xFF, 0, 0, 3, 0, 0, 0, 2, 0, 0x40};
  EXPECT_EQ(memcmp(buf + 24, tail, sizeof(tail)), 0);
}

// The expected tails hold the whole CHANGE-REQUEST attribute. Classic gives it four bytes with
// flags 4 and 2, private two bytes with 0x40 and 0x20. Tests without a flag still send the
// attribute, with a zero value.
TEST(StunCodec, RequestsCarryTheirChangeFlagsAndFreshIds) {
  struct Case {
    Dialect d;
    int test;
    Bytes tail;
  } cases[] = {
      {Dialect::Classic, 1, {0, 3, 0, 4, 0, 0, 0, 0}},
      {Dialect::Classic, 2, {0, 3, 0, 4, 0, 0, 0, 4}},
      {Dialect::Classic, 3, {0, 3, 0, 4, 0, 0, 0, 2}},
      {Dialect::Classic, 10, {0, 3, 0, 4, 0, 0, 0, 0}},
      {Dialect::Private, 3, {0xFF, 0, 0, 3, 0, 0, 0, 2, 0, 0x20}},
      {Dialect::Private, 11, {0xFF, 0, 0, 3, 0, 0, 0, 2, 0, 0}},
  };
  for (const Case &c : cases) {
    // Two requests of the same test are built so that their ids can be compared; only the first is
    // encoded.
    StunMessage a, b;
    cloudstun::stunBuildReqSimple(&a, c.test);
    cloudstun::stunBuildReqSimple(&b, c.test);
    uint8_t buf[2048];
    int len = cloudstun::stunEncodeMessage(c.d, a, buf, sizeof(buf));
    size_t header = c.d == Dialect::Classic ? 20 : 24;
    ASSERT_EQ(static_cast<size_t>(len), header + c.tail.size()) << c.test;
    EXPECT_EQ(Bytes(buf + header, buf + len), c.tail) << c.test;
    // The id is the header's last 16 bytes, so its first byte sits at offset 4 (classic) or 8
    // (private).
    EXPECT_EQ(buf[header - 16], c.test);
    // Byte 0 is left out because it is the test number and equal in both; the other 15 are random.
    EXPECT_NE(memcmp(a.id + 1, b.id + 1, 15), 0) << "ids repeat";
    StunMessage back;
    ASSERT_TRUE(cloudstun::stunDecodeMessage(c.d, buf, len, &back));
    EXPECT_EQ(memcmp(back.id, a.id, 16), 0);
    // Decoding must undo the private shift: test 3 gives 0x02 in the record, whichever dialect
    // carried it.
    EXPECT_EQ(back.changeRequest, a.changeRequest);
  }
  // 23 is one byte short of the private header. With a null buffer the size has to be checked
  // before anything is written.
  EXPECT_EQ(cloudstun::stunEncodeMessage(Dialect::Private, StunMessage{}, nullptr, 23), 0);
}

// The table fixes how the port text is treated: none gives the dialect's default, letters fall
// back to that default, while a bare colon, 80 and 65535 make the whole text fail.
TEST(StunCodec, ServerTexts) {
  struct Case {
    Dialect d;
    const char *text;
    bool ok;
    uint16_t port;
    uint32_t addr;
  } cases[] = {
      {Dialect::Classic, "10.1.2.3", true, 3478, 0x0A010203},
      {Dialect::Private, "10.1.2.3", true, 4000, 0x0A010203},
      {Dialect::Classic, "10.1.2.3:8000", true, 8000, 0x0A010203},
      {Dialect::Private, "10.1.2.3:80", false, 65535, 0},
      {Dialect::Classic, "10.1.2.3:65535", false, 65535, 0},
      {Dialect::Classic, "10.1.2.3:abc", true, 3478, 0x0A010203},
      {Dialect::Classic, "10.1.2.3:", false, 65535, 0},
      {Dialect::Classic, "10.1.2.300", false, 65535, 0},
      {Dialect::Private, "localhost:5000", true, 5000, 0x7F000001},
      {Dialect::Classic, "no-such-host.invalid", false, 65535, 0},
  };
  for (const Case &c : cases) {
    uint32_t addr = 0;
    // Starting from 0 shows that a failed parse really writes 65535. The address is compared only
    // on success, so the table's 0 for failures is a filler.
    uint16_t port = 0;
    EXPECT_EQ(cloudstun::stunParseServerName(c.d, c.text, &addr, &port), c.ok) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
    if (c.ok) {
      EXPECT_EQ(addr, c.addr) << c.text;
    }
  }
  EXPECT_EQ(Libcloud_StunGetNatType("10.1.2.3:80"), -1);
  EXPECT_EQ(Libcloud_StunGetNatTypeV1(""), -1);
  // This server text parses, as the first row shows, so the -1 comes from the socket argument.
  EXPECT_EQ(Libcloud_StunSendRequest(-1, "10.1.2.3"), -1);
}

TEST(StunCodec, DecoderRules) {
  struct Case {
    const char *name;
    Dialect d;
    std::vector<std::pair<uint32_t, Bytes>> attrs;
    bool ok;
  };
  std::vector<Case> cases;
  for (Dialect d : {Dialect::Classic, Dialect::Private}) {
    Bytes addr = addressValue(1, 5000, 0x01020304);
    // Both change flags at once: 0x06 in classic form, 0x60 after the private shift.
    Bytes cr = d == Dialect::Classic ? Bytes{0, 0, 0, 6} : Bytes{0, 0x60};
    // One accepted length for each known type. The refusals that follow mostly change just the
    // length or family of one of these, so each failure points at a single rule.
    cases.push_back({"every attribute",
                     d,
                     {{T(d, 1), addr},
                      {T(d, 2), addr},
                      {T(d, 3), cr},
                      {T(d, 4), addr},
                      {T(d, 5), addr},
                      {T(d, 6), Bytes(8, 'u')},
                      {T(d, 7), Bytes(4, 'p')},
                      {T(d, 8), Bytes(20, 1)},
                      {T(d, 9), Bytes(7, 0)},
                      {T(d, 0xA), Bytes(4, 0)},
                      {T(d, 0xB), addr},
                      {T(d, 0x21), Bytes(3, 9)},
                      {T(d, 0x8020), addr},
                      {T(d, 0x8022), Bytes(252, 's')},
                      {T(d, 0x8050), addr}},
                     true});
    cases.push_back({"no attributes", d, {}, true});
    cases.push_back({"address of 7 bytes", d, {{T(d, 1), Bytes(7, 0)}}, false});
    cases.push_back({"address family 2", d, {{T(d, 5), addressValue(2, 1, 1)}}, false});
    cases.push_back({"change request of 3 bytes", d, {{T(d, 3), Bytes(3, 0)}}, false});
    cases.push_back({"username of 6 bytes", d, {{T(d, 6), Bytes(6, 'u')}}, false});
    // 256 bytes would just fill StunBytes::value, yet must be refused, while the 252-byte server
    // name above passes.
    cases.push_back({"password of 256 bytes", d, {{T(d, 7), Bytes(256, 'p')}}, false});
    cases.push_back({"server name of 10 bytes", d, {{T(d, 0x8022), Bytes(10, 's')}}, false});
    cases.push_back({"integrity of 16 bytes", d, {{T(d, 8), Bytes(16, 0)}}, false});
    cases.push_back({"error code of 8 bytes", d, {{T(d, 9), Bytes(8, 0)}}, false});
    cases.push_back({"unknown attributes of 2 bytes", d, {{T(d, 0xA), Bytes(2, 0)}}, false});
    // The address after the 5-byte value must still be accepted, so an unknown optional attribute
    // is stepped over by its exact length, without rounding up to a multiple of 4.
    cases.push_back(
        {"comprehension-optional type skipped",
         d,
         {{d == Dialect::Classic ? 0x802Bu : 0x00008123u, Bytes(5, 0)}, {T(d, 1), addr}},
         true});
  }
  cases.push_back({"classic type below 0x8000 unknown", Dialect::Classic, {{0x0030, {}}}, false});
  cases.push_back({"classic own-prefix type", Dialect::Classic, {{0x0101, {}}}, false});
  // The value has a valid address length; the missing 0xFF000000 prefix is what makes the message
  // fail.
  cases.push_back(
      {"private type with classic numbering", Dialect::Private, {{0x0001, Bytes(8, 0)}}, false});
  cases.push_back({"private unknown own-prefix type", Dialect::Private, {{0xFF000030, {}}}, false});
  cases.push_back({"private high type", Dialect::Private, {{0x80000000, {}}}, false});
  // This and the next case swap the dialects' CHANGE-REQUEST lengths, 4 bytes and 2, to show that
  // neither decoder takes the other's form.
  cases.push_back(
      {"private classic change length", Dialect::Private, {{0xFF000003, Bytes(4, 0)}}, false});
  cases.push_back(
      {"classic private change length", Dialect::Classic, {{0x0003, Bytes(2, 0)}}, false});

  for (const Case &c : cases) {
    Bytes m = message(c.d, c.attrs);
    // A fresh record for each case has an all-zero id, so the id checks below can pass only if
    // this decode copied the header, even when it then failed.
    StunMessage out;
    EXPECT_EQ(cloudstun::stunDecodeMessage(c.d, m.data(), m.size(), &out), c.ok)
        << c.name << (c.d == Dialect::Classic ? " (classic)" : " (private)");
    EXPECT_EQ(out.id[0], 1) << c.name << ": the id is known whatever the result";
    EXPECT_EQ(out.id[15], 0xAA) << c.name;
  }
}

TEST(StunCodec, LengthsAndAttributeBounds) {
  for (Dialect d : {Dialect::Classic, Dialect::Private}) {
    Bytes m = message(d, {{T(d, 1), addressValue(1, 7000, 0x0A000001)}});
    StunMessage out;
    EXPECT_TRUE(cloudstun::stunDecodeMessage(d, m.data(), m.size(), &out));
    EXPECT_EQ(out.mappedAddress.port, 7000);
    EXPECT_EQ(out.mappedAddress.addr, 0x0A000001u);
    // The header's length must match the datagram exactly: one byte more or one less fails,
    // although the attribute itself is sound.
    Bytes longer = m;
    longer.push_back(0);
    EXPECT_FALSE(cloudstun::stunDecodeMessage(d, longer.data(), longer.size(), &out));
    EXPECT_FALSE(cloudstun::stunDecodeMessage(d, m.data(), m.size() - 1, &out));
    EXPECT_FALSE(cloudstun::stunDecodeMessage(d, m.data(), d == Dialect::Classic ? 19 : 23, &out));
    // An attribute whose value runs past the message.
    Bytes cut = message(d, {{T(d, 6), Bytes(4, 'u')}});
    // Offset of the first attribute's length field: 20 + 2 for classic, 24 + 4 for private. Its
    // low byte is 1 or 3 further on.
    size_t lenAt = d == Dialect::Classic ? 22 : 28;
    // The attribute now claims 40 bytes where 4 follow. The header's length is left correct, so
    // the attribute's own bound check has to catch it.
    cut[lenAt + (d == Dialect::Classic ? 1 : 3)] = 40;
    EXPECT_FALSE(cloudstun::stunDecodeMessage(d, cut.data(), cut.size(), &out));
  }
}

TEST(StunCodec, ParseMappedAddressEntryPoints) {
  Bytes c = message(Dialect::Classic, {{1, addressValue(1, 4321, 0xC0A80102)}});
  // Start values that no expected result equals, so the checks prove both outputs were written.
  char text[16] = "x";
  int port = -1;
  EXPECT_EQ(
      Libcloud_StunParseMappedAddress(reinterpret_cast<char *>(c.data()), c.size(), text, &port),
      1);
  EXPECT_STREQ(text, "192.168.1.2");
  EXPECT_EQ(port, 4321);
  // A message without the attribute still counts as parsed: the result is 1, with a zero address
  // and port.
  Bytes none = message(Dialect::Private, {});
  EXPECT_EQ(Libcloud_StunParseMappedAddressV1(reinterpret_cast<char *>(none.data()), none.size(),
                                              text, &port),
            1);
  EXPECT_STREQ(text, "0.0.0.0");
  EXPECT_EQ(port, 0);
  // Read as private, the classic message's length field falls on bytes 4 to 7, 01 AA AA AA, which
  // cannot match the 8 bytes left after a 24-byte header.
  EXPECT_EQ(
      Libcloud_StunParseMappedAddressV1(reinterpret_cast<char *>(c.data()), c.size(), text, &port),
      0);
}
