// The ONVIF media service object: profiles and stream addresses through the
// Media service (and Media2), sources, and the video encoder configuration.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "sdk/onvif/onvif_media_records.h"
#include "sdk/onvif/onvif_service.h"
#include "sdk/records/talvex_osd_config_records.h"

namespace ns_RirIRE {

class CMediaOnvif : public COnvifServiceBase {
 public:
  void setMediaUrl(const std::string &url) { m_mediaUrl = url; }
  void setMedia2Url(const std::string &url) { m_media2Url = url; }

  // Profiles, stream and snapshot addresses, key frame.
  int getProfiles(std::list<COnvifMediaProfile> &profiles);
  int getMedia2Profiles(std::list<COnvifMediaProfile> &profiles);
  // streamType: 0 RTP-Unicast, 1 RTP-Multicast; transport: 1 UDP, 2 TCP,
  // 3 RTSP, 4 HTTP, anything else RTSP.
  int getStreamUrl(const std::string &profileToken, int32_t streamType, int32_t transport,
                   std::string &uri);
  // The same through Media2, whose stream setup is one text: "RtspUnicast"
  // (RTP over UDP) or "RTSP" (RTP inside the RTSP connection).
  int getMedia2StreamUrl(const std::string &profileToken, const std::string &protocol,
                         std::string &uri);
  int getSnapshotUrl(const std::string &profileToken, std::string &uri);
  int setSynchronizationPoint(const std::string &profileToken);

  // Sources.
  int getVideoSources(std::list<std::string> &tokens);
  int getAudioSources(std::list<std::string> &tokens);
  int getAudioList(std::list<std::string> &tokens);
  int getVideoSourceConfigurations(std::list<tagTALVEXFishEyeInfo> &configurations);
  int getVideoEncoderCfgTr2(const std::string &configurationToken,
                            std::list<COnvifVideoEncodeCfg> &configurations);

  // Video encoder configuration.
  int getVideoEncoderCfg(const std::string &token, COnvifVideoEncodeCfg &cfg);
  int getVideoEncoderCfgOptions(const std::string &token, COnvifVideoEncoderOptions &options);
  int setVideoEncoderCfg(const std::string &token, const COnvifVideoEncodeCfg &cfg);

  // On-screen display: the fixed record and the device OSD tokens behind it.
  int getOSDCfg(const std::string &sourceToken, tagTALVEXOSDConfig &cfg,
                COnvifOSDTokenInfo &tokens);
  int setOSDCfgs(const std::string &sourceToken, const tagTALVEXOSDConfig &cfg,
                 COnvifOSDTokenInfo &tokens);
  // The extended list: at most eight device OSDs, written back by token.
  int getOsdCfgEx(const std::string &sourceToken, std::vector<COnvifOSDTextCfg> &list);
  int setOsdCfgEx(const std::string &sourceToken, const std::vector<COnvifOSDTextCfg> &list);

 private:
  std::string m_mediaUrl;
  std::string m_media2Url;
};

}  // namespace ns_RirIRE
