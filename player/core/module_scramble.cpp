#include "player/core/module_scramble.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mbedtls/bignum.h>
#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/md5.h>
#include <mbedtls/rsa.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "player/core/codec.h"
#include "player/base/byte_reader.h"
#include "player/base/player_os.h"

namespace {

// Shared with the devices' scrambler: the tag mixed into the key digest and
// the nibble that stands in for a zero low nibble of the key byte.
constexpr char kScrambleTag[] = "TQScrm";
constexpr u8 kZeroNibblePattern = 0x5;
constexpr char kDrbgPers[] = "tqplayer_rsa";

std::mutex g_keyMutex;
std::string g_keyPath;
bool g_keyLoaded = false;
TQRSA_KEY_S g_key;

std::string DefaultKeyPath() {
    const char *pcXdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (pcXdg != nullptr && pcXdg[0] != '\0') {
        base = pcXdg;
    } else {
        const char *pcHome = std::getenv("HOME");
        base = std::string(pcHome != nullptr ? pcHome : ".") + "/.config";
    }
    return base + "/tqplayer/player_rsa.key";
}

bool ExportHex(const mbedtls_mpi *pstValue, char *pcOut, size_t ulDigits) {
    char buf[300];
    size_t olen = 0;
    if (mbedtls_mpi_write_string(pstValue, 16, buf, sizeof(buf), &olen) != 0) {
        return false;
    }
    const size_t n = std::strlen(buf);
    if (n > ulDigits) {
        return false;
    }
    // Fixed-width fields: pad on the left with zeros.
    std::memset(pcOut, '0', ulDigits - n);
    std::memcpy(pcOut + (ulDigits - n), buf, n);
    pcOut[ulDigits] = '\0';
    return true;
}

bool ParseKeyFile(const std::string &strText, TQRSA_KEY_S *pstKey) {
    std::memset(pstKey, 0, sizeof(*pstKey));
    struct Field {
        const char *pcName;
        char *pcDst;
        size_t ulSize;
    } fields[] = {
        {"N", pstKey->szN, sizeof(pstKey->szN)},    {"D", pstKey->szD, sizeof(pstKey->szD)},
        {"P", pstKey->szP, sizeof(pstKey->szP)},    {"Q", pstKey->szQ, sizeof(pstKey->szQ)},
        {"DP", pstKey->szDP, sizeof(pstKey->szDP)}, {"DQ", pstKey->szDQ, sizeof(pstKey->szDQ)},
        {"QP", pstKey->szQP, sizeof(pstKey->szQP)}};
    size_t ulPos = 0;
    int nFound = 0;
    while (ulPos < strText.size()) {
        size_t ulEnd = strText.find('\n', ulPos);
        if (ulEnd == std::string::npos) {
            ulEnd = strText.size();
        }
        const std::string line = strText.substr(ulPos, ulEnd - ulPos);
        ulPos = ulEnd + 1;
        const size_t ulEq = line.find('=');
        if (ulEq == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, ulEq);
        const std::string value = line.substr(ulEq + 1);
        if (name == "BITS") {
            pstKey->lKeyBits = std::atoi(value.c_str());
            continue;
        }
        if (name == "E") {
            pstKey->lExponent = std::atoi(value.c_str());
            continue;
        }
        for (auto &f : fields) {
            if (name == f.pcName && value.size() < f.ulSize) {
                std::memcpy(f.pcDst, value.c_str(), value.size() + 1);
                ++nFound;
            }
        }
    }
    return nFound == 7 && pstKey->lKeyBits == 1024 && pstKey->lExponent > 0;
}

std::string FormatKeyFile(const TQRSA_KEY_S &k) {
    std::string s = "BITS=" + std::to_string(k.lKeyBits) + "\nE=" + std::to_string(k.lExponent) +
                    "\nN=" + k.szN + "\nD=" + k.szD + "\nP=" + k.szP + "\nQ=" + k.szQ +
                    "\nDP=" + k.szDP + "\nDQ=" + k.szDQ + "\nQP=" + k.szQP + "\n";
    return s;
}

bool ReadWholeFile(const std::string &strPath, std::string *pstrOut) {
    FILE *fp = std::fopen(strPath.c_str(), "rb");
    if (fp == nullptr) {
        return false;
    }
    char buf[4096];
    size_t n;
    pstrOut->clear();
    while ((n = std::fread(buf, 1, sizeof(buf), fp)) > 0) {
        pstrOut->append(buf, n);
    }
    std::fclose(fp);
    return true;
}

void MakeParentDirs(const std::string &strPath) {
    for (size_t i = 1; i < strPath.size(); ++i) {
        if (strPath[i] == '/') {
            (void)mkdir(strPath.substr(0, i).c_str(), 0700);
        }
    }
}

// Writes the key file readable by its owner only; a file made at the same
// moment by another process wins and is read back instead.
bool StoreKeyFile(const std::string &strPath, const TQRSA_KEY_S &k) {
    MakeParentDirs(strPath);
    const std::string strTmp = strPath + ".tmp" + std::to_string(getpid());
    const int fd = open(strTmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::string text = FormatKeyFile(k);
    const bool bOk =
        write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    close(fd);
    if (!bOk || link(strTmp.c_str(), strPath.c_str()) != 0) {
        unlink(strTmp.c_str());
        return false;
    }
    unlink(strTmp.c_str());
    return true;
}

u32 MapRsaError(int iRet) {
    if (iRet == 0) {
        return PLAYER_OK;
    }
    static const int kErrors[] = {-0x4080, -0x4100, -0x4180, -0x4200, -0x4280,
                                  -0x4300, -0x4380, -0x4400, -0x4480};
    for (u32 i = 0; i < sizeof(kErrors) / sizeof(kErrors[0]); ++i) {
        if (kErrors[i] == iRet) {
            return 0x1001 + i;
        }
    }
    return PLAYER_ERR_NOMEM;
}

bool FindSlice(const u8 *pucFrame, u32 ulLen, bool bH265, bool bKey, u32 *pulHeader) {
    for (u32 i = 0; i + 3 < ulLen; ++i) {
        if (pucFrame[i] != 0 || pucFrame[i + 1] != 0 || pucFrame[i + 2] != 1) {
            continue;
        }
        const u8 h = pucFrame[i + 3];
        bool bMatch;
        if (bH265) {
            bMatch = (h & 0x7E) == (bKey ? 0x26 : 0x02);
        } else {
            bMatch = (h & 0x0F) == (bKey ? 5 : 1);
        }
        if (bMatch) {
            *pulHeader = i + 3;
            return true;
        }
    }
    return false;
}

}  // namespace

void TQRSA_SetKeyPath(const char *pcPath) {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    g_keyPath = pcPath != nullptr ? pcPath : "";
    g_keyLoaded = false;
}

void TQRSA_ResetPlayerKey() {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    g_keyLoaded = false;
}

u32 TQRSA_GenerateKey(TQRSA_KEY_S *pstKey) {
    if (pstKey == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_rsa_context rsa;
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    mbedtls_rsa_init(&rsa, MBEDTLS_RSA_PKCS_V15, 0);
    mbedtls_mpi n, p, q, d, e, dp, dq, qp;
    mbedtls_mpi *all[] = {&n, &p, &q, &d, &e, &dp, &dq, &qp};
    for (auto *m : all) {
        mbedtls_mpi_init(m);
    }
    std::memset(pstKey, 0, sizeof(*pstKey));
    int iRet = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                                     reinterpret_cast<const unsigned char *>(kDrbgPers),
                                     sizeof(kDrbgPers) - 1);
    if (iRet == 0) {
        iRet = mbedtls_rsa_gen_key(&rsa, mbedtls_ctr_drbg_random, &drbg, 1024, 65537);
    }
    if (iRet == 0) {
        iRet = mbedtls_rsa_export(&rsa, &n, &p, &q, &d, &e);
    }
    if (iRet == 0) {
        iRet = mbedtls_rsa_export_crt(&rsa, &dp, &dq, &qp);
    }
    bool bOk = iRet == 0;
    if (bOk) {
        pstKey->lKeyBits = 1024;
        pstKey->lExponent = 65537;
        bOk = ExportHex(&n, pstKey->szN, 256) && ExportHex(&d, pstKey->szD, 256) &&
              ExportHex(&p, pstKey->szP, 128) && ExportHex(&q, pstKey->szQ, 128) &&
              ExportHex(&dp, pstKey->szDP, 128) && ExportHex(&dq, pstKey->szDQ, 128) &&
              ExportHex(&qp, pstKey->szQP, 128);
    }
    for (auto *m : all) {
        mbedtls_mpi_free(m);
    }
    mbedtls_rsa_free(&rsa);
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    if (!bOk) {
        std::memset(pstKey, 0, sizeof(*pstKey));
        PLAYER_LOG(PLAYER_LOG_ERROR, "TQRSA_GenerateKey Failed, Error:[-0x%x].",
                   static_cast<unsigned>(-iRet));
        return PLAYER_ERR_NOMEM;
    }
    return PLAYER_OK;
}

const TQRSA_KEY_S *TQRSA_GetPlayerKey() {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    if (g_keyLoaded) {
        return &g_key;
    }
    const std::string strPath = g_keyPath.empty() ? DefaultKeyPath() : g_keyPath;
    std::string text;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (ReadWholeFile(strPath, &text)) {
            struct stat st;
            // A key others can read is no longer private: refuse it.
            if (stat(strPath.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "TQRSA key file %s is open to others, not used.",
                           strPath.c_str());
                return nullptr;
            }
            if (!ParseKeyFile(text, &g_key)) {
                PLAYER_LOG(PLAYER_LOG_ERROR, "TQRSA key file %s is damaged.", strPath.c_str());
                return nullptr;
            }
            g_keyLoaded = true;
            return &g_key;
        }
        TQRSA_KEY_S stNew;
        if (TQRSA_GenerateKey(&stNew) != PLAYER_OK) {
            return nullptr;
        }
        if (StoreKeyFile(strPath, stNew)) {
            g_key = stNew;
            g_keyLoaded = true;
            return &g_key;
        }
        // Another process may have stored its key first: read that one.
    }
    PLAYER_LOG(PLAYER_LOG_ERROR, "TQRSA key file %s cannot be written.", strPath.c_str());
    return nullptr;
}

u32 TQRSA_Decrypt(const TQRSA_KEY_S *pstKey, const u8 *pucCipher, u8 *pucPlain) {
    if (pstKey == nullptr || pucCipher == nullptr || pucPlain == nullptr ||
        pstKey->szN[0] == '\0') {
        return PLAYER_ERR_NOMEM;
    }
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    mbedtls_rsa_context rsa;
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    mbedtls_rsa_init(&rsa, MBEDTLS_RSA_PKCS_V15, 0);
    int iRet = mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy,
                                     reinterpret_cast<const unsigned char *>(kDrbgPers),
                                     sizeof(kDrbgPers) - 1);
    char szE[16];
    std::snprintf(szE, sizeof(szE), "%X", static_cast<unsigned>(pstKey->lExponent));
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.E, 16, szE);
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.N, 16, pstKey->szN);
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.D, 16, pstKey->szD);
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.P, 16, pstKey->szP);
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.Q, 16, pstKey->szQ);
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.DP, 16, pstKey->szDP);
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.DQ, 16, pstKey->szDQ);
    if (iRet == 0) iRet = mbedtls_mpi_read_string(&rsa.QP, 16, pstKey->szQP);
    if (iRet == 0) {
        rsa.len = (mbedtls_mpi_bitlen(&rsa.N) + 7) / 8;
        // The modulus must fit the 128-byte ciphertext and plaintext buffers.
        if (rsa.len > SCRAMBLE_RSA_BYTES) {
            iRet = MBEDTLS_ERR_RSA_BAD_INPUT_DATA;
        }
    }
    if (iRet == 0) {
        size_t olen = 0;
        iRet = mbedtls_rsa_pkcs1_decrypt(&rsa, mbedtls_ctr_drbg_random, &drbg, MBEDTLS_RSA_PRIVATE,
                                         &olen, pucCipher, pucPlain, SCRAMBLE_RSA_BYTES);
    }
    mbedtls_rsa_free(&rsa);
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
    return MapRsaError(iRet);
}

tagScrambleKeyS *SCRAMBLE_CreateKey(u32 ulPort, const u8 *pucKey, u32 ulRand) {
    auto *pstKey = static_cast<tagScrambleKeyS *>(std::calloc(1, sizeof(tagScrambleKeyS)));
    if (pstKey == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] SCRAMBLE_CreateKey Failed, Malloc[%d] Error",
                   ulPort, static_cast<int>(sizeof(tagScrambleKeyS)));
        return nullptr;
    }
    pstKey->ucMajor = 3;
    pstKey->ucMinor = 0;
    std::memcpy(pstKey->aucKey, pucKey, 4);
    pstKey->ulRandValue = ulRand;
    pstKey->ulPort = ulPort;
    u8 text[14];
    std::memcpy(text, pucKey, 4);
    text[4] = static_cast<u8>(ulRand >> 24);
    text[5] = static_cast<u8>(ulRand >> 16);
    text[6] = static_cast<u8>(ulRand >> 8);
    text[7] = static_cast<u8>(ulRand);
    std::memcpy(text + 8, kScrambleTag, 6);
    u8 digest[16];
    mbedtls_md5_ret(text, sizeof(text), digest);
    ByteReader stDigest(digest, sizeof(digest));
    u32 ulSum = 0;
    for (size_t w = 0; w < 4; ++w) {
        ulSum += stDigest.Be32(4 * w);
    }
    pstKey->ulKeyValue = ulSum;
    return pstKey;
}

void SCRAMBLE_FreeKey(tagScrambleKeyS **ppstKey) {
    if (ppstKey == nullptr) {
        return;
    }
    std::free(*ppstKey);
    *ppstKey = nullptr;
}

u32 Enc_Descramble(tagScrambleKeyS *pstKey, u8 *pucFrame, u32 *pulLen) {
    const u32 ulLen = *pulLen;
    u32 ulHeader = 0;
    if (!FindSlice(pucFrame, ulLen, pstKey->bH265 != 0, pstKey->bNotKeyFrame == 0, &ulHeader)) {
        return 1;
    }
    const u64 s = static_cast<u64>(ulHeader) + 16;
    if (s >= ulLen) {
        return 0;
    }
    // The copy is sized to the frame, so large frames are descrambled too.
    std::vector<u8> copy;
    try {
        copy.assign(pucFrame + s, pucFrame + ulLen);
    } catch (...) {
        return 1;
    }
    u8 ucKey = static_cast<u8>(pstKey->ulKeyValue & 0xFF);
    if ((ucKey & 0x0F) == 0) {
        ucKey = static_cast<u8>(ucKey | kZeroNibblePattern);
    }
    u64 j = s;
    u32 ulZeros = 0;
    for (const u8 b : copy) {
        if (ulZeros >= 2 && b == 0x03) {
            ulZeros = 0;
            continue;
        }
        pucFrame[j++] = static_cast<u8>(b ^ ucKey);
        ulZeros = b == 0 ? ulZeros + 1 : 0;
    }
    *pulLen = static_cast<u32>(j);
    return 0;
}

u32 SCRAMBLE_Descramble(tagScrambleKeyS *pstKey, u32 ulPayload, i32 lFrameKind, u8 *pucFrame,
                        u32 *pulLen) {
    if (pstKey == nullptr) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "SCRAMBLE_Descramble Failed, Key is Null");
        return PLAYER_ERR_PARAM;
    }
    pstKey->bH265 = ulPayload != CODEC_H264 ? 1 : 0;
    pstKey->bNotKeyFrame = lFrameKind != 0 ? 1 : 0;
    if (pucFrame == nullptr || pulLen == nullptr || Enc_Descramble(pstKey, pucFrame, pulLen) != 0) {
        PLAYER_LOG(PLAYER_LOG_ERROR, "Port[%03d] SCRAMBLE_Descramble Failed, Enc_Descramble Error",
                   pstKey->ulPort);
        return PLAYER_ERR_PARAM;
    }
    return PLAYER_OK;
}

u32 Player_ScrambleWork(u32 ulPort, u32 ulPayload, i32 lFrameKind, u8 *pucFrame, u32 *pulLen,
                        tagSeiInfoS *pstSei, tagScramblePortS *pstScr) {
    if (ulPayload != CODEC_H264 && ulPayload != CODEC_H265) {
        return PLAYER_OK;
    }
    if (pstSei == nullptr || pstScr == nullptr) {
        return PLAYER_ERR_PARAM;
    }
    if (lFrameKind == 0) {
        const bool bKeyM = (pstSei->ulFlags & SEI_FLAG_KEYM) != 0;
        const bool bRand = (pstSei->ulFlags & SEI_FLAG_RAND) != 0;
        if (bKeyM && bRand) {
            const size_t ulKeyMLen = static_cast<size_t>(pstSei->lKeyMLen);
            bool bChanged = false;
            if (std::memcmp(pstSei->aucKeyM, pstScr->aucCachedKeyM, ulKeyMLen) != 0 ||
                (ulKeyMLen < sizeof(pstScr->aucCachedKeyM) &&
                 pstScr->aucCachedKeyM[ulKeyMLen] != 0)) {
                // The ciphertext must cover the whole modulus.
                u32 ulRet = ulKeyMLen < SCRAMBLE_RSA_BYTES
                                ? MapRsaError(MBEDTLS_ERR_RSA_BAD_INPUT_DATA)
                                : PLAYER_OK;
                if (ulRet == PLAYER_OK) {
                    u8 aucPlain[SCRAMBLE_RSA_BYTES] = {};
                    ulRet = TQRSA_Decrypt(TQRSA_GetPlayerKey(), pstSei->aucKeyM, aucPlain);
                    if (ulRet == PLAYER_OK) {
                        std::memcpy(pstScr->aucDecryptedKey, aucPlain, sizeof(aucPlain));
                    }
                }
                if (ulRet != PLAYER_OK) {
                    PLAYER_LOG(PLAYER_LOG_ERROR,
                               "Port[%03d] Player_ScrambleWork: TQRSA_Decrypt Failed, "
                               "Error:[0x%x], Count:[%d].",
                               ulPort, ulRet, static_cast<int>(pstScr->ulFailCount));
                    return PLAYER_ERR_DESCRAMBLE;
                }
                std::memset(pstScr->aucCachedKeyM, 0, sizeof(pstScr->aucCachedKeyM));
                std::memcpy(pstScr->aucCachedKeyM, pstSei->aucKeyM, ulKeyMLen);
                bChanged = true;
            }
            if (pstSei->ulRandValue != pstScr->ulCachedRand) {
                pstScr->ulCachedRand = pstSei->ulRandValue;
                bChanged = true;
            }
            if (bChanged) {
                SCRAMBLE_FreeKey(&pstScr->pstKey);
                pstScr->pstKey =
                    SCRAMBLE_CreateKey(ulPort, pstScr->aucDecryptedKey, pstScr->ulCachedRand);
                if (pstScr->pstKey == nullptr) {
                    PLAYER_LOG(PLAYER_LOG_ERROR,
                               "Port[%03d] Player_ScrambleWork: SCRAMBLE_CreateKey Failed, "
                               "Count:[%d].",
                               ulPort, static_cast<int>(pstScr->ulFailCount));
                    return PLAYER_ERR_DESCRAMBLE;
                }
            }
            pstSei->ulFlags &= ~(SEI_FLAG_KEYM | SEI_FLAG_RAND);
            pstScr->bScrambled = 1;
        } else if (bRand) {
            pstSei->ulFlags &= ~SEI_FLAG_RAND;
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_ScrambleWork Failed, KeyM Sei not Find.", ulPort);
            return PLAYER_ERR_DESCRAMBLE;
        } else if (bKeyM) {
            pstSei->ulFlags &= ~SEI_FLAG_KEYM;
            PLAYER_LOG(PLAYER_LOG_ERROR,
                       "Port[%03d] Player_ScrambleWork Failed, Rand Sei not Find.", ulPort);
            return PLAYER_ERR_DESCRAMBLE;
        } else {
            pstScr->bScrambled = 0;
        }
    }
    if (pstScr->bScrambled == 1) {
        (void)SCRAMBLE_Descramble(pstScr->pstKey, ulPayload, lFrameKind, pucFrame, pulLen);
    }
    return PLAYER_OK;
}

void SCRAMBLE_ReleasePort(tagScramblePortS *pstScramble) {
    if (pstScramble == nullptr) {
        return;
    }
    SCRAMBLE_FreeKey(&pstScramble->pstKey);
    std::memset(pstScramble, 0, sizeof(*pstScramble));
}
