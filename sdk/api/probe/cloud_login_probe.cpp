// Cloud account and cloud device logins through the flat interface, as a
// program: the NAT lab test runs it in the lab's phone namespace, with the
// cloud's services and the device on the far side of the lab's NATs.
//   cloud_login_probe <cloud url> <CA file> <service host> <step>...
// It logs in to the account "user" / "secret" ("ACCOUNT <ok> <error>"), then
// runs each step in order:
//   list                  the account's devices: "DEV <name> <serial>
//                         <online>" each, then "LISTEND <last error>"
//   <how>:<device>:<connect mode>:<password>:<play>
//                         one device login, <how> one of v2-1, v2-3, v2-4
//                         (TALVEX_LoginV2 types; for type 4 the device name
//                         is the register code and the user "admin") and v30
//                         (TALVEX_LoginCloudDevice_V30); "-" for no password;
//                         <play> 1 starts a live view and counts pictures.
//                         Prints "LOGIN <how> <device> <connect mode> <handle
//                         or 0> <error> MODE <conn mode> ADDR <ip>:<port>",
//                         with <play> "PICTURES <n>", then after the logout
//                         "PORTS <listeners while logged in> <left over>".
// Ends with "DONE".
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cloud/sdk/cloud_settings.h"
#include "sdk/api/talvex_media_api.h"
#include "sdk/api/talvex_sdk_api.h"

namespace {

using Clock = std::chrono::steady_clock;

// The TCP ports listening in this namespace (a tunnel's local ends among
// them).
std::set<int> listeningPorts() {
  std::set<int> ports;
  std::ifstream in("/proc/net/tcp");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string slot, local, remote, state;
    words >> slot >> local >> remote >> state;
    if (state == "0A") ports.insert(static_cast<int>(strtol(local.substr(9).c_str(), nullptr, 16)));
  }
  return ports;
}

std::vector<std::string> split(const std::string &text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

void onPicture(void *, tagTALVEXPictureDataV30 *, void *user) {
  ++*static_cast<std::atomic<int> *>(user);
}

int playPictures(void *handle) {
  tagTALVEXPreviewInfo p{};
  p.dwChannelID = 1;
  p.dwLinkMode = 1;
  p.dwTransType = 1;
  void *play = TALVEX_RealPlay(handle, &p, nullptr, nullptr);
  if (play == nullptr) {
    printf("PLAYFAIL %u\n", TALVEX_GetLastError());
    return 0;
  }
  std::atomic<int> pictures{0};
  TALVEX_SetPlayDecodeVideoCB_V30(play, &onPicture, 1, &pictures);
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (pictures.load() < 5 && Clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  TALVEX_StopRealPlay(play);
  return pictures.load();
}

void loginStep(void *account, const std::string &step) {
  const std::vector<std::string> f = split(step, ':');
  if (f.size() != 5) {
    printf("BADSTEP %s\n", step.c_str());
    return;
  }
  const std::string &how = f[0];
  const std::string &name = f[1];
  const std::string password = f[3] == "-" ? "" : f[3];
  const std::set<int> before = listeningPorts();

  tagTALVEXCloudDevLoginInfo info{};
  snprintf(info.szDevName, sizeof info.szDevName, "%s", name.c_str());
  snprintf(info.szDevPassword, sizeof info.szDevPassword, "%s", password.c_str());
  info.dwConnectMode = atoi(f[2].c_str());
  info.dwLoginProto = TALVEX_LOGIN_PROTO_ZEZE;
  tagTALVEXLoginV2Info v2{};
  void *handle = nullptr;
  if (how == "v30") {
    handle = TALVEX_LoginCloudDevice_V30(account, &info);
  } else {
    v2.dwLoginType = atoi(how.substr(3).c_str());
    v2.lpUserID = account;
    v2.pstCloudInfo = &info;
    if (v2.dwLoginType == TALVEX_LOGIN_CLOUD_REGISTER) {
      info.szDevName[0] = '\0';
      snprintf(v2.szRegisterCode, sizeof v2.szRegisterCode, "%s", name.c_str());
      snprintf(v2.szUserName, sizeof v2.szUserName, "admin");
      snprintf(v2.szPassword, sizeof v2.szPassword, "%s", password.c_str());
    }
    handle = TALVEX_LoginV2(&v2);
  }
  const unsigned error = handle != nullptr ? 0 : TALVEX_GetLastError();
  uint32_t mode = 99;
  if (handle != nullptr) TALVEX_GetCloudDevConnMode(handle, &mode);
  printf("LOGIN %s %s %d %d %u MODE %u ADDR %s:%d\n", how.c_str(), name.c_str(), info.dwConnectMode,
         handle != nullptr, error, mode, v2.szDevIP, v2.dwDevPort);
  fflush(stdout);
  if (handle == nullptr) return;
  if (f[4] == "1") {
    printf("PICTURES %d\n", playPictures(handle));
    fflush(stdout);
  }
  const std::set<int> during = listeningPorts();
  TALVEX_Logout(handle);
  // The tunnel's listeners close behind the logout; wait for them a while.
  size_t left = 0;
  const auto end = Clock::now() + std::chrono::seconds(20);
  do {
    left = 0;
    for (int port : listeningPorts()) left += before.count(port) == 0;
    if (left == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Clock::now() < end);
  size_t opened = 0;
  for (int port : during) opened += before.count(port) == 0;
  printf("PORTS %zu %zu\n", opened, left);
  fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: cloud_login_probe <url> <ca> <service host> <step>...\n");
    return 2;
  }
  ns_RirIRE::CCloudSettings settings;
  settings.caBundle = argv[2];
  settings.extraServiceHosts = {argv[3]};
  ns_RirIRE::SetCloudSettings(settings);
  if (TALVEX_Init() == 0) {
    printf("INIT failed\n");
    return 1;
  }
  tagTALVEXCloudLoginInfo rec{};
  snprintf(rec.szCloudSrvUrl, sizeof rec.szCloudSrvUrl, "%s", argv[1]);
  snprintf(rec.szUserName, sizeof rec.szUserName, "user");
  snprintf(rec.szPassword, sizeof rec.szPassword, "secret");
  void *account = TALVEX_LoginCloud_V30(&rec);
  printf("ACCOUNT %d %u\n", account != nullptr, account != nullptr ? 0 : TALVEX_GetLastError());
  fflush(stdout);
  if (account != nullptr) {
    for (int i = 4; i < argc; ++i) {
      const std::string step = argv[i];
      if (step != "list") {
        loginStep(account, step);
        continue;
      }
      void *find = TALVEX_FindCloudDevListEx(account);
      tagTALVEXCloudDevInfo dev{};
      while (find != nullptr && TALVEX_FindNextCloudDevInfoEx(find, &dev) != 0) {
        printf("DEV %s %s %d\n", dev.szDevUserName, dev.szDevSN, dev.bOnline);
        dev = tagTALVEXCloudDevInfo{};
      }
      printf("LISTEND %u\n", TALVEX_GetLastError());
      if (find != nullptr) TALVEX_FindCloseCloudDevListEx(find);
      fflush(stdout);
    }
    TALVEX_Logout(account);
  }
  TALVEX_Cleanup();
  printf("DONE\n");
  fflush(stdout);
  return 0;
}
