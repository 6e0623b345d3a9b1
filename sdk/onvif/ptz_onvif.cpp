#include "sdk/onvif/ptz_onvif.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

// Fields whose element is missing keep the record's value.
void readVector(const tt__PTZVector *in, COnvifPTZVector &out) {
  if (in == nullptr) return;
  if (const tt__Vector2D *pt = in->PanTilt) {
    out.panX = pt->x;
    out.tiltY = pt->y;
    if (pt->space != nullptr) out.panTiltSpace = pt->space;
  }
  if (const tt__Vector1D *z = in->Zoom) {
    out.zoomX = z->x;
    if (z->space != nullptr) out.zoomSpace = z->space;
  }
}

// A speed or position with both space attributes written, empty ones too.
// Null when a part cannot be allocated.
template <typename T>
T *buildVector(COnvifCall &call, const COnvifPTZVector &v) {
  struct soap *soap = call.soap();
  T *out = static_cast<T *>(soap_malloc(soap, sizeof(T)));
  tt__Vector2D *pt = soap_new_tt__Vector2D(soap);
  tt__Vector1D *zoom = soap_new_tt__Vector1D(soap);
  if (out == nullptr || pt == nullptr || zoom == nullptr) return nullptr;
  pt->x = v.panX;
  pt->y = v.tiltY;
  pt->space = call.dup(v.panTiltSpace);
  zoom->x = v.zoomX;
  zoom->space = call.dup(v.zoomSpace);
  if (pt->space == nullptr || zoom->space == nullptr) return nullptr;
  out->PanTilt = pt;
  out->Zoom = zoom;
  return out;
}

void readSpace(int n, const tt__Space2DDescription *list, COnvifPTZSpace2D &out) {
  if (n <= 0 || list == nullptr) return;
  out.count = n;
  if (list->URI != nullptr) out.uri = list->URI;
  if (list->XRange != nullptr) out.xRange = {list->XRange->Min, list->XRange->Max};
  if (list->YRange != nullptr) out.yRange = {list->YRange->Min, list->YRange->Max};
}

void readSpace(int n, const tt__Space1DDescription *list, COnvifPTZSpace1D &out) {
  if (n <= 0 || list == nullptr) return;
  out.count = n;
  if (list->URI != nullptr) out.uri = list->URI;
  if (list->XRange != nullptr) out.xRange = {list->XRange->Min, list->XRange->Max};
}

bool anySpace(const tt__PTZSpaces &s) {
  return s.__sizeAbsolutePanTiltPositionSpace > 0 || s.__sizeAbsoluteZoomPositionSpace > 0 ||
         s.__sizeRelativePanTiltTranslationSpace > 0 || s.__sizeRelativeZoomTranslationSpace > 0 ||
         s.__sizeContinuousPanTiltVelocitySpace > 0 || s.__sizeContinuousZoomVelocitySpace > 0 ||
         s.__sizePanTiltSpeedSpace > 0 || s.__sizeZoomSpeedSpace > 0;
}

}  // namespace

// ---- node, options, moves, status --------------------------------------------

int CPTZOnvif::getPTZNode(const std::string &nodeToken, COnvifPTZNode &node) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "getPTZNode");
  if (int rc = call.start()) return rc;
  _tptz__GetNode req = {};
  req.NodeToken = call.dup(nodeToken);
  if (req.NodeToken == nullptr) return call.noMemory();
  _tptz__GetNodeResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tptz__GetNode, &req, &rsp), "Get PTZ node fail");
  if (rc != 0) return rc;
  const tt__PTZNode *n = rsp.PTZNode;
  if (n == nullptr) {
    SDK_LOG(4, "PTZNode is null, url : %s", UrlForLog(m_ptzUrl).c_str());
    return kOnvifFail;
  }
  if (n->token != nullptr) node.token = n->token;
  if (n->Name != nullptr) node.name = n->Name;
  node.maxPresets = n->MaximumNumberOfPresets;
  node.homeSupported = n->HomeSupported;
  if (n->__sizeAuxiliaryCommands > 0 && n->AuxiliaryCommands != nullptr) {
    const int count = std::min(n->__sizeAuxiliaryCommands, COnvifPTZNode::kMaxAuxCommands);
    for (int i = 0; i < count; ++i) {
      const char *text = n->AuxiliaryCommands[i] != nullptr ? n->AuxiliaryCommands[i] : "";
      snprintf(node.auxCommands[i], COnvifPTZNode::kAuxCommandSize, "%s", text);
    }
    node.auxCommandCount = count;
  }
  return 0;
}

int CPTZOnvif::getPTZConfigOptions(const std::string &configurationToken,
                                   COnvifPTZOptions &options) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "getPTZConfigOptions");
  if (int rc = call.start()) return rc;
  _tptz__GetConfigurationOptions req = {};
  req.ConfigurationToken = call.dup(configurationToken);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  _tptz__GetConfigurationOptionsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tptz__GetConfigurationOptions, &req, &rsp),
                             "Get PTZ cfg Options fail");
  if (rc != 0) return rc;
  const tt__PTZConfigurationOptions *o = rsp.PTZConfigurationOptions;
  if (o == nullptr) {
    SDK_LOG(4, "PTZ cfg Options is null, url : %s", UrlForLog(m_ptzUrl).c_str());
    return kOnvifFail;
  }
  if (const tt__PTZSpaces *s = o->Spaces) {
    if (!anySpace(*s)) return kOnvifFail;
    options.valid = true;
    COnvifPTZSpaces &out = options.spaces;
    readSpace(s->__sizeAbsolutePanTiltPositionSpace, s->AbsolutePanTiltPositionSpace,
              out.absolutePanTiltPosition);
    readSpace(s->__sizeAbsoluteZoomPositionSpace, s->AbsoluteZoomPositionSpace,
              out.absoluteZoomPosition);
    readSpace(s->__sizeRelativePanTiltTranslationSpace, s->RelativePanTiltTranslationSpace,
              out.relativePanTiltTranslation);
    readSpace(s->__sizeRelativeZoomTranslationSpace, s->RelativeZoomTranslationSpace,
              out.relativeZoomTranslation);
    readSpace(s->__sizeContinuousPanTiltVelocitySpace, s->ContinuousPanTiltVelocitySpace,
              out.continuousPanTiltVelocity);
    readSpace(s->__sizeContinuousZoomVelocitySpace, s->ContinuousZoomVelocitySpace,
              out.continuousZoomVelocity);
    readSpace(s->__sizePanTiltSpeedSpace, s->PanTiltSpeedSpace, out.panTiltSpeed);
    readSpace(s->__sizeZoomSpeedSpace, s->ZoomSpeedSpace, out.zoomSpeed);
  }
  if (o->PTZTimeout != nullptr) {
    options.timeoutMin = o->PTZTimeout->Min;
    options.timeoutMax = o->PTZTimeout->Max;
  }
  if (const tt__PTControlDirectionOptions *d = o->PTControlDirection;
      d != nullptr && options.directionOptionCount >= 1 && options.directionOptions != nullptr) {
    COnvifPTControlDirection &out = options.directionOptions[0];
    if (d->EFlip != nullptr) {
      out.eFlipModeCount = std::max(d->EFlip->__sizeMode, 0);
      if (d->EFlip->__sizeMode > 0 && d->EFlip->Mode != nullptr) out.eFlipMode = d->EFlip->Mode[0];
    }
    if (d->Reverse != nullptr) {
      out.reverseModeCount = std::max(d->Reverse->__sizeMode, 0);
      if (d->Reverse->__sizeMode > 0 && d->Reverse->Mode != nullptr) {
        out.reverseMode = d->Reverse->Mode[0];
      }
    }
  }
  return 0;
}

int CPTZOnvif::absoluteMovePTZ(const std::string &profileToken, const COnvifPTZAbsoluteMove &move) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "absoluteMovePTZ");
  if (int rc = call.start()) return rc;
  _tptz__AbsoluteMove req = {};
  req.ProfileToken = call.dup(profileToken);
  req.Position = buildVector<tt__PTZVector>(call, move.position);
  req.Speed = buildVector<tt__PTZSpeed>(call, move.speed);
  if (req.ProfileToken == nullptr || req.Position == nullptr || req.Speed == nullptr) {
    return call.noMemory();
  }
  _tptz__AbsoluteMoveResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__AbsoluteMove, &req, &rsp),
                     "Absolute Move PTZ fail");
}

int CPTZOnvif::continuousMovePTZ(const std::string &profileToken, const COnvifPTZVector &velocity) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "continuousMovePTZ");
  if (int rc = call.start()) return rc;
  struct soap *soap = call.soap();
  _tptz__ContinuousMove req = {};
  req.ProfileToken = call.dup(profileToken);
  req.Velocity = soap_new_tt__PTZSpeed(soap);
  tt__Vector2D *pt = soap_new_tt__Vector2D(soap);
  tt__Vector1D *zoom = soap_new_tt__Vector1D(soap);
  if (req.ProfileToken == nullptr || req.Velocity == nullptr || pt == nullptr || zoom == nullptr) {
    return call.noMemory();
  }
  // Velocities carry no space: the device's default velocity spaces apply.
  pt->x = velocity.panX;
  pt->y = velocity.tiltY;
  pt->space = nullptr;
  zoom->x = velocity.zoomX;
  zoom->space = nullptr;
  req.Velocity->PanTilt = pt;
  req.Velocity->Zoom = zoom;
  _tptz__ContinuousMoveResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__ContinuousMove, &req, &rsp),
                     "Continuous Move PTZ fail");
}

int CPTZOnvif::stopPTZ(const std::string &profileToken, const COnvifPTZStop &stop) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "stopPTZ");
  if (int rc = call.start()) return rc;
  bool panTilt = stop.panTilt;
  bool zoom = stop.zoom;
  _tptz__Stop req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  req.PanTilt = &panTilt;
  req.Zoom = &zoom;
  _tptz__StopResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__Stop, &req, &rsp), "Stop PTZ fail");
}

int CPTZOnvif::getPTZStatus(const std::string &profileToken, COnvifPTZStatus &status) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "getPTZStatus");
  if (int rc = call.start()) return rc;
  _tptz__GetStatus req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tptz__GetStatusResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tptz__GetStatus, &req, &rsp), "Get PTZ status fail");
  if (rc != 0) return rc;
  const tt__PTZStatus *s = rsp.PTZStatus;
  if (s == nullptr) {
    SDK_LOG(4, "PTZStatus is null, url : %s", UrlForLog(m_ptzUrl).c_str());
    return kOnvifFail;
  }
  readVector(s->Position, status.position);
  if (const tt__PTZMoveStatus *m = s->MoveStatus) {
    if (m->PanTilt != nullptr) status.panTiltMoveState = static_cast<int32_t>(*m->PanTilt);
    if (m->Zoom != nullptr) status.zoomMoveState = static_cast<int32_t>(*m->Zoom);
  }
  return 0;
}

// ---- presets, home position, auxiliary commands -------------------------------

int CPTZOnvif::setPTZPreset(const std::string &profileToken, const std::string &presetName,
                            const std::string &presetToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "setPTZPreset");
  if (int rc = call.start()) return rc;
  _tptz__SetPreset req = {};
  req.ProfileToken = call.dup(profileToken);
  req.PresetName = call.dup(presetName);
  req.PresetToken = call.dup(presetToken);
  if (req.ProfileToken == nullptr || req.PresetName == nullptr || req.PresetToken == nullptr) {
    return call.noMemory();
  }
  // The device's returned token is not read: the caller chose the token.
  _tptz__SetPresetResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__SetPreset, &req, &rsp), "Set PTZ preset fail");
}

int CPTZOnvif::getPTZPresets(const std::string &profileToken, COnvifPTZPresetList &list) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "getPTZPresets");
  if (int rc = call.start()) return rc;
  _tptz__GetPresets req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tptz__GetPresetsResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___tptz__GetPresets, &req, &rsp), "Get PTZ preset fail");
  if (rc != 0) return rc;
  if (rsp.__sizePreset <= 0 || rsp.Preset == nullptr) {
    SDK_LOG(4, "Response Preset is null, url : %s", UrlForLog(m_ptzUrl).c_str());
    return 11;
  }
  const int count = std::min(rsp.__sizePreset, COnvifPTZPresetList::kMaxPresets);
  for (int i = 0; i < count; ++i) {
    const tt__PTZPreset &p = rsp.Preset[i];
    COnvifPTZPreset &out = list.presets[i];
    if (p.Name != nullptr) out.name = p.Name;
    if (p.token != nullptr) out.token = p.token;
    readVector(p.PTZPosition, out.position);
  }
  list.count = count;
  list.total = rsp.__sizePreset;
  return 0;
}

int CPTZOnvif::gotoPTZPreset(const std::string &profileToken, const std::string &presetToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "gotoPTZPreset");
  if (int rc = call.start()) return rc;
  _tptz__GotoPreset req = {};
  req.ProfileToken = call.dup(profileToken);
  req.PresetToken = call.dup(presetToken);
  if (req.ProfileToken == nullptr || req.PresetToken == nullptr) return call.noMemory();
  _tptz__GotoPresetResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__GotoPreset, &req, &rsp), "Goto PTZ preset fail");
}

int CPTZOnvif::removePTZPreset(const std::string &profileToken, const std::string &presetToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "removePTZPreset");
  if (int rc = call.start()) return rc;
  _tptz__RemovePreset req = {};
  req.ProfileToken = call.dup(profileToken);
  req.PresetToken = call.dup(presetToken);
  if (req.ProfileToken == nullptr || req.PresetToken == nullptr) return call.noMemory();
  _tptz__RemovePresetResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__RemovePreset, &req, &rsp),
                     "Remove PTZ preset fail");
}

int CPTZOnvif::gotoPTZHomePosition(const std::string &profileToken, const COnvifPTZVector &speed) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "gotoPTZHomePosition");
  if (int rc = call.start()) return rc;
  _tptz__GotoHomePosition req = {};
  req.ProfileToken = call.dup(profileToken);
  req.Speed = buildVector<tt__PTZSpeed>(call, speed);
  if (req.ProfileToken == nullptr || req.Speed == nullptr) return call.noMemory();
  _tptz__GotoHomePositionResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__GotoHomePosition, &req, &rsp),
                     "Goto HomePosition fail");
}

int CPTZOnvif::setPTZHomePosition(const std::string &profileToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "setPTZHomePosition");
  if (int rc = call.start()) return rc;
  _tptz__SetHomePosition req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tptz__SetHomePositionResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__SetHomePosition, &req, &rsp),
                     "Set Home Position fail");
}

int CPTZOnvif::sendPTZAuxiliaryCommond(const std::string &profileToken,
                                       const std::string &command) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "sendPTZAuxiliaryCommond");
  if (int rc = call.start()) return rc;
  _tptz__SendAuxiliaryCommand req = {};
  req.ProfileToken = call.dup(profileToken);
  req.AuxiliaryData = call.dup(command);
  if (req.ProfileToken == nullptr || req.AuxiliaryData == nullptr) return call.noMemory();
  _tptz__SendAuxiliaryCommandResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__SendAuxiliaryCommand, &req, &rsp),
                     "Send Auxiliary Command fail");
}

// ---- preset tours ----------------------------------------------------------------

int CPTZOnvif::createPTZPresetTour(const std::string &profileToken, std::string &tourToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "createPTZPresetTour");
  if (int rc = call.start()) return rc;
  _tptz__CreatePresetTour req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tptz__CreatePresetTourResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tptz__CreatePresetTour, &req, &rsp),
                             "Create PresetTour fail");
  if (rc != 0) return rc;
  if (rsp.PresetTourToken == nullptr) {
    SDK_LOG(4, "Response PresetTourToken is null, url : %s", UrlForLog(m_ptzUrl).c_str());
    return kOnvifFail;
  }
  tourToken = rsp.PresetTourToken;
  return 0;
}

int CPTZOnvif::getPTZPresetTours(const std::string &profileToken, COnvifPTZPresetTourList &list) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "getPTZPresetTours");
  if (int rc = call.start()) return rc;
  _tptz__GetPresetTours req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  _tptz__GetPresetToursResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___tptz__GetPresetTours, &req, &rsp),
                             "Get all PresetTours fail");
  if (rc != 0) return rc;
  if (rsp.__sizePresetTour <= 0 || rsp.PresetTour == nullptr) {
    SDK_LOG(4, "Response PresetTours is null, url : %s", UrlForLog(m_ptzUrl).c_str());
    return kOnvifFail;
  }
  const int count = std::min(rsp.__sizePresetTour, COnvifPTZPresetTourList::kMaxTours);
  for (int i = 0; i < count; ++i) {
    const tt__PresetTour &t = rsp.PresetTour[i];
    COnvifPTZPresetTour &out = list.tours[i];
    if (t.token != nullptr) out.token = t.token;
    if (t.Name != nullptr) out.name = t.Name;
    const int spots =
        t.TourSpot != nullptr ? std::clamp(t.__sizeTourSpot, 0, COnvifPTZPresetTour::kMaxSpots) : 0;
    out.spotCount = spots;
    for (int j = 0; j < spots; ++j) {
      const tt__PTZPresetTourSpot &s = t.TourSpot[j];
      COnvifPTZTourSpot &spot = out.spots[j];
      if (s.Speed != nullptr && s.Speed->PanTilt != nullptr) {
        // Tenths, rounded half up from the device's float.
        spot.speed = static_cast<int32_t>((static_cast<double>(s.Speed->PanTilt->x) + 0.05) * 10);
      }
      if (s.StayTime != nullptr) spot.stayTime = static_cast<int32_t>(*s.StayTime);
      if (s.PresetDetail != nullptr && s.PresetDetail->PresetToken != nullptr) {
        spot.presetToken = s.PresetDetail->PresetToken;
      }
    }
  }
  list.count = count;
  return 0;
}

int CPTZOnvif::modifyPTZTour(const std::string &profileToken, const COnvifPTZPresetTour &tour) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "modifyPTZTour");
  if (int rc = call.start()) return rc;
  struct soap *soap = call.soap();
  const int spots = std::clamp(tour.spotCount, 0, COnvifPTZPresetTour::kMaxSpots);
  // The stay times live for the call; the request points into this buffer.
  std::vector<xsd__duration> stay(static_cast<size_t>(spots));
  bool autoStart = true;
  _tptz__ModifyPresetTour req = {};
  req.ProfileToken = call.dup(profileToken);
  tt__PresetTour *t = soap_new_tt__PresetTour(soap);
  if (req.ProfileToken == nullptr || t == nullptr) return call.noMemory();
  soap_default_tt__PresetTour(soap, t);
  t->token = call.dup(tour.token);
  t->Name = call.dup(tour.name);
  t->Status = soap_new_tt__PTZPresetTourStatus(soap);
  t->StartingCondition = soap_new_tt__PTZPresetTourStartingCondition(soap);
  if (t->token == nullptr || t->Name == nullptr || t->Status == nullptr ||
      t->StartingCondition == nullptr) {
    return call.noMemory();
  }
  soap_default_tt__PTZPresetTourStartingCondition(soap, t->StartingCondition);
  t->Status->State = tt__PTZPresetTourState__Idle;
  t->Status->CurrentTourSpot = nullptr;
  t->AutoStart = &autoStart;
  if (spots > 0) {
    t->TourSpot = soap_new_tt__PTZPresetTourSpot(soap, spots);
    if (t->TourSpot == nullptr) return call.noMemory();
    t->__sizeTourSpot = spots;
  }
  for (int i = 0; i < spots; ++i) {
    const COnvifPTZTourSpot &in = tour.spots[i];
    tt__PTZPresetTourSpot &out = t->TourSpot[i];
    out.PresetDetail = soap_new_tt__PTZPresetTourPresetDetail(soap);
    out.Speed = soap_new_tt__PTZSpeed(soap);
    tt__Vector2D *pt = soap_new_tt__Vector2D(soap);
    if (out.PresetDetail == nullptr || out.Speed == nullptr || pt == nullptr) {
      return call.noMemory();
    }
    soap_default_tt__PTZPresetTourPresetDetail(soap, out.PresetDetail);
    out.PresetDetail->PresetToken = call.dup(in.presetToken);
    if (out.PresetDetail->PresetToken == nullptr) return call.noMemory();
    pt->x = static_cast<float>(in.speed) / 10;
    pt->y = pt->x;
    pt->space = nullptr;
    out.Speed->PanTilt = pt;
    out.Speed->Zoom = nullptr;
    stay[static_cast<size_t>(i)] = in.stayTime;
    out.StayTime = &stay[static_cast<size_t>(i)];
  }
  req.PresetTour = t;
  _tptz__ModifyPresetTourResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__ModifyPresetTour, &req, &rsp),
                     "Modify preset tour fail");
}

int CPTZOnvif::operateTour(const std::string &profileToken, const std::string &tourToken,
                           bool start) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl,
                  start ? "startPTZPresetTour" : "stopPTZPresetTour");
  if (int rc = call.start()) return rc;
  _tptz__OperatePresetTour req = {};
  req.ProfileToken = call.dup(profileToken);
  req.PresetTourToken = call.dup(tourToken);
  if (req.ProfileToken == nullptr || req.PresetTourToken == nullptr) return call.noMemory();
  req.Operation = start ? tt__PTZPresetTourOperation__Start : tt__PTZPresetTourOperation__Stop;
  _tptz__OperatePresetTourResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__OperatePresetTour, &req, &rsp),
                     start ? "Start preset tour fail" : "Stop preset tour fail");
}

int CPTZOnvif::startPTZPresetTour(const std::string &profileToken, const std::string &tourToken) {
  return operateTour(profileToken, tourToken, true);
}

int CPTZOnvif::stopPTZPresetTour(const std::string &profileToken, const std::string &tourToken) {
  return operateTour(profileToken, tourToken, false);
}

int CPTZOnvif::removePTZPresetTour(const std::string &profileToken, const std::string &tourToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kPTZ, m_ptzUrl, "removePTZPresetTour");
  if (int rc = call.start()) return rc;
  _tptz__RemovePresetTour req = {};
  req.ProfileToken = call.dup(profileToken);
  req.PresetTourToken = call.dup(tourToken);
  if (req.ProfileToken == nullptr || req.PresetTourToken == nullptr) return call.noMemory();
  _tptz__RemovePresetTourResponse rsp = {};
  return call.finish(call.invoke(soap_call___tptz__RemovePresetTour, &req, &rsp),
                     "Remove preset tour fail");
}

}  // namespace ns_RirIRE
