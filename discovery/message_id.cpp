#include "discovery/message_id.h"

#include <errno.h>
#include <stdio.h>
#include <sys/random.h>

#include <random>

namespace discovery {

std::string FormatMessageID(unsigned uNumber, unsigned uMode) {
  char text[96];
  snprintf(text, sizeof(text), "urn:uuid:%u-%u-d68a-1dd2-11b2-a105-%02X%02X%02X%02X%02X%02X",
           uNumber, uMode, 1, 2, 3, 4, 5, 6);
  return text;
}

std::string NewMessageID(unsigned uMode) {
  uint32_t r = 0;
  ssize_t got;
  do {
    got = getrandom(&r, sizeof(r), 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof(r))) r = std::random_device{}();
  return FormatMessageID(r % 9000 + 8888, uMode);
}

}  // namespace discovery
