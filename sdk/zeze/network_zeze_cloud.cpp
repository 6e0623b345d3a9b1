// CNetworkZEZE: the device's cloud access (registration record, switch,
// activation code, distribution trigger, convenient access, leaving the
// account), its CDN and its VPN client. The VPN password goes out encrypted
// with the device's key.
#include <cstring>

#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/records/talvex_network_records.h"
#include "sdk/records/talvex_platform_queries.h"
#include "sdk/zeze/media_zeze_util.h"
#include "sdk/zeze/security_zeze.h"
#include "sdk/zeze/security_zeze_users.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {
namespace {

constexpr const char *kCloudPath = "/ZEZE/V1.0/Network/Cloud";
constexpr const char *kConvenientPath = "/ZEZE/V1.0/Network/Cloud/ConvenientAccess/Status";
constexpr const char *kVPNPath = "/ZEZE/V1.0/NetWork/VPN/ClientInfo";

using Cloud = tagstTALVEXCloudInfo;
constexpr ZezeField kCloudFields[] = {
    ZEZE_FIELD(Cloud, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Cloud, udwType, "Type", UInt32),
    ZEZE_FIELD(Cloud, szDomain, "Domain", Text),
    ZEZE_FIELD(Cloud, szDeviceName, "DeviceName", Text),
    ZEZE_FIELD(Cloud, szUserName, "UserName", Text),
    ZEZE_FIELD(Cloud, szPasswd, "Passwd", Text),
    ZEZE_FIELD(Cloud, udwConStatus, "ConStatus", UInt32),
    ZEZE_FIELD(Cloud, udwErrorCode, "ErrorCode", UInt32),
    ZEZE_FIELD(Cloud, szRegisterCode, "RegisterCode", Text),
    ZEZE_FIELD(Cloud, szRandomCode, "RandomCode", Text),
    ZEZE_FIELD(Cloud, udwRegisterStatus, "RegisterStatus", UInt32),
    ZEZE_FIELD(Cloud, szActiveCode, "ActiveCode", Text),
    ZEZE_FIELD(Cloud, szRedirectServer, "RedirectServer", Text),
};
constexpr ZezeTable kCloud{kCloudFields, sizeof(Cloud)};

constexpr ZezeField kCDNRuleFields[] = {
    ZEZE_FIELD(tagstTALVEXCDNRuleInfo, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(tagstTALVEXCDNRuleInfo, udwProtocolType, "ProtocolType", UInt32),
};
constexpr ZezeTable kCDNRule{kCDNRuleFields, sizeof(tagstTALVEXCDNRuleInfo)};
constexpr ZezeField kCDNChnFields[] = {
    ZEZE_FIELD(tagstTALVEXCDNChnInfo, udwID, "ID", UInt32),
    ZEZE_FIELD(tagstTALVEXCDNChnInfo, udwStreamType, "StreamType", UInt32),
    ZEZE_FIELD(tagstTALVEXCDNChnInfo, szStreamURL, "StreamURL", Text),
};
constexpr ZezeTable kCDNChn{kCDNChnFields, sizeof(tagstTALVEXCDNChnInfo)};

using VPN = tagstTALVEXVPNClientInfo;
// Reply members in reading order; the body puts "PIN" and the key between
// "LoginName" and "AddressType".
constexpr ZezeField kVPNHeadFields[] = {
    ZEZE_FIELD(VPN, udwEnabled, "Enabled", UInt32),
    ZEZE_FIELD(VPN, udwCompatibilityMode, "CompatibilityMode", UInt32),
    ZEZE_FIELD(VPN, udwAuthEnabled, "AuthEnabled", UInt32),
    ZEZE_FIELD(VPN, udwEncryptEnabled, "EncryptEnabled", UInt32),
    ZEZE_FIELD(VPN, udwInterface, "Interface", UInt32),
    ZEZE_FIELD(VPN, szLoginName, "LoginName", Text),
};
constexpr ZezeTable kVPNHead{kVPNHeadFields, sizeof(VPN)};
constexpr ZezeField kVPNPinFields[] = {
    ZEZE_FIELD(VPN, szPIN, "PIN", Text),
};
constexpr ZezeTable kVPNPin{kVPNPinFields, sizeof(VPN)};
constexpr ZezeField kVPNTailFields[] = {
    ZEZE_FIELD(VPN, udwAddressType, "AddressType", UInt32),
    ZEZE_FIELD(VPN, szAddress, "Address", Text),
    ZEZE_FIELD(VPN, udwPort, "Port", UInt32),
    ZEZE_FIELD(VPN, udwUNPSuccessd, "UNPSuccessd", UInt32),
    ZEZE_FIELD(VPN, szUNPShareIPAddr, "UNPShareIPAddr", Text),
    ZEZE_FIELD(VPN, szUNPShareMask, "UNPShareMask", Text),
    ZEZE_FIELD(VPN, szUNPShareWayAddr, "UNPShareWayAddr", Text),
};
constexpr ZezeTable kVPNTail{kVPNTailFields, sizeof(VPN)};

// The cloud switch sent on its own.
constexpr ZezeField kCloudSetFields[] = {
    ZEZE_FIELD(Cloud, bEnabled, "Enabled", Flag),
    ZEZE_FIELD(Cloud, szDomain, "Domain", Text),
};
constexpr ZezeTable kCloudSet{kCloudSetFields, sizeof(Cloud)};

// One number or code of a reply or a body.
struct Value {
  uint32_t value;
};
constexpr ZezeField kEnabledFields[] = {ZEZE_FIELD(Value, value, "Enabled", UInt32)};
constexpr ZezeTable kEnabled{kEnabledFields, sizeof(Value)};
struct Count {
  int32_t num;
};
constexpr ZezeField kCountFields[] = {ZEZE_FIELD(Count, num, "Num", Int32)};
constexpr ZezeTable kCount{kCountFields, sizeof(Count)};
struct ActiveCode {
  char text[64];
};
constexpr ZezeField kActiveCodeFields[] = {ZEZE_FIELD(ActiveCode, text, "ActiveCode", Text)};
constexpr ZezeTable kActiveCode{kActiveCodeFields, sizeof(ActiveCode)};

constexpr ZezeField kCDNSrvFields[] = {
    ZEZE_FIELD(tagstTALVEXCDNSrvInfo, udwState, "State", UInt32),
    ZEZE_FIELD(tagstTALVEXCDNSrvInfo, fSurplusFlux, "SurplusFlux", Float),
    ZEZE_FIELD(tagstTALVEXCDNSrvInfo, szServerDomain, "ServerDomain", Text),
};
constexpr ZezeTable kCDNSrv{kCDNSrvFields, sizeof(tagstTALVEXCDNSrvInfo)};

std::string enabledBody(uint32_t value, bool formatted) {
  return zezePrint(zezeWrite(kEnabled, Value{value}), formatted);
}

// The write of the VPN client; the PIN is encrypted unless it is empty on
// purpose.
int32_t setVPNClientInfoEx(CNetworkZEZE &family, const VPN &vpn) {
  const CLoginInfo info = family.getLoginInfo();
  std::string pin;
  if (vpn.szPIN[0] != '\0' && encryptSecretField(info, vpn.szPIN, pin) != kZezeOk) {
    SDK_LOG_AS(4, "setVPNClientInfo", "Encrypt secret field fail, nothing sent, retcode : %d",
               kZezeEncryptFailed);
    return kZezeEncryptFailed;
  }
  cJSON *body = zezeWrite(kVPNHead, vpn);
  zezeAddText(body, "PIN", pin);
  addRSAPublicKeyObject(body, info);
  zezeWriteFields(body, kVPNTail, &vpn);
  std::string text = zezePrint(body);
  const int rc = zezeRun(family, {"setVPNClientInfo", ZezeVerb::Put, kVPNPath, text});
  std::fill(text.begin(), text.end(), '\0');
  return rc;
}

}  // namespace

int32_t CNetworkZEZE::getNetWorkCloudInfo(tagstTALVEXCloudInfo *pstCloudInfo) {
  if (pstCloudInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kCloudPath, "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCloud, *pstCloudInfo);
  return kZezeOk;
}

int32_t CNetworkZEZE::setNetWorkCloudInfo(tagstTALVEXCloudInfo *pstCloudInfo) {
  if (pstCloudInfo == nullptr) return kZezeInvalidParam;
  // Only the flag's lowest bit counts.
  Cloud sent = *pstCloudInfo;
  sent.bEnabled &= 1;
  return zezeRun(*this,
                 {__func__, ZezeVerb::Put, kCloudPath, zezePrint(zezeWrite(kCloudSet, sent))});
}

int32_t CNetworkZEZE::enableCloudState(bool bEnable) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, kCloudPath, enabledBody(bEnable ? 1 : 0, false)});
}

int32_t CNetworkZEZE::getDevActiveCode(char *szActiveCode) {
  if (szActiveCode == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kCloudPath}, reply);
  if (rc != kZezeOk) return rc;
  // The caller's buffer holds 64 bytes; a reply without the code leaves them.
  ActiveCode code;
  std::memcpy(code.text, szActiveCode, sizeof code.text);
  zezeRead(reply.data, kActiveCode, code);
  std::memcpy(szActiveCode, code.text, sizeof code.text);
  return kZezeOk;
}

int32_t CNetworkZEZE::triggerCloudDistribute() {
  return zezeRun(*this, {__func__, ZezeVerb::PutBare,
                         "/ZEZE/V1.0/Network/Cloud/Distribution/Trigger", "", kZezePathShort});
}

int32_t CNetworkZEZE::getConvenientAccsStatus(uint32_t *pudwStatus) {
  if (pudwStatus == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, kConvenientPath}, reply);
  if (rc != kZezeOk) return rc;
  Value status{*pudwStatus};
  zezeRead(reply.data, kEnabled, status);
  *pudwStatus = status.value;
  return kZezeOk;
}

int32_t CNetworkZEZE::setConvenientAccsStatus(uint32_t udwStatus) {
  return zezeRun(*this, {__func__, ZezeVerb::Put, kConvenientPath, enabledBody(udwStatus, false)});
}

int32_t CNetworkZEZE::unregistrationCloud(const std::string &strUserName) {
  cJSON *body = zezeNewObject();
  zezeAddText(body, "UserName", strUserName);
  return zezeRun(
      *this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Network/Cloud/Unregistration", zezePrint(body)});
}

int32_t CNetworkZEZE::getCDNSrvInfo(tagstTALVEXCDNSrvInfo *pstSrvInfo) {
  if (pstSrvInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Network/CDN/ServerInfo", "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCDNSrv, *pstSrvInfo);
  return kZezeOk;
}

int32_t CNetworkZEZE::getCDNRule(tagstTALVEXCDNRuleInfo *pstRuleInfo) {
  if (pstRuleInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Network/CDN/Rule", "", kZezePathShort}, reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kCDNRule, *pstRuleInfo);
  return kZezeOk;
}

int32_t CNetworkZEZE::getCDNChlList(CCDNChlQryList *pQuery) {
  if (pQuery == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this, {__func__, ZezeVerb::Get, "/ZEZE/V1.0/Network/CDN/ChannelInfos", "", kZezePathShort},
      reply);
  if (rc != kZezeOk) return rc;
  Count count{};
  zezeRead(reply.data, kCount, count);
  if (count.num <= 0) {
    SDK_LOG(4, "Channel Num:0,");
    return kZezeNothingFound;
  }
  return zezeReadList(
      __func__, reply.data,
      {"CDNChannelInfoList", kZezeJsonError, "Channel Info is NULL", 0, nullptr, "Num"},
      pQuery->m_lstCDNChlInfo, zezeTableFill<tagstTALVEXCDNChnInfo>(kCDNChn));
}

int32_t CNetworkZEZE::getVPNClientInfo(uint32_t udwCompatibilityMode,
                                       tagstTALVEXVPNClientInfo *pstVPNInfo) {
  if (pstVPNInfo == nullptr) return kZezeInvalidParam;
  CZezeReply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Get,
       formatText("/ZEZE/V1.0/NetWork/VPN/ClientInfo?CompatibilityMode=%u", udwCompatibilityMode)},
      reply);
  if (rc != kZezeOk) return rc;
  zezeRead(reply.data, kVPNHead, *pstVPNInfo);
  zezeRead(reply.data, kVPNPin, *pstVPNInfo);
  zezeRead(reply.data, kVPNTail, *pstVPNInfo);
  return kZezeOk;
}

int32_t CNetworkZEZE::setVPNClientInfo(tagstTALVEXVPNClientInfo *pstVPNInfo) {
  if (pstVPNInfo == nullptr) return kZezeInvalidParam;
  return runWithDeviceKey(
      *this, [&] { return setVPNClientInfoEx(*this, *pstVPNInfo); }, __func__);
}

std::span<const ZezeNamedTable> zezeTablesOfNetworkZezeCloud() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kCloud", &kCloud},           {"kCDNRule", &kCDNRule}, {"kCDNChn", &kCDNChn},
      {"kVPNHead", &kVPNHead},       {"kVPNPin", &kVPNPin},   {"kVPNTail", &kVPNTail},
      {"kCloudSet", &kCloudSet},     {"kEnabled", &kEnabled}, {"kCount", &kCount},
      {"kActiveCode", &kActiveCode}, {"kCDNSrv", &kCDNSrv},
  };
  return kAll;
}

}  // namespace ns_RirIRE
