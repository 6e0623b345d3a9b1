// Login of the ONVIF device object: address and ports, device service,
// scopes, service addresses and the channel tables.
#include <cJSON.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/base/address.h"
#include "sdk/base/call_deadline.h"
#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/http/http.h"
#include "sdk/http/http_session.h"
#include "sdk/onvif/net_onvif.h"
#include "sdk/zeze/engine/zeze_result.h"
#include "sdk/zeze/zeze_domain.h"

namespace ns_RirIRE {

namespace {

// A device whose clock (a connection and a request: two round trips) comes
// back within this many milliseconds is near.
constexpr int64_t kNearClockMs = 20;
// Tries of the pages after a device turned their connection away, and the
// pause that lets it see the connection before close.
constexpr int kPageRetries = 3;
constexpr std::chrono::milliseconds kPageRetryPause{100};

bool isRelayed(uint32_t connectMode) { return connectMode >= 2 && connectMode <= 4; }

std::string pageUrl(const CLoginInfo &info, const std::string &path) {
  return MakeUrl("http", info.m_strServerIP, static_cast<int32_t>(info.m_dwPort), path);
}

// A small text member read as a port number; false when absent.
bool readPort(const cJSON *root, const char *name, int32_t &port) {
  const cJSON *item = cJSON_GetObjectItemCaseSensitive(root, name);
  std::string text;
  if (cJSON_IsString(item) && item->valuestring != nullptr) {
    text.assign(item->valuestring);
  } else if (cJSON_IsNumber(item)) {
    text = std::to_string(static_cast<long long>(item->valuedouble));
  } else {
    return false;
  }
  if (text.size() > 8) text.resize(8);
  port = SafeAtoi(text.c_str());
  return true;
}

int fetchPage(const std::string &url, std::string &reply, long *status = nullptr) {
  HttpCallOptions opts;
  opts.maxReplyBytes = CNetOnvif::kMaxPageBytes;
  opts.status = status;
  return httpGet(url, reply, opts);
}

}  // namespace

int32_t CNetOnvif::parseVersionHtml(const std::string &url, std::string &mappingPath) {
  std::string reply;
  const int ret = fetchPage(url, reply);
  if (ret != 0) {
    SDK_LOG(4, "Http Get version html fail, retcode : %d, Url : %s, responce : %s", ret,
            url.c_str(), pageForLog(reply).c_str());
    return ret;
  }
  cJSON *root = cJSON_Parse(reply.c_str());
  if (root == nullptr) {
    SDK_LOG(4, "Paser responce fail, Url : %s, responce : %s", url.c_str(),
            pageForLog(reply).c_str());
    return kZezeJsonError;
  }
  const cJSON *item = cJSON_GetObjectItemCaseSensitive(root, "URL");
  if (!cJSON_IsString(item) || item->valuestring == nullptr) {
    cJSON_Delete(root);
    SDK_LOG(4, "Get mapping url fail, retcode : %d, Url : %s, responce : %s", kZezeJsonError,
            url.c_str(), pageForLog(reply).c_str());
    return kZezeJsonError;
  }
  mappingPath = item->valuestring;
  cJSON_Delete(root);
  if (!mappingPath.empty() && mappingPath[0] != '/') mappingPath.insert(0, "/");
  return 0;
}

int32_t CNetOnvif::parseMappingHtml(int32_t inputPort, const std::string &url, int32_t &rtspPort,
                                    int32_t &onvifPort) {
  std::string reply;
  const int ret = fetchPage(url, reply);
  if (ret != 0) {
    SDK_LOG(4, "Http Get mapping html fail, retcode : %d, Url : %s, responce : %s", ret,
            url.c_str(), pageForLog(reply).c_str());
    return ret;
  }
  cJSON *root = cJSON_Parse(reply.c_str());
  if (root == nullptr) {
    SDK_LOG(4, "Parse mapping html json fail, Url : %s, responce : %s", url.c_str(),
            pageForLog(reply).c_str());
    return kZezeJsonError;
  }
  int32_t httpPort = -1;
  int32_t natHttpPort = -1;
  readPort(root, "HTTPPort", httpPort);
  readPort(root, "NATHTTPPort", natHttpPort);
  const std::string address = getLoginInfo().m_strServerIP;
  bool onLoginAddress = false;
  const cJSON *addrs = cJSON_GetObjectItemCaseSensitive(root, "IPAddr");
  const cJSON *one = nullptr;
  if (cJSON_IsArray(addrs)) {
    cJSON_ArrayForEach(one, addrs) {
      if (cJSON_IsString(one) && one->valuestring != nullptr && address == one->valuestring) {
        onLoginAddress = true;
      }
    }
  }
  uint32_t kind = 0;
  if (inputPort == httpPort && onLoginAddress) {
    kind = 0;
  } else if (inputPort == natHttpPort) {
    kind = 1;
  } else {
    SDK_LOG(4,
            "Parse mapping html. Unknow network mode, input port : %d, http port : %d, nat http "
            "port : %d, Url : %s, responce : %s",
            inputPort, httpPort, natHttpPort, url.c_str(), pageForLog(reply).c_str());
    cJSON_Delete(root);
    return kZezeJsonError;
  }
  readPort(root, kind == 0 ? "RTSPPort" : "NATRTSPPort", rtspPort);
  readPort(root, kind == 0 ? "ONVIFPort" : "NATONVIFPort", onvifPort);
  cJSON_Delete(root);
  CLoginInfo info = getLoginInfo();
  info.m_dwConnectMode = kind;
  setLoginInfo(info);
  m_dwMappingNetworkMode = static_cast<int32_t>(kind);
  return 0;
}

bool CNetOnvif::servesNoZeze(const std::string &address, uint32_t port) const {
  COnvifZezeMemo::Answer page;
  return m_zezeMemo.recall(COnvifZezeMemo::kZezePage, COnvifZezeMemo::place(address, port), page) &&
         page.code == kCodeNoZeze;
}

void CNetOnvif::askZezePage(const CLoginInfo &info) {
  const std::string where = COnvifZezeMemo::place(info.m_strServerIP, info.m_dwPort);
  COnvifZezeMemo::Answer answer;
  if (m_zezeMemo.recall(COnvifZezeMemo::kZezePage, where, answer)) return;
  // Without credentials: the page's answer, not the account, is the
  // question; a ZEZE device challenges it.
  std::string reply;
  long status = 0;
  answer.code = fetchPage(pageUrl(info, "/ZEZE/V1.0/System/IntegrationInfo"), reply, &status);
  if (answer.code == 0 && status == 404) answer.code = kCodeNoZeze;
  m_zezeMemo.remember(COnvifZezeMemo::kZezePage, where, answer);
}

int32_t CNetOnvif::readPortPages(bool &portsKnown,
                                 const std::function<void(int32_t)> &versionRead) {
  // The version page and the mapping page it names go over one connection.
  HttpSession session;
  return session.run([&] { return readPortPagesNow(portsKnown, versionRead); });
}

int32_t CNetOnvif::readPortPagesNow(bool &portsKnown,
                                    const std::function<void(int32_t)> &versionRead) {
  CLoginInfo info = getLoginInfo();
  const std::string versionUrl = pageUrl(info, "/Version.html");
  const std::string where = COnvifZezeMemo::place(info.m_strServerIP, info.m_dwPort);
  COnvifZezeMemo::Answer answer;
  if (!m_zezeMemo.recall(COnvifZezeMemo::kVersionPage, where, answer)) {
    answer.code = parseVersionHtml(versionUrl, answer.first);
    m_zezeMemo.remember(COnvifZezeMemo::kVersionPage, where, answer);
  }
  const int32_t ret = answer.code;
  const std::string &mappingPath = answer.first;
  if (versionRead) versionRead(ret);
  if (ret != 0) {
    SDK_LOG(4, "Login. Get version.html faild,  Url：%s", versionUrl.c_str());
    // A device without the maker's version page may be another maker's
    // camera: whether it serves ZEZE at all is asked on the same
    // connection, so that one that does not is asked none of the maker's
    // own requests.
    if (COnvifZezeMemo::isDeviceAnswer(ret)) askZezePage(info);
    return ret;
  }
  const std::string mappingUrl = pageUrl(info, mappingPath);
  int32_t rtspPort = 554;
  int32_t onvifPort = static_cast<int32_t>(info.m_dwPort);
  if (parseMappingHtml(static_cast<int32_t>(info.m_dwPort), mappingUrl, rtspPort, onvifPort) != 0) {
    SDK_LOG(4, "Login. Get mapping.html faild, Url：%s", mappingUrl.c_str());
  }
  info = getLoginInfo();
  info.m_dwPort = static_cast<uint32_t>(onvifPort);
  info.m_dwRtspPort = static_cast<uint32_t>(rtspPort);
  setLoginInfo(info);
  portsKnown = true;
  return 0;
}

int32_t CNetOnvif::readLoginScopes(bool near, bool portsKnown, bool clockRead, ScopesRead &read) {
  COnvifLink &link = m_onvifManager.link();
  // While the scopes are read, a far device's later calls made at the
  // same time get their connections opened: as many as the link keeps,
  // the scopes' among them.
  const size_t idle = std::min(std::max<size_t>(link.idleCount(), 1), COnvifLink::kMaxIdle);
  const size_t ahead = near ? 0 : COnvifLink::kMaxIdle - idle;
  const std::string deviceUrl = m_onvifManager.getDeviceUrl();
  size_t opened = 0;
  int32_t ret = 0;
  std::vector<std::string> scopes;
  bool scopesLost = false;
  const auto readScopes = [&] {
    scopesLost = COnvifLink::lostConnectionIn([&] { ret = m_onvifManager.getScopes(scopes); });
  };
  std::vector<std::function<void()>> calls = {readScopes};
  // The scopes only tell which of the capabilities and the services list
  // the login takes: a far device with connections open for them is asked
  // for both beside its scopes, what is not wanted is left unused.
  const std::vector<std::function<void()>> addressReads = m_onvifManager.readAddresses(read.reads);
  read.readAhead = !near && !link.oneAtATime() && idle >= calls.size() + addressReads.size();
  if (read.readAhead) calls.insert(calls.end(), addressReads.begin(), addressReads.end());
  // The port list needs no more than the device service: a far device with
  // a connection to spare for it is asked beside its scopes.
  read.portsAhead = read.readAhead && !portsKnown && idle > calls.size();
  if (read.portsAhead) calls.push_back([&] { read.portsRet = updateNetworkPort(); });
  std::vector<std::function<void()>> second = {[&] {
    // Calls that a device serving one connection at a time turned away
    // are asked again in turn.
    if (calls.size() > 1) {
      link.together(calls);
    } else {
      calls.front()();
    }
  }};
  if (ahead > 0) {
    second.push_back([&] { opened = COnvifCall::openAhead(m_onvifManager, deviceUrl, ahead); });
  }
  runAtOnce(second);
  // A device that turned a second connection away while it served the
  // first serves one at a time.
  if (opened < ahead && (opened > 0 || ret == 0)) link.setOneAtATime(true);
  // Such a device may not have seen the last connection close yet and
  // turn the scopes away: they are asked for again, alone.
  for (int attempt = 0; attempt < kPageRetries && ret != 0 && scopesLost && clockRead; ++attempt) {
    link.closeIdle();
    std::this_thread::sleep_for(kPageRetryPause);
    readScopes();
  }
  CWriteLockGuard guard(m_scopesLock);
  m_vecScopes.clear();
  if (ret == 0) m_vecScopes = scopes;
  return ret;
}

int32_t CNetOnvif::login(const CLoginInfo &oLoginInfo, int32_t dwFlags, int32_t * /*pLockInfo*/) {
  const bool skipChannelQuery = dwFlags != 0;
  setLoginInfo(oLoginInfo);
  init(nullptr, nullptr, nullptr);

  CLoginInfo info = getLoginInfo();
  // Address kind, or the address behind a domain name.
  if (IsIPv4Address(info.m_strServerIP.c_str())) {
    info.m_dwIPType = 0;
  } else if (IsIPv6Address(info.m_strServerIP.c_str())) {
    info.m_dwIPType = 1;
  } else {
    uint32_t port = static_cast<uint32_t>(m_dwHttpPort);
    std::string resolved;
    if (!getHostByDomain(info.m_strServerIP, info.m_strPassword, &port, resolved)) {
      SDK_LOG(4, "Login. Get Domain info fail, retcode : %d, Url : %s", 200,
              info.m_strServerIP.c_str());
      return 200;
    }
    if (port != static_cast<uint32_t>(m_dwHttpPort)) m_dwHttpPort = static_cast<int32_t>(port);
    info.m_strServerIP = resolved;
    info.m_dwConnectMode = 1;
  }
  setLoginInfo(info);

  // Ports: the version page names the mapping page, which says whether the
  // device is reached on its LAN address or through a port mapping. The
  // device's clock needs no credentials: it is read on the login port while
  // the pages are asked for, and again only when they move the ONVIF port.
  bool portsKnown = isRelayed(info.m_dwConnectMode);
  const bool askPages = !portsKnown && info.m_dwPort != 0;
  int32_t ret = m_onvifManager.probeDeviceUrl(getLoginInfo());
  if (ret != 0) {
    SDK_LOG(4, "Login. probe device url fail, retcode : %d, IP : %s", ret, addressForLog().c_str());
    return ret;
  }
  COnvifLink &link = m_onvifManager.link();
  link.setOneAtATime(false);
  // Each login tries its account afresh, once, on a challenge of its own.
  link.loginStarts();
  link.forgetChallenge();
  int32_t pagesRet = 0;
  bool clockRead = false;
  int64_t clockMs = 0;
  std::mutex clockMutex;
  std::condition_variable clockCv;
  bool clockDone = false;
  std::vector<std::function<void()>> first = {[&] {
    const auto start = std::chrono::steady_clock::now();
    clockRead = m_onvifManager.alignClock();
    clockMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    {
      std::lock_guard<std::mutex> guard(clockMutex);
      clockDone = true;
    }
    clockCv.notify_all();
  }};
  // The version page's code, heard before the mapping page is asked, and
  // whether both pages are in.
  bool versionKnown = !askPages;
  bool versionRead = false;
  bool pagesDone = !askPages;
  if (askPages) {
    first.push_back([&] {
      pagesRet = readPortPages(portsKnown, [&](int32_t code) {
        {
          std::lock_guard<std::mutex> guard(clockMutex);
          versionKnown = true;
          versionRead = code == 0;
        }
        clockCv.notify_all();
      });
      {
        std::lock_guard<std::mutex> guard(clockMutex);
        versionKnown = true;
        pagesDone = true;
      }
      clockCv.notify_all();
    });
  }
  // A device whose clock has not come back in the time a near one's does
  // is far: the connections its later calls made at the same time want
  // are opened while the clock is still on its way (a connection costs a
  // round trip, the clock two), as many as the link keeps beside the
  // clock's own and those it holds already.
  size_t early = 0;
  size_t openedEarly = 0;
  // A far device that answered its version page has its scopes read while
  // its mapping page is still on its way: they need the clock and the
  // connections, not the ports. Should the mapping page move the ONVIF
  // port, they are read again there.
  ScopesRead scopesRead;
  bool scopesEarly = false;
  int32_t scopesRet = 0;
  first.push_back([&] {
    std::unique_lock<std::mutex> lock(clockMutex);
    const auto nearTime = std::chrono::milliseconds(kNearClockMs);
    if (clockCv.wait_for(lock, nearTime, [&] { return clockDone; })) return;
    lock.unlock();
    const size_t held = std::min(link.idleCount(), COnvifLink::kMaxIdle - 1);
    early = COnvifLink::kMaxIdle - 1 - held;
    openedEarly = COnvifCall::openAhead(m_onvifManager, m_onvifManager.getDeviceUrl(), early);
    lock.lock();
    clockCv.wait(lock, [&] { return clockDone && versionKnown; });
    // A device that turned a connection away gets its pages first.
    if (!clockRead || !versionRead || pagesDone || openedEarly < early) return;
    lock.unlock();
    link.setNear(false);
    scopesEarly = true;
    scopesRet = readLoginScopes(false, true, clockRead, scopesRead);
  });
  runAtOnce(first);
  // A device whose clock came back sooner than a few round trips of a far
  // one is near: its calls take turns on one connection, as they go faster
  // than threads and connections of their own are made. A far one gets
  // what needs nothing of each other at the same time.
  const bool near = clockRead && clockMs < kNearClockMs;
  link.setNear(near);
  // A device that turned a second connection away while it told its time
  // serves one at a time.
  if (openedEarly < early && (openedEarly > 0 || clockRead)) {
    link.setOneAtATime(true);
  }
  // A device serving one connection at a time may have turned the pages'
  // connection away while it told its time: they are asked for again,
  // alone, with no other connection open. Such a device may not have seen
  // the clock's connection close yet and turn the first try away too.
  for (int attempt = 0;
       attempt < kPageRetries && askPages && clockRead && !COnvifZezeMemo::isDeviceAnswer(pagesRet);
       ++attempt) {
    link.closeIdle();
    if (attempt > 0) std::this_thread::sleep_for(kPageRetryPause);
    pagesRet = readPortPages(portsKnown);
  }
  if (pagesRet == kCallTimedOut) return kCallTimedOut;
  if (getLoginInfo().m_dwPort != info.m_dwPort) {
    // The connections open go to the port the pages moved away from, and
    // so did the scopes read early.
    link.closeIdle();
    scopesEarly = false;
    scopesRead = ScopesRead();
    ret = m_onvifManager.probeDeviceUrl(getLoginInfo());
    if (ret != 0) {
      SDK_LOG(4, "Login. probe device url fail, retcode : %d, IP : %s", ret,
              addressForLog().c_str());
      return ret;
    }
    m_onvifManager.alignClock();
  }
  ret = scopesEarly ? scopesRet : readLoginScopes(near, portsKnown, clockRead, scopesRead);
  const bool readAhead = scopesRead.readAhead;
  const bool portsAhead = scopesRead.portsAhead;
  int32_t portsRet = scopesRead.portsRet;
  COnvifManager::AddressReads &reads = scopesRead.reads;
  if (ret != 0) {
    SDK_LOG(4, "Login. Get scopes info fail, retcode : %d, IP : %s", ret, addressForLog().c_str());
    return ret;
  }
  parseScopes();

  info = getLoginInfo();
  // Another maker's device lists its Media2 in its services; they are read
  // beside its capabilities.
  ret = m_onvifManager.login(info, m_dwManufacturer, m_dwDeviceType, m_dwManufacturer != 1,
                             readAhead ? &reads : nullptr);
  if (ret != 0) {
    // The port the requests went to, not the HTTP port the device may have
    // been given later.
    SDK_LOG(4, "Login fail, retcode : %d, IP : %s, port : %u, username : %s", ret,
            info.m_strServerIP.c_str(), info.m_dwPort, info.m_strUserName.c_str());
    return ret;
  }
  info.m_strLocalIP = m_onvifManager.getLocalIP();
  setLoginInfo(info);

  // The status check at login is an SDK-wide switch that nothing turns on
  // yet: it stays off.

  ret = getVideoSourceNum();
  if (ret != 0) {
    SDK_LOG(4, "Login. Get video source number fail, retcode : %d, IP : %s", ret,
            info.m_strServerIP.c_str());
  }
  if (m_dwManufacturer != 1) {
    if (m_onvifManager.getMedia2Services(info.m_strServerIP, static_cast<int32_t>(info.m_dwIPType),
                                         static_cast<uint16_t>(info.m_dwPort)) != 0) {
      SDK_LOG(2, "Login. getMedia2Services fail ");
    }
  }
  const int32_t type = m_dwDeviceType;
  const bool outputsOnly =
      type == kTypeDecoder || type == kTypeMediaController || type == kTypeMediaSend;
  // The device's port list, its channels and a recorder's or decoder's
  // video outputs need nothing of each other.
  const bool channelsNow = type != kTypeVms && !outputsOnly && !skipChannelQuery;
  const bool outputsNow = outputsOnly || type == kTypeRecorder;
  std::list<std::string> outputs;
  int32_t outputsRet = 0;
  std::vector<std::function<void()>> next;
  if (!portsKnown && !portsAhead) next.push_back([&] { portsRet = updateNetworkPort(); });
  if (channelsNow) next.push_back([&] { ret = getSourceChnInfo(); });
  if (outputsNow) {
    next.push_back([&] {
      // Asked again in turn when its connection was lost: the list starts
      // empty each time.
      outputs.clear();
      std::list<std::string> texts;
      outputsRet = m_onvifManager.getVideoOutput(outputs, texts);
    });
  }
  link.together(next);
  if (portsRet != 0) {
    SDK_LOG(4, "Login. Get device net port fail, retcode : %d, device type : %d, IP : %s", portsRet,
            m_dwDeviceType, info.m_strServerIP.c_str());
  }
  if (type == kTypeVms) {
    SDK_LOG(4, "Login. The device is VMS, IP : %s", info.m_strServerIP.c_str());
    return kLoginVms;
  }
  if (channelsNow && ret != 0) {
    SDK_LOG(4, "Login. Get source channel info fail, retcode : %d, IP : %s", ret,
            info.m_strServerIP.c_str());
    return ret;
  }
  if (outputsNow) {
    if (outputsRet != 0 && type != kTypeRecorder) {
      SDK_LOG(4, "Login. Get Videoutput fail, retcode : %d, IP : %s", outputsRet,
              info.m_strServerIP.c_str());
      return outputsRet;
    }
    buildVideoOutputs(outputs);
  }
  if (type == kTypeMediaController || type == kTypeMediaSend) {
    ret = getSourceChnInfo();
    if (ret != 0) {
      SDK_LOG(4, "Login. Get source channel info fail, retcode : %d, IP : %s", ret,
              info.m_strServerIP.c_str());
      return ret;
    }
  }
  info = getLoginInfo();
  info.m_dwDeviceType = static_cast<uint32_t>(m_dwDeviceType);
  {
    CWriteLockGuard guard(m_oLoginInfoLock);
    m_oLoginInfo.m_dwDeviceType = info.m_dwDeviceType;
  }
  m_oZezeManager.setLoginInfo(info);
  // The login proved the account: the device's ZEZE requests go at once.
  m_oAccountGate.proved(ZezeAccountGate::accountOf(info.m_strUserName, info.m_strPassword));
  return 0;
}

}  // namespace ns_RirIRE
