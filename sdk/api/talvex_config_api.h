// Flat functions of the device SDK that read a device's capabilities and
// read or write its configuration records by command code.
//
// The caller names the record by its code and hands a buffer with its size;
// a buffer smaller than the code's record fails with 102 before anything
// reaches the device, a code the function does not know fails with -1. A
// set code is as a rule its get code plus one. BOOL functions return TRUE
// (1) or FALSE (0); a failure stores its code as the SDK's last error.
#pragma once

#include <stdint.h>

#ifndef TALVEX_BOOL_DEFINED
#define TALVEX_BOOL_DEFINED
typedef int BOOL;
#endif

#ifdef __cplusplus
extern "C" {
#endif

// *pdwBytesReturned receives 8 for code 3 and 256 for code 10; other codes
// leave it as the caller set it.
BOOL TALVEX_GetDeviceCapability(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand,
                                void *lpOutBuffer, uint32_t dwOutBufferSize,
                                uint32_t *pdwBytesReturned);
// pdwBytesReturned must be set; it is never written.
BOOL TALVEX_GetDevConfig(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand, void *lpOutBuffer,
                         uint32_t dwOutBufferSize, uint32_t *pdwBytesReturned);
BOOL TALVEX_SetDevConfig(void *lpUserID, uint32_t dwChannel, uint32_t dwCommand, void *lpInBuffer,
                         uint32_t dwInBufferSize);

#ifdef __cplusplus
}
#endif
