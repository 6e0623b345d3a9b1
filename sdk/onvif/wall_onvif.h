// The service objects of a decoder and of playback: device I/O (inputs,
// video outputs, serial ports), replay addresses, receivers and the display
// service's pane layouts.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "sdk/onvif/onvif_io_records.h"
#include "sdk/onvif/onvif_service.h"

namespace ns_RirIRE {

class CDeviceIOOnvif : public COnvifServiceBase {
 public:
  void setDeviceIOUrl(const std::string &url) { m_deviceIOUrl = url; }

  int getAlarmInputInfo(CAlarmInputFindHandle &alarmInputs);
  // Tokens of every output, and the first extension element (as literal
  // XML) of each output that has one: the lists are not aligned.
  int getVideoOutput(std::list<std::string> &tokens, std::list<std::string> &capabilityTexts);
  int getVideoOutputCfg(const std::string &videoOutputToken, std::string &extensionText);
  int setVideoOutputCfg(const std::string &videoOutputToken, const std::string &extensionText);
  int getSerialInfoList(std::list<std::string> &portTokens);
  // Type codes: 0 RS232, 1 RS422HalfDuplex, 2 RS422FullDuplex,
  // 3 RS485HalfDuplex, 4 RS485FullDuplex, 5 Generic.
  int getSerialCfgInfo(const std::string &serialPortToken, int32_t &portType);

 private:
  std::string m_deviceIOUrl;
};

class CReplayOnvif : public COnvifServiceBase {
 public:
  void setRePlayUrl(const std::string &url) { m_replayUrl = url; }
  // protocol: 0 UDP, 1 and 2 RTSP, 3 HTTP; reserved is not read.
  int getReplayUrl(const std::string &recordingToken, int32_t reserved, int32_t protocol,
                   std::string &replayUri);

 private:
  std::string m_replayUrl;
};

class CReceiverOnvif : public COnvifServiceBase {
 public:
  void setReceiverUrl(const std::string &url) { m_receiverUrl = url; }

  int getReceiver(COnvifReceiverCfg &receiver);
  int deleteReceiver(const std::string &receiverToken);
  int setReceiverCfg(const COnvifReceiverCfg &receiver);

 private:
  std::string m_receiverUrl;
};

class CDisplayOnvif : public COnvifServiceBase {
 public:
  void setDisplayUrl(const std::string &url) { m_displayUrl = url; }

  int getPaneCfg(const std::string &videoOutputToken, const std::string &paneToken,
                 std::string &receiverToken);
  int getLayout(const std::string &videoOutputToken, std::list<COnvifPaneLayoutInfo> &panes);
  int setLayout(const std::string &videoOutputToken, const std::list<COnvifPaneLayoutInfo> &panes);

 private:
  std::string m_displayUrl;
};

}  // namespace ns_RirIRE
