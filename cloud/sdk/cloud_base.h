// The cloud SDK's REST client: one object per account and per device
// connection. Each request sends one HTTPS exchange on the caller's thread,
// checks the reply envelope and copies the wanted members out. Nothing is
// retried here; the owner decides on retries and fall-backs.
#pragma once

#include <cJSON.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "cloud/api/skyhaven_api.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

// One cached device of the last device list.
struct CCloudDevBaseInfo {
  std::string serialNum;
  std::string devUserName;
};

// Codes of the requests besides the transport's (200, 114, -1, 401) and
// the converted cloud results.
enum : int32_t {
  kCloudOk = 0,
  kCloudFail = 1,
  kCloudBadArg = 4,
  kCloudParse = 9,
  kCloudNoData = 12,
  kCloudPortList = 13,
  kCloudGetFail = 14,
  kCloudAuth = 34,
};

class CCloudBase {
 public:
  CCloudBase() = default;
  CCloudBase(const CCloudBase &) = delete;
  CCloudBase &operator=(const CCloudBase &) = delete;

  int32_t setLoginInfo(const std::string &server, const std::string &user,
                       const std::string &password);
  std::string getCloudSrvUrl() const { return m_server; }
  std::string getCloudUserName() const { return m_user; }
  std::string getCloudPasswd() const { return m_password; }
  void setPresetAccountFlag(bool flag) { m_preset = flag; }
  void setStunIP(const std::string &address);
  std::string getStunIP();
  std::list<CCloudDevBaseInfo> devBaseInfo();

  // Account requests.
  int32_t loginCloud(const std::string &server, const std::string &user,
                     const std::string &password, bool hash);
  int32_t updateNoAccountUserInfo(std::string &newUser, std::string &newPassword);

  // NAT record, device list, DDNS.
  int32_t getCloudNatInfo(const std::string &deviceUser, const std::string &server, int32_t type,
                          int32_t option, tagSKYHAVENDevNatInfo *nat);
  int32_t getCloudDevList(std::list<tagSKYHAVENDevInfo> &out);
  int32_t getCloudDevListByUrl(const std::string &url, std::list<tagSKYHAVENDevInfo> &out);
  void setCloudDevBaseInfoList(const std::list<tagSKYHAVENDevInfo> &list);
  static int32_t getDDNSInfo(const std::string &url, const std::string &domain,
                             const std::string &password, std::string &address, uint32_t *port);

  // Live relay and recordings.
  int32_t getLiveID(const std::string &serial, int32_t channel, int32_t sid, int32_t cm,
                    int32_t lmc, std::string &liveId, int32_t *liveModeServer);
  int32_t getRtmpUrl(const std::string &liveId, int32_t type, std::string &url);
  int32_t startPullStream(const std::string &liveId, const std::string &clientId,
                          std::string &requestId);
  int32_t stopPullStream(const std::string &liveId, const std::string &requestId);
  int32_t getPushStreamStatus(const std::string &liveId, int32_t *status);
  int32_t keepAlivePullStream(const std::string &clientId,
                              const std::map<std::string, std::string> &list, int32_t *nextDelay);
  int32_t getCloudVideoTimeList(const tagSKYHAVENFindVideoTimeCond &cond, const std::string &serial,
                                std::list<tagSKYHAVENVideoTimeBlock> &out);
  int32_t getCloudVideoM3u8Info(const tagSKYHAVENFindVideoTimeCond &cond, const std::string &serial,
                                tagSKYHAVENVideoM3u8Info *info);

  // The envelope check. On 0 *root holds the tree (the caller deletes it)
  // and, when data was required, *data its "data" member.
  static int32_t parseResponse(const std::string &reply, bool dataRequired, cJSON **root,
                               cJSON **data);
  static int32_t convertCloudErrorCode(int32_t result);
  // 0, 4 (a text missing) or 13 (more names than ports).
  static int32_t decodePortList(const char *names, const char *local, const char *nat,
                                INT32 (&localPorts)[255], INT32 (&natPorts)[255]);
  static int32_t getPortIndex(const std::string &name);

 private:
  std::string credential(size_t capacity) const;

  JRWLock m_cacheLock;
  std::list<CCloudDevBaseInfo> m_cache;
  std::string m_server;
  std::string m_user;
  std::string m_password;
  JRWLock m_stunLock;
  std::string m_stunIP;
  bool m_preset = false;
};

// The HTTPS exchange every request makes: 0 with the reply, else the
// transport's code; `body` is null for a GET. A replacement stands in for
// the transport in the fuzzers of the reply readers; null puts it back.
using CloudExchange = int (*)(const std::string &url, const std::string *body, std::string &reply);
void SetCloudExchange(CloudExchange exchange);

// The client ID the SDK was given (SKYHAVEN_SetClientID); "" until set.
std::string SkyHavenClientID();

// A name that goes into a request path, percent-encoded; false for an
// empty name, "." or "..".
bool EncodePathName(const std::string &name, std::string &out);

}  // namespace ns_RirIRE
