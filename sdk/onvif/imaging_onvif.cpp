#include "sdk/onvif/imaging_onvif.h"

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

// Defogging modes are short names; longer texts are cut to what devices keep.
constexpr size_t kDefoggingModeChars = 15;

tt__DefoggingSettings *defogging(tt__ImagingSettings20 *s) {
  if (s->Extension == nullptr || s->Extension->Extension == nullptr ||
      s->Extension->Extension->Extension == nullptr) {
    return nullptr;
  }
  return s->Extension->Extension->Extension->Defogging;
}

float *floatIn(struct soap *soap, float value) {
  auto *p = static_cast<float *>(soap_malloc(soap, sizeof(float)));
  if (p != nullptr) *p = value;
  return p;
}

}  // namespace

int CImagingOnvif::getImagingSettings(const std::string &token, COnvifImagingSettings &settings) {
  COnvifCall call(*this, OnvifNamespaceSet::kImaging, m_imagingUrl, "getImagingSettings");
  if (int rc = call.start()) return rc;
  _timg__GetImagingSettings req = {};
  req.VideoSourceToken = call.dup(token);
  if (req.VideoSourceToken == nullptr) return call.noMemory();
  _timg__GetImagingSettingsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___timg__GetImagingSettings, &req, &rsp),
                             "Get imageSettings fail");
  if (rc != 0) return rc;
  tt__ImagingSettings20 *s = rsp.ImagingSettings;
  if (s == nullptr) {
    SDK_LOG(4, "Response ImageSettings is null, url : %s", UrlForLog(m_imagingUrl).c_str());
    return kOnvifFail;
  }
  if (s->Brightness != nullptr) settings.brightness = *s->Brightness;
  if (s->ColorSaturation != nullptr) settings.colorSaturation = *s->ColorSaturation;
  if (s->Contrast != nullptr) settings.contrast = *s->Contrast;
  if (s->Focus != nullptr) settings.focusMode = static_cast<int32_t>(s->Focus->AutoFocusMode);
  if (s->IrCutFilter != nullptr) settings.irCutFilterMode = static_cast<int32_t>(*s->IrCutFilter);
  if (s->Sharpness != nullptr) settings.sharpness = *s->Sharpness;
  if (const tt__DefoggingSettings *d = defogging(s)) {
    if (d->Mode != nullptr) settings.defoggingMode = d->Mode;
    if (d->Level != nullptr) settings.defoggingLevel = *d->Level;
  }
  return 0;
}

int CImagingOnvif::setImagingSettings(const std::string &token, int32_t kind,
                                      const COnvifImagingSettings &settings) {
  COnvifCall call(*this, OnvifNamespaceSet::kImaging, m_imagingUrl, "setImagingSettings");
  if (int rc = call.open()) return rc;
  struct soap *soap = call.soap();
  if (call.sign() != 0) return kOnvifFail;
  _timg__GetImagingSettings getReq = {};
  getReq.VideoSourceToken = call.dup(token);
  if (getReq.VideoSourceToken == nullptr) return call.noMemory();
  _timg__GetImagingSettingsResponse getRsp = {};
  int rc = call.finish(call.invoke(soap_call___timg__GetImagingSettings, &getReq, &getRsp),
                       "Get ImageSettings fail");
  if (rc != 0) return rc;
  tt__ImagingSettings20 *s = getRsp.ImagingSettings;
  if (s == nullptr) {
    SDK_LOG(4, "Response ImageSettings is null, url : %s", UrlForLog(m_imagingUrl).c_str());
    return kOnvifFail;
  }
  // Everything the device reported goes back as it was, but for the members
  // of the kind.
  switch (kind) {
    case 1:
      if (s->Focus != nullptr) {
        s->Focus->AutoFocusMode = static_cast<tt__AutoFocusMode>(settings.focusMode);
      }
      break;
    case 2:
    case 5:
      s->Brightness = floatIn(soap, settings.brightness);
      s->Contrast = floatIn(soap, settings.contrast);
      s->Sharpness = floatIn(soap, settings.sharpness);
      if (s->Brightness == nullptr || s->Contrast == nullptr || s->Sharpness == nullptr) {
        return call.noMemory();
      }
      if (kind == 2) {
        s->ColorSaturation = floatIn(soap, settings.colorSaturation);
        if (s->ColorSaturation == nullptr) return call.noMemory();
      }
      break;
    case 3:
      if (tt__DefoggingSettings *d = defogging(s)) {
        d->Mode = call.dup(settings.defoggingMode.substr(0, kDefoggingModeChars));
        d->Level = floatIn(soap, settings.defoggingLevel);
        if (d->Mode == nullptr || d->Level == nullptr) return call.noMemory();
      }
      break;
    case 4:
      if (s->IrCutFilter != nullptr) {
        *s->IrCutFilter = static_cast<tt__IrCutFilterMode>(settings.irCutFilterMode);
      }
      break;
    default: break;
  }
  if (call.sign() != 0) return kOnvifFail;
  bool persist = true;
  _timg__SetImagingSettings setReq = {};
  setReq.VideoSourceToken = getReq.VideoSourceToken;
  setReq.ImagingSettings = s;
  setReq.ForcePersistence = &persist;
  _timg__SetImagingSettingsResponse setRsp = {};
  return call.finish(call.invoke(soap_call___timg__SetImagingSettings, &setReq, &setRsp),
                     "Set image settings fail");
}

int CImagingOnvif::getImagingOptions(const std::string &token, COnvifImageOptions &options) {
  COnvifCall call(*this, OnvifNamespaceSet::kImaging, m_imagingUrl, "getImagingOptions");
  if (int rc = call.start()) return rc;
  _timg__GetOptions req = {};
  req.VideoSourceToken = call.dup(token);
  if (req.VideoSourceToken == nullptr) return call.noMemory();
  _timg__GetOptionsResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___timg__GetOptions, &req, &rsp), "Get options fail");
  if (rc != 0) return rc;
  const tt__ImagingOptions20 *o = rsp.ImagingOptions;
  if (o == nullptr) {
    SDK_LOG(4, "Response ImagingOptions is null, url : %s", UrlForLog(m_imagingUrl).c_str());
    return kOnvifFail;
  }
  auto copy = [](const tt__FloatRange *in, COnvifFloatRange &out) {
    if (in != nullptr) out = {in->Min, in->Max};
  };
  copy(o->Brightness, options.brightness);
  copy(o->ColorSaturation, options.colorSaturation);
  copy(o->Contrast, options.contrast);
  copy(o->Sharpness, options.sharpness);
  return 0;
}

int CImagingOnvif::moveImagingFocus(const std::string &token, const COnvifFocusMove &move) {
  COnvifCall call(*this, OnvifNamespaceSet::kImaging, m_imagingUrl, "moveImagingFocus");
  if (int rc = call.start()) return rc;
  struct soap *soap = call.soap();
  _timg__Move req = {};
  req.VideoSourceToken = call.dup(token);
  req.Focus = soap_new_tt__FocusMove(soap);
  tt__ContinuousFocus *continuous = soap_new_tt__ContinuousFocus(soap);
  if (req.VideoSourceToken == nullptr || req.Focus == nullptr || continuous == nullptr) {
    return call.noMemory();
  }
  continuous->Speed = move.continuousSpeed;
  req.Focus->Continuous = continuous;
  _timg__MoveResponse rsp = {};
  return call.finish(call.invoke(soap_call___timg__Move, &req, &rsp), "Move image fail");
}

int CImagingOnvif::stopImagingFocus(const std::string &token) {
  COnvifCall call(*this, OnvifNamespaceSet::kImaging, m_imagingUrl, "stopImagingFocus");
  if (int rc = call.start()) return rc;
  _timg__Stop req = {};
  req.VideoSourceToken = call.dup(token);
  if (req.VideoSourceToken == nullptr) return call.noMemory();
  _timg__StopResponse rsp = {};
  return call.finish(call.invoke(soap_call___timg__Stop, &req, &rsp), "Stop image fail");
}

}  // namespace ns_RirIRE
