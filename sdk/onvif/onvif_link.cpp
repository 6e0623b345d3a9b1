#include "sdk/onvif/onvif_link.h"

#include "sdk/service/soap_guard.h"

namespace ns_RirIRE {

COnvifLink::~COnvifLink() {
  for (struct soap *soap : m_idle) CSoapGuard::Clean(&soap);
}

void COnvifLink::setChallenge(const DigestChallenge &challenge) {
  std::lock_guard<std::mutex> guard(m_mutex);
  m_challenge = challenge;
  m_challenged = true;
  m_nc = 0;
}

bool COnvifLink::challenged() const {
  std::lock_guard<std::mutex> guard(m_mutex);
  return m_challenged;
}

std::string COnvifLink::authorization(const std::string &user, const std::string &password,
                                      const std::string &method, const std::string &uri) {
  DigestChallenge challenge;
  uint32_t nc = 0;
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!m_challenged) return std::string();
    challenge = m_challenge;
    nc = ++m_nc;
  }
  return buildDigestAuthorization(challenge, user, password, method, uri, makeDigestCnonce(), nc);
}

struct soap *COnvifLink::take() {
  std::lock_guard<std::mutex> guard(m_mutex);
  if (m_idle.empty()) return nullptr;
  struct soap *soap = m_idle.back();
  m_idle.pop_back();
  return soap;
}

void COnvifLink::giveBack(struct soap *soap) {
  {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_idle.size() < kMaxIdle) {
      m_idle.push_back(soap);
      return;
    }
  }
  CSoapGuard::Clean(&soap);
}

}  // namespace ns_RirIRE
