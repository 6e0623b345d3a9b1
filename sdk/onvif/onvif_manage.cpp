#include "sdk/onvif/onvif_manage.h"

#include <ctime>
#include <initializer_list>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"

namespace ns_RirIRE {

namespace {

bool isV6(const CLoginInfo &login) {
  return login.m_dwIPType == 1 || IsIPv6Address(login.m_strServerIP.c_str());
}

// A device names its services on whatever host it likes; a signed request
// only ever goes to the host the user logged in to. With a login port the
// port is that one too; without one the address keeps the device's port.
std::string onLoginHost(const std::string &url, const CLoginInfo &login) {
  if (url.empty()) return url;
  if (login.m_dwPort != 0) {
    return ReplaceUrlHostPort(url, login.m_strServerIP, isV6(login) ? 1 : 0,
                              static_cast<int32_t>(login.m_dwPort));
  }
  const std::string rewritten = onvifUrlWithHost(url, login.m_strServerIP, isV6(login));
  return rewritten.empty() ? url : rewritten;
}

}  // namespace

COnvifManager::COnvifManager() {
  for (COnvifServiceBase *service : std::initializer_list<COnvifServiceBase *>{
           &m_events, &m_imaging, &m_media, &m_ptz, &m_search, &m_replay, &m_plus, &m_receiver,
           &m_display, &m_analysis, &m_deviceIO}) {
    service->shareLink(*this);
  }
  link().setClockReader([this] { return alignClock(); });
}

void COnvifManager::setLoginInfo(const CLoginInfo &info) {
  {
    CWriteLockGuard guard(m_lock);
    m_loginInfo = info;
  }
  CDeviceOnvif::setLoginInfo(info);
  m_media.setLoginInfo(info);
  m_imaging.setLoginInfo(info);
  m_events.setLoginInfo(info);
  m_ptz.setLoginInfo(info);
  m_search.setLoginInfo(info);
  m_replay.setLoginInfo(info);
  m_plus.setLoginInfo(info);
  m_receiver.setLoginInfo(info);
  m_display.setLoginInfo(info);
  m_analysis.setLoginInfo(info);
  m_deviceIO.setLoginInfo(info);
}

CLoginInfo COnvifManager::getLoginInfo() const {
  CReadLockGuard guard(m_lock);
  return m_loginInfo;
}

int COnvifManager::probeDeviceUrl(const CLoginInfo &info) {
  setLoginInfo(info);
  if (info.m_dwPort != 0) {
    m_deviceUrl = MakeUrl("http", info.m_strServerIP, static_cast<int32_t>(info.m_dwPort),
                          "/onvif/device_service");
    setDevUrl(m_deviceUrl);
    return 0;
  }
  const int rc = m_discovery.probe(info.m_strServerIP, static_cast<int32_t>(info.m_dwIPType));
  if (rc != 0) {
    SDK_LOG(4, "Get devevie Url fail, retcode : %d, IP : %s", rc, info.m_strServerIP.c_str());
    return rc;
  }
  // The first address of the answer's list, on the probed host.
  const std::string xaddrs = m_discovery.getDeviceUrl();
  const size_t begin = xaddrs.find_first_not_of(" \t\r\n");
  const std::string first =
      begin == std::string::npos
          ? std::string()
          : xaddrs.substr(begin, xaddrs.find_first_of(" \t\r\n", begin) - begin);
  const std::string url = onvifUrlWithHost(first, info.m_strServerIP, isV6(info));
  m_deviceUrl = url;
  setDevUrl(m_deviceUrl);
  return 0;
}

bool COnvifManager::alignClock() {
  int64_t offset = 0;
  COnvifSystemTimeInfo t;
  const bool read = getSystemTime(t) == 0;
  if (read && t.utcYear >= 1970 && t.utcMonth >= 1 && t.utcMonth <= 12 && t.utcDay >= 1 &&
      t.utcDay <= 31 && t.utcHour >= 0 && t.utcHour <= 23 && t.utcMinute >= 0 &&
      t.utcMinute <= 59 && t.utcSecond >= 0 && t.utcSecond <= 60) {
    struct tm device = {};
    device.tm_year = t.utcYear - 1900;
    device.tm_mon = t.utcMonth - 1;
    device.tm_mday = t.utcDay;
    device.tm_hour = t.utcHour;
    device.tm_min = t.utcMinute;
    device.tm_sec = t.utcSecond;
    const int64_t diff =
        static_cast<int64_t>(timegm(&device)) - static_cast<int64_t>(time(nullptr));
    if (diff > kClockSlackSeconds || diff < -kClockSlackSeconds) offset = diff;
  }
  // One offset for all: every service shares the device service's link.
  setClockOffset(offset);
  return read;
}

std::vector<std::function<void()>> COnvifManager::readAddresses(AddressReads &reads) {
  return {[this, &reads] { reads.capabilitiesRc = readCapabilities(reads.capabilities); },
          [this, &reads] { reads.servicesRc = readMedia2Service(reads.media2); }};
}

int COnvifManager::login(const CLoginInfo & /*info*/, int32_t vendorClass, int32_t deviceType,
                         bool withServices, const AddressReads *ahead) {
  const CLoginInfo login = getLoginInfo();
  const bool fixed = vendorClass == 1 && (deviceType == 1 || deviceType == 2 || deviceType == 3 ||
                                          deviceType == 101 || deviceType == 103);
  int rc = 0;
  int servicesRc = 0;
  std::string media2;
  // What was read ahead is taken as the answer to the same request now.
  auto capabilities = [&] {
    if (ahead == nullptr) return getCapabilities();
    if (ahead->capabilitiesRc == 0) takeCapabilities(ahead->capabilities);
    return ahead->capabilitiesRc;
  };
  auto services = [&] {
    if (ahead == nullptr) return getMedia2Service(media2);
    if (ahead->servicesRc == 0) media2 = takeMedia2Service(ahead->media2);
    return ahead->servicesRc;
  };
  if (fixed) {
    rc = buildServiceUrls();
    if (withServices) servicesRc = services();
  } else if (withServices && ahead == nullptr) {
    // Each writes addresses of its own.
    link().together(
        {[&] { rc = getCapabilities(); }, [&] { servicesRc = getMedia2Service(media2); }});
  } else {
    rc = capabilities();
    if (withServices) servicesRc = services();
  }
  if (rc != 0) {
    SDK_LOG(4, "Get Capabilities fail, retcode : %d, IP : %s", rc, login.m_strServerIP.c_str());
    return rc;
  }
  // What getMedia2Services would ask is known already.
  m_media2Asked = withServices;
  if (getMediaUrl().empty()) {
    // No Media in the capabilities: a camera with only Media2 lists it in
    // its services. Without either there is nothing to show.
    if (!withServices) servicesRc = services();
    rc = servicesRc;
    m_media2Asked = rc == 0;
    if (rc == 0 && media2.empty()) rc = kOnvifNotSupported;
    if (rc != 0) {
      SDK_LOG(4, "No media service, retcode : %d, IP : %s, port : %u", rc,
              login.m_strServerIP.c_str(), login.m_dwPort);
      return rc;
    }
    m_media.setMedia2Url(onLoginHost(media2, login));
  }
  m_media.setMediaUrl(onLoginHost(getMediaUrl(), login));
  m_events.setEventUrl(onLoginHost(getEventsUrl(), login));
  m_imaging.setImagingUrl(onLoginHost(getImagingUrl(), login));
  m_ptz.setPTZTwoUrl(onLoginHost(getPTZUrl(), login));
  m_search.setSearchUrl(onLoginHost(getSearchUrl(), login));
  m_replay.setRePlayUrl(onLoginHost(CDeviceOnvif::getReplayUrl(), login));
  m_plus.setPlusUrl(onLoginHost(getTalvexPlusUrl(), login));
  m_display.setDisplayUrl(onLoginHost(getDisplayUrl(), login));
  m_receiver.setReceiverUrl(onLoginHost(getReceiverUrl(), login));
  m_analysis.setAnalyticsUrl(onLoginHost(getAnalysisUrl(), login));
  m_deviceIO.setDeviceIOUrl(onLoginHost(getDeviceIOUrl(), login));
  const std::string localIp = CDeviceOnvif::getLocalIP();
  m_events.setLocalIP(localIp);
  m_events.setLocalIPType(IsIPv6Address(localIp.c_str()) ? 1 : 0);
  return 0;
}

int COnvifManager::getMedia2Services(const std::string &address, int32_t addressType,
                                     int32_t port) {
  // The login asked already when the capabilities named no Media.
  std::string media2;
  if (!m_media2Asked) getMedia2Service(media2);
  m_media.setMedia2Url(ReplaceUrlHostPort(getMedia2Url(), address, addressType, port));
  return 0;
}

bool COnvifManager::isSupportRecording() const {
  return !getSearchUrl().empty() && !CDeviceOnvif::getReplayUrl().empty();
}

}  // namespace ns_RirIRE
