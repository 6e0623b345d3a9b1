// The traversal context's threads (keep-alive, NAT type, punch) and the
// parsing of the server's UDP messages, shared with the tests.
#pragma once

#include "libcloud.h"

namespace libcloud {

struct ThreadArg {
  char server[64];
  LibcloudContext *context;
};

int sleepTime();

struct TryStunMessage {
  int devicePort = 0;
  char deviceAddr[64] = {};
  char callId[64] = {};
  char op[256] = {};
};

struct TryDetectMessage {
  int srcPort = 0;
  int dstPort = 0;
  int length = 0;
  int count = 0;
  int pauseMs = 0;
  char srcAddr[64] = {};
  char dstAddr[64] = {};
};

// Caps of a detect burst: the server cannot make the phone a flooder.
constexpr int kDetectMaxCount = 100;
constexpr int kDetectMaxLength = 1400;
constexpr int kDetectMinPauseMs = 1;

void parseTryStun(const char *msg, TryStunMessage *out);
// Elements absent keep the values of `inout` (the previous message).
void parseTryDetect(const char *msg, TryDetectMessage *inout);
// False when the burst breaks a cap.
bool detectAllowed(const TryDetectMessage &m);
// The text of detect datagram `index` (its first `length` bytes are sent).
int detectDatagram(int index, int length, char *out, size_t size);

}  // namespace libcloud

extern "C" {
void *StunKeepAliveThread(void *arg);
void *StunNATTypeThread(void *arg);
void *ConnectToTunnelPeerThread(void *arg);
void InfoTryStunFailed(LibcloudContext *context, const char *callId, const char *op);
}
