// The cloud SDK's REST reply readers under fuzzing: every request of
// CCloudBase with the transport replaced by the input, so that the envelope
// check and the members each request copies out read what a server could
// send. The libFuzzer harness beside this file calls it, and so does the
// corpus replay test of the main build (cloud/sdk/cloud_rest_fuzz_corpus_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "cloud/sdk/cloud_base.h"

namespace cloud_rest_fuzz {

// The reply of the exchange in progress.
inline std::string &currentReply() {
  static std::string reply;
  return reply;
}

inline int fakeExchange(const std::string &, const std::string *, std::string &reply) {
  reply = currentReply();
  return 0;
}

template <size_t N>
void checkText(const char (&field)[N]) {
  if (memchr(field, 0, N) == nullptr) __builtin_trap();
}

// Byte 0 picks the request, the rest is the server's reply to it.
inline void fuzzRest(const uint8_t *data, size_t size) {
  using ns_RirIRE::CCloudBase;
  if (size < 1) return;
  currentReply().assign(reinterpret_cast<const char *>(data + 1), size - 1);
  ns_RirIRE::SetCloudExchange(fakeExchange);
  CCloudBase base;
  base.setLoginInfo("https://cloud.test", "user", "secret");
  const int pick = data[0] % 15;
  switch (pick) {
    case 0: base.loginCloud("https://cloud.test", "user", "secret", true); break;
    case 1: {
      std::string u, p;
      base.updateNoAccountUserInfo(u, p);
      break;
    }
    case 2:
    case 3:
    case 4: {
      tagSKYHAVENDevNatInfo nat;
      memset(&nat, 0, sizeof nat);
      base.setPresetAccountFlag(pick == 4);
      base.getCloudNatInfo("dev1", "https://cloud.test", 1, pick == 3 ? 1 : 0, &nat);
      checkText(nat.szPublicIP);
      checkText(nat.szLocalIP);
      checkText(nat.szLoginUser);
      checkText(nat.szDynamicPasswd);
      checkText(nat.szSerialNum);
      checkText(nat.szStunIP);
      checkText(nat.szOnlineStatus);
      checkText(nat.szEncryptKey);
      checkText(nat.szCloudTime);
      checkText(nat.szSecretMode);
      checkText(nat.szServerAddr);
      break;
    }
    case 5: {
      std::list<tagSKYHAVENDevInfo> list;
      base.getCloudDevList(list);
      for (const tagSKYHAVENDevInfo &d : list) {
        checkText(d.szDevIP);
        checkText(d.szDevUserName);
        checkText(d.szDevName);
        checkText(d.szDevModel);
        checkText(d.szSerialNum);
      }
      base.setCloudDevBaseInfoList(list);
      break;
    }
    case 6: {
      std::string address;
      uint32_t port = 0;
      CCloudBase::getDDNSInfo("https://ddns.test/v3/s", "dev1", "", address, &port);
      break;
    }
    case 7: {
      std::string id;
      int32_t lms = 0;
      base.getLiveID("SN1", 1, 0, 0, 0, id, &lms);
      break;
    }
    case 8: {
      std::string url;
      base.getRtmpUrl("live-1", 0, url);
      break;
    }
    case 9: {
      std::string rid;
      base.startPullStream("live-1", "client", rid);
      break;
    }
    case 10: base.stopPullStream("live-1", "req-1"); break;
    case 11: {
      int32_t status = 0;
      base.getPushStreamStatus("live-1", &status);
      break;
    }
    case 12: {
      int32_t next = 0;
      base.keepAlivePullStream("client", {{"req-1", "live-1"}}, &next);
      break;
    }
    case 13: {
      std::list<tagSKYHAVENVideoTimeBlock> blocks;
      base.getCloudVideoTimeList({1, 0, 86400}, "SN1", blocks);
      break;
    }
    default: {
      char text[32];
      tagSKYHAVENVideoM3u8Info info;
      memset(&info, 0, sizeof info);
      info.dwM3u8Len = sizeof text;
      info.pszM3u8 = text;
      if (base.getCloudVideoM3u8Info({1, 0, 86400}, "SN1", &info) == 0) checkText(text);
      break;
    }
  }
  ns_RirIRE::SetCloudExchange(nullptr);
}

struct Target {
  const char *name;
  void (*run)(const uint8_t *, size_t);
};

inline std::vector<Target> targets() { return {{"rest", fuzzRest}}; }

}  // namespace cloud_rest_fuzz
