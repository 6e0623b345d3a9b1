// Small platform and hashing helpers the player shares with its neighbours:
// time of day, sockets, MD5, Base64, file I/O and the FLV mark test.
#pragma once

#include <cstdio>

#include "player/base/player_types.h"

typedef struct {
    i64 lSec;
    i32 lMsec;  // milliseconds
} JQP_TIMEVAL_S;

// Fills the record with the wall-clock time; 0, or 2 for a null record.
int JQP_GetTimeOfDay(JQP_TIMEVAL_S *pstTime, void *pvZone);

// Milliseconds of a time record, the unit elapsed times are computed in.
inline i64 JQP_TimeToMs(const JQP_TIMEVAL_S &stTime) { return stTime.lSec * 1000 + stTime.lMsec; }

int JQP_SocketCreate(int iFamily, int iType, int iProtocol);
int JQP_SocketClose(int iSocket);
int JQP_IsMulticast(const char *pcAddr);
int JQP_AddMulticast(int iSocket, const char *pcLocalAddr, u16 usLocalPort, const char *pcGroupAddr,
                     u16 usGroupPort);
int JQP_DropMulticast(int iSocket, const char *pcLocalAddr, u16 usLocalPort,
                      const char *pcGroupAddr, u16 usGroupPort);

void MD5_Digest(const u8 *pucData, u32 ulLen, u8 aucDigest[16]);

// Writes standard Base64 with "=" padding and a NUL; returns the text length
// plus one. The output must hold 4 * ceil(len / 3) + 1 bytes.
int Base64_Encode(char *pcOut, const u8 *pucIn, u32 ulLen);

// Opens a file in "wb" or "rb"; null with the error code set on failure.
FILE *JQP_FileOpen(const char *pcPath, const char *pcMode, u32 *pulError);
// Reads up to *pulLen bytes; the count read replaces *pulLen. 263 at the end.
u32 JQP_FileRead(FILE *pFile, void *pvBuf, u32 *pulLen);
// Length of the file in bytes, 0 when unknown; the position is kept.
u64 JQP_FileSize(FILE *pFile);
// 0 when every byte was written, else 264.
u32 JQP_FileWrite(FILE *pFile, const void *pvData, u32 ulLen);
// Creates every folder of the path before its last "/"; 0 or 1.
u32 JQP_CreateDir(const char *pcPath);

// 1 when the data start with an FLV mark ("FLV" or "flv"), else 0.
u32 FLV_CheckHeader(const u8 *pucData, u32 ulLen);
