// Records and callback types through which a caller receives the data of a
// play or talk session (pictures, parsed frames, PCM, raw stream blocks) and
// the small records it passes to the session controls.
//
// Fixed layout in natural alignment, shared with C callers. The records
// handed to callbacks are built on the calling thread's stack and are valid
// only during the call; their data pointers point into the player's buffers.
#pragma once

#include <cstdint>

// Decoded picture, first generation.
struct tagTALVEXPictureData {
  uint8_t *pucData[4];  // Y, U, V (4:2:0) and a fourth plane as the player gives it
  int32_t dwLineSize[4];
  int32_t dwPicHeight;
  int32_t dwPicWidth;
  int32_t dwReserved;  // 0
  int64_t tTimeStamp;
};

// Decoded picture, V30.
struct tagTALVEXPictureDataV30 {
  uint8_t *pucData[4];
  int32_t dwLineSize[4];
  int32_t dwPicHeight;
  int32_t dwPicWidth;
  int32_t dwReserved;  // 0
  int32_t dwFrameRate;
  int64_t tTimeStamp;
  int32_t dwPicType;  // 2: hardware-decoded, the picture is in lpPixelBuffer
  void *lpPixelBuffer;
  int32_t dwExtValue1;
  int32_t dwExtValue2;
  // The UTC second the stream gave with the picture (0 none): unlike
  // tTimeStamp it follows a seek.
  uint32_t dwPlayTime;
  // The picture's colour as the decoder read it from the stream: its range
  // (0 unsaid, 1 limited, 2 full) and matrix (libavutil's AVColorSpace
  // numbers: 1 BT.709; 5, 6 BT.601; 2 unsaid).
  uint8_t byColorRange;
  uint8_t byColorSpace;
  uint8_t byRes[250];
};

// One parsed (still compressed) video frame.
struct tagTALVEXParseVideoData {
  uint8_t *pucData;
  int32_t dwDataLen;
  int32_t dwFrameType;    // 0 I frame
  int32_t dwVideoFormat;  // 1 H.264, 2 H.265, 0 other (JPEG)
  int32_t dwValue1;
  int32_t dwValue2;
  int64_t tTimeStamp;
  int64_t lValue3;
};

// A block of PCM: decoded audio or talk voice data.
struct tagTALVEXWaveData {
  uint8_t *pucData;
  int32_t dwDataLen;
  // 0 8000 Hz, 1 16000 Hz, 2 44100 Hz, 3 11025 Hz, 6 48000 Hz, 7 other
  int32_t dwSampleRate;
};

// Three values given with each block of microphone audio; passed on as they
// are.
struct tagTALVEXVoiceParam {
  int32_t dwValue[3];
};

// Status query of a session (TALVEX_GetStatusByType).
struct tagTALVEXSupportInfo {
  uint32_t udwType;  // 0: does the RTSP session support stream scrambling
  bool bSupport;
};

// A point of the fisheye controls.
struct tagTALVEXPointInfo {
  int32_t dwX;
  int32_t dwY;
};

// Hardware decoding switches, in and out.
struct tagTALVEXGPUAbleState {
  bool bH264;
  bool bH265;
  bool byRes[6];
};
static_assert(sizeof(tagTALVEXGPUAbleState) == 8);

// Callbacks as the caller receives them; the first argument is the play
// handle.
// Raw stream data; kind 0 an MPEG-TS block, 3 an RTP packet.
typedef void (*fPlayDataCallBack)(void *lpPlayHandle, uint8_t *pucData, int32_t dwDataLen,
                                  int32_t dwDataType, void *lpUserData);
typedef void (*fPlayParseCallBack)(void *lpPlayHandle, tagTALVEXParseVideoData *pstData,
                                   void *lpUserData);
typedef void (*fDecodeVideoCallBack)(void *lpPlayHandle, tagTALVEXPictureData *pstData,
                                     void *lpUserData);
typedef void (*fDecodeVideoCallBackV30)(void *lpPlayHandle, tagTALVEXPictureDataV30 *pstData,
                                        void *lpUserData);
typedef void (*fDecodeAudioCallBack)(void *lpPlayHandle, tagTALVEXWaveData *pstData,
                                     void *lpUserData);
typedef void (*fParseVoiceCallBack)(void *lpPlayHandle, tagTALVEXWaveData *pstData,
                                    void *lpUserData, int32_t dwReserved);
