#include "sdk/onvif/wall_onvif.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "sdk/onvif/onvif_xml.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

// One literal element as the only entry of an extension list. An empty
// text adds nothing. False when the list cannot be allocated.
bool oneElement(COnvifCall &call, const std::string &text, int &size, char **&any) {
  size = 0;
  any = nullptr;
  if (text.empty()) return true;
  any = static_cast<char **>(soap_malloc(call.soap(), sizeof(char *)));
  if (any == nullptr) return false;
  any[0] = call.dup(text);
  if (any[0] == nullptr) return false;
  size = 1;
  return true;
}

// An extension goes into the request as it stands, so it must be one
// well-formed element whose prefixes the request declares: anything else
// would break the envelope or add elements of the caller's choosing. An
// empty text adds nothing and passes.
bool extensionFits(const std::string &text, OnvifNamespaceSet set) {
  if (text.empty()) return true;
  std::vector<std::string> prefixes;
  for (const Namespace *ns = onvifNamespaces(set); ns->id != nullptr; ++ns) {
    prefixes.emplace_back(ns->id);
  }
  return onvifXmlIsOneElement(text, prefixes);
}

int refuseExtension(const char *operation, const std::string &url) {
  SDK_LOG_AS(4, operation, "Invalid extension text, url : %s", UrlForLog(url).c_str());
  return kOnvifInvalidArg;
}

// Codes outside the schema's list would go out as bare numbers, which no
// device reads; the playback road asks for RTSP.
tt__TransportProtocol replayProtocol(int32_t protocol) {
  if (protocol == 0) return tt__TransportProtocol__UDP;
  if (protocol == 3) return tt__TransportProtocol__HTTP;
  return tt__TransportProtocol__RTSP;
}

}  // namespace

// ---- device I/O ------------------------------------------------------------------

int CDeviceIOOnvif::getAlarmInputInfo(CAlarmInputFindHandle &alarmInputs) {
  COnvifCall call(*this, OnvifNamespaceSet::kDeviceIO, m_deviceIOUrl, "getAlarmInputInfo");
  if (int rc = call.start()) return rc;
  _tmd__GetDigitalInputs req = {};
  _tmd__GetDigitalInputsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tmd__GetDigitalInputs, &req, &rsp),
                             "Get digital inputs fail");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeDigitalInputs && rsp.DigitalInputs != nullptr; ++i) {
    const char *token = rsp.DigitalInputs[i].token;
    if (token == nullptr) continue;
    tagTALVEXAlarmInputInfo info = {};
    snprintf(info.szName, sizeof(info.szName), "%s", token);
    alarmInputs.alarmInputs.push_back(info);
  }
  return 0;
}

int CDeviceIOOnvif::getVideoOutput(std::list<std::string> &tokens,
                                   std::list<std::string> &capabilityTexts) {
  COnvifCall call(*this, OnvifNamespaceSet::kDeviceIO, m_deviceIOUrl, "getVideoOutput");
  if (int rc = call.start()) return rc;
  _tmd__GetVideoOutputs req = {};
  _tmd__GetVideoOutputsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tmd__GetVideoOutputs, &req, &rsp),
                             "Get video output fail");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeVideoOutputs && rsp.VideoOutputs != nullptr; ++i) {
    const tt__VideoOutput &out = rsp.VideoOutputs[i];
    if (out.token != nullptr) tokens.emplace_back(out.token);
    const tt__VideoOutputExtension *ext = out.Extension;
    if (ext != nullptr && ext->__size > 0 && ext->__any != nullptr && ext->__any[0] != nullptr) {
      capabilityTexts.emplace_back(ext->__any[0]);
    }
  }
  return 0;
}

int CDeviceIOOnvif::getVideoOutputCfg(const std::string &videoOutputToken,
                                      std::string &extensionText) {
  COnvifCall call(*this, OnvifNamespaceSet::kDeviceIO, m_deviceIOUrl, "getVideoOutputCfg");
  if (int rc = call.start()) return rc;
  _tmd__GetVideoOutputConfiguration req = {};
  req.VideoOutputToken = call.dup(videoOutputToken);
  if (req.VideoOutputToken == nullptr) return call.noMemory();
  _tmd__GetVideoOutputConfigurationResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tmd__GetVideoOutputConfiguration, &req, &rsp),
                             "Get video output cfg fail");
  if (rc != 0) return rc;
  const tt__VideoOutputConfiguration *c = rsp.VideoOutputConfiguration;
  if (c != nullptr && c->__size > 0 && c->__any != nullptr && c->__any[0] != nullptr) {
    extensionText = c->__any[0];
  }
  return 0;
}

int CDeviceIOOnvif::setVideoOutputCfg(const std::string &videoOutputToken,
                                      const std::string &extensionText) {
  COnvifCall call(*this, OnvifNamespaceSet::kDeviceIO, m_deviceIOUrl, "setVideoOutputCfg");
  if (int rc = call.open()) return rc;
  if (!extensionFits(extensionText, OnvifNamespaceSet::kDeviceIO)) {
    return refuseExtension(call.operation(), m_deviceIOUrl);
  }
  struct soap *soap = call.soap();
  if (call.sign() != 0) return kOnvifFail;
  _tmd__GetVideoOutputConfiguration getReq = {};
  getReq.VideoOutputToken = call.dup(videoOutputToken);
  if (getReq.VideoOutputToken == nullptr) return call.noMemory();
  _tmd__GetVideoOutputConfigurationResponse getRsp = {};
  int rc = call.finish(call.invoke(soap_call___tmd__GetVideoOutputConfiguration, &getReq, &getRsp),
                       "Get video output cfg fail");
  if (rc != 0) return rc;
  const tt__VideoOutputConfiguration *read = getRsp.VideoOutputConfiguration;
  if (read == nullptr) {
    // Without the device's name, use count and token the write would reset
    // them; nothing is sent.
    SDK_LOG(4, "Response VideoOutputConfiguration is null, url : %s",
            UrlForLog(m_deviceIOUrl).c_str());
    return kOnvifFail;
  }
  if (call.sign() != 0) return kOnvifFail;
  tt__VideoOutputConfiguration *cfg = soap_new_tt__VideoOutputConfiguration(soap);
  if (cfg == nullptr) return call.noMemory();
  soap_default_tt__VideoOutputConfiguration(soap, cfg);
  cfg->Name = read->Name;
  cfg->UseCount = read->UseCount;
  cfg->token = read->token;
  cfg->OutputToken = getReq.VideoOutputToken;
  if (!oneElement(call, extensionText, cfg->__size, cfg->__any)) return call.noMemory();
  _tmd__SetVideoOutputConfiguration setReq = {};
  setReq.Configuration = cfg;
  setReq.ForcePersistence = true;
  _tmd__SetVideoOutputConfigurationResponse setRsp = {};
  return call.finish(call.invoke(soap_call___tmd__SetVideoOutputConfiguration, &setReq, &setRsp),
                     "Set video output cfg");
}

int CDeviceIOOnvif::getSerialInfoList(std::list<std::string> &portTokens) {
  COnvifCall call(*this, OnvifNamespaceSet::kDeviceIO, m_deviceIOUrl, "getSerialInfoList");
  if (int rc = call.start()) return rc;
  _tmd__GetSerialPorts req = {};
  _tmd__GetSerialPortsResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tmd__GetSerialPorts, &req, &rsp), "Get Com List fail");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeSerialPort && rsp.SerialPort != nullptr; ++i) {
    if (rsp.SerialPort[i].token != nullptr) portTokens.emplace_back(rsp.SerialPort[i].token);
  }
  return 0;
}

int CDeviceIOOnvif::getSerialCfgInfo(const std::string &serialPortToken, int32_t &portType) {
  COnvifCall call(*this, OnvifNamespaceSet::kDeviceIO, m_deviceIOUrl, "getSerialCfgInfo");
  if (int rc = call.start()) return rc;
  _tmd__GetSerialPortConfiguration req = {};
  req.SerialPortToken = call.dup(serialPortToken);
  if (req.SerialPortToken == nullptr) return call.noMemory();
  _tmd__GetSerialPortConfigurationResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tmd__GetSerialPortConfiguration, &req, &rsp),
                             "Get Com Cfg Info fail");
  if (rc != 0) return rc;
  const tmd__SerialPortConfiguration *c = rsp.SerialPortConfiguration;
  if (c != nullptr && c->type != nullptr) portType = static_cast<int32_t>(*c->type);
  return 0;
}

// ---- replay ------------------------------------------------------------------------

int CReplayOnvif::getReplayUrl(const std::string &recordingToken, int32_t /*reserved*/,
                               int32_t protocol, std::string &replayUri) {
  COnvifCall call(*this, OnvifNamespaceSet::kReplay, m_replayUrl, "getReplayUrl");
  if (int rc = call.start()) return rc;
  struct soap *soap = call.soap();
  _trp__GetReplayUri req = {};
  req.RecordingToken = call.dup(recordingToken);
  req.StreamSetup = soap_new_tt__StreamSetup(soap);
  tt__Transport *transport = soap_new_tt__Transport(soap);
  if (req.RecordingToken == nullptr || req.StreamSetup == nullptr || transport == nullptr) {
    return call.noMemory();
  }
  req.StreamSetup->Stream = tt__StreamType__RTP_Unicast;
  transport->Protocol = replayProtocol(protocol);
  req.StreamSetup->Transport = transport;
  _trp__GetReplayUriResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___trp__GetReplayUri, &req, &rsp), "Get replay url fail");
  if (rc != 0) return rc;
  if (rsp.Uri == nullptr) {
    SDK_LOG(4, "Response replay url is null, url : %s", UrlForLog(m_replayUrl).c_str());
    return kOnvifFail;
  }
  replayUri = rsp.Uri;
  return 0;
}

// ---- receiver ------------------------------------------------------------------------

int CReceiverOnvif::getReceiver(COnvifReceiverCfg &receiver) {
  COnvifCall call(*this, OnvifNamespaceSet::kReceiver, m_receiverUrl, "getReceiver");
  if (int rc = call.start()) return rc;
  _trv__GetReceiver req = {};
  req.ReceiverToken = call.dup(receiver.token);
  if (req.ReceiverToken == nullptr) return call.noMemory();
  _trv__GetReceiverResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___trv__GetReceiver, &req, &rsp), "Get Receiver fail");
  if (rc != 0) return rc;
  const tt__Receiver *r = rsp.Receiver;
  if (r == nullptr) return 0;
  if (r->Token != nullptr) receiver.token = r->Token;
  if (const tt__ReceiverConfiguration *c = r->Configuration) {
    receiver.mode = static_cast<int32_t>(c->Mode);
    if (c->MediaUri != nullptr) receiver.mediaUri = c->MediaUri;
    if (const tt__StreamSetup *setup = c->StreamSetup) {
      receiver.streamType = static_cast<int32_t>(setup->Stream);
      if (setup->Transport != nullptr) {
        receiver.protocol = static_cast<int32_t>(setup->Transport->Protocol);
      }
    }
  }
  return 0;
}

int CReceiverOnvif::deleteReceiver(const std::string &receiverToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kReceiver, m_receiverUrl, "deleteReceiver");
  if (int rc = call.start()) return rc;
  _trv__DeleteReceiver req = {};
  req.ReceiverToken = call.dup(receiverToken);
  if (req.ReceiverToken == nullptr) return call.noMemory();
  _trv__DeleteReceiverResponse rsp = {};
  return call.finish(call.invoke(soap_call___trv__DeleteReceiver, &req, &rsp),
                     "Delete receiver fail");
}

int CReceiverOnvif::setReceiverCfg(const COnvifReceiverCfg &receiver) {
  COnvifCall call(*this, OnvifNamespaceSet::kReceiver, m_receiverUrl, "setReceiverCfg");
  if (int rc = call.open()) return rc;
  if (!extensionFits(receiver.extension, OnvifNamespaceSet::kReceiver)) {
    return refuseExtension(call.operation(), m_receiverUrl);
  }
  if (call.sign() != 0) return kOnvifFail;
  struct soap *soap = call.soap();
  tt__ReceiverConfiguration *cfg = soap_new_tt__ReceiverConfiguration(soap);
  if (cfg == nullptr) return call.noMemory();
  soap_default_tt__ReceiverConfiguration(soap, cfg);
  cfg->StreamSetup = soap_new_tt__StreamSetup(soap);
  if (cfg->StreamSetup == nullptr) return call.noMemory();
  cfg->StreamSetup->Transport = soap_new_tt__Transport(soap);
  if (cfg->StreamSetup->Transport == nullptr) return call.noMemory();
  if (!oneElement(call, receiver.extension, cfg->__size, cfg->__any)) return call.noMemory();
  _trv__ConfigureReceiver req = {};
  req.ReceiverToken = call.dup(receiver.token);
  cfg->MediaUri = call.dup(receiver.mediaUri);
  if (req.ReceiverToken == nullptr || cfg->MediaUri == nullptr) return call.noMemory();
  cfg->Mode = static_cast<tt__ReceiverMode>(receiver.mode);
  cfg->StreamSetup->Stream = static_cast<tt__StreamType>(receiver.streamType);
  cfg->StreamSetup->Transport->Protocol = static_cast<tt__TransportProtocol>(receiver.protocol);
  req.Configuration = cfg;
  _trv__ConfigureReceiverResponse rsp = {};
  return call.finish(call.invoke(soap_call___trv__ConfigureReceiver, &req, &rsp),
                     "Configure receiver fail");
}

// ---- display -----------------------------------------------------------------------------

int CDisplayOnvif::getPaneCfg(const std::string &videoOutputToken, const std::string &paneToken,
                              std::string &receiverToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kDisplay, m_displayUrl, "getPaneCfg");
  if (int rc = call.start()) return rc;
  _tls__GetPaneConfiguration req = {};
  req.VideoOutput = call.dup(videoOutputToken);
  req.Pane = call.dup(paneToken);
  if (req.VideoOutput == nullptr || req.Pane == nullptr) return call.noMemory();
  _tls__GetPaneConfigurationResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tls__GetPaneConfiguration, &req, &rsp),
                             "Get pane cfg fail");
  if (rc != 0) return rc;
  if (rsp.PaneConfiguration != nullptr && rsp.PaneConfiguration->ReceiverToken != nullptr) {
    receiverToken = rsp.PaneConfiguration->ReceiverToken;
  }
  return 0;
}

int CDisplayOnvif::getLayout(const std::string &videoOutputToken,
                             std::list<COnvifPaneLayoutInfo> &panes) {
  COnvifCall call(*this, OnvifNamespaceSet::kDisplay, m_displayUrl, "getLayout");
  if (int rc = call.start()) return rc;
  _tls__GetLayout req = {};
  req.VideoOutput = call.dup(videoOutputToken);
  if (req.VideoOutput == nullptr) return call.noMemory();
  _tls__GetLayoutResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tls__GetLayout, &req, &rsp), "Get layout fail");
  if (rc != 0) return rc;
  const tt__Layout *layout = rsp.Layout;
  if (layout == nullptr || layout->PaneLayout == nullptr) return 0;
  // Coordinates are truncated toward zero; a missing attribute reads as 0.
  auto coord = [](const float *v) {
    if (v == nullptr || !std::isfinite(*v)) return 0;
    return static_cast<int32_t>(std::trunc(std::fmax(std::fmin(*v, 2.0e9f), -2.0e9f)));
  };
  for (int i = 0; i < layout->__sizePaneLayout; ++i) {
    const tt__PaneLayout &p = layout->PaneLayout[i];
    COnvifPaneLayoutInfo info;
    if (p.Pane != nullptr) info.paneToken = p.Pane;
    if (const tt__Rectangle *a = p.Area) {
      info.left = coord(a->left);
      info.top = coord(a->top);
      info.right = coord(a->right);
      info.bottom = coord(a->bottom);
    }
    panes.push_back(info);
  }
  return 0;
}

int CDisplayOnvif::setLayout(const std::string &videoOutputToken,
                             const std::list<COnvifPaneLayoutInfo> &panes) {
  COnvifCall call(*this, OnvifNamespaceSet::kDisplay, m_displayUrl, "setLayout");
  if (int rc = call.start()) return rc;
  struct soap *soap = call.soap();
  _tls__SetLayout req = {};
  req.VideoOutput = call.dup(videoOutputToken);
  req.Layout = soap_new_tt__Layout(soap);
  if (req.VideoOutput == nullptr || req.Layout == nullptr) return call.noMemory();
  soap_default_tt__Layout(soap, req.Layout);
  const int n = static_cast<int>(panes.size());
  if (n > 0) {
    req.Layout->PaneLayout = soap_new_tt__PaneLayout(soap, n);
    if (req.Layout->PaneLayout == nullptr) return call.noMemory();
    req.Layout->__sizePaneLayout = n;
  }
  auto floatIn = [soap](int32_t v) {
    auto *p = static_cast<float *>(soap_malloc(soap, sizeof(float)));
    if (p != nullptr) *p = static_cast<float>(v);
    return p;
  };
  int i = 0;
  for (const COnvifPaneLayoutInfo &in : panes) {
    tt__PaneLayout &out = req.Layout->PaneLayout[i++];
    out.Pane = call.dup(in.paneToken);
    out.Area = soap_new_tt__Rectangle(soap);
    if (out.Pane == nullptr || out.Area == nullptr) return call.noMemory();
    out.Area->bottom = floatIn(in.bottom);
    out.Area->top = floatIn(in.top);
    out.Area->right = floatIn(in.right);
    out.Area->left = floatIn(in.left);
    if (out.Area->bottom == nullptr || out.Area->top == nullptr || out.Area->right == nullptr ||
        out.Area->left == nullptr) {
      return call.noMemory();
    }
  }
  _tls__SetLayoutResponse rsp = {};
  return call.finish(call.invoke(soap_call___tls__SetLayout, &req, &rsp), "Set layout fail");
}

}  // namespace ns_RirIRE
