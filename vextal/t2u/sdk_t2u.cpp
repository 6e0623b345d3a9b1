#include "vextal/t2u/sdk_t2u.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>

#include "player/base/jqp_public.h"

namespace vextal::t2u {
namespace {

void t2uLog(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void t2uLog(const char *fmt, ...) {
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  timeval tv{};
  gettimeofday(&tv, nullptr);
  struct tm t;
  localtime_r(&tv.tv_sec, &t);
  std::printf("%.4d-%.2d-%.2d %.2d:%.2d:%.2d %.3u:%.3u t2u %s\n", t.tm_year + 1900, t.tm_mon + 1,
              t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, static_cast<unsigned>(tv.tv_usec / 1000),
              static_cast<unsigned>(tv.tv_usec % 1000), text);
}

void libLog(int level, const char *line) {
  if (level >= 0 && level <= 4 && line != nullptr) t2uLog("%s", line);
}

bool localPortFree(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
  close(s);
  return ok;
}

// The tunnel-connected callback: rules for the attempt's own device only.
int onConnected(void *user, const char *callId, const char *) {
  auto *c = static_cast<T2uClient *>(user);
  T2uLibrary &lib = SDK_T2U_Library();
  if (c->netLost != nullptr && c->client != nullptr) {
    lib.setNetLost(c->client->context, nullptr, c->netLost);
  } else {
    t2uLog("NetLostCallBackFunc is NULL");
  }
  T2uPorts ports;
  bool matched = false;
  if (c->client != nullptr) {
    for (int i = 0; i < c->client->deviceCount && i < LIBCLOUD_MAX_DEVICES; ++i) {
      const LibcloudDeviceEntry &e = c->client->devices[i];
      if (std::strcmp(e.serialNumber, c->serial) != 0) continue;
      if (callId != nullptr && std::strcmp(e.callId, callId) != 0) continue;
      matched = true;
      T2uPortCounters &n = SDK_T2U_Counters();
      auto take = [&](const char *service, std::atomic<int> &counter) -> uint16_t {
        int port = SDK_T2U_AddRule(c->client, c->serial, service, counter);
        return port > 0 ? static_cast<uint16_t>(port) : 0;
      };
      ports.http = take("HttpPort", n.http);
      ports.rtsp = take("RTSPPort", n.rtsp);
      ports.live = take("MediaPort", n.media);
      ports.sdk = take("SdkMapPort", n.sdkMap);
      take("HttpMapPort", n.httpMap);
      break;
    }
  }
  std::lock_guard<std::mutex> hold(c->lock);
  // A tunnel to another device than the one asked for forwards nothing and
  // does not count as connected.
  if (matched) {
    c->ports = ports;
    c->isConnected = true;
  }
  c->connected.notify_all();
  return 0;
}

}  // namespace

T2uLibrary &SDK_T2U_Library() {
  static T2uLibrary lib;
  return lib;
}

T2uPortCounters &SDK_T2U_Counters() {
  static T2uPortCounters counters;
  return counters;
}

T2uClient *sdk_t2u_create() { return new (std::nothrow) T2uClient; }

void sdk_t2u_destroy(T2uClient *client) {
  if (client == nullptr) return;
  if (client->client != nullptr) {
    t2uLog("[t2u] sdk_t2u_destroy deleteClient: %p ", static_cast<void *>(client->client));
    SDK_T2U_Library().deleteClient(client->client);
  }
  delete client;
}

int SDK_T2U_SetWaitTime(T2uClient *client, int seconds) {
  if (client == nullptr || seconds < 0) return -1;
  client->waitSeconds = seconds;
  return 0;
}

int SDK_T2U_AddRule(LibcloudClient *client, const char *serial, const char *service,
                    std::atomic<int> &counter) {
  T2uLibrary &lib = SDK_T2U_Library();
  const int attempts = SDK_T2U_Counters().attempts;
  for (int i = 0; i < attempts; ++i) {
    int port = ++counter;
    if (port > 65535) return -1;
    if (!localPortFree(port)) continue;
    int rc = lib.addRule(client != nullptr ? client->context : nullptr, serial, 0, service,
                         "127.0.0.1", port);
    if (rc == 0) return port;
    t2uLog("call Libcloud_AddT2URule error,service:%s,port:%d,ret:%d", service, port, rc);
    if (rc == -2) return -2;
  }
  return -1;
}

int sdk_t2u_tryT2uConnectV1(T2uClient *client, const T2uTexts &texts, T2uPorts *ports, int mode) {
  if (client == nullptr || ports == nullptr) return -1;
  T2uLibrary &lib = SDK_T2U_Library();
  if (client->client != nullptr) {
    t2uLog("[t2u] sdk_t2u_tryT2uConnectV1 deleteClient: %p ", static_cast<void *>(client->client));
    lib.deleteClient(client->client);
    client->client = nullptr;
  }
  LibcloudClientInfo info{};
  static const int kOrder[6] = {0, 1, 5, 2, 3, 4};
  char *fields[6] = {info.userName,   info.password,     info.serverUrl,
                     info.deviceName, info.serialNumber, info.stunServer};
  for (int i = 0; i < 6; ++i) std::memcpy(fields[i], texts.text[kOrder[i]], 63);
  std::memcpy(client->serial, texts.text[3], 63);
  {
    std::lock_guard<std::mutex> hold(client->lock);
    client->isConnected = false;
  }
  client->client = lib.createClient(&info);
  if (client->client == nullptr) {
    t2uLog("create client failed, %s", client->serial);
    return -1;
  }
  Libcloud_SetLogCallBack(libLog);
  lib.setConnectedCallBack(client->client, client, onConnected);
  lib.tryConnect(client->client, client->serial, mode, "1.0");
  std::unique_lock<std::mutex> hold(client->lock);
  if (!client->connected.wait_for(hold, std::chrono::seconds(client->waitSeconds),
                                  [client] { return client->isConnected; })) {
    t2uLog("TryT2UConnect time out");
    return -1;
  }
  *ports = client->ports;
  return 0;
}

int sdk_t2u_tryT2uConnect(T2uClient *client, const T2uTexts &texts, T2uPorts *ports) {
  return sdk_t2u_tryT2uConnectV1(client, texts, ports, 0);
}

namespace {

// What the two racing threads and the caller share; each holds a counted
// reference, so it lives until the last of them is done with it.
struct Race {
  std::mutex lock;
  std::condition_variable done;
  int state = 0;  // 0 none, 1 first won, 3 first failed, 2 second won, 4 both failed
  int winnerMode = 3;
  T2uPorts ports;
  T2uClient *winner = nullptr;
  bool twoMode = false;
  T2uLateTunnel late;
};

void raceThread(std::shared_ptr<Race> race, int mode, int waitSeconds, T2uTexts texts) {
  T2uClient *client = sdk_t2u_create();
  if (client == nullptr) {
    t2uLog("SDK_T2U_ConnectMode create failed");
  } else {
    SDK_T2U_SetWaitTime(client, waitSeconds);
  }
  if (mode == 2 && !race->twoMode) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  T2uPorts ports;
  int rc = client != nullptr ? sdk_t2u_tryT2uConnectV1(client, texts, &ports, mode) : -1;
  t2uLog("SDK_T2U_ConnectMode %s mode %d result %d", texts.text[2], mode, rc);
  if (rc != 0) {
    sdk_t2u_destroy(client);
    client = nullptr;
  }
  std::unique_lock<std::mutex> hold(race->lock);
  if (race->state == 1) {
    // The other mode won first.
    if (client != nullptr && race->twoMode && mode == 1 && race->late) {
      T2uLateTunnel late = race->late;
      hold.unlock();
      late(client, ports);
    } else {
      sdk_t2u_destroy(client);
    }
    return;
  }
  if (race->state == 0) {
    if (rc == 0) {
      race->state = 1;
      race->winnerMode = mode;
      race->ports = ports;
      race->winner = client;
      race->done.notify_all();
    } else {
      race->state = 3;
    }
  } else if (race->state == 3) {
    if (rc == 0) {
      race->state = 2;
      race->winnerMode = mode;
      race->ports = ports;
      race->winner = client;
    } else {
      race->state = 4;
    }
    race->done.notify_all();
  }
}

}  // namespace

int TryT2UConnectWithTwoMode(int twoMode, int waitSeconds, const T2uTexts &texts, int *mode,
                             T2uPorts *ports, T2uClient **winner, T2uLateTunnel late) {
  auto race = std::make_shared<Race>();
  race->twoMode = twoMode != 0;
  race->late = std::move(late);
  try {
    std::thread(raceThread, race, 1, waitSeconds, texts).detach();
    std::thread(raceThread, race, 2, waitSeconds, texts).detach();
  } catch (const std::system_error &) {
    return -1;
  }
  std::unique_lock<std::mutex> hold(race->lock);
  race->done.wait(hold, [&] { return race->state == 1 || race->state == 2 || race->state == 4; });
  int rc = race->state == 4 ? -1 : 0;
  t2uLog("TryT2UConnectWithTwoMode %d,iRet=%d", race->winnerMode, rc);
  if (rc == 0) {
    if (mode != nullptr) *mode = race->winnerMode;
    if (ports != nullptr) *ports = race->ports;
    if (winner != nullptr) {
      *winner = race->winner;
    } else {
      sdk_t2u_destroy(race->winner);
    }
    race->winner = nullptr;
  }
  return rc;
}

void MD5_HexDigest(const uint8_t *data, uint32_t len, char out[33]) {
  uint8_t digest[16];
  MD5_Digest(data, len, digest);
  for (int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
}

std::atomic<int> &SDK_T2U_StunVersion() {
  static std::atomic<int> version{-1};
  return version;
}

int SDK_T2U_GetPublicIP(const char *server, char addr[20], int *port) {
  if (server == nullptr || addr == nullptr || port == nullptr) return -1;
  T2uLibrary &lib = SDK_T2U_Library();
  int version = SDK_T2U_StunVersion().load();
  t2uLog("SDK_T2U_GetPublicIP start, stun version %d", version);
  char mapped[16] = {};
  int mappedPort = 0;
  int rc;
  if (version == 0) {
    rc = lib.getMappedAddress("", 0, server, 0, mapped, &mappedPort);
  } else {
    rc = lib.getMappedAddressV1("", 0, server, 0, mapped, &mappedPort);
    if (rc == 0) {
      version = 1;
    } else if (version != 1) {
      t2uLog("SDK_T2U_GetPublicIP restart with the first STUN form");
      rc = lib.getMappedAddress("", 0, server, 0, mapped, &mappedPort);
      version = 0;
    }
  }
  if (rc != 0) {
    t2uLog("SDK_T2U_GetPublicIP failed");
    return -2;
  }
  SDK_T2U_StunVersion().store(version);
  std::memset(addr, 0, 20);
  std::memcpy(addr, mapped, strnlen(mapped, sizeof mapped - 1));
  *port = mappedPort;
  t2uLog("SDK_T2U_GetPublicIP end, %s:%d", addr, mappedPort);
  return 0;
}

}  // namespace vextal::t2u
