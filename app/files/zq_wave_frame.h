#pragma once
// The sample rate of a decoded audio block by its wave frame type, the code
// that comes with every block of a stream or talk session. The audio unit
// and the PCM players read it the same way.

#include <cstdint>

inline int32_t zqSampleRateForWaveFrameType(int32_t waveFrameType) {
  switch (waveFrameType) {
    case 1: return 16000;
    case 2: return 44100;
    case 3: return 11025;
    case 6: return 48000;
    default: return 8000;  // 4, 5 and any other code
  }
}
