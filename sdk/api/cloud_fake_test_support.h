// Test helper: a scripted cloud SDK installed through SetTalvexCloudCalls.
// Each connect mode has its own script (answer, actual mode, address) and
// may be held at a gate until the test opens it, which orders the race of
// the login threads without any timing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/api/talvex_cloud_calls.h"

namespace ns_RirIRE {
namespace cloud_fake {

struct ConnScript {
  bool ok = true;
  UINT32 actual = 5;
  std::string address = "127.0.0.1";
  int port = 0;
  int rtspPort = 0;
  int32_t error = 8;   // last error when refused
  bool gated = false;  // held until open(mode)
};

struct State {
  std::mutex m;
  std::condition_variable cv;
  tagSKYHAVENDevNatInfo nat{};
  bool natOk = true;
  int32_t lastError = -1;
  bool natIPOk = false;
  std::string publicIP;
  ConnScript conn[6];
  bool open[6] = {};
  int connHandles[6] = {};
  int account = 0;
  bool loginOk = true;
  tagSKYHAVENAccountInfo lastAccount{};
  std::vector<tagSKYHAVENDevInfo> devices;
  size_t nextDevice = 0;
  int listHandle = 0;
  // Calls by name, in order.
  std::vector<std::string> calls;
  std::vector<int> connectModes;
  std::vector<void *> disconnected;
  int natInfoCalls = 0;
};

inline State &state() {
  static State s;
  return s;
}

inline void record(const std::string &name) {
  std::lock_guard<std::mutex> g(state().m);
  state().calls.push_back(name);
}

inline INT32 lastError() { return state().lastError; }
inline BOOL ok() { return 1; }
inline BOOL setClientID(char *) {
  record("SetClientID");
  return 1;
}
inline void *login(tagSKYHAVENAccountInfo *info) {
  State &s = state();
  std::lock_guard<std::mutex> g(s.m);
  s.calls.push_back("Login");
  s.lastAccount = *info;
  return s.loginOk ? &s.account : nullptr;
}
inline BOOL logout(void *h) {
  record("Logout");
  return h == &state().account;
}
inline BOOL natInfo(void *, char *, INT32, INT32, tagSKYHAVENDevNatInfo *out) {
  State &s = state();
  std::lock_guard<std::mutex> g(s.m);
  ++s.natInfoCalls;
  if (!s.natOk) return 0;
  *out = s.nat;
  return 1;
}
inline void *connect(void *, char *, UINT32 mode, UINT32, UINT32, tagSKYHAVENDevNatInfo *,
                     tagSKYHAVENConnectInfo *conn) {
  State &s = state();
  std::unique_lock<std::mutex> g(s.m);
  s.connectModes.push_back(static_cast<int>(mode));
  if (mode > 5) return nullptr;
  const ConnScript script = s.conn[mode];
  if (script.gated) s.cv.wait(g, [&] { return s.open[mode]; });
  if (!script.ok) {
    s.lastError = script.error;
    return nullptr;
  }
  std::snprintf(conn->szDevIP, sizeof conn->szDevIP, "%s", script.address.c_str());
  std::snprintf(conn->szNatIP, sizeof conn->szNatIP, "%s", "203.0.113.9");
  conn->dwActualConnectMode = script.actual;
  conn->dwHttpPort = static_cast<UINT32>(script.port);
  conn->dwRtspPort = static_cast<UINT32>(script.rtspPort);
  return &s.connHandles[mode];
}
inline BOOL disconnect(void *h) {
  State &s = state();
  std::lock_guard<std::mutex> g(s.m);
  s.disconnected.push_back(h);
  return h != nullptr;
}
inline BOOL cleanKeepAlive(void *) {
  record("CleanKeepAlive");
  return 1;
}
inline BOOL natIP(void *, char *, char *ip, INT32 *port) {
  State &s = state();
  std::lock_guard<std::mutex> g(s.m);
  if (!s.natIPOk) return 0;
  std::snprintf(ip, 32, "%s", s.publicIP.c_str());
  *port = 40000;
  return 1;
}
inline void *findList(void *) {
  State &s = state();
  std::lock_guard<std::mutex> g(s.m);
  s.nextDevice = 0;
  return s.devices.empty() ? nullptr : &s.listHandle;
}
inline BOOL findNext(void *, tagSKYHAVENDevInfo *out) {
  State &s = state();
  std::lock_guard<std::mutex> g(s.m);
  if (s.nextDevice >= s.devices.size()) return 0;
  *out = s.devices[s.nextDevice++];
  return 1;
}
inline BOOL findClose(void *h) { return h == &state().listHandle; }
inline BOOL payLoad(UINT32 size) { return size > 0 && size <= 1400; }

// Resets the script and installs the fake.
inline void install() {
  State &s = state();
  {
    std::lock_guard<std::mutex> g(s.m);
    s.nat = tagSKYHAVENDevNatInfo{};
    s.natOk = true;
    s.lastError = -1;
    s.natIPOk = false;
    s.publicIP.clear();
    for (int i = 0; i < 6; ++i) {
      s.conn[i] = ConnScript{};
      s.open[i] = false;
    }
    s.loginOk = true;
    s.devices.clear();
    s.calls.clear();
    s.connectModes.clear();
    s.disconnected.clear();
    s.natInfoCalls = 0;
  }
  CTalvexCloudCalls calls{};
  calls.init = ok;
  calls.cleanup = ok;
  calls.setClientID = setClientID;
  calls.getLastError = lastError;
  calls.login = login;
  calls.logout = logout;
  calls.getDeviceNatInfo = natInfo;
  calls.connect = connect;
  calls.disconnect = disconnect;
  calls.cleanKeepAlivePullStreamParam = cleanKeepAlive;
  calls.getNatIP = natIP;
  calls.findCloudDevList = findList;
  calls.findNextDevInfo = findNext;
  calls.findCloseDevList = findClose;
  calls.setT2UPayLoad = payLoad;
  SetTalvexCloudCalls(&calls);
}

inline void openGate(int mode) {
  State &s = state();
  {
    std::lock_guard<std::mutex> g(s.m);
    s.open[mode] = true;
  }
  s.cv.notify_all();
}

// A NAT record of an online ZEZE device reached at 127.0.0.1:`port` on its
// "LAN", public address 198.51.100.7 without mapped ports.
inline tagSKYHAVENDevNatInfo natRecord(int port) {
  tagSKYHAVENDevNatInfo nat{};
  nat.dwLocalPort[SKYHAVEN_PORT_HTTP] = port;
  nat.dwLocalPort[SKYHAVEN_PORT_RTSP] = 5554;
  std::strcpy(nat.szPublicIP, "198.51.100.7");
  std::strcpy(nat.szLocalIP, "127.0.0.1");
  std::strcpy(nat.szLoginUser, "admin;other");
  std::strcpy(nat.szSerialNum, "SN0001");
  std::strcpy(nat.szStunIP, "192.0.2.1");
  std::strcpy(nat.szOnlineStatus, "true");
  std::strcpy(nat.szCloudTime, "1700000015");
  return nat;
}

// Waits (bounded, generously) until `done` holds.
template <class Pred>
bool eventually(Pred done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace cloud_fake
}  // namespace ns_RirIRE
