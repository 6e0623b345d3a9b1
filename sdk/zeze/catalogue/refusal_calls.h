// Calls of every refused operation with canary-filled arguments, generated
// for the tests.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "sdk/base/login_info.h"

namespace ns_RirIRE {

class CZevAdoice;

struct RefusalCanary {
  static constexpr size_t kSize = 8192;
  static constexpr unsigned char kByte = 0xA5;
  unsigned char buffers[8][kSize];
  const char *text = "canary-text";
  std::vector<std::string *> strings;
  std::vector<CLoginInfo *> logins;
  int result = -12345;
  bool intact = true;

  RefusalCanary() { std::memset(buffers, kByte, sizeof buffers); }
  void *buffer(int i) { return buffers[i % 8]; }
  void check() {
    for (auto &b : buffers)
      for (unsigned char c : b) intact = intact && c == kByte;
    for (auto *s : strings) intact = intact && *s == text;
    for (auto *l : logins) intact = intact && l->m_strServerIP == text;
  }
};

struct RefusalCall {
  const char *cls;  // "CNetZEZE" or "CNetOnvif"
  int slot;
  const char *name;
  void (*call)(CZevAdoice *dev, RefusalCanary &k);
};

extern const RefusalCall kRefusalCalls[];
extern const size_t kRefusalCallCount;

}  // namespace ns_RirIRE
