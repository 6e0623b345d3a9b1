// The recorder's JSON command channel on its web port: firmware version
// check, download and installation driven by a detached thread, and the
// network diagnosis order for recorders and cameras.
#pragma once

#include <cstdint>
#include <string>

#include "vextal/base/sdk_client.h"
#include "vextal/base/vextal_sdk_api.h"

struct cJSON;

namespace vextal {

constexpr int kErrNewest = 701;       // the recorder has the newest firmware
constexpr int kErrCheckFailed = 702;  // the check failed or did not finish

// Waits of the version check and the download polling; tests shorten them.
struct UpgradeSettings {
  uint32_t checkWaitMs = 3000;
  uint32_t rateWaitMs = 5000;
};
UpgradeSettings &SDK_UpgradeSettings();

struct NvrContext {
  char devAddr[64] = {};
  uint32_t httpPort = 0;
  uint32_t userId = 0;
  uint32_t loginHandle = 0;
  char userName[20] = {};
};

struct UpgradeInfo {
  char command[256] = {};
  char url[256] = {};
  char path[256] = {};
  uint32_t size = 0;
};

enum VersionStatus { kVersionNew = 1, kVersionNewest = 2, kVersionOther = 3, kVersionChecking = 4 };

// False when the user has no VMP session to take the context from.
bool SDK_NvrContext(const SdkUser &user, NvrContext *ctx);

// The request body of one command: "json=" and the compact object, the
// command's own members first (`members` may be null; it is not consumed).
std::string HTTP_NVR_Body(const NvrContext &ctx, int cmd, const cJSON *members);
int HTTP_NVR_PostCmd(const NvrContext &ctx, int cmd, const cJSON *members, std::string *reply);
int HTTP_NVR_SendCmd(const NvrContext &ctx, int cmd, std::string *reply);
int HTTP_NVR_GetVersionStatus(const NvrContext &ctx, int *status, UpgradeInfo *info);
int HTTP_NVR_StartDownload(const NvrContext &ctx, UpgradeInfo *info);
int HTTP_NVR_GetDownloadRate(const NvrContext &ctx, int *rate);
int HTTP_NVR_StartUpgrade(const NvrContext &ctx, const UpgradeInfo &info);
int HTTP_NVR_StartUpgradeThread(const NvrContext &ctx);

// The path of the last download started on a device (initially
// "/var/updir"), remembered per device so that a later upgrade of the same
// recorder resumes its running download.
std::string SDK_LastDownloadPath(const NvrContext &ctx);

int SDK_HTTP_CheckDeviceVersion(SdkUser &user, char *version);
int SDK_HTTP_UpgradeDevice(SdkUser &user);
int SDK_CLOUD_SetNetworkDiag(SdkUser &user, const tagVEXTALNetDiagInfo &diag);

}  // namespace vextal
