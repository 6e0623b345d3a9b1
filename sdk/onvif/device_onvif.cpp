#include "sdk/onvif/device_onvif.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/base/soap_helpers.h"
#include "sdk/base/url.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

constexpr const char *kNameScopePrefix = "onvif://www.onvif.org/name/";
constexpr const char *kMedia2Namespace = "http://www.onvif.org/ver20/media/wsdl";
// Relay outputs that report no positive delay stay active this long.
constexpr int32_t kDefaultRelaySeconds = 5;

// The extension service sits beside the media service: the media address
// cut before "media" in its path, "plus" appended. The host is never cut,
// even when its name holds "media".
bool plusUrlFromMedia(const std::string &media, std::string &plus) {
  size_t pathStart = 0;
  UrlParts parts;
  SplitUrl(media, parts);
  if (!parts.scheme.empty()) {
    if (parts.pathAndQuery.empty() || parts.pathAndQuery[0] != '/') return false;
    pathStart = media.size() - parts.pathAndQuery.size();
  }
  const size_t at = media.find("media", pathStart);
  if (at == std::string::npos) return false;
  plus = media.substr(0, at) + "plus";
  return true;
}

// An address the answer named, kept for the member it goes to.
void keepXAddr(const tt__ServiceAddress *cap, std::string CDeviceOnvif::*member,
               CDeviceOnvif::CapabilityUrls &urls) {
  if (cap != nullptr && cap->XAddr != nullptr) urls.named.emplace_back(member, cap->XAddr);
}

void copyText(const char *text, std::string &out) {
  if (text != nullptr) out = text;
}

// Local address of a connected socket in its text form; the IPv4 form
// first, the IPv6 one when the connection is IPv6.
std::string socketLocalAddress(int fd) {
  sockaddr_storage ss = {};
  socklen_t len = sizeof(ss);
  if (getsockname(fd, reinterpret_cast<sockaddr *>(&ss), &len) != 0) return "";
  char text[INET6_ADDRSTRLEN] = {};
  if (ss.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&ss)->sin_addr, text, sizeof(text));
  } else if (ss.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&ss)->sin6_addr, text, sizeof(text));
  }
  return text;
}

// Reads the local address once the whole reply is in, before the runtime
// may close the connection.
int recordLocalAddress(struct soap *soap) {
  COnvifCall *call = COnvifCall::fromSoap(soap);
  if (call != nullptr && call->m_opData != nullptr && soap_valid_socket(soap->socket)) {
    *static_cast<std::string *>(call->m_opData) = socketLocalAddress(soap->socket);
  }
  return SOAP_OK;
}

}  // namespace

// ---- service addresses ---------------------------------------------------

int CDeviceOnvif::getCapabilities() {
  CapabilityUrls urls;
  const int rc = readCapabilities(urls);
  if (rc == 0) takeCapabilities(urls);
  return rc;
}

int CDeviceOnvif::readCapabilities(CapabilityUrls &urls) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getCapabilities");
  if (int rc = call.start()) return rc;
  _tds__GetCapabilities req = {};
  enum tt__CapabilityCategory all = tt__CapabilityCategory__All;
  req.__sizeCategory = 1;
  req.Category = &all;
  _tds__GetCapabilitiesResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tds__GetCapabilities, &req, &rsp), "Get Cap Fail");
  if (rc != 0) return rc;
  const tt__Capabilities *caps = rsp.Capabilities;
  if (caps == nullptr) {
    SDK_LOG(4, "stGetCapabilitiesResponse Capabilities is null, url : %s",
            UrlForLog(m_devUrl).c_str());
    return kOnvifFail;
  }
  // A camera with only Media2 names no Media here; the services list names
  // its Media2, so the other addresses are still taken.
  if (caps->Media == nullptr || caps->Media->XAddr == nullptr) {
    SDK_LOG(2, "Get media address fail, url : %s", UrlForLog(m_devUrl).c_str());
  }
  urls.named.clear();
  keepXAddr(caps->Media, &CDeviceOnvif::m_mediaUrl, urls);
  keepXAddr(caps->PTZ, &CDeviceOnvif::m_ptzUrl, urls);
  keepXAddr(caps->Analytics, &CDeviceOnvif::m_analysisUrl, urls);
  keepXAddr(caps->Events, &CDeviceOnvif::m_eventsUrl, urls);
  keepXAddr(caps->Imaging, &CDeviceOnvif::m_imagingUrl, urls);
  if (const tt__CapabilitiesExtension *ext = caps->Extension) {
    keepXAddr(ext->Search, &CDeviceOnvif::m_searchUrl, urls);
    keepXAddr(ext->Replay, &CDeviceOnvif::m_replayUrl, urls);
    keepXAddr(ext->Display, &CDeviceOnvif::m_displayUrl, urls);
    keepXAddr(ext->Receiver, &CDeviceOnvif::m_receiverUrl, urls);
    keepXAddr(ext->DeviceIO, &CDeviceOnvif::m_deviceIOUrl, urls);
  }
  return 0;
}

void CDeviceOnvif::takeCapabilities(const CapabilityUrls &urls) {
  // An address the answer did not name keeps what it held.
  for (const auto &[member, url] : urls.named) this->*member = url;
  plusUrlFromMedia(m_mediaUrl, m_plusUrl);
}

int CDeviceOnvif::buildServiceUrls() {
  CLoginInfo login;
  getLoginInfo(login);
  const struct {
    const char *word;
    std::string CDeviceOnvif::*member;
  } rows[] = {
      {"deviceio", &CDeviceOnvif::m_deviceIOUrl}, {"imaging", &CDeviceOnvif::m_imagingUrl},
      {"media", &CDeviceOnvif::m_mediaUrl},       {"ptz", &CDeviceOnvif::m_ptzUrl},
      {"event", &CDeviceOnvif::m_eventsUrl},      {"analytics", &CDeviceOnvif::m_analysisUrl},
      {"search", &CDeviceOnvif::m_searchUrl},     {"replay", &CDeviceOnvif::m_replayUrl},
      {"plus", &CDeviceOnvif::m_plusUrl},         {"receiver", &CDeviceOnvif::m_receiverUrl}};
  // An IPv6 literal needs its brackets, and a long host name must not be cut.
  const std::string base =
      MakeUrl("http", login.m_strServerIP, static_cast<int32_t>(login.m_dwPort), "/onvif/");
  for (const auto &row : rows) this->*row.member = base + row.word;
  return 0;
}

int CDeviceOnvif::getMedia2Service(std::string &media2Url) {
  std::optional<std::string> named;
  const int rc = readMedia2Service(named);
  if (rc == 0) media2Url = takeMedia2Service(named);
  return rc;
}

int CDeviceOnvif::readMedia2Service(std::optional<std::string> &named) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getMedia2Service");
  if (int rc = call.start()) return rc;
  _tds__GetServices req = {};
  req.IncludeCapability = false;
  _tds__GetServicesResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetServices, &req, &rsp), "Get Cap Fail");
  if (rc != 0) return rc;
  if (rsp.__sizeService <= 0 || rsp.Service == nullptr) {
    SDK_LOG(4, "Surpported Service is Null, url : %s", UrlForLog(m_devUrl).c_str());
    return kOnvifFail;
  }
  // The last Media2 the list names.
  named.reset();
  for (int i = 0; i < rsp.__sizeService; ++i) {
    const tds__Service &service = rsp.Service[i];
    if (service.Namespace != nullptr && strcmp(service.Namespace, kMedia2Namespace) == 0 &&
        service.XAddr != nullptr) {
      named = service.XAddr;
    }
  }
  return 0;
}

std::string CDeviceOnvif::takeMedia2Service(const std::optional<std::string> &named) {
  if (named) m_media2Url = *named;
  return m_media2Url;
}

std::string CDeviceOnvif::getLocalIP() const {
  CReadLockGuard guard(m_localIpLock);
  return m_localIP;
}

// ---- identity, scopes, protocols, reboot ---------------------------------

int CDeviceOnvif::getDeviceInfo(COnvifDeviceInfo &info) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getDeviceInfo");
  if (int rc = call.start()) return rc;
  _tds__GetDeviceInformation req = {};
  _tds__GetDeviceInformationResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetDeviceInformation, &req, &rsp),
                             "Get device Info fail");
  if (rc != 0) return rc;
  copyText(rsp.Manufacturer, info.manufacturer);
  copyText(rsp.Model, info.model);
  copyText(rsp.FirmwareVersion, info.firmwareVersion);
  copyText(rsp.SerialNumber, info.serialNumber);
  copyText(rsp.HardwareId, info.hardwareId);
  return 0;
}

int CDeviceOnvif::readScopes(const char *operation, std::vector<Scope> &scopes,
                             std::string *localIp) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, operation);
  if (int rc = call.start()) return rc;
  std::string local;
  if (localIp != nullptr) {
    call.m_opData = &local;
    call.soap()->fpreparefinalrecv = &recordLocalAddress;
  }
  _tds__GetScopes req = {};
  _tds__GetScopesResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tds__GetScopes, &req, &rsp), "Get scopes fail", ".");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeScopes && rsp.Scopes != nullptr; ++i) {
    if (rsp.Scopes[i].ScopeItem == nullptr) continue;
    scopes.push_back(
        {rsp.Scopes[i].ScopeDef == tt__ScopeDefinition__Configurable, rsp.Scopes[i].ScopeItem});
  }
  if (localIp != nullptr) *localIp = local;
  return 0;
}

int CDeviceOnvif::getScopes(std::vector<std::string> &scopes) {
  std::vector<Scope> read;
  std::string local;
  const int rc = readScopes("getScopes", read, &local);
  if (rc != 0) return rc;
  if (!local.empty()) {
    CWriteLockGuard guard(m_localIpLock);
    m_localIP = local;
  }
  for (const Scope &scope : read) scopes.push_back(scope.item);
  return 0;
}

// SetScopes replaces every configurable scope of the device, so sending the
// name alone would wipe the location and the others: they are read first
// and sent back with only the name replaced.
int CDeviceOnvif::modifyDeviceName(const char *name) {
  if (name == nullptr) return kOnvifFail;
  std::vector<Scope> current;
  if (int rc = readScopes("modifyDeviceName", current, nullptr)) return rc;
  const std::string nameScope = std::string(kNameScopePrefix) + name;
  std::vector<std::string> items;
  bool named = false;
  for (const Scope &scope : current) {
    if (!scope.configurable) continue;
    if (scope.item.rfind(kNameScopePrefix, 0) == 0) {
      if (!named) items.push_back(nameScope);
      named = true;
      continue;
    }
    items.push_back(scope.item);
  }
  if (!named) items.push_back(nameScope);

  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "modifyDeviceName");
  if (int rc = call.open()) return rc;
  _tds__SetScopes req = {};
  req.__sizeScopes = static_cast<int>(items.size());
  req.Scopes = static_cast<char **>(soap_malloc(call.soap(), sizeof(char *) * items.size()));
  if (req.Scopes == nullptr) return call.noMemory();
  for (size_t i = 0; i < items.size(); ++i) {
    req.Scopes[i] = call.dup(items[i]);
    if (req.Scopes[i] == nullptr) return call.noMemory();
  }
  if (call.sign() != 0) return kOnvifFail;
  _tds__SetScopesResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetScopes, &req, &rsp), "Modify device name fail",
                     ".");
}

int CDeviceOnvif::getNetworkProtocols(std::list<COnvifProtocols> &protocols) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getNetworkProtocols");
  if (int rc = call.start()) return rc;
  _tds__GetNetworkProtocols req = {};
  _tds__GetNetworkProtocolsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetNetworkProtocols, &req, &rsp),
                             "Failed to get NetworkProtocols");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeNetworkProtocols && rsp.NetworkProtocols != nullptr; ++i) {
    const tt__NetworkProtocol &p = rsp.NetworkProtocols[i];
    COnvifProtocols record;
    record.protocolType = static_cast<int32_t>(p.Name);
    record.enabled = p.Enabled ? 1 : 0;
    if (p.__sizePort > 0 && p.Port != nullptr) {
      record.port = p.Port[0];
    } else {
      SDK_LOG(4, "NetworkProtocols port is null, url : %s", UrlForLog(m_devUrl).c_str());
    }
    protocols.push_back(record);
  }
  return 0;
}

int CDeviceOnvif::setNetworkProtocols(const std::list<COnvifProtocols> &protocols) {
  // A request without protocols would tell the device nothing.
  if (protocols.empty()) return kOnvifInvalidArg;
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "setNetworkProtocols");
  if (int rc = call.open()) return rc;
  _tds__SetNetworkProtocols req = {};
  const int n = static_cast<int>(protocols.size());
  req.NetworkProtocols = soap_new_tt__NetworkProtocol(call.soap(), n);
  if (req.NetworkProtocols == nullptr) return call.noMemory();
  req.__sizeNetworkProtocols = n;
  int i = 0;
  for (const COnvifProtocols &record : protocols) {
    tt__NetworkProtocol &p = req.NetworkProtocols[i];
    p.Name = static_cast<tt__NetworkProtocolType>(record.protocolType);
    p.Enabled = record.enabled != 0;
    p.__sizePort = 1;
    p.Port = static_cast<int *>(soap_malloc(call.soap(), sizeof(int)));
    if (p.Port == nullptr) return call.noMemory();
    p.Port[0] = record.port;
    if (i == 0) {
      p.Extension = soap_new_tt__NetworkProtocolExtension(call.soap());
      if (p.Extension == nullptr) return call.noMemory();
    }
    ++i;
  }
  if (call.sign() != 0) return kOnvifFail;
  _tds__SetNetworkProtocolsResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetNetworkProtocols, &req, &rsp),
                     "Failed to set NetworkProtocols");
}

int CDeviceOnvif::reboot(std::string &message) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "reboot");
  if (int rc = call.start()) return rc;
  _tds__SystemReboot req = {};
  _tds__SystemRebootResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tds__SystemReboot, &req, &rsp), "Reboot device fail");
  if (rc != 0) return rc;
  if (rsp.Message == nullptr) {
    SDK_LOG(4, "Reboot device fail, retcode : %d, url : %s", kOnvifFail,
            UrlForLog(m_devUrl).c_str());
    return kOnvifFail;
  }
  message = rsp.Message;
  return 0;
}

// ---- firmware upgrade, recording summary ---------------------------------

int CDeviceOnvif::startFirmwareUpgrade(COnvifUpgradeInfo &info) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "startFirmwareUpgrade");
  if (int rc = call.start()) return rc;
  _tds__StartFirmwareUpgrade req = {};
  _tds__StartFirmwareUpgradeResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__StartFirmwareUpgrade, &req, &rsp),
                             "Start firmware upgrade fail");
  if (rc != 0) return rc;
  if (rsp.UploadUri == nullptr) {
    SDK_LOG(4, "Get Upgrade url fail, url : %s", UrlForLog(m_devUrl).c_str());
    return kOnvifFail;
  }
  info.uploadUrl = rsp.UploadUri;
  // Durations are kept in their low 32 bits, as the record holds them.
  info.uploadDelayMs = rsp.UploadDelay != nullptr
                           ? static_cast<int32_t>(static_cast<uint32_t>(*rsp.UploadDelay))
                           : 0;
  info.expectedDownTimeMs = rsp.ExpectedDownTime != nullptr
                                ? static_cast<int32_t>(static_cast<uint32_t>(*rsp.ExpectedDownTime))
                                : 0;
  return 0;
}

int CDeviceOnvif::getRecordingSummary(int32_t &count) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getRecordingSummary");
  if (int rc = call.start()) return rc;
  _tse__GetRecordingSummary req = {};
  _tse__GetRecordingSummaryResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tse__GetRecordingSummary, &req, &rsp),
                             "Failed to get recording summary");
  if (rc != 0) return rc;
  if (rsp.Summary == nullptr) {
    SDK_LOG(4, "Summary is null, url : %s", UrlForLog(m_devUrl).c_str());
    return kOnvifFail;
  }
  count = rsp.Summary->NumberRecordings;
  return 0;
}

// ---- network interface and gateway ---------------------------------------

int CDeviceOnvif::getNetworkWithoutGateWay(COnvifNetworkInfo &info) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getNetworkWithoutGateWay");
  if (int rc = call.start()) return rc;
  _tds__GetNetworkInterfaces req = {};
  _tds__GetNetworkInterfacesResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetNetworkInterfaces, &req, &rsp),
                             "Get net info fail");
  if (rc != 0) return rc;
  if (rsp.__sizeNetworkInterfaces <= 0 || rsp.NetworkInterfaces == nullptr) return 0;
  const tt__NetworkInterface &nic = rsp.NetworkInterfaces[0];
  copyText(nic.token, info.token);
  if (nic.IPv4 != nullptr && nic.IPv4->Config != nullptr) {
    const tt__IPv4Configuration *config = nic.IPv4->Config;
    info.dhcp = config->DHCP;
    if (config->FromDHCP != nullptr) {
      copyText(config->FromDHCP->Address, info.ipAddress);
      info.prefixLength = config->FromDHCP->PrefixLength;
    }
    if (config->__sizeManual > 0 && config->Manual != nullptr) {
      copyText(config->Manual[0].Address, info.ipAddress);
      info.prefixLength = config->Manual[0].PrefixLength;
    }
  }
  if (nic.Info != nullptr) {
    if (nic.Info->MTU != nullptr) info.mtu = *nic.Info->MTU;
    copyText(nic.Info->HwAddress, info.macAddress);
  }
  return 0;
}

int CDeviceOnvif::getNetworkDefaultGateway(std::string &gateway) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getNetworkDefaultGateway");
  if (int rc = call.start()) return rc;
  _tds__GetNetworkDefaultGateway req = {};
  _tds__GetNetworkDefaultGatewayResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetNetworkDefaultGateway, &req, &rsp),
                             "Get Network Gate way fail");
  if (rc != 0) return rc;
  const tt__NetworkGateway *gw = rsp.NetworkGateway;
  if (gw != nullptr && gw->__sizeIPv4Address > 0 && gw->IPv4Address != nullptr &&
      gw->IPv4Address[0] != nullptr) {
    gateway = gw->IPv4Address[0];
  }
  return 0;
}

int CDeviceOnvif::getNetworkInterfaces(COnvifNetworkInfo &info) {
  int rc = getNetworkWithoutGateWay(info);
  if (rc != 0) {
    SDK_LOG(4, "Get Network Interfaces Info fail, retcode : %d, url : %s", rc,
            UrlForLog(m_devUrl).c_str());
    return rc;
  }
  std::string gateway;
  rc = getNetworkDefaultGateway(gateway);
  if (rc != 0) {
    SDK_LOG(4, "Get Network gateway fail, retcode : %d, url : %s", rc, UrlForLog(m_devUrl).c_str());
    return rc;
  }
  info.gateway = gateway;
  return 0;
}

int CDeviceOnvif::setNetworkInterfaces(const COnvifNetworkInfo &wanted) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "setNetworkInterfaces");
  if (int rc = call.open()) return rc;
  struct soap *soap = call.soap();
  auto *settings = soap_new_tt__NetworkInterfaceSetConfiguration(soap);
  if (settings == nullptr) return call.noMemory();
  settings->IPv4 = soap_new_tt__IPv4NetworkInterfaceSetConfiguration(soap);
  if (settings->IPv4 == nullptr) return call.noMemory();
  settings->IPv4->Manual = soap_new_tt__PrefixedIPv4Address(soap);
  if (settings->IPv4->Manual == nullptr) return call.noMemory();
  settings->Extension = soap_new_tt__NetworkInterfaceSetConfigurationExtension(soap);
  if (settings->Extension == nullptr) return call.noMemory();
  settings->Extension->Extension = soap_new_tt__NetworkInterfaceSetConfigurationExtension2(soap);
  if (settings->Extension->Extension == nullptr) return call.noMemory();

  COnvifNetworkInfo current;
  int rc = getNetworkInterfaces(current);
  if (rc != 0) {
    SDK_LOG(4, "Get Network interface fail, retcode : %d, url : %s", rc,
            UrlForLog(m_devUrl).c_str());
    return rc;
  }
  // With DHCP on, the device's current values go back unchanged; with it
  // off, the caller's wishes replace them.
  const COnvifNetworkInfo &values = wanted.dhcp ? current : wanted;
  int *mtu = static_cast<int *>(soap_malloc(soap, sizeof(int)));
  bool *dhcp = static_cast<bool *>(soap_malloc(soap, sizeof(bool)));
  if (mtu == nullptr || dhcp == nullptr) return call.noMemory();
  *mtu = values.mtu;
  *dhcp = wanted.dhcp;
  settings->MTU = mtu;
  settings->IPv4->__sizeManual = 1;
  settings->IPv4->Manual->Address = call.dup(values.ipAddress);
  settings->IPv4->Manual->PrefixLength = values.prefixLength;
  settings->IPv4->DHCP = dhcp;
  settings->Extension->Extension->IPv4NetworkGateway = call.dup(values.gateway);
  _tds__SetNetworkInterfaces req = {};
  req.InterfaceToken = call.dup(current.token);
  req.NetworkInterface = settings;
  if (req.InterfaceToken == nullptr || settings->IPv4->Manual->Address == nullptr ||
      settings->Extension->Extension->IPv4NetworkGateway == nullptr) {
    return call.noMemory();
  }
  if (call.sign() != 0) return kOnvifFail;
  _tds__SetNetworkInterfacesResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetNetworkInterfaces, &req, &rsp),
                     "Set Network interface fail");
}

// ---- time and NTP ---------------------------------------------------------

int CDeviceOnvif::getSystemTime(COnvifSystemTimeInfo &info) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getSystemTime");
  if (int rc = call.open()) return rc;
  // Asked before any credentials are known to be right: no token.
  _tds__GetSystemDateAndTime req = {};
  _tds__GetSystemDateAndTimeResponse rsp = {};
  const int stub = call.invoke(soap_call___tds__GetSystemDateAndTime, &req, &rsp);
  if (stub != SOAP_OK) {
    const int code = ConvertSoapError(call.soap());
    SDK_LOG(4, "Get system time fail, errcode : %d, retcode:%d", stub, code);
    return code;
  }
  const tt__SystemDateTime *sdt = rsp.SystemDateAndTime;
  if (sdt == nullptr ||
      (sdt->TimeZone == nullptr && sdt->UTCDateTime == nullptr && sdt->LocalDateTime == nullptr)) {
    SDK_LOG(4, "Get system time fail,url:%s.", UrlForLog(m_devUrl).c_str());
    return kOnvifFail;
  }
  info.dateTimeType = static_cast<int32_t>(sdt->DateTimeType);
  info.daylightSavings = sdt->DaylightSavings;
  if (sdt->TimeZone != nullptr) copyText(sdt->TimeZone->TZ, info.timeZone);
  const tt__DateTime *utc = sdt->UTCDateTime;
  if (utc != nullptr && utc->Date != nullptr && utc->Time != nullptr) {
    info.utcYear = utc->Date->Year;
    info.utcMonth = utc->Date->Month;
    info.utcDay = utc->Date->Day;
    info.utcHour = utc->Time->Hour;
    info.utcMinute = utc->Time->Minute;
    info.utcSecond = utc->Time->Second;
  }
  const tt__DateTime *lt = sdt->LocalDateTime;
  if (lt != nullptr && lt->Date != nullptr && lt->Time != nullptr) {
    info.localYear = lt->Date->Year;
    info.localMonth = lt->Date->Month;
    info.localDay = lt->Date->Day;
    info.localHour = lt->Time->Hour;
    info.localMinute = lt->Time->Minute;
    info.localSecond = lt->Time->Second;
  }
  return 0;
}

int CDeviceOnvif::setSystemTime(const COnvifSystemTimeInfo &info) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "setSystemTime");
  if (int rc = call.open()) return rc;
  struct soap *soap = call.soap();
  _tds__SetSystemDateAndTime req = {};
  req.DateTimeType = static_cast<tt__SetDateTimeType>(info.dateTimeType);
  req.DaylightSavings = info.daylightSavings;
  req.TimeZone = soap_new_tt__TimeZone(soap);
  req.UTCDateTime = soap_new_tt__DateTime(soap);
  if (req.TimeZone == nullptr || req.UTCDateTime == nullptr) return call.noMemory();
  req.TimeZone->TZ = call.dup(info.timeZone);
  req.UTCDateTime->Date = soap_new_tt__Date(soap);
  req.UTCDateTime->Time = soap_new_tt__Time(soap);
  if (req.TimeZone->TZ == nullptr || req.UTCDateTime->Date == nullptr ||
      req.UTCDateTime->Time == nullptr) {
    return call.noMemory();
  }
  req.UTCDateTime->Date->Year = info.utcYear;
  req.UTCDateTime->Date->Month = info.utcMonth;
  req.UTCDateTime->Date->Day = info.utcDay;
  req.UTCDateTime->Time->Hour = info.utcHour;
  req.UTCDateTime->Time->Minute = info.utcMinute;
  req.UTCDateTime->Time->Second = info.utcSecond;
  if (call.sign() != 0) return kOnvifFail;
  _tds__SetSystemDateAndTimeResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetSystemDateAndTime, &req, &rsp),
                     "Set System Time fail");
}

int CDeviceOnvif::getNTP(COnvifNTPInfo &info) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getNTP");
  if (int rc = call.start()) return rc;
  _tds__GetNTP req = {};
  _tds__GetNTPResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetNTP, &req, &rsp), "Get NTP fail");
  if (rc != 0) return rc;
  const tt__NTPInformation *ntp = rsp.NTPInformation;
  if (ntp == nullptr || (ntp->__sizeNTPFromDHCP <= 0 && ntp->__sizeNTPManual <= 0)) {
    SDK_LOG(4, "NTP Info is null");
    return kOnvifFail;
  }
  info.fromDHCP = ntp->FromDHCP ? 1 : 0;
  auto take = [](const tt__NetworkHost *hosts, int n, std::vector<COnvifAddr> &out) {
    for (int i = 0; i < n && hosts != nullptr; ++i) {
      const tt__NetworkHost &h = hosts[i];
      const char *text = nullptr;
      switch (h.Type) {
        case tt__NetworkHostType__IPv4: text = h.IPv4Address; break;
        case tt__NetworkHostType__IPv6: text = h.IPv6Address; break;
        case tt__NetworkHostType__DNS: text = h.DNSname; break;
        default: SDK_LOG_AS(4, "getNTP", "Enter into unusual branch"); continue;
      }
      if (text == nullptr) {
        SDK_LOG_AS(4, "getNTP", "Get ntp fail,.type : %d", static_cast<int>(h.Type));
        continue;
      }
      out.push_back({static_cast<int32_t>(h.Type), text});
    }
  };
  take(ntp->NTPFromDHCP, ntp->__sizeNTPFromDHCP, info.dhcpServers);
  take(ntp->NTPManual, ntp->__sizeNTPManual, info.manualServers);
  return 0;
}

int CDeviceOnvif::setNTP(const COnvifNTPInfo &info) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "setNTP");
  if (int rc = call.open()) return rc;
  _tds__SetNTP req = {};
  req.FromDHCP = info.fromDHCP != 0;
  if (!info.manualServers.empty()) {
    const int n = static_cast<int>(info.manualServers.size());
    req.NTPManual = soap_new_tt__NetworkHost(call.soap(), n);
    if (req.NTPManual == nullptr) return call.noMemory();
    req.__sizeNTPManual = n;
    for (int i = 0; i < n; ++i) {
      const COnvifAddr &addr = info.manualServers[static_cast<size_t>(i)];
      tt__NetworkHost &h = req.NTPManual[i];
      h.Type = static_cast<tt__NetworkHostType>(addr.addrType);
      char **slot = addr.addrType == 0   ? &h.IPv4Address
                    : addr.addrType == 1 ? &h.IPv6Address
                    : addr.addrType == 2 ? &h.DNSname
                                         : nullptr;
      if (slot != nullptr) {
        *slot = call.dup(addr.address);
        if (*slot == nullptr) return call.noMemory();
      }
    }
  }
  if (call.sign() != 0) return kOnvifFail;
  _tds__SetNTPResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetNTP, &req, &rsp), "Set NTP fail");
}

// ---- relay outputs --------------------------------------------------------

int CDeviceOnvif::getOutPutCfgs(std::vector<tagTALVEXAlarmOutputInfo> &outputs) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "getOutPutCfgs");
  if (int rc = call.start()) return rc;
  _tds__GetRelayOutputs req = {};
  _tds__GetRelayOutputsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tds__GetRelayOutputs, &req, &rsp),
                             "Get RelayOutputs fail");
  if (rc != 0) return rc;
  if (rsp.__sizeRelayOutputs <= 0 || rsp.RelayOutputs == nullptr) {
    SDK_LOG(4, "RelayOutputs is null");
    return kOnvifFail;
  }
  for (int i = 0; i < rsp.__sizeRelayOutputs; ++i) {
    const tt__RelayOutput &relay = rsp.RelayOutputs[i];
    tagTALVEXAlarmOutputInfo record = {};
    if (relay.token != nullptr) snprintf(record.szName, sizeof(record.szName), "%s", relay.token);
    if (relay.Properties != nullptr) {
      record.dwRunMode = relay.Properties->IdleState == tt__RelayIdleState__open ? 1 : 2;
      const long long ms = relay.Properties->DelayTime;
      record.dwDuration = ms > 0 ? static_cast<int32_t>(ms / 1000) : kDefaultRelaySeconds;
    }
    outputs.push_back(record);
  }
  return 0;
}

int CDeviceOnvif::setOutPutCfgs(const tagTALVEXAlarmOutputInfo &output) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "setOutPutCfgs");
  if (int rc = call.start()) return rc;
  _tds__SetRelayOutputSettings req = {};
  char name[sizeof(output.szName) + 1] = {};
  memcpy(name, output.szName, sizeof(output.szName));
  req.RelayOutputToken = call.dup(name);
  req.Properties = soap_new_tt__RelayOutputSettings(call.soap());
  if (req.RelayOutputToken == nullptr || req.Properties == nullptr) return call.noMemory();
  req.Properties->Mode = tt__RelayMode__Bistable;
  req.Properties->DelayTime = static_cast<long long>(output.dwDuration) * 1000;
  if (output.dwRunMode == 1) {
    req.Properties->IdleState = tt__RelayIdleState__open;
  } else if (output.dwRunMode == 2) {
    req.Properties->IdleState = tt__RelayIdleState__closed;
  } else {
    SDK_LOG(4, "Output cfg parament is error, url : %s", UrlForLog(m_devUrl).c_str());
    return kOnvifInvalidArg;
  }
  _tds__SetRelayOutputSettingsResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetRelayOutputSettings, &req, &rsp),
                     "Set relay output settings fail");
}

int CDeviceOnvif::triggerRelayOutput(const tagTALVEXTriggerAlarmOutput &trigger) {
  COnvifCall call(*this, OnvifNamespaceSet::kDevice, m_devUrl, "triggerRelayOutput");
  if (int rc = call.start()) return rc;
  _tds__SetRelayOutputState req = {};
  char name[sizeof(trigger.szName) + 1] = {};
  memcpy(name, trigger.szName, sizeof(trigger.szName));
  req.RelayOutputToken = call.dup(name);
  if (req.RelayOutputToken == nullptr) return call.noMemory();
  req.LogicalState = static_cast<tt__RelayLogicalState>(trigger.dwState);
  _tds__SetRelayOutputStateResponse rsp = {};
  return call.finish(call.invoke(soap_call___tds__SetRelayOutputState, &req, &rsp),
                     "Set relay output state fail");
}

}  // namespace ns_RirIRE
