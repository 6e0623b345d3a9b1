// The app's LAN search in the discovery lab (tools/discovery_lab.py runs it
// in the lab's app namespace): the real ZQLocalDeviceAutoSearchUtil over
// TALVEX_Init and TALVEX_Discovery, with the LAN device table in a scratch
// home.
//
//   lan_search_lab [--pass-ms N] STEP...
//     type:T            one search of type T (1, 2 or 3)
//     type:0:CODE       a camera search for that activation code
//     both:T1:T2        two searches started at once from two threads
//     add:IP:PORT:USER:PASSWORD
//                       logs in to a ZEZE device there and, when the login
//                       works, stores it in the LAN device table as the
//                       add-device screen does
//   Prints "PROBE <n>" per probe, per delivered search "LIST type=<T>
//   count=<n>", one "DEVICE ..." line a device and "END"; "ADD TRUE <ip>" or
//   "ADD FALSE <error>" per add; "CLEANUP" at the end.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/devices/zq_local_device_auto_search_util.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_local_device_info_dao.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

std::mutex gOut;
std::atomic<int> gProbes{0};

std::vector<std::string> Split(const std::string &text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

std::string Or(const std::string &s) { return s.empty() ? "-" : s; }

void PrintList(int type, const std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>> &l) {
  std::lock_guard<std::mutex> lock(gOut);
  printf("LIST type=%d count=%zu\n", type, l ? l->size() : size_t(0));
  if (l) {
    for (const ZQDiscoveryDeviceInfoBean &d : *l) {
      printf("DEVICE ip=%s port=%lld category=%s name=%s code=%s cloud=%s add=%d sn=%s model=%s\n",
             d.ip.c_str(), static_cast<long long>(d.port), Or(d.deviceCategory).c_str(),
             Or(d.deviceName).c_str(), Or(d.activeCode).c_str(), Or(d.cloudUserName).c_str(),
             d.isAdd ? 1 : 0, Or(d.deviceSN).c_str(), Or(d.deviceType).c_str());
    }
  }
  printf("END\n");
  fflush(stdout);
}

// Starts one search and waits for its list.
void Search(ZQLocalDeviceAutoSearchUtil &search, int type, const std::string &code) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  auto handler = [&](std::shared_ptr<const std::vector<ZQDiscoveryDeviceInfoBean>> list) {
    PrintList(type, list);
    std::lock_guard<std::mutex> lock(m);
    done = true;
    cv.notify_all();
  };
  switch (type) {
    case 0: search.discoveryWiFiDeviceWithActCode(code, handler); break;
    case 1: search.discoveryAllLocalIPCWithResultHandle(handler); break;
    case 2: search.discoveryAllLocalDeviceWithResultHandle(handler); break;
    default: search.discoveryLaunchSearchDeviceWithResultHandle(handler); break;
  }
  std::unique_lock<std::mutex> lock(m);
  cv.wait(lock, [&] { return done; });
}

void Add(ZQLocalDeviceInfoDao &dao, const std::vector<std::string> &f) {
  tagTALVEXDevLoginInfoV30 login{};
  snprintf(login.szIPAddr, sizeof login.szIPAddr, "%s", f[1].c_str());
  login.dwPort = static_cast<uint16_t>(atoi(f[2].c_str()));
  snprintf(login.szUserName, sizeof login.szUserName, "%s", f[3].c_str());
  snprintf(login.szPassword, sizeof login.szPassword, "%s", f[4].c_str());
  login.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginLockInfo lockInfo{};
  void *handle = TALVEX_Login_V30(&login, &lockInfo);
  std::lock_guard<std::mutex> lock(gOut);
  if (!handle) {
    printf("ADD FALSE %d\n", TALVEX_GetLastError());
    fflush(stdout);
    return;
  }
  TALVEX_Logout(handle);
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->ip = f[1];
  row->port = atoi(f[2].c_str());
  row->deviceName = f[1];
  row->deviceUserName = f[3];
  row->password = f[4];
  printf("ADD %s %s\n", dao.insertLocalDeviceInfo(row) ? "TRUE" : "FALSE", f[1].c_str());
  fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  int first = 1;
  double passSeconds = 3;
  if (argc > 2 && strcmp(argv[1], "--pass-ms") == 0) {
    passSeconds = atoi(argv[2]) / 1000.0;
    first = 3;
  }
  if (first >= argc) {
    fprintf(stderr,
            "usage: lan_search_lab [--pass-ms N] type:T[:CODE] | both:T1:T2 | "
            "add:IP:PORT:USER:PASSWORD ...\n");
    return 2;
  }
  char home[] = "/tmp/lan_search_lab.XXXXXX";
  if (!mkdtemp(home)) return 1;
  setenv("APP_HOME", home, 1);
  if (!TALVEX_Init()) {
    printf("INIT FALSE %d\n", TALVEX_GetLastError());
    return 1;
  }
  {
    ZQDataBase db(home);
    ZQLocalDeviceInfoDao dao(db);
    ZQLocalDeviceAutoSearchUtil::Seams seams = ZQLocalDeviceAutoSearchUtil::appSeams();
    auto discovery = seams.discovery;
    seams.discovery = [discovery](const char *begin, const char *end) {
      {
        std::lock_guard<std::mutex> lock(gOut);
        printf("PROBE %d\n", ++gProbes);
        fflush(stdout);
      }
      return discovery(begin, end);
    };
    seams.existLocalDeviceInfo = [&dao](const std::string &ip) {
      return dao.existLocalDeviceInfo(ip);
    };
    seams.deviceInfoList = [] { return std::vector<std::shared_ptr<ZQDeviceInfoBean>>(); };
    seams.passSeconds = passSeconds;
    ZQLocalDeviceAutoSearchUtil search(std::move(seams));
    for (int i = first; i < argc; ++i) {
      const std::vector<std::string> f = Split(argv[i], ':');
      if (f.size() >= 2 && f[0] == "type") {
        Search(search, atoi(f[1].c_str()), f.size() > 2 ? f[2] : std::string());
      } else if (f.size() == 3 && f[0] == "both") {
        std::thread a([&] { Search(search, atoi(f[1].c_str()), ""); });
        std::thread b([&] { Search(search, atoi(f[2].c_str()), ""); });
        a.join();
        b.join();
      } else if (f.size() == 5 && f[0] == "add") {
        Add(dao, f);
      } else {
        fprintf(stderr, "lan_search_lab: unknown step %s\n", argv[i]);
      }
    }
    TALVEX_Cleanup();
  }
  printf("CLEANUP\n");
  std::system((std::string("rm -rf '") + home + "'").c_str());
  return 0;
}
