// The image-correction parameters a device applies to library pictures.
//
// Fixed layout in natural alignment, shared with C callers.
#pragma once

#include <cstdint>

typedef struct tagTALVEXImageCorrectParam {
  bool bEnabled;                  // "Enabled"
  uint32_t udwFaceWidth;          // "FaceWidth"
  uint32_t udwPupilDistance;      // "PupilDistance"
  uint32_t udwMinImageSize;       // "MinImageSize"
  uint32_t udwMaxImageSize;       // "MaxImageSize"
  float fBlackAndWhiteThreshold;  // "BlackAndWhiteThreshold"
  unsigned char byReserved[256];
} tagTALVEXImageCorrectParam;
typedef tagTALVEXImageCorrectParam TALVEX_IMAGE_CORRECT_PARAM_S;

static_assert(sizeof(tagTALVEXImageCorrectParam) == 280, "image-correction layout");
