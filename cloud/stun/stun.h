// The STUN client's inside: the message record shared by both dialects,
// encoding, decoding, server texts and the two queries. The exported C
// functions (stun_api.h) are thin wrappers over these.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace cloudstun {

// Classic: RFC 3489 with 16-bit fields; private: the same with 32-bit
// type/length fields and its own CHANGE-REQUEST flags.
enum class Dialect { Classic, Private };

constexpr int kClassicHeader = 20;
constexpr int kPrivateHeader = 24;
constexpr uint16_t kClassicDefaultPort = 3478;
constexpr uint16_t kPrivateDefaultPort = 4000;
constexpr int kMaxMessage = 2048;

struct StunAddress {
  bool present = false;
  uint8_t family = 0;
  uint16_t port = 0;
  uint32_t addr = 0;  // host order
};

struct StunBytes {
  bool present = false;
  uint16_t size = 0;
  uint8_t value[256] = {};
};

struct StunMessage {
  uint32_t type = 0;
  uint8_t id[16] = {};
  StunAddress mappedAddress;
  StunAddress responseAddress;
  bool hasChangeRequest = false;
  uint32_t changeRequest = 0;  // bit 0x04 change IP, 0x02 change port
  StunAddress sourceAddress;
  StunAddress changedAddress;
  StunBytes username;
  StunBytes password;
  StunBytes messageIntegrity;
  StunBytes errorCode;
  StunBytes unknownAttributes;
  StunAddress reflectedFrom;
  StunAddress xorMappedAddress;
  bool hasXorOnly = false;
  StunBytes serverName;
  StunAddress secondaryAddress;
};

constexpr uint32_t kChangeIp = 0x04;
constexpr uint32_t kChangePort = 0x02;

// A server text "host[:port]" to address and port (host order). False, with
// port 65535, when it does not parse.
bool stunParseServerName(Dialect dialect, const char *text, uint32_t *addr, uint16_t *port);

// The request of a test number (1-5, 10, 11); the id's other 15 bytes come
// from the kernel's random source.
void stunBuildReqSimple(StunMessage *msg, int testNum);

// Encodes into buf; the length, or 0 when buf cannot hold the header.
int stunEncodeMessage(Dialect dialect, const StunMessage &msg, uint8_t *buf, size_t bufLen);

// Decodes a datagram. The header (type and id) is copied to the record
// before the attributes are read, so the id is known even on failure.
bool stunDecodeMessage(Dialect dialect, const uint8_t *buf, size_t len, StunMessage *msg);

// Builds, encodes and sends one test to addr:port; the id it carried goes
// to *idOut when given.
bool stunSendTest(Dialect dialect, int fd, uint32_t addr, uint16_t port, int testNum,
                  uint8_t *idOut = nullptr);

// One test-1 exchange from a socket on iface:localPort (0: random): the
// mapped address of an answer that carries one of the sent ids and comes
// from the server's address.
bool stunTest(Dialect dialect, uint32_t serverAddr, uint16_t serverPort, uint32_t iface,
              uint16_t localPort, StunAddress *mapped);

int stunNatType(Dialect dialect, uint32_t serverAddr, uint16_t serverPort);

uint16_t stunRandomPort();

}  // namespace cloudstun
