// CZezeDeviceObject: what the ZEZE and ONVIF device objects share. Both
// reach the maker's functions through a ZEZE manager, so the manager, the
// Digest context its families share and the login record live here, and so
// do the bodies both objects would otherwise write alike: every slot that
// forwards to the same-named manager operation (generated, see
// sdk/zeze/catalogue/generate.py), passive decode, the snapshot file, the
// upgrade steps, the management identity and the dynamic password's inputs
// (the slots marked "shared" in dispositions.tsv).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "sdk/base/log.h"
#include "sdk/base/login_info.h"
#include "sdk/base/thread.h"
#include "sdk/device/zev_adoice.h"
#include "sdk/records/talvex_display_records.h"
#include "sdk/zeze/zeze_manager.h"

namespace ns_RirIRE {

class CZezeDeviceObject : public CZevAdoice {
 public:
  // When a passive start judges the stream address: after the decoder has
  // started the pane's task (the pane is then recorded, and a stop ends on
  // the missing channel), or before it asks for a task that could not be fed.
  enum class PassiveAddressCheck { AfterStart, BeforeStart };

  explicit CZezeDeviceObject(PassiveAddressCheck check) : m_ePassiveCheck(check) {
    m_oZezeManager.setAccountGate(&m_oAccountGate);
  }
  ~CZezeDeviceObject() override = default;

#include "gen/sdk/zeze/catalogue/zeze_device_object_ops.inc"

  // Passive decode: the decoder shows a stream on a pane from an address of
  // ours, and the data would go to it over a channel of our own. That channel
  // is not offered by this SDK: the stand-ins of sdk/base/address.h open,
  // send and close nothing. What is kept is the bookkeeping by task number
  // and the pane's start and stop on the decoder.
  int32_t startPassiveDecode(tagTALVEXXWDisplayerID *pstDisplayerID,
                             tagTALVEXXWStreamInfo *pstStreamInfo, uint32_t *pudwTaskNo) override;
  int32_t sendPassiveData(uint32_t udwTaskNo, tagTALVEXXWPassiveData *pstData) override;
  int32_t stopPassiveDecode(uint32_t udwTaskNo) override;

  // Fetches a snapshot address into "<szFileName>.jpg". The manager fetches
  // only from the device's own host and port, so the device's credentials
  // never go elsewhere.
  int32_t saveSnapShotFileByURL(void *pstSnapShotFileReq) override;

  // An upgrade of the device or of channels, with the firmware upload when
  // the request names a file; one channel's state; every state (a camera
  // answers for itself only: its one state is the list).
  int32_t upgradeDeviceChl(tagTALVEXUpgradeRequest *pstRequest, std::string &strTaskID) override;
  int32_t getUpgradeStatusByChl(uint32_t udwChannelID, tagTALVEXUpgradeStatus *pstStatus) override;
  int32_t getUpgradeStatusList(CUpgradeStatusQryList *pQuery) override;

  // The device's activation code and serial number.
  int32_t getDevManageInfo(tagTALVEXDevManageInfo *pstDevManageInfo) override;

  // The dynamic password's inputs a cloud login hands over: the device's
  // cloud serial number, the algorithm tag and the key.
  void setDynamicPasswdInfo(const char *pszDevSN, const char *pszTag, const char *pszKey) override;
  bool isDynamicPasswd() override;

  CZezeManager m_oZezeManager;

  // The device's streams were cut without a word from it: whether its
  // account still holds is learnt by one request before the others go.
  void streamsCut() override { m_oAccountGate.unverified(); }

  // A copy of the login record: what the next login sends.
  CLoginInfo loginInfoCopy();

 protected:
  // The login address as log lines show it.
  std::string addressForLog();
  // The device context of this object's log lines (see DeviceLogContext):
  // "IP : <address>, userID : <this>", with a channel "IP : <address>, chl :
  // <channel>, userID : <this>", or another field between the two.
  std::string logContext();
  std::string logContext(int32_t channel);
  std::string logContext(const char *label, int32_t value);

  // The dynamic password of the stored inputs at the cloud server's time;
  // CalcDynamicPasswd's code.
  int32_t dynamicPasswdNow(std::string &password);
  // The device's serial number as the cloud login gave it.
  std::string cloudDevSerial();

  // The login record; written by login, setLoginInfo, setLoginPassword and
  // the dynamic-password thread, read from every thread.
  JRWLock m_oLoginInfoLock;
  CLoginInfo m_oLoginInfo;

  // What the device made of the account, for every family's requests.
  ZezeAccountGate m_oAccountGate;

  // The Digest context every family of this device shares.
  JRWLock m_oAuthLock;
  char m_szNonce[kZezeCacheTextSize] = {};
  char m_szQop[kZezeCacheTextSize] = {};

 private:
  // Passive decode sessions by the task number the decoder handed out: the
  // pane each occupies, and the data channel its stream goes over. The port
  // of the last channel opened is kept under the channel lock.
  struct CPassiveSocketInfo {
    int32_t dwSocket = -1;
    int32_t dwPort = -1;
  };
  const PassiveAddressCheck m_ePassiveCheck;
  JRWLock m_oDynamicLock;
  std::string m_strDynKey, m_strDynTag, m_strCloudDevSN;
  std::atomic<bool> m_bDynamicPasswd{false};
  JRWLock m_oXWDisplayerLock;
  std::map<uint32_t, tagTALVEXXWDisplayerID> m_mapXWDisplayerID;
  JRWLock m_oPassiveSocketLock;
  std::map<uint32_t, CPassiveSocketInfo> m_mapPassiveSocket;
  int32_t m_dwPassivePort = 0;
};

}  // namespace ns_RirIRE
