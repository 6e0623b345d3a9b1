// The maker's extension service object: privacy masks, PTZ area zoom, PTZ
// tracks, recording and smart search, the H.265 encoder configuration,
// disks, alarm inputs and relay outputs of a channel, and manual recording.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "sdk/onvif/onvif_plus_records.h"
#include "sdk/onvif/onvif_service.h"
#include "sdk/records/media_zeze_records.h"

namespace ns_RirIRE {

// The PTZ area command that zooms in; any other zooms out.
constexpr int32_t kPtzAreaZoomIn = 4353;

class CPlusOnvif : public COnvifServiceBase {
 public:
  // Set once at login, before any operation: not locked.
  void setPlusUrl(const std::string &url) { m_plusUrl = url; }
  const std::string &plusUrl() const { return m_plusUrl; }

  // Privacy masks and the PTZ area.
  int getPrivacyMaskCap(const std::string &configToken, int32_t &maxMasks);
  int getPrivacyMasksInfo(const std::string &configToken, COnvifPrivacyMaskList &masks);
  int setPrivacyMasksInfo(const std::string &configToken, const COnvifPrivacyMaskAreaInfo &area,
                          const std::string &maskToken);
  int deletePrivacyMasksInfo(const std::string &configToken, const std::string &maskToken);
  int createPrivacyMasksInfo(const std::string &configToken, const COnvifPrivacyMaskAreaInfo &area);
  // area: first X, first Y, second X, second Y on the 0..10000 grid.
  int operatePTZArea(const std::string &profileToken, const int32_t (&area)[4], int32_t command);

  // Tracks; an operation of 1 starts, any other stops.
  int getTrackOptions(const std::string &profileToken, int32_t &count);
  int getTracks(const std::string &profileToken, COnvifTrackNameList &names);
  int createTrack(const std::string &profileToken, std::string &trackToken);
  int deleteTrack(const std::string &profileToken, const std::string &trackToken);
  int recordTrack(const std::string &profileToken, const std::string &trackToken,
                  int32_t operation);
  int operateTrack(const std::string &profileToken, const std::string &trackToken,
                   int32_t operation);

  // Recording and smart search: one start, the collection, the end.
  int startRecordingSearch(const std::string &sourceToken, const tagTALVEXRecordFindCond &cond,
                           std::string &searchToken);
  int startSmartSearch(const std::string &sourceToken, const COnvifSmartSearchCond &cond,
                       std::string &searchToken);
  int GetRecordingSearchResults(const std::string &searchToken, CRecordQryList &find);
  // 0 whenever the request could be sent: a refused end is only logged.
  int endRecordingSearch(const std::string &searchToken);

  // The H.265 part of the encoder configuration.
  int getVideoEncoderCfgOptions(COnvifPlusEncodeOptions &options);
  int getVideoEncoderCfg(const std::string &configToken, COnvifPlusEncodeCfg &cfg);
  int setVideoEncoderCfg(const std::string &configToken, const COnvifPlusEncodeCfg &cfg);

  // Disks, a channel's alarm inputs and outputs, manual recording.
  int getDisksInfo(std::list<COnvifDisksInfo> &disks);
  int getChlAlarmInputInfo(const std::string &sourceToken, tagstTALVEXAlarmInputList &inputs);
  int getChlAlarmOutputCfgs(const std::string &sourceToken, tagstTALVEXAlarmOutputList &outputs);
  int ctrlManualRecord(bool start, const COnvifManualRecordCfg &cfg);

 private:
  std::string m_plusUrl;
};

}  // namespace ns_RirIRE
