// The ONVIF imaging service object: picture settings read and written back
// whole, their ranges, and continuous focus moves.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/onvif/onvif_io_records.h"
#include "sdk/onvif/onvif_service.h"

namespace ns_RirIRE {

class CImagingOnvif : public COnvifServiceBase {
 public:
  void setImagingUrl(const std::string &url) { m_imagingUrl = url; }

  int getImagingSettings(const std::string &token, COnvifImagingSettings &settings);
  // kind: 1 focus mode, 2 brightness/saturation/contrast/sharpness,
  // 3 defogging, 4 IR-cut filter, 5 as 2 without saturation; any other kind
  // writes the device's settings back unchanged.
  int setImagingSettings(const std::string &token, int32_t kind,
                         const COnvifImagingSettings &settings);
  int getImagingOptions(const std::string &token, COnvifImageOptions &options);
  int moveImagingFocus(const std::string &token, const COnvifFocusMove &move);
  int stopImagingFocus(const std::string &token);

 private:
  std::string m_imagingUrl;
};

}  // namespace ns_RirIRE
