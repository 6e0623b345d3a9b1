// The cloud SDK's cloud object: one per logged-in account and one per
// connected cloud device. It owns a REST client and a tunnel binding and
// decides how a device is reached (its LAN, its port mapping, a hole-punched
// or a relayed tunnel).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "cloud/binding/net_t2u.h"
#include "cloud/sdk/cloud_base.h"
#include "cloud/api/skyhaven_api.h"
#include "sdk/base/ref_object.h"
#include "sdk/base/thread.h"

namespace ns_RirIRE {

// Query objects behind find handles.
class CBaseQuery {
 public:
  virtual ~CBaseQuery() = default;
};
class CCloudDevQryList : public CBaseQuery {
 public:
  std::list<tagSKYHAVENDevInfo> m_list;
};
class CCloudVideoTimeBlockQryList : public CBaseQuery {
 public:
  std::list<tagSKYHAVENVideoTimeBlock> m_list;
};

// Codes of the connection routine and the keep-alive list.
enum : int32_t {
  kSkyNull = 4,
  kSkyPublicAddrTooLong = 11,
  kSkyNotOnList = 12,
  kSkyNatProbeFail = 16,
  kSkyStunFail = 53,
  kSkyM3u8Fail = 55,
  kSkyDevOffline = 103,
  kSkyEmptyKeepAlive = 110,
};

class CSkyHavenBase : public CRefObject {
 public:
  CSkyHavenBase() = default;
  ~CSkyHavenBase() override;

  int32_t setLoginInfo(const std::string &server, const std::string &user,
                       const std::string &password);
  void setPresetAccountFlag(bool flag);
  bool getPresetAccountFlag() const { return m_preset; }
  int32_t loginCloud(const std::string &server, const std::string &user,
                     const std::string &password, bool passwordIsFinal);
  int32_t logout() { return 0; }

  std::string getCloudSrvUrl() const { return m_cloud.getCloudSrvUrl(); }
  std::string getCloudUserName() const { return m_cloud.getCloudUserName(); }
  std::string getCloudPasswd() const { return m_cloud.getCloudPasswd(); }
  std::string getDecodeCloudPasswd() const { return m_password; }

  int32_t getDeviceNatInfo(const std::string &device, int32_t type, int32_t option,
                           tagSKYHAVENDevNatInfo *nat);
  int32_t getCloudDevNatInfo(const std::string &device, int32_t type, int32_t option,
                             tagSKYHAVENDevNatInfo *nat);
  void setStunIP(const std::string &address) { m_cloud.setStunIP(address); }
  int32_t getNatIP(const std::string &stunServer, std::string &address, int32_t *port);

  int32_t createConnect(CSkyHavenBase *account, const char *device, uint32_t mode,
                        uint32_t reserved, bool skipProbe, tagSKYHAVENDevNatInfo *nat,
                        tagSKYHAVENConnectInfo *info);
  int32_t tryMultintConnect(CSkyHavenBase *account, const char *device, tagSKYHAVENDevNatInfo *nat,
                            int32_t mode, uint32_t reserved, bool skipProbe,
                            tagSKYHAVENConnectInfo *info);

  int32_t getCloudDevList(CCloudDevQryList *query);
  int32_t getCloudVideoTimeList(const tagSKYHAVENFindVideoTimeCond &cond, const std::string &serial,
                                CCloudVideoTimeBlockQryList *query);
  int32_t getCloudVideoM3u8Info(const tagSKYHAVENFindVideoTimeCond *cond, const std::string &serial,
                                tagSKYHAVENVideoM3u8Info *info);
  CCloudBase &cloud() { return m_cloud; }

  void addKeepAlivePullStreamParam(const std::string &requestId, const std::string &liveId);
  int32_t deleteKeepAlivePullStreamParam(const std::string &requestId);
  void cleanKeepAlivePullStreamParam();
  int32_t keepAlivePullStream(const std::string &clientId, int32_t *nextDelay);
  size_t keepAliveCount();

  // Find handles held by this object.
  JRWLock m_findLock;
  std::map<void *, CBaseQuery *> m_finds;

  // The account's cached public address (for the tests).
  bool publicAddressKnown();
  int32_t localNatType();

 private:
  void copyPublicAddress(CSkyHavenBase *account);
  int32_t fillNatIp(tagSKYHAVENConnectInfo *info);

  JRWLock m_keepAliveLock;
  std::map<std::string, std::string> m_keepAlive;
  std::string m_user;
  std::string m_password;
  std::string m_stunIP;
  CCloudBase m_cloud;
  int32_t m_localNatType = 0;
  bool m_natProbed = false;
  CNetT2U m_t2u;
  JRWLock m_publicLock;
  std::string m_publicIP;
  int32_t m_publicPort = 0;
  bool m_publicKnown = false;
  bool m_preset = false;
};

}  // namespace ns_RirIRE
