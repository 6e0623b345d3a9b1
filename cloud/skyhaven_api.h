// The cloud SDK's flat interface.
#pragma once

#include <stdint.h>

// Repeating an identical typedef is allowed, so other flat headers may
// declare these as well.
typedef int BOOL;
typedef uint32_t UINT32;
typedef int32_t INT32;

#ifdef __cplusplus
extern "C" {
#endif

// Asks the DDNS service at pszUrl for the current address (copied into
// pszDominIP, 260 bytes: at most 259 characters and a terminator) and port
// (written to *pudwPort) of the device registered as pszDominName. The
// password must be present but is not sent. Works without SKYHAVEN_Init.
// 1 on success; 0 with the address and port untouched on failure (last
// error 5 for a null argument, 54 for a failed lookup).
BOOL SKYHAVEN_GetDDNSInfo(char *pszUrl, char *pszDominName, char *pszPasswd, char *pszDominIP,
                          UINT32 *pudwPort);

#ifdef __cplusplus
}
#endif
