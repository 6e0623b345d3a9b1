// What the service objects of one device share about talking to it: the
// offset of the device's clock, the HTTP Digest challenge the device last
// gave with its request count, and the idle SOAP contexts whose kept-alive
// connection the next call reuses.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "wire/http_auth.h"

struct soap;

namespace ns_RirIRE {

class COnvifLink {
 public:
  COnvifLink() = default;
  ~COnvifLink();
  COnvifLink(const COnvifLink &) = delete;
  COnvifLink &operator=(const COnvifLink &) = delete;

  // Seconds the device's clock runs ahead of ours (negative: behind).
  void setClockOffset(int64_t seconds) { m_clockOffset = seconds; }
  int64_t clockOffset() const { return m_clockOffset; }
  // How to read the device's clock again (it stores the offset itself);
  // set once, before calls start. rereadClock is false without one or when
  // the device did not tell its time.
  void setClockReader(std::function<bool()> reader) { m_clockReader = std::move(reader); }
  bool rereadClock() const { return m_clockReader ? m_clockReader() : false; }

  // A Digest challenge of the device: later requests answer it, counting
  // from 1, until the device gives another.
  void setChallenge(const DigestChallenge &challenge);
  bool challenged() const;
  // "Authorization: Digest ..." for one request to `uri`, with the next
  // request count; empty when the device never challenged.
  std::string authorization(const std::string &user, const std::string &password,
                            const std::string &method, const std::string &uri);

  // An idle context (its connection may still be open), or null.
  struct soap *take();
  // A context after its call; kept for the next call up to kMaxIdle, else
  // freed (which closes its connection).
  void giveBack(struct soap *soap);
  static constexpr size_t kMaxIdle = 4;

 private:
  std::atomic<int64_t> m_clockOffset{0};
  std::function<bool()> m_clockReader;
  mutable std::mutex m_mutex;
  DigestChallenge m_challenge;
  bool m_challenged = false;
  uint32_t m_nc = 0;
  std::vector<struct soap *> m_idle;
};

}  // namespace ns_RirIRE
