// Address, time and version conversions and the translation of player,
// device and SOAP result codes into the SDK's error table.
#pragma once

#include <cstdint>
#include <string>

#include "vextal/base/vextal_sdk_api.h"

namespace vextal {

// The phone's own IPv4 address (host order) on a TCP connection towards the
// device, or -1 when none can be made within 3 seconds.
int64_t SDK_GetLocalIP(const char *devAddr, uint16_t port);

int SDK_DateToTime(const tagVEXTALTime &date, uint32_t *seconds, int utcFlag);
int SDK_TimeToDate(uint32_t seconds, tagVEXTALTime *date, int utcFlag);
std::string SDK_IPToText(uint32_t hostOrder);
uint32_t SDK_TextToIP(const char *text);
uint32_t SDK_TextToNetIP(const char *text);
uint32_t SDK_VersionToNumber(const char *text);

int SDK_PlayerErrToSdk(int code);
int SDK_DevErrToSdk(int code);
int SDK_SoapErrToSdk(int code);

}  // namespace vextal
