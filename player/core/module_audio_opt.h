// Audio optimisation of a port: decoded 8 kHz PCM is collected into batches
// of at least 160 ms and run through the noise suppressor before delivery.
#pragma once

#include "player/base/player_types.h"
#include "player/core/player_manager.h"

struct tagPlayerPortS;

// Thin wrappers over the library's noise suppressor, one call each. The
// instance works on 10 ms blocks of 16-bit mono samples.
int TQAoNs_Create(void **phNs);
int TQAoNs_Init(void *hNs, u32 ulSampleRate);
int TQAoNs_set_policy(void *hNs, int lPolicy);
int TQAoNs_Process(void *hNs, const int16_t *psIn, int16_t *psOut, u32 ulSamples);
void TQAoNs_Free(void *hNs);

// 0 when stWave may be delivered (unchanged or replaced by a processed
// batch); 538 while a batch is being collected; 1, 3 or the suppressor's code
// on failure.
u32 Player_AudioOptimization(tagPlayerPortS *pstPort);

// Frees the suppressor instance and both buffers of the port.
void Player_ReleaseAudioOptimize(tagPlayerPortS *pstPort);

// The same over an explicit optimisation record and decoded block, for
// players whose ports are laid out differently.
u32 Player_AudioOptimizationOf(u32 ulPort, PLAYER_AUDIO_OPT_S *pstOpt, tagDecodedFrameS *pstWave);
void Player_ReleaseAudioOptimizeOf(PLAYER_AUDIO_OPT_S *pstOpt);
