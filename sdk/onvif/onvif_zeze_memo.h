// What a device answered to the maker's own requests that the ONVIF device
// object sends on its ONVIF port (the RSA key, the version page, the ZEZE
// channel list and integration page). Another maker's camera answers none
// of them, and asking again at every login of the same object only costs
// round trips: the answer is kept for the life of the object, for the
// address and port it came from.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "sdk/base/call_deadline.h"

namespace ns_RirIRE {

class COnvifZezeMemo {
 public:
  enum Request { kRsaKey, kVersionPage, kChannelList, kZezePage, kRequestCount };

  // One answer: the request's code and what came with it (the key's two
  // halves and mode, or the mapping page's path).
  struct Answer {
    int32_t code = 0;
    std::string first;
    std::string second;
    int32_t mode = 0;
  };

  // Whether `code` is an answer of the device itself. No connection, a
  // time-out or refused credentials say nothing about what the device
  // serves, and are asked again.
  static bool isDeviceAnswer(int32_t code) {
    return code != kConnectFail && code != kCallTimedOut && code != kFail && code != kAuthRefused &&
           code != kAuthUnanswerable && code != kDropped && code != kBasicRefused &&
           code != kChallengeUnusable;
  }

  static std::string place(const std::string &address, uint32_t port) {
    return address + "|" + std::to_string(port);
  }

  // True, with the answer, when `request` was answered at `where`.
  bool recall(Request request, const std::string &where, Answer &answer) const {
    std::lock_guard<std::mutex> hold(m_lock);
    const Entry &e = m_entries[request];
    if (!e.known || e.where != where) return false;
    answer = e.answer;
    return true;
  }

  // Keeps the answer when the device gave one; anything else is forgotten,
  // so that the next call asks.
  void remember(Request request, const std::string &where, const Answer &answer) {
    std::lock_guard<std::mutex> hold(m_lock);
    Entry &e = m_entries[request];
    e.known = isDeviceAnswer(answer.code);
    e.where = where;
    e.answer = answer;
  }

 private:
  // The SDK's transport and authentication codes.
  static constexpr int32_t kConnectFail = 200;
  static constexpr int32_t kFail = -1;
  static constexpr int32_t kAuthRefused = 401;
  static constexpr int32_t kAuthUnanswerable = 11201;
  static constexpr int32_t kDropped = 206;  // closed or reset before a reply
  static constexpr int32_t kBasicRefused = 11220;
  static constexpr int32_t kChallengeUnusable = 11221;

  struct Entry {
    bool known = false;
    std::string where;
    Answer answer;
  };
  mutable std::mutex m_lock;
  Entry m_entries[kRequestCount];
};

}  // namespace ns_RirIRE
