// The ONVIF device service object: the keeper of every other service's
// address, and the device service's own operations (identity, scopes,
// protocols, network, time, backup, relay outputs).
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/onvif/onvif_device_records.h"
#include "sdk/onvif/onvif_service.h"
#include "sdk/records/talvex_alarm_output_trigger.h"
#include "sdk/records/talvex_io_records.h"

namespace ns_RirIRE {

class CDeviceOnvif : public COnvifServiceBase {
 public:
  // The addresses one GetCapabilities answer named, each with the member
  // it goes to.
  struct CapabilityUrls {
    std::vector<std::pair<std::string CDeviceOnvif::*, std::string>> named;
  };

  // Addresses learnt from GetCapabilities; 0 or a frame code.
  int getCapabilities();
  // GetCapabilities read, its addresses not taken yet (a read made before
  // it is known whether they are wanted): 0 or getCapabilities' code.
  int readCapabilities(CapabilityUrls &urls);
  // Takes the addresses of an answer readCapabilities gave, as
  // getCapabilities does.
  void takeCapabilities(const CapabilityUrls &urls);
  // The fixed address table of the maker's own devices, from the login
  // address and port. Always 0.
  int buildServiceUrls();
  // The Media2 address from GetServices, also written to `media2Url`.
  int getMedia2Service(std::string &media2Url);
  // GetServices read, the Media2 address it names (none: empty) not taken
  // yet: 0 or getMedia2Service's code.
  int readMedia2Service(std::optional<std::string> &named);
  // Takes what readMedia2Service gave, as getMedia2Service does; gives the
  // Media2 address then held.
  std::string takeMedia2Service(const std::optional<std::string> &named);

  void setDevUrl(const std::string &url) { m_devUrl = url; }
  std::string getDevUrl() const { return m_devUrl; }
  std::string getMediaUrl() const { return m_mediaUrl; }
  std::string getMedia2Url() const { return m_media2Url; }
  std::string getEventsUrl() const { return m_eventsUrl; }
  std::string getImagingUrl() const { return m_imagingUrl; }
  std::string getPTZUrl() const { return m_ptzUrl; }
  std::string getSearchUrl() const { return m_searchUrl; }
  std::string getReplayUrl() const { return m_replayUrl; }
  std::string getTalvexPlusUrl() const { return m_plusUrl; }
  std::string getDisplayUrl() const { return m_displayUrl; }
  std::string getReceiverUrl() const { return m_receiverUrl; }
  std::string getAnalysisUrl() const { return m_analysisUrl; }
  std::string getDeviceIOUrl() const { return m_deviceIOUrl; }
  std::string getLocalIP() const;

  // Identity, scopes, protocols, reboot.
  int getDeviceInfo(COnvifDeviceInfo &info);
  int getScopes(std::vector<std::string> &scopes);
  int modifyDeviceName(const char *name);
  int getNetworkProtocols(std::list<COnvifProtocols> &protocols);
  int setNetworkProtocols(const std::list<COnvifProtocols> &protocols);
  int reboot(std::string &message);

  // Firmware upgrade and recording summary.
  int startFirmwareUpgrade(COnvifUpgradeInfo &info);
  int getRecordingSummary(int32_t &count);

  // Network interface and gateway.
  int getNetworkInterfaces(COnvifNetworkInfo &info);
  int getNetworkWithoutGateWay(COnvifNetworkInfo &info);
  int getNetworkDefaultGateway(std::string &gateway);
  int setNetworkInterfaces(const COnvifNetworkInfo &wanted);

  // Time and NTP.
  int getSystemTime(COnvifSystemTimeInfo &info);
  int setSystemTime(const COnvifSystemTimeInfo &info);
  int getNTP(COnvifNTPInfo &info);
  int setNTP(const COnvifNTPInfo &info);

  // Factory default, configuration backup and restore.
  int setSystemFactoryDefault(int type);
  int getConfigFile(const std::string &path);
  int setConfigFile(const std::string &path);

  // Relay outputs.
  int getOutPutCfgs(std::vector<tagTALVEXAlarmOutputInfo> &outputs);
  int setOutPutCfgs(const tagTALVEXAlarmOutputInfo &output);
  int triggerRelayOutput(const tagTALVEXTriggerAlarmOutput &trigger);

 private:
  // GetScopes with every item and its definition; `localIp` receives the
  // phone's address on that connection.
  struct Scope {
    bool configurable = false;
    std::string item;
  };
  int readScopes(const char *operation, std::vector<Scope> &scopes, std::string *localIp);

  std::string m_devUrl;
  std::string m_mediaUrl;
  std::string m_media2Url;
  std::string m_eventsUrl;
  std::string m_imagingUrl;
  std::string m_ptzUrl;
  std::string m_searchUrl;
  std::string m_replayUrl;
  std::string m_plusUrl;
  std::string m_displayUrl;
  std::string m_receiverUrl;
  std::string m_analysisUrl;
  std::string m_deviceIOUrl;
  mutable JRWLock m_localIpLock;
  std::string m_localIP;
};

}  // namespace ns_RirIRE
