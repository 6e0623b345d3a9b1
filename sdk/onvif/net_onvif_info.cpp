// Device identity, name and NTP server of a device logged in over ONVIF.
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/onvif/onvif_text.h"
#include "sdk/records/talvex_device_info_records.h"
#include "sdk/records/talvex_query_records.h"
#include "sdk/records/talvex_stream_config_records.h"

namespace ns_RirIRE {
namespace {

constexpr int32_t kCodeNullArg = 101;
// The scope prefix the device name follows.
constexpr char kNameScope[] = "onvif://www.onvif.org/name/";

}  // namespace

int32_t CNetOnvif::getDevName(std::string &name) {
  name.clear();
  CReadLockGuard guard(m_scopesLock);
  if (m_vecScopes.empty()) {
    SDK_LOG(4, "Get device name fail, scopes is empty, %s", logContext().c_str());
    return -1;
  }
  const size_t prefix = sizeof kNameScope - 1;
  for (const std::string &scope : m_vecScopes) {
    const size_t at = scope.find(kNameScope);
    if (at == std::string::npos) continue;
    // Kept as the device spells it: no percent-decoding.
    name = scope.substr(at + prefix);
    break;
  }
  return 0;
}

int32_t CNetOnvif::getDeviceInfo(tagTALVEXDeviceCfg *pstDeviceCfg) {
  if (pstDeviceCfg == nullptr) return kCodeNullArg;
  COnvifDeviceInfo info;
  int32_t ret = m_onvifManager.getDeviceInfo(info);
  if (ret != 0) {
    SDK_LOG(4, "Get device info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  copyText(pstDeviceCfg->szDeviceModel, info.model);
  copyText(pstDeviceCfg->szSerialNumber, info.serialNumber);
  copyText(pstDeviceCfg->szFirmwareVersion, info.firmwareVersion);
  copyText(pstDeviceCfg->szManufacturer, info.manufacturer);

  std::vector<std::string> scopes;
  ret = m_onvifManager.getScopes(scopes);
  if (ret != 0) {
    SDK_LOG(4, "Get scopes info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  {
    CWriteLockGuard guard(m_scopesLock);
    m_vecScopes = std::move(scopes);
  }
  std::string name;
  ret = getDevName(name);
  if (ret != 0) {
    SDK_LOG(4, "Get device name fail, retcode : %d, %s", ret, logContext().c_str());
  }
  copyText(pstDeviceCfg->szDeviceName, name);

  COnvifNetworkInfo net;
  ret = m_onvifManager.getNetworkInterfaces(net);
  if (ret != 0) {
    SDK_LOG(4, "Get network interfaces for mac address fail, retcode : %d, %s", ret,
            logContext().c_str());
    return ret;
  }
  copyText(pstDeviceCfg->szMACAddress, net.macAddress);
  return 0;
}

int32_t CNetOnvif::getDeviceBaseInfo(tagTALVEXDeviceBaseInfo *pstInfo) {
  if (pstInfo == nullptr) return kCodeNullArg;
  // Another maker's camera serves none of the ZEZE pages: what it is comes
  // from its GetDeviceInformation, the name from its scopes (read at login)
  // and the kind from what the login made of its scopes and sources.
  COnvifDeviceInfo info;
  const int32_t ret = m_onvifManager.getDeviceInfo(info);
  if (ret != 0) {
    SDK_LOG(4, "Get device base info fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  copyText(pstInfo->szSerialNumber, info.serialNumber);
  copyText(pstInfo->szDeviceModel, info.model);
  copyText(pstInfo->szFirmwareVersion, info.firmwareVersion);
  copyText(pstInfo->szSoftwareVersion, info.firmwareVersion);
  copyText(pstInfo->szHardwareID, info.hardwareId);
  copyText(pstInfo->szManufacturer, info.manufacturer);
  std::string name;
  if (getDevName(name) == 0) copyText(pstInfo->szDeviceName, name);
  int32_t type = m_dwDeviceType;
  // A device whose scopes name no kind is a camera, or a recorder when it
  // has more than one video source.
  // A login that left the channels to the first query has not counted the
  // sources yet.
  if (type <= 0 && m_dwVideoSourceNum == 0 && getSourceChnInfo() != 0) {
    SDK_LOG(4, "Get device base info. Get source channel info fail, %s", logContext().c_str());
  }
  if (type <= 0) type = m_dwVideoSourceNum > 1 ? kTypeRecorder : kTypeMakerIPC;
  pstInfo->dwDeviceType = type;
  pstInfo->dwClientVersionNum = 0;
  return 0;
}

int32_t CNetOnvif::getNTPCfg(void *pstNTPCfg) {
  if (pstNTPCfg == nullptr) return kCodeNullArg;
  auto *cfg = static_cast<tagTALVEXNTPCfg *>(pstNTPCfg);
  COnvifNTPInfo info;
  const int32_t ret = m_onvifManager.getNTP(info);
  if (ret != 0) {
    SDK_LOG(4, "Get NTP fail, retcode : %d, %s", ret, logContext().c_str());
    info = COnvifNTPInfo();
  }
  cfg->dwDHCPFlag = info.fromDHCP ? 1 : 0;
  const std::vector<COnvifAddr> &servers = info.fromDHCP ? info.dhcpServers : info.manualServers;
  if (!servers.empty()) {
    cfg->dwAddressType = servers.front().addrType;
    copyText(cfg->szAddress, servers.front().address);
  }
  return ret;
}

int32_t CNetOnvif::setNTPCfg(void *pstNTPCfg) {
  if (pstNTPCfg == nullptr) return kCodeNullArg;
  const auto *cfg = static_cast<const tagTALVEXNTPCfg *>(pstNTPCfg);
  COnvifNTPInfo info;
  info.fromDHCP = cfg->dwDHCPFlag & 1;
  COnvifAddr server;
  server.addrType = cfg->dwAddressType;
  server.address.assign(cfg->szAddress, strnlen(cfg->szAddress, sizeof cfg->szAddress));
  (info.fromDHCP ? info.dhcpServers : info.manualServers).push_back(server);
  return m_onvifManager.setNTP(info);
}

}  // namespace ns_RirIRE
