// One VexTal SDK process from start to the first decoded picture of a
// recorder's live view in RTSP mode: init, login, VEXTAL_RealPlay through
// the SDK's RTSP client, first picture, exit. bench/run_vextal_rtsp_start.sh
// times whole processes of this program against whole ffmpeg processes.
// The password comes from VEXTAL_PASSWORD.
//
//   vextal_rtsp_start_bench WEB_PORT RTSP_PORT CHANNEL
//
// Exit 0 once a picture was decoded, 1 on any failure or after 20 s.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "vextal/base/sdk_client.h"
#include "vextal/base/vextal_sdk_api.h"
#include "vextal/base/vextal_sdk_media_api.h"

namespace {

std::atomic<bool> g_picture{false};

void onPicture(int32_t, void *, void *, int32_t) { g_picture.store(true); }

}  // namespace

int main(int argc, char **argv) {
  const char *password = std::getenv("VEXTAL_PASSWORD");
  if (argc != 4 || password == nullptr) {
    std::fprintf(stderr, "usage: VEXTAL_PASSWORD=... %s WEB_PORT RTSP_PORT CHANNEL\n", argv[0]);
    return 2;
  }
  if (VEXTAL_Init() != 1) return 1;
  tagVEXTALDeviceInfo info{};
  int32_t id = VEXTAL_Login("127.0.0.1", static_cast<uint16_t>(std::atoi(argv[1])), "admin",
                            password, &info);
  if (id < 0) {
    std::fprintf(stderr, "login failed: %d\n", VEXTAL_GetLastError());
    return 1;
  }
  // The simulated recorder names no RTSP port of its own.
  vextal::UserRef user;
  if (vextal::SDK_FindUserCB(static_cast<uint32_t>(id), &user) != 0) return 1;
  user->rtspPort = static_cast<uint16_t>(std::atoi(argv[2]));

  tagVEXTALRealPlayInfo play{};
  play.lChannel = std::atoi(argv[3]);
  play.lStreamIndex = 2;
  play.lLinkMode = 1;
  play.lPacketSlots = 50;
  play.lDecodeWaitMs = 100;
  int32_t handle = VEXTAL_RealPlay(id, &play, nullptr, nullptr, 1);
  if (handle <= 0) {
    std::fprintf(stderr, "real play failed: %d\n", VEXTAL_GetLastError());
    return 1;
  }
  VEXTAL_SetDecodeVideoMediaDataCB(handle, onPicture, nullptr, 0);
  for (int i = 0; i < 20000 && !g_picture.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // As ffmpeg, the process ends at the picture; its threads are not waited
  // for.
  std::fflush(nullptr);
  _exit(g_picture.load() ? 0 : 1);
}
