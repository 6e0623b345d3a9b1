// The ONVIF PTZ service object: node and options, moves and status, presets,
// home position, auxiliary commands and preset tours. Values go to the device
// exactly as the caller gives them.
#pragma once

#include <string>

#include "sdk/onvif/onvif_ptz_records.h"
#include "sdk/onvif/onvif_service.h"

namespace ns_RirIRE {

class CPTZOnvif : public COnvifServiceBase {
 public:
  void setPTZTwoUrl(const std::string &url) { m_ptzUrl = url; }

  // Node, options, moves and status.
  int getPTZNode(const std::string &nodeToken, COnvifPTZNode &node);
  int getPTZConfigOptions(const std::string &configurationToken, COnvifPTZOptions &options);
  int absoluteMovePTZ(const std::string &profileToken, const COnvifPTZAbsoluteMove &move);
  int continuousMovePTZ(const std::string &profileToken, const COnvifPTZVector &velocity);
  int stopPTZ(const std::string &profileToken, const COnvifPTZStop &stop);
  int getPTZStatus(const std::string &profileToken, COnvifPTZStatus &status);

  // Presets, home position, auxiliary commands.
  int setPTZPreset(const std::string &profileToken, const std::string &presetName,
                   const std::string &presetToken);
  int getPTZPresets(const std::string &profileToken, COnvifPTZPresetList &list);
  int gotoPTZPreset(const std::string &profileToken, const std::string &presetToken);
  int removePTZPreset(const std::string &profileToken, const std::string &presetToken);
  int gotoPTZHomePosition(const std::string &profileToken, const COnvifPTZVector &speed);
  int setPTZHomePosition(const std::string &profileToken);
  int sendPTZAuxiliaryCommond(const std::string &profileToken, const std::string &command);

  // Preset tours.
  int createPTZPresetTour(const std::string &profileToken, std::string &tourToken);
  int getPTZPresetTours(const std::string &profileToken, COnvifPTZPresetTourList &list);
  int modifyPTZTour(const std::string &profileToken, const COnvifPTZPresetTour &tour);
  int startPTZPresetTour(const std::string &profileToken, const std::string &tourToken);
  int stopPTZPresetTour(const std::string &profileToken, const std::string &tourToken);
  int removePTZPresetTour(const std::string &profileToken, const std::string &tourToken);

 private:
  int operateTour(const std::string &profileToken, const std::string &tourToken, bool start);
  std::string m_ptzUrl;
};

}  // namespace ns_RirIRE
