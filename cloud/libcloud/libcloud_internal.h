// Inside the NAT-traversal library: the one timing record every wait reads,
// the log line builder, the TLS trust setting of the tunnel request and the
// element readers of the server's messages.
#pragma once

#include <stddef.h>

#include <string>

#include "libcloud.h"

namespace libcloud {

// Every wait of the library. The defaults are the production values; tests
// shorten them before they start a context or a client.
struct Timing {
  int punchWaitMs = 400;            // one idle wait of the punch
  int punchTries = 20;              // the punch gives up at the wait after this many
  int stunFastMs = 500;             // wait while a keep-alive socket has not answered
  int stunRefreshS = 30;            // binding requests once both answered
  int portsWaitMs = 10000;          // the client's wait for both mapped ports
  int punchHandoverMs = 5000;       // a new punch waits this long for the running one
  int keepAliveIntervalMs = 15000;  // between two probes of the tunnel
  int keepAliveReadMs = 10000;      // for the probe's answer
  int keepAliveAttempts = 5;        // failed probes in a row that close the tunnel
  int reprobeS = 180;               // NAT re-classification
  int httpConnectS = 5;
  int httpTotalS = 15;
};
Timing &timing();

// The CA file the tunnel request's TLS peer is verified against (empty:
// the system's store).
void setCaBundle(const char *path);
std::string caBundle();

// One log line "[libcloud:<line>] text\n" to the installed callback.
void logLine(int level, int line, const char *format, ...) __attribute__((format(printf, 3, 4)));

// The text of `<tag>` up to the next '<', copied within `size` bytes;
// empty when absent.
void elementText(const char *msg, const char *tag, char *out, size_t size);

// Reads an ok flag atomically.
inline int loadFlag(const int *flag) { return __atomic_load_n(flag, __ATOMIC_SEQ_CST); }
inline void storeFlag(int *flag, int v) { __atomic_store_n(flag, v, __ATOMIC_SEQ_CST); }

void sleepMs(int ms);

// Port search ranges of the keep-alive sockets.
constexpr int kUdpPortFirst = 30002;
constexpr int kUdpPortLast = 32000;

// Test seam: the next keep-alive port of the process.
int nextUdpPort();
void setNextUdpPort(int port);

}  // namespace libcloud

#define LC_LOG(level, ...) ::libcloud::logLine((level), __LINE__, __VA_ARGS__)
