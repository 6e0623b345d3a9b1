// The floating-point noise suppressor of webrtc-audio-processing. Its
// package exports these calls but ships no header for them, so their
// prototypes are declared here; the player reaches them only through the
// TQAoNs_ wrappers of module_audio_opt.h.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
typedef struct NsHandleT NsHandle;

NsHandle *WebRtcNs_Create();
void WebRtcNs_Free(NsHandle *pstNs);
int WebRtcNs_Init(NsHandle *pstNs, uint32_t ulSampleRate);
int WebRtcNs_set_policy(NsHandle *pstNs, int lMode);
void WebRtcNs_Analyze(NsHandle *pstNs, const float *pfFrame);
void WebRtcNs_Process(NsHandle *pstNs, const float *const *ppfFrame, size_t ulBands,
                      float *const *ppfOut);
}
