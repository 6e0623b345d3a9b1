/*
 * Wraps the C library's clock, sockets and files, and adds address, digest, Base64 and FLV header
 * helpers. The functions keep no state between calls; what links them is the file path, where
 * JQP_FileOpen calls JQP_CreateDir when a file cannot be opened for writing and the handle then
 * goes to the read, size and write functions. Return values differ in meaning: 0 is success for
 * the file and folder calls that return a code, while JQP_IsMulticast and FLV_CheckHeader answer 1
 * for yes and Base64_Encode returns a length.
 */
#include "player/base/jqp_public.h"

#include <arpa/inet.h>
#include <errno.h>
#include <mbedtls/md5.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "player/base/module_file_types.h"
#include "player/base/player_os.h"

namespace {

constexpr u32 kDiskFull = 264;

}  // namespace

int JQP_GetTimeOfDay(JQP_TIMEVAL_S *pstTime, void *pvZone) {
    if (pstTime == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "In param is null");
        return 2;
    }
    struct timeval stNow;
    gettimeofday(&stNow, static_cast<struct timezone *>(pvZone));
    pstTime->lSec = stNow.tv_sec;
    // Microseconds are cut to whole milliseconds, not rounded: 123999 gives 123.
    pstTime->lMsec = static_cast<i32>(stNow.tv_usec / 1000);
    return 0;
}

int JQP_SocketCreate(int iFamily, int iType, int iProtocol) {
    const int iSocket = socket(iFamily, iType, iProtocol);
    return iSocket < 0 ? -1 : iSocket;
}

int JQP_SocketClose(int iSocket) {
    // Descriptor 0 is what an unset socket field holds; never close it.
    if (iSocket != 0) {
        close(iSocket);
    }
    return 0;
}

int JQP_IsMulticast(const char *pcAddr) {
    if (pcAddr == nullptr) {
        return 0;
    }
    in_addr stAddr;
    u32 ulHost = 0xFFFFFFFFu;
    if (inet_pton(AF_INET, pcAddr, &stAddr) == 1) {
        ulHost = ntohl(stAddr.s_addr);
    }
    return (ulHost >> 28) == 0xE ? 1 : 0;
}

int JQP_AddMulticast(int, const char *, u16, const char *, u16) { return 0; }

int JQP_DropMulticast(int, const char *, u16, const char *, u16) { return 0; }

void MD5_Digest(const u8 *pucData, u32 ulLen, u8 aucDigest[16]) {
    static const u8 ucEmpty = 0;
    // Null data gives the digest of an empty message whatever `ulLen` says, and mbedtls still gets
    // a valid pointer.
    mbedtls_md5_ret(pucData != nullptr ? pucData : &ucEmpty, pucData != nullptr ? ulLen : 0,
                    aucDigest);
}

// `pcOut` must have room for four characters per started group of three bytes, plus the
// terminator; nothing here checks it. The result counts that terminator: the single byte 0x4D
// becomes "TQ==" and returns 5.
int Base64_Encode(char *pcOut, const u8 *pucIn, u32 ulLen) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (pcOut == nullptr) {
        return 1;
    }
    if (pucIn == nullptr) {
        ulLen = 0;
    }
    u32 o = 0;
    u32 i = 0;
    for (; i + 3 <= ulLen; i += 3) {
        const u32 v = (u32{pucIn[i]} << 16) | (u32{pucIn[i + 1]} << 8) | pucIn[i + 2];
        pcOut[o++] = kAlphabet[(v >> 18) & 0x3F];
        pcOut[o++] = kAlphabet[(v >> 12) & 0x3F];
        pcOut[o++] = kAlphabet[(v >> 6) & 0x3F];
        pcOut[o++] = kAlphabet[v & 0x3F];
    }
    const u32 ulRest = ulLen - i;
    if (ulRest > 0) {
        // One or two bytes are left over. They sit at the top of the 24-bit group with zeros
        // below, and "=" stands for each missing byte.
        u32 v = u32{pucIn[i]} << 16;
        if (ulRest == 2) {
            v |= u32{pucIn[i + 1]} << 8;
        }
        pcOut[o++] = kAlphabet[(v >> 18) & 0x3F];
        pcOut[o++] = kAlphabet[(v >> 12) & 0x3F];
        pcOut[o++] = ulRest == 2 ? kAlphabet[(v >> 6) & 0x3F] : '=';
        pcOut[o++] = '=';
    }
    pcOut[o] = '\0';
    return static_cast<int>(o + 1);
}

u32 JQP_CreateDir(const char *pcPath) {
    if (pcPath == nullptr) {
        return 1;
    }
    const std::string strPath(pcPath);
    // What follows the last "/" is taken as a file name and is not created: "/rec/day/a.ts" makes
    // "/rec" and then "/rec/day". A bare name, or a file directly under the root, needs no folder.
    const size_t nLast = strPath.rfind('/');
    if (nLast == std::string::npos || nLast == 0) {
        return 0;
    }
    // Walk every prefix ending before a "/" so that parents come first; the
    // folders that exist already are left alone, only the last one counts.
    for (size_t nPos = strPath.find('/', 1); nPos != std::string::npos && nPos <= nLast;
         nPos = strPath.find('/', nPos + 1)) {
        const std::string strDir = strPath.substr(0, nPos);
        struct stat stInfo;
        const bool bExists = stat(strDir.c_str(), &stInfo) == 0;
        // The last folder is passed to JQP_Mkdir even when it exists, so that function's answer
        // decides the result.
        if (nPos < nLast && bExists) {
            continue;
        }
        if (JQP_Mkdir(strDir.c_str(), 0775) != 0) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_CreateDir Failed, _mkdir Failed.");
            return 1;
        }
    }
    return 0;
}

FILE *JQP_FileOpen(const char *pcPath, const char *pcMode, u32 *pulError) {
    u32 ulDummy = 0;
    // Gives the error code somewhere to go when the caller wants none, so the paths below can
    // store it without a test.
    u32 *pulErr = pulError != nullptr ? pulError : &ulDummy;
    *pulErr = 0;
    if (pcPath == nullptr || pcPath[0] == '\0') {
        PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_FileOpen Failed, File Name Is Empty.");
        *pulErr = 2;
        return nullptr;
    }
    if (pcMode == nullptr || (std::strcmp(pcMode, "wb") != 0 && std::strcmp(pcMode, "rb") != 0)) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_FileOpen Failed, Func Not Support Type:%s.",
                   pcMode != nullptr ? pcMode : "");
        *pulErr = 2;
        return nullptr;
    }
    if (pcMode[0] == 'r') {
        FILE *pFile = std::fopen(pcPath, "rb");
        if (pFile == nullptr) {
            PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_FileOpen Failed, File Not Find.");
            *pulErr = 13;
        }
        return pFile;
    }
    FILE *pFile = std::fopen(pcPath, "wb");
    if (pFile != nullptr) {
        return pFile;
    }
    // The folder may be missing, so it is created and the open tried once more. The second try is
    // made even if creating failed, and an open that then succeeds leaves the error at 0.
    const u32 ulDirRet = JQP_CreateDir(pcPath);
    pFile = std::fopen(pcPath, "wb");
    if (pFile == nullptr) {
        if (ulDirRet != 0) {
            *pulErr = ulDirRet;
        } else {
            PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_FileOpen Failed, Fopen Failed, Systemerror[%d].",
                       errno);
            *pulErr = 1;
        }
    }
    return pFile;
}

// `pulLen` carries the buffer size in and the number of bytes read out. A short read still
// succeeds, so the caller must use the new length. On FILE_ERR_READ_END the length keeps its old
// value, so the return code has to be checked first.
u32 JQP_FileRead(FILE *pFile, void *pvBuf, u32 *pulLen) {
    if (pFile == nullptr || pvBuf == nullptr || pulLen == nullptr || *pulLen == 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_FileRead Failed, Input Param Is Invalid.");
        return FILE_ERR_PARAM;
    }
    const size_t nRead = std::fread(pvBuf, 1, *pulLen, pFile);
    if (nRead == 0) {
        PLAYER_LOG(PLAYER_LOG_INFO, "JQP_FileRead Info, File Read End.");
        return FILE_ERR_READ_END;
    }
    *pulLen = static_cast<u32>(nRead);
    return PLAYER_OK;
}

u64 JQP_FileSize(FILE *pFile) {
    // The position is saved and put back, so the size can be asked for in the middle of reading or
    // writing. A failed ftell gives -1, which ends up as size 0. The handle must not be null.
    const long lCur = std::ftell(pFile);
    std::fseek(pFile, 0, SEEK_END);
    const long lEnd = std::ftell(pFile);
    std::fseek(pFile, lCur, SEEK_SET);
    return lEnd > 0 ? static_cast<u64>(lEnd) : 0;
}

// Writing nothing to an open file succeeds, even with null data. A null file, null data with a
// length, and a short write all return the same code.
u32 JQP_FileWrite(FILE *pFile, const void *pvData, u32 ulLen) {
    if (pFile != nullptr &&
        (ulLen == 0 || (pvData != nullptr && std::fwrite(pvData, 1, ulLen, pFile) == ulLen))) {
        return 0;
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "JQP_FileWrite Failed, Disk Space Full.");
    return kDiskFull;
}

u32 FLV_CheckHeader(const u8 *pucData, u32 ulLen) {
    // The comparison below reads three bytes, so anything shorter is turned away first. Only all
    // capitals or all small letters match; "Flv" does not.
    if (pucData == nullptr || ulLen <= 2) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Module_flv, Data Buffer Is Null Or Buffer Len Is Zero!");
        return 0;
    }
    return (std::memcmp(pucData, "FLV", 3) == 0 || std::memcmp(pucData, "flv", 3) == 0) ? 1 : 0;
}
