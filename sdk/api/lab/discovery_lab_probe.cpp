// The app's side of the discovery lab (tools/discovery_lab.py runs it in the
// lab's app namespace):
//   discovery_lab_probe search <begin> <end> <times> <records> <wait ms>
//     TALVEX_Init, the discovery callback, `times` TALVEX_Discovery calls
//     back to back, then waits until `records` records came or the wait ran
//     out; prints "PORT <local port>", "RESULT <TRUE/FALSE> ..." per call,
//     "RECORD <fields>" per record and "CLEANUP" once TALVEX_Cleanup returned.
//   discovery_lab_probe onvif <address>
//     the ONVIF manager's login probe (no port): "ONVIF <code> <device url>".
//   discovery_lab_probe login <address> <user> <password>
//     TALVEX_Login_V30 over ONVIF without a port: "LOGIN TRUE <channel
//     count>" or "LOGIN FALSE <error>", then the logout and "CLEANUP".
//   discovery_lab_probe hold <port> <one of the above>
//     holds that UDP port (any address) while the rest runs.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "discovery/discovery_api.h"
#include "sdk/api/talvex_sdk_api.h"
#include "sdk/device/zev_adoice.h"
#include "sdk/onvif/onvif_manage.h"

namespace {

struct Records {
  std::mutex mutex;
  std::condition_variable cv;
  size_t count = 0;
};

void OnDevice(tagDiscoveryDevInfo *info, void *user) {
  auto *records = static_cast<Records *>(user);
  std::lock_guard<std::mutex> lock(records->mutex);
  printf(
      "RECORD addr=%s port=%d type=%d name=%s model=%s serial=%s mac=%s version=%s "
      "manufacturer=%s\n",
      info->szAddress, info->dwPort, info->dwDeviceType, info->szName, info->szModel,
      info->szSerialNo, info->szMac, info->szVersion, info->szManufacturer);
  fflush(stdout);
  ++records->count;
  records->cv.notify_all();
}

int Search(const char *begin, const char *end, int times, size_t want, int waitMs) {
  if (!TALVEX_Init()) {
    printf("INIT FALSE %d\n", TALVEX_GetLastError());
    return 1;
  }
  printf("PORT %u\n", discovery::LocalPort());
  Records records;
  TALVEX_SetDiscoveryCallBack(&OnDevice, &records);
  for (int i = 0; i < times; ++i) {
    const BOOL ok = TALVEX_Discovery(begin, end);
    printf("RESULT %s %d\n", ok ? "TRUE" : "FALSE", ok ? 0 : TALVEX_GetLastError());
    fflush(stdout);
  }
  {
    std::unique_lock<std::mutex> lock(records.mutex);
    records.cv.wait_for(lock, std::chrono::milliseconds(waitMs),
                        [&] { return records.count >= want; });
  }
  TALVEX_Cleanup();
  printf("CLEANUP\n");
  return 0;
}

int Onvif(const char *address) {
  ns_RirIRE::COnvifManager manager;
  ns_RirIRE::CLoginInfo info;
  info.m_strServerIP = address;
  info.m_dwPort = 0;
  const int rc = manager.probeDeviceUrl(info);
  printf("ONVIF %d %s\n", rc, manager.getDeviceUrl().c_str());
  return 0;
}

int Login(const char *address, const char *user, const char *password) {
  if (!TALVEX_Init()) {
    printf("INIT FALSE %d\n", TALVEX_GetLastError());
    return 1;
  }
  tagTALVEXDevLoginInfoV30 login{};
  snprintf(login.szIPAddr, sizeof login.szIPAddr, "%s", address);
  login.dwPort = 0;
  snprintf(login.szUserName, sizeof login.szUserName, "%s", user);
  snprintf(login.szPassword, sizeof login.szPassword, "%s", password);
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ONVIF;
  tagTALVEXLoginLockInfo lock{};
  void *handle = TALVEX_Login_V30(&login, &lock);
  if (handle == nullptr) {
    printf("LOGIN FALSE %d\n", TALVEX_GetLastError());
  } else {
    printf("LOGIN TRUE %d\n", static_cast<ns_RirIRE::CZevAdoice *>(handle)->getVideoChnNum());
    TALVEX_Logout(handle);
  }
  fflush(stdout);
  TALVEX_Cleanup();
  printf("CLEANUP\n");
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  int held = -1;
  if (argc > 3 && strcmp(argv[1], "hold") == 0) {
    held = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(atoi(argv[2])));
    if (held < 0 || bind(held, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0) {
      printf("HOLD FAILED\n");
      return 1;
    }
    argc -= 2;
    argv += 2;
  }
  if (argc == 7 && strcmp(argv[1], "search") == 0) {
    return Search(argv[2], argv[3], atoi(argv[4]), static_cast<size_t>(atoi(argv[5])),
                  atoi(argv[6]));
  }
  if (argc == 3 && strcmp(argv[1], "onvif") == 0) return Onvif(argv[2]);
  if (argc == 5 && strcmp(argv[1], "login") == 0) return Login(argv[2], argv[3], argv[4]);
  fprintf(stderr,
          "usage: discovery_lab_probe search BEGIN END TIMES RECORDS WAIT_MS\n"
          "       discovery_lab_probe onvif ADDRESS\n"
          "       discovery_lab_probe login ADDRESS USER PASSWORD\n");
  return 2;
}
