// Descrambling of protected H.264/H.265 streams. Key frames carry the key
// material, encrypted with the player's RSA public key, and a random value
// in SEI; the player decrypts the material with its private key, derives a
// one-byte key and undoes the scrambling in place before decoding.
#pragma once

#include "player/core/module_sei.h"
#include "player/base/player_types.h"

// The player's RSA-1024 key pair as hexadecimal texts.
typedef struct {
    i32 lKeyBits;
    i32 lExponent;
    char szN[260];
    char szD[260];
    char szP[132];
    char szQ[132];
    char szDP[132];
    char szDQ[132];
    char szQP[132];
} TQRSA_KEY_S;

typedef struct tagScrambleKeyS {
    u8 ucMajor;
    u8 ucMinor;
    u8 aucKey[4];
    u32 ulKeyValue;
    u32 ulRandValue;
    u32 bNotKeyFrame;
    u32 bH265;
    u32 ulPort;
} tagScrambleKeyS;

// Descramble group of a port record.
typedef struct tagScramblePortS {
    u32 ulCachedRand;
    u8 aucCachedKeyM[136];
    u8 aucDecryptedKey[128];
    u32 ulFailCount;
    u32 bScrambled;
    tagScrambleKeyS *pstKey;
} tagScramblePortS;

constexpr u32 SCRAMBLE_RSA_BYTES = 128;

// Where the per-install key pair is kept; set before first use. An empty
// path restores the default (under $XDG_CONFIG_HOME or $HOME/.config).
void TQRSA_SetKeyPath(const char *pcPath);
// The player's key pair: read from its file, or made and stored there
// (owner-only) on first use. nullptr when neither works.
const TQRSA_KEY_S *TQRSA_GetPlayerKey();
// Forgets the loaded key so that the next use reads the key file again.
void TQRSA_ResetPlayerKey();
// Makes a new RSA-1024 key pair with exponent 65537; 0 on success.
u32 TQRSA_GenerateKey(TQRSA_KEY_S *pstKey);
u32 TQRSA_Decrypt(const TQRSA_KEY_S *pstKey, const u8 *pucCipher, u8 *pucPlain);

tagScrambleKeyS *SCRAMBLE_CreateKey(u32 ulPort, const u8 *pucKey, u32 ulRand);
u32 SCRAMBLE_Descramble(tagScrambleKeyS *pstKey, u32 ulPayload, i32 lFrameKind, u8 *pucFrame,
                        u32 *pulLen);
void SCRAMBLE_FreeKey(tagScrambleKeyS **ppstKey);
// 0 on success, 1 when the frame has no matching slice or no work buffer.
u32 Enc_Descramble(tagScrambleKeyS *pstKey, u8 *pucFrame, u32 *pulLen);

// The per-frame driver over explicit port fields: the port record's
// Player_ScrambleWork hands in its number, the current frame (writable),
// its SEI record and its descramble group.
u32 Player_ScrambleWork(u32 ulPort, u32 ulPayload, i32 lFrameKind, u8 *pucFrame, u32 *pulLen,
                        tagSeiInfoS *pstSei, tagScramblePortS *pstScramble);
// Frees the key context of a descramble group and zeroes it.
void SCRAMBLE_ReleasePort(tagScramblePortS *pstScramble);
