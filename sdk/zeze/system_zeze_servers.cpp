// CSystemZEZE: the servers a device works with: its master and slave (hot
// standby) configuration, a channel's data servers and the management
// platforms it registers with. PINs and registration passwords go out
// encrypted with the device's key; a refusal is the caller's to handle.
#include <algorithm>
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_server_records.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/security_zeze_users.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

using Addr = tagstTALVEXMasterSlaveAddr;
constexpr ZezeField kAddrFields[] = {
    ZEZE_FIELD(Addr, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(Addr, szAddress, "Address", Text),
};
constexpr ZezeTable kAddr{kAddrFields, sizeof(Addr)};

using MS = tagstTALVEXMasterSlaveCfg;
constexpr ZezeField kMasterSlaveFields[] = {
    ZEZE_FIELD(MS, udwMode, "Mode", UInt32),
    ZEZE_FIELD(MS, udwStatus, "Status", UInt32),
    ZEZE_FIELD(MS, stAddress.udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(MS, stAddress.szAddress, "Address", Text),
    ZEZE_FIELD(MS, udwHotStandbyMode, "HotStandbyMode", UInt32),
    ZEZE_FIELD(MS, udwOldHotStandbyMode, "OldHotStandbyMode", UInt32),
};
constexpr ZezeTable kMasterSlave{kMasterSlaveFields, sizeof(MS)};
using HS = tagstTALVEXHotStandbyParam;
constexpr ZezeField kHotStandbyFields[] = {
    ZEZE_FIELD(HS, udwVirtualRouterID, "VirtualRouterID", UInt32),
    ZEZE_FIELD(HS, udwCleanupFlag, "CleanupFlag", UInt32),
    ZEZE_FIELD(HS, szVirtualNETMask, "VirtualNETMask", Text),
};
constexpr ZezeTable kHotStandby{kHotStandbyFields, sizeof(HS)};

using DS = tagstTALVEXDataServerInfo;
constexpr ZezeField kServerAddrFields[] = {
    ZEZE_FIELD(DS, szAddress, "Address", Text),
    ZEZE_FIELD(DS, udwPort, "Port", UInt32),
};
constexpr ZezeTable kServerAddr{kServerAddrFields, sizeof(DS)};
constexpr ZezeField kDataServerFields[] = {
    ZEZE_FIELD(DS, udwIndex, "Index", UInt32),
    ZEZE_FIELD(DS, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(DS, udwProtocol, "Protocol", UInt32),
    ZEZE_FIELD(DS, szCameraID, "CameraID", Text),
    ZEZE_FIELD(DS, szTollgateID, "TollgateID", Text),
    ZEZE_INLINE(DS, "ServerAddr", kServerAddr),
    ZEZE_FIELD(DS, szDrivewayID, "DrivewayID", Text),
    ZEZE_FIELD(DS, szDirectionID, "DirectionID", Text),
    ZEZE_FIELD(DS, szDeviceID, "DeviceID", Text),
    ZEZE_FIELD(DS, szAreaId, "AreaId", Text),
    ZEZE_FIELD(DS, szUserName, "UserName", Text),
};
constexpr ZezeTable kDataServer{kDataServerFields, sizeof(DS)};
// A data server as it is sent: the members before the optional IDs, the
// IDs (each only when set), then the address and the rest.
constexpr ZezeField kDataServerHeadFields[] = {
    ZEZE_FIELD(DS, udwIndex, "Index", UInt32),
    ZEZE_FIELD(DS, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(DS, udwProtocol, "Protocol", UInt32),
};
constexpr ZezeTable kDataServerHead{kDataServerHeadFields, sizeof(DS)};
constexpr ZezeField kCameraIDFields[] = {ZEZE_FIELD(DS, szCameraID, "CameraID", Text)};
constexpr ZezeTable kCameraID{kCameraIDFields, sizeof(DS)};
constexpr ZezeField kTollgateIDFields[] = {ZEZE_FIELD(DS, szTollgateID, "TollgateID", Text)};
constexpr ZezeTable kTollgateID{kTollgateIDFields, sizeof(DS)};
constexpr ZezeField kDataServerTailFields[] = {
    ZEZE_INLINE(DS, "ServerAddr", kServerAddr),
    ZEZE_FIELD(DS, szDrivewayID, "DrivewayID", Text),
    ZEZE_FIELD(DS, szDirectionID, "DirectionID", Text),
    ZEZE_FIELD(DS, szDeviceID, "DeviceID", Text),
    ZEZE_FIELD(DS, szAreaId, "AreaId", Text),
    ZEZE_FIELD(DS, szUserName, "UserName", Text),
};
constexpr ZezeTable kDataServerTail{kDataServerTailFields, sizeof(DS)};

using MSrv = tagstTALVEXManagerServerInfo;
constexpr ZezeField kManagerServerFields[] = {
    ZEZE_FIELD(MSrv, udwIndex, "Index", UInt32),
    ZEZE_FIELD(MSrv, udwMngProtocol, "MngProtocol", UInt32),
    ZEZE_FIELD(MSrv, szDeviceID, "DeviceID", Text),
    ZEZE_FIELD(MSrv, szServerID, "ServerID", Text),
    ZEZE_FIELD(MSrv, szDeviceName, "DeviceName", Text),
    ZEZE_FIELD(MSrv, szAddress, "Address", Text),
    ZEZE_FIELD(MSrv, udwPort, "Port", UInt32),
    ZEZE_FIELD(MSrv, szVideoChlID, "VideoChlID", Text),
    ZEZE_FIELD(MSrv, szAudioChlID, "AudioChlID", Text),
    ZEZE_FIELD(MSrv, udwExpire, "Expire", UInt32),
};
constexpr ZezeTable kManagerServer{kManagerServerFields, sizeof(MSrv)};

// The "Num" of a server list, read and sent.
struct ServerCount {
  uint32_t num;
};
constexpr ZezeField kServerCountFields[] = {ZEZE_FIELD(ServerCount, num, "Num", UInt32)};
constexpr ZezeTable kServerCount{kServerCountFields, sizeof(ServerCount)};

// A server list of "Num" and the array `array`: at most 4 entries, Num 0
// when the array is missing.
template <class Rec>
void readServerList(const cJSON *data, const char *array, const ZezeTable &table, uint32_t &num,
                    Rec (&entries)[4]) {
  ServerCount declared{};
  zezeRead(data, kServerCount, declared);
  num = zezeReadArray(zezeMember(data, array), table, entries, std::min(declared.num, 4u));
}

// The PIN of a data server: NUL-terminated within the entry.
std::string dataServerPin(const DS &ds) {
  return std::string(ds.szPIN, strnlen(ds.szPIN, sizeof ds.szPIN));
}

int sendWiped(CZezeBase &family, const char *name, const std::string &path, cJSON *body) {
  std::string text = zezePrint(body);
  const int rc = zezeRun(family, {name, ZezeVerb::Put, path, text});
  std::fill(text.begin(), text.end(), '\0');
  return rc;
}

}  // namespace

int32_t CSystemZEZE::getMasterSlaveCfg(tagstTALVEXMasterSlaveCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/MasterSlave/Mode"}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kMasterSlave, *pstCfg);
  const cJSON *hs = zezeMember(reply.data, "HotStandbyParam");
  if (hs == nullptr) {
    SDK_LOG(4, "getMasterSlaveState fail, HotStandbyParam Data is NULL");
    return kZezeOk;
  }
  HS &param = pstCfg->stHotStandbyParam;
  zezeRead(hs, kHotStandby, param);
  const struct {
    const char *member;
    Addr *addr;
    const char *missing;
  } addrs[] = {
      {"VirtualAddress", &param.stVirtualAddress,
       "getMasterSlaveState fail, VirtualAddress Data is NULL"},
      {"MasterAddress", &param.stMasterAddress,
       "getMasterSlaveState fail, MasterAddress Data is NULL"},
      {"BackupAddress", &param.stBackupAddress,
       "getMasterSlaveState fail, BackupAddress Data is NULL"},
  };
  for (const auto &a : addrs) {
    const cJSON *obj = zezeMember(hs, a.member);
    if (obj == nullptr) {
      SDK_LOG(4, "%s", a.missing);
      continue;
    }
    zezeRead(obj, kAddr, *a.addr);
  }
  return kZezeOk;
}

int32_t CSystemZEZE::getIntelligentServerInfo(uint32_t udwChannel,
                                              tagstTALVEXIntelligentServerInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this,
                         {__func__, ZezeVerb::Get,
                          formatText("/ZEZE/V1.0/Channels/%u/System/DataServers", udwChannel)},
                         reply);
  if (rc != kZezeOk) return rc;
  readServerList(reply.data, "DataServerList", kDataServer, pstInfo->udwNum, pstInfo->astServers);
  return kZezeOk;
}

int32_t CSystemZEZE::setIntelligentServerInfo(uint32_t udwChannel,
                                              tagstTALVEXIntelligentServerInfo *pstInfo) {
  if (pstInfo == nullptr) return kZezeInvalidParam;
  const uint32_t n = std::min<uint32_t>(pstInfo->udwNum, TALVEX_MAX_DATA_SERVER);
  bool secret = false;
  for (uint32_t i = 0; i < n; ++i)
    secret = secret || (pstInfo->astServers[i].bPINFlag == 1 && pstInfo->astServers[i].szPIN[0]);
  // No PIN goes out without the device's key.
  if (secret) {
    const int32_t rc = ensureDeviceKey(*this, __func__);
    if (rc != kZezeOk) return rc;
  }
  const CLoginInfo info = getLoginInfo();
  cJSON *body = zezeWrite(kServerCount, ServerCount{n});
  if (n != 0) {
    cJSON *list = zezeWriteArray(kDataServerHead, pstInfo->astServers, n);
    zezeAttach(body, "DataServerList", list);
    uint32_t i = 0;
    for (cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
      const DS &ds = pstInfo->astServers[i];
      if (ds.szCameraID[0]) zezeWriteFields(e, kCameraID, &ds);
      if (ds.szTollgateID[0]) zezeWriteFields(e, kTollgateID, &ds);
      zezeWriteFields(e, kDataServerTail, &ds);
      if (ds.bPINFlag != 1) continue;
      std::string pin;
      const std::string plain = dataServerPin(ds);
      if (!plain.empty() && encryptSecretField(info, plain, pin) != kZezeOk) {
        SDK_LOG(4, "Encrypt secret field fail, nothing sent, retcode : %d", kZezeEncryptFailed);
        cJSON_Delete(body);
        return kZezeEncryptFailed;
      }
      zezeAddText(e, "PIN", pin);
      addRSAPublicKeyObject(e, info);
    }
  }
  return sendWiped(*this, __func__,
                   formatText("/ZEZE/V1.0/Channels/%u/System/DataServers", udwChannel), body);
}

int32_t CSystemZEZE::getManagerServerCfg(tagstTALVEXManagerServerCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/System/ManagerServers"}, reply);
  if (rc != kZezeOk) return rc;
  readServerList(reply.data, "ManagerServersList", kManagerServer, pstCfg->udwNum,
                 pstCfg->astServers);
  return kZezeOk;
}

int32_t CSystemZEZE::setManagerServerCfg(tagstTALVEXManagerServerCfg *pstCfg) {
  if (pstCfg == nullptr) return kZezeInvalidParam;
  const uint32_t n = std::min<uint32_t>(pstCfg->udwNum, TALVEX_MAX_MANAGER_SERVER);
  bool secret = false;
  for (uint32_t i = 0; i < n; ++i) secret = secret || pstCfg->astServers[i].szRegPassword[0];
  if (secret) {
    const int32_t rc = ensureDeviceKey(*this, __func__);
    if (rc != kZezeOk) return rc;
  }
  const CLoginInfo info = getLoginInfo();
  cJSON *body = zezeWrite(kServerCount, ServerCount{n});
  if (n != 0) {
    cJSON *list = zezeWriteArray(kManagerServer, pstCfg->astServers, n);
    zezeAttach(body, "ManagerServersList", list);
    uint32_t i = 0;
    for (cJSON *e = list->child; e != nullptr && i < n; e = e->next, ++i) {
      const MSrv &s = pstCfg->astServers[i];
      if (s.szRegPassword[0] == '\0') continue;
      std::string pass;
      const std::string plain(s.szRegPassword, strnlen(s.szRegPassword, sizeof s.szRegPassword));
      if (encryptSecretField(info, plain, pass) != kZezeOk) {
        SDK_LOG(4, "Encrypt secret field fail, nothing sent, retcode : %d", kZezeEncryptFailed);
        cJSON_Delete(body);
        return kZezeEncryptFailed;
      }
      zezeAddText(e, "RegPassword", pass);
      addRSAPublicKeyObject(e, info);
    }
  }
  return sendWiped(*this, __func__, "/ZEZE/V1.0/System/ManagerServers", body);
}

std::span<const ZezeNamedTable> zezeTablesOfSystemZezeServers() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kAddr", &kAddr},
      {"kMasterSlave", &kMasterSlave},
      {"kHotStandby", &kHotStandby},
      {"kServerAddr", &kServerAddr},
      {"kDataServer", &kDataServer},
      {"kDataServerHead", &kDataServerHead},
      {"kCameraID", &kCameraID},
      {"kTollgateID", &kTollgateID},
      {"kDataServerTail", &kDataServerTail},
      {"kServerCount", &kServerCount},
      {"kManagerServer", &kManagerServer},
  };
  return kAll;
}

}  // namespace ns_RirIRE
