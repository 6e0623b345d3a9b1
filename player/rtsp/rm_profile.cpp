#include "player/rtsp/rm_profile.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "player/rtsp/rm_core.h"

namespace {

const tagRmProfileS kPlayerProfile = {
    "VORN",
    "www.onvif.org/ver20/backchannel",
    554,
    20,
    6,
    31,
    30,
    11,
    4,
    750,
    40,
    5,
    10000,
    128,
    3,
    1000,
    300,
    0,
    100,
    101,
    102,
    308,
    310,
    312,
    702,
    703,
    0,
};

tagRmProfileS g_stProfile = kPlayerProfile;
std::atomic<RM_LOG_FN> g_pfnLog{nullptr};

}  // namespace

const tagRmProfileS &RM_DefaultProfile() { return kPlayerProfile; }
const tagRmProfileS &RM_GetProfile() { return g_stProfile; }
void RM_SetProfile(const tagRmProfileS &stProfile) { g_stProfile = stProfile; }

void RM_SetLogFunc(RM_LOG_FN pfnLog) { g_pfnLog.store(pfnLog); }

void RM_WriteLog(u32 ulLevel, const char *pcFile, u32 ulLine, const char *pcFormat, ...) {
    RM_LOG_FN pfn = g_pfnLog.load();
    if (pfn == nullptr) return;
    char szText[2048];
    va_list ap;
    va_start(ap, pcFormat);
    vsnprintf(szText, sizeof(szText), pcFormat, ap);
    va_end(ap);
    const char *pcBase = strrchr(pcFile, '/');
    pfn(ulLevel, pcBase ? pcBase + 1 : pcFile, ulLine, "%s", szText);
}

void RM_MaskUrl(const char *pcUrl, char *pcOut, size_t ulOutSize) {
    if (ulOutSize == 0) return;
    pcOut[0] = '\0';
    if (pcUrl == nullptr) return;
    const char *pcAt = strrchr(pcUrl, '@');
    if (pcAt == nullptr || strncasecmp(pcUrl, "rtsp://", 7) != 0 || pcAt < pcUrl + 7) {
        snprintf(pcOut, ulOutSize, "%s", pcUrl);
        return;
    }
    snprintf(pcOut, ulOutSize, "%.7s***%s", pcUrl, pcAt);
}
