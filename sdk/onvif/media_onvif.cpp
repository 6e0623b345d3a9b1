#include "sdk/onvif/media_onvif.h"

#include <cmath>
#include <cstring>

#include "sdk/base/log.h"
#include "sdk/base/url.h"
#include "soapH.h"

namespace ns_RirIRE {

namespace {

// Default bit-rate range of an encoding whose options name none.
constexpr int32_t kDefaultBitrateMin = 1;
constexpr int32_t kDefaultBitrateMax = 24576;

bool present(const char *text) { return text != nullptr; }

void fillVideoSource(const tt__VideoSourceConfiguration *c, COnvifVideoSourceCfg &out) {
  if (c == nullptr || !present(c->Name) || !present(c->token) || !present(c->SourceToken)) return;
  out.name = c->Name;
  out.token = c->token;
  out.sourceToken = c->SourceToken;
  out.useCount = c->UseCount;
}

void fillAudioSource(const tt__AudioSourceConfiguration *c, COnvifAudioSourceCfg &out) {
  if (c == nullptr || !present(c->Name) || !present(c->token) || !present(c->SourceToken)) return;
  out.name = c->Name;
  out.token = c->token;
  out.sourceToken = c->SourceToken;
  out.useCount = c->UseCount;
}

void fillAnalytics(const tt__VideoAnalyticsConfiguration *c, COnvifVideoAnalyticsCfg &out) {
  if (c == nullptr || !present(c->Name) || !present(c->token)) return;
  out.name = c->Name;
  out.token = c->token;
  out.useCount = c->UseCount;
}

void fillPtz(const tt__PTZConfiguration *c, COnvifPTZCfg &out) {
  if (c == nullptr || !present(c->Name) || !present(c->token) || !present(c->NodeToken)) return;
  out.name = c->Name;
  out.token = c->token;
  out.nodeToken = c->NodeToken;
  out.useCount = c->UseCount;
}

// Media2 names its encodings; the records keep the Media numbering.
int32_t videoEncodingOf(const char *text, bool logUnknown) {
  if (strcmp(text, "H265") == 0) return 3;
  if (strcmp(text, "H264") == 0) return 2;
  if (strcmp(text, "JPEG") == 0) return 0;
  if (logUnknown) {
    SDK_LOG_AS(2, "getMedia2Profiles", "Invalid Encoding in Response GetProfiles , Encoding : %s",
               text);
  }
  return 0;
}

int32_t audioEncodingOf(const char *text) {
  if (strcmp(text, "PCMU") == 0) return 0;
  if (strcmp(text, "G726") == 0) return 1;
  if (strcmp(text, "MP4A-LATM") == 0) return 2;
  SDK_LOG_AS(2, "getMedia2Profiles", "Invalid Encoding in Response GetProfiles , Encoding : %s",
             text);
  return 0;
}

// A float frame rate as a whole number, never negative.
int32_t wholeFrameRate(float fps) {
  const auto whole = static_cast<int32_t>(std::trunc(fps));
  return whole < 0 ? 0 : whole;
}

void fillRange(const tt__IntRange *range, COnvifRange &out) {
  out.min = range != nullptr ? range->Min : 0;
  out.max = range != nullptr ? range->Max : 0;
}

void fillResolutions(int n, const tt__VideoResolution *list, COnvifEncodingOptions &out) {
  if (list == nullptr || n < 0) n = 0;
  if (n > COnvifEncodingOptions::kMaxResolutions) n = COnvifEncodingOptions::kMaxResolutions;
  out.resolutionNum = n;
  for (int i = 0; i < n; ++i) {
    out.resolutions[i].min = list[i].Width;
    out.resolutions[i].max = list[i].Height;
  }
}

void fillBitrate(const tt__EncodingOptions2 *ext, COnvifRange &out) {
  if (ext == nullptr || ext->BitrateRange == nullptr) {
    out.min = kDefaultBitrateMin;
    out.max = kDefaultBitrateMax;
    return;
  }
  fillRange(ext->BitrateRange, out);
}

}  // namespace

// ---- profiles, stream addresses ------------------------------------------

int CMediaOnvif::getProfiles(std::list<COnvifMediaProfile> &profiles) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getProfiles");
  if (int rc = call.start()) return rc;
  _trt__GetProfiles req = {};
  _trt__GetProfilesResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___trt__GetProfiles, &req, &rsp), "Get Profiles fail");
  if (rc != 0) return rc;
  if (rsp.__sizeProfiles <= 0 || rsp.Profiles == nullptr) {
    SDK_LOG(4, "Response GetProfiles is null, url : %s", UrlForLog(m_mediaUrl).c_str());
    return 0;
  }
  for (int i = 0; i < rsp.__sizeProfiles; ++i) {
    const tt__Profile &p = rsp.Profiles[i];
    COnvifMediaProfile record;
    // A profile without the attribute is an ordinary (deletable) one: it is
    // listed, not fixed.
    record.fixed = p.fixed != nullptr && *p.fixed ? 1 : 0;
    if (present(p.Name) && present(p.token)) {
      record.name = p.Name;
      record.token = p.token;
    }
    fillVideoSource(p.VideoSourceConfiguration, record.videoSource);
    fillAudioSource(p.AudioSourceConfiguration, record.audioSource);
    if (const tt__VideoEncoderConfiguration *v = p.VideoEncoderConfiguration;
        v != nullptr && present(v->Name) && present(v->token) && v->Resolution != nullptr) {
      record.videoEncoder.token = v->token;
      record.videoEncoder.useCount = v->UseCount;
      record.videoEncoder.encoding = static_cast<int32_t>(v->Encoding);
      record.videoEncoder.height = v->Resolution->Height;
      record.videoEncoder.width = v->Resolution->Width;
      if (v->RateControl != nullptr) {
        record.videoEncoder.frameRateLimit =
            v->RateControl->FrameRateLimit < 0 ? 0 : v->RateControl->FrameRateLimit;
        record.videoEncoder.bitrateLimit = v->RateControl->BitrateLimit;
      }
    }
    if (const tt__AudioEncoderConfiguration *a = p.AudioEncoderConfiguration;
        a != nullptr && present(a->Name) && present(a->token)) {
      record.audioEncoder.token = a->token;
      record.audioEncoder.useCount = a->UseCount;
      record.audioEncoder.encoding =
          a->Encoding != nullptr ? static_cast<int32_t>(*a->Encoding) : 0;
    }
    fillAnalytics(p.VideoAnalyticsConfiguration, record.videoAnalytics);
    fillPtz(p.PTZConfiguration, record.ptz);
    profiles.push_back(record);
  }
  return 0;
}

int CMediaOnvif::getMedia2Profiles(std::list<COnvifMediaProfile> &profiles) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_media2Url, "getMedia2Profiles");
  if (int rc = call.open()) return rc;
  _ns1__GetProfiles req = {};
  char *all = call.dup("All");
  if (all == nullptr) return call.noMemory();
  req.__sizeType = 1;
  req.Type = &all;
  if (call.sign() != 0) return kOnvifFail;
  _ns1__GetProfilesResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___ns1__GetProfiles, &req, &rsp), "Get Profiles fail");
  if (rc != 0) return rc;
  if (rsp.__sizeProfiles <= 0 || rsp.Profiles == nullptr) {
    SDK_LOG(4, "Response GetProfiles is null, url : %s", UrlForLog(m_media2Url).c_str());
    return 0;
  }
  for (int i = 0; i < rsp.__sizeProfiles; ++i) {
    const ns1__MediaProfile &p = rsp.Profiles[i];
    COnvifMediaProfile record;
    record.fixed = p.fixed != nullptr && *p.fixed ? 1 : 0;
    if (present(p.Name) && present(p.token)) {
      record.name = p.Name;
      record.token = p.token;
    }
    if (const ns1__ConfigurationSet *set = p.Configurations) {
      fillVideoSource(set->VideoSource, record.videoSource);
      fillAudioSource(set->AudioSource, record.audioSource);
      if (const tt__VideoEncoder2Configuration *v = set->VideoEncoder;
          v != nullptr && present(v->Name) && present(v->token) && v->Resolution != nullptr &&
          present(v->Encoding)) {
        record.videoEncoder.token = v->token;
        record.videoEncoder.useCount = v->UseCount;
        record.videoEncoder.encoding = videoEncodingOf(v->Encoding, true);
        record.videoEncoder.height = v->Resolution->Height;
        record.videoEncoder.width = v->Resolution->Width;
        if (v->RateControl != nullptr) {
          record.videoEncoder.frameRateLimit = wholeFrameRate(v->RateControl->FrameRateLimit);
          record.videoEncoder.bitrateLimit = v->RateControl->BitrateLimit;
        }
      }
      if (const tt__AudioEncoder2Configuration *a = set->AudioEncoder;
          a != nullptr && present(a->Name) && present(a->token) && present(a->Encoding)) {
        record.audioEncoder.token = a->token;
        record.audioEncoder.useCount = a->UseCount;
        record.audioEncoder.encoding = audioEncodingOf(a->Encoding);
      }
      fillAnalytics(set->Analytics, record.videoAnalytics);
      fillPtz(set->PTZ, record.ptz);
    }
    profiles.push_back(record);
  }
  return 0;
}

int CMediaOnvif::getStreamUrl(const std::string &profileToken, int32_t streamType,
                              int32_t transport, std::string &uri) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getStreamUrl");
  if (int rc = call.open()) return rc;
  _trt__GetStreamUri req = {};
  req.StreamSetup = soap_new_tt__StreamSetup(call.soap());
  if (req.StreamSetup == nullptr) return call.noMemory();
  req.StreamSetup->Transport = soap_new_tt__Transport(call.soap());
  if (req.StreamSetup->Transport == nullptr) return call.noMemory();
  req.StreamSetup->Stream =
      streamType == 1 ? tt__StreamType__RTP_Multicast : tt__StreamType__RTP_Unicast;
  req.StreamSetup->Transport->Protocol = transport >= 1 && transport <= 4
                                             ? static_cast<tt__TransportProtocol>(transport - 1)
                                             : tt__TransportProtocol__RTSP;
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  if (call.sign() != 0) return kOnvifFail;
  _trt__GetStreamUriResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___trt__GetStreamUri, &req, &rsp), "Get stream url fail");
  if (rc != 0) return rc;
  if (rsp.MediaUri == nullptr) {
    SDK_LOG(3, "Responce Stream url is null, url : %s", UrlForLog(m_mediaUrl).c_str());
    return kOnvifFail;
  }
  if (rsp.MediaUri->Uri != nullptr) uri = rsp.MediaUri->Uri;
  return 0;
}

int CMediaOnvif::getMedia2StreamUrl(const std::string &profileToken, const std::string &protocol,
                                    std::string &uri) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_media2Url, "getMedia2StreamUrl");
  if (int rc = call.open()) return rc;
  _ns1__GetStreamUri req = {};
  req.Protocol = call.dup(protocol);
  req.ProfileToken = call.dup(profileToken);
  if (req.Protocol == nullptr || req.ProfileToken == nullptr) return call.noMemory();
  if (call.sign() != 0) return kOnvifFail;
  _ns1__GetStreamUriResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___ns1__GetStreamUri, &req, &rsp), "Get stream url fail");
  if (rc != 0) return rc;
  if (rsp.Uri == nullptr) {
    SDK_LOG(3, "Responce Stream url is null, url : %s", UrlForLog(m_media2Url).c_str());
    return kOnvifFail;
  }
  uri = rsp.Uri;
  return 0;
}

int CMediaOnvif::getSnapshotUrl(const std::string &profileToken, std::string &uri) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getSnapshotUrl");
  if (int rc = call.open()) return rc;
  _trt__GetSnapshotUri req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  if (call.sign() != 0) return kOnvifFail;
  _trt__GetSnapshotUriResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___trt__GetSnapshotUri, &req, &rsp),
                             "Get snapshot url fail");
  if (rc != 0) return rc;
  if (rsp.MediaUri == nullptr || rsp.MediaUri->Uri == nullptr || rsp.MediaUri->Uri[0] == '\0') {
    SDK_LOG(4, "Snapshot url is null, url : %s", UrlForLog(m_mediaUrl).c_str());
    return kOnvifInvalidArg;
  }
  uri = rsp.MediaUri->Uri;
  return 0;
}

int CMediaOnvif::setSynchronizationPoint(const std::string &profileToken) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "setSynchronizationPoint");
  if (int rc = call.open()) return rc;
  _trt__SetSynchronizationPoint req = {};
  req.ProfileToken = call.dup(profileToken);
  if (req.ProfileToken == nullptr) return call.noMemory();
  if (call.sign() != 0) return kOnvifFail;
  _trt__SetSynchronizationPointResponse rsp = {};
  return call.finish(call.invoke(soap_call___trt__SetSynchronizationPoint, &req, &rsp),
                     "Set synchronization point fail");
}

// ---- sources ----------------------------------------------------------------

int CMediaOnvif::getVideoSources(std::list<std::string> &tokens) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getVideoSources");
  if (int rc = call.start()) return rc;
  _trt__GetVideoSources req = {};
  _trt__GetVideoSourcesResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___trt__GetVideoSources, &req, &rsp),
                             "Get video Source fail");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeVideoSources && rsp.VideoSources != nullptr; ++i) {
    if (rsp.VideoSources[i].token != nullptr) tokens.push_back(rsp.VideoSources[i].token);
  }
  return 0;
}

int CMediaOnvif::getAudioSources(std::list<std::string> &tokens) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getAudioSources");
  if (int rc = call.start()) return rc;
  _trt__GetAudioSources req = {};
  _trt__GetAudioSourcesResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___trt__GetAudioSources, &req, &rsp),
                             "Get audio Source fail");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeAudioSources && rsp.AudioSources != nullptr; ++i) {
    if (rsp.AudioSources[i].token != nullptr) tokens.push_back(rsp.AudioSources[i].token);
  }
  return 0;
}

int CMediaOnvif::getAudioList(std::list<std::string> &tokens) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getAudioList");
  if (int rc = call.start()) return rc;
  _trt__GetAudioOutputs req = {};
  _trt__GetAudioOutputsResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___trt__GetAudioOutputs, &req, &rsp), "Get Audio List fail");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeAudioOutputs && rsp.AudioOutputs != nullptr; ++i) {
    if (rsp.AudioOutputs[i].token != nullptr) tokens.push_back(rsp.AudioOutputs[i].token);
  }
  return 0;
}

int CMediaOnvif::getVideoSourceConfigurations(std::list<tagTALVEXFishEyeInfo> &configurations) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getVideoSourceConfigurations");
  if (int rc = call.start()) return rc;
  _trt__GetVideoSourceConfigurations req = {};
  _trt__GetVideoSourceConfigurationsResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___trt__GetVideoSourceConfigurations, &req, &rsp),
                             "Get video Source fail");
  if (rc != 0) return rc;
  for (int i = 0; i < rsp.__sizeConfigurations && rsp.Configurations != nullptr; ++i) {
    const tt__VideoSourceConfiguration &c = rsp.Configurations[i];
    tagTALVEXFishEyeInfo record;
    if (c.token != nullptr) record.token = c.token;
    if (c.ViewMode != nullptr) record.viewMode = c.ViewMode;
    if (c.SourceToken != nullptr) record.sourceToken = c.SourceToken;
    configurations.push_back(record);
  }
  return 0;
}

int CMediaOnvif::getVideoEncoderCfgTr2(const std::string &configurationToken,
                                       std::list<COnvifVideoEncodeCfg> &configurations) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_media2Url, "getVideoEncoderCfgTr2");
  if (int rc = call.open()) return rc;
  _ns1__GetVideoEncoderConfigurations req = {};
  if (!configurationToken.empty()) {
    req.ConfigurationToken = call.dup(configurationToken);
    if (req.ConfigurationToken == nullptr) return call.noMemory();
  }
  if (call.sign() != 0) return kOnvifFail;
  _ns1__GetVideoEncoderConfigurationsResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___ns1__GetVideoEncoderConfigurations, &req, &rsp),
                  "Get video encoder cfg(media2) fail");
  if (rc != 0) return rc;
  if (rsp.__sizeConfigurations <= 0 || rsp.Configurations == nullptr) {
    SDK_LOG(4, "Response GetVideoEncoderConfigurations(media2) is null, url : %s",
            UrlForLog(m_media2Url).c_str());
    return 0;
  }
  for (int i = 0; i < rsp.__sizeConfigurations; ++i) {
    const tt__VideoEncoder2Configuration &c = rsp.Configurations[i];
    COnvifVideoEncodeCfg record;
    if (c.token != nullptr) record.token = c.token;
    if (c.Resolution != nullptr) {
      record.height = c.Resolution->Height;
      record.width = c.Resolution->Width;
    }
    if (c.RateControl != nullptr) {
      record.frameRateLimit = wholeFrameRate(c.RateControl->FrameRateLimit);
      record.bitrateLimit = c.RateControl->BitrateLimit;
      if (c.RateControl->ConstantBitRate != nullptr) {
        record.constantBitRate = *c.RateControl->ConstantBitRate ? 1 : 0;
      }
    }
    record.useCount = c.UseCount;
    record.quality = c.Quality;
    if (c.Encoding != nullptr) record.encoding = videoEncodingOf(c.Encoding, false);
    if (c.GovLength != nullptr) record.govLength = *c.GovLength;
    configurations.push_back(record);
  }
  return 0;
}

// ---- video encoder configuration ------------------------------------------

int CMediaOnvif::getVideoEncoderCfg(const std::string &token, COnvifVideoEncodeCfg &cfg) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getVideoEncoderCfg");
  if (int rc = call.open()) return rc;
  _trt__GetVideoEncoderConfiguration req = {};
  req.ConfigurationToken = call.dup(token);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  if (call.sign() != 0) return kOnvifFail;
  _trt__GetVideoEncoderConfigurationResponse rsp = {};
  const int rc = call.finish(call.invoke(soap_call___trt__GetVideoEncoderConfiguration, &req, &rsp),
                             "Get video encoder cfg fail");
  if (rc != 0) return rc;
  const tt__VideoEncoderConfiguration *c = rsp.Configuration;
  if (c == nullptr) {
    SDK_LOG(4,
            "getVideoEncoderCfg, stGetVideoEncoderConfigResponse.Configuration is NULL, url : %s",
            UrlForLog(m_mediaUrl).c_str());
    return 0;
  }
  if (c->Resolution != nullptr) {
    cfg.width = c->Resolution->Width;
    cfg.height = c->Resolution->Height;
  }
  if (c->RateControl != nullptr) {
    cfg.frameRateLimit = c->RateControl->FrameRateLimit < 0 ? 0 : c->RateControl->FrameRateLimit;
    cfg.bitrateLimit = c->RateControl->BitrateLimit;
  }
  cfg.useCount = c->UseCount;
  cfg.quality = c->Quality;
  cfg.encoding = static_cast<int32_t>(c->Encoding);
  cfg.govLength = 0;
  if (c->Encoding == tt__VideoEncoding__MPEG4 && c->MPEG4 != nullptr) {
    cfg.govLength = c->MPEG4->GovLength;
  } else if (c->Encoding == tt__VideoEncoding__H264 && c->H264 != nullptr) {
    cfg.govLength = c->H264->GovLength;
  }
  return 0;
}

int CMediaOnvif::getVideoEncoderCfgOptions(const std::string &token,
                                           COnvifVideoEncoderOptions &options) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "getVideoEncoderCfgOptions");
  if (int rc = call.open()) return rc;
  _trt__GetVideoEncoderConfigurationOptions req = {};
  req.ConfigurationToken = call.dup(token);
  if (req.ConfigurationToken == nullptr) return call.noMemory();
  if (call.sign() != 0) return kOnvifFail;
  _trt__GetVideoEncoderConfigurationOptionsResponse rsp = {};
  const int rc =
      call.finish(call.invoke(soap_call___trt__GetVideoEncoderConfigurationOptions, &req, &rsp),
                  "Add video encoder fail");
  if (rc != 0) return rc;
  const tt__VideoEncoderConfigurationOptions *o = rsp.Options;
  if (o == nullptr) return 0;
  fillRange(o->QualityRange, options.qualityRange);
  const tt__VideoEncoderOptionsExtension *ext = o->Extension;
  if (o->H264 != nullptr) {
    fillResolutions(o->H264->__sizeResolutionsAvailable, o->H264->ResolutionsAvailable,
                    options.h264);
    fillRange(o->H264->GovLengthRange, options.h264.govLengthRange);
    fillRange(o->H264->FrameRateRange, options.h264.frameRateRange);
    fillRange(o->H264->EncodingIntervalRange, options.h264.encodingIntervalRange);
    fillBitrate(ext != nullptr ? ext->H264 : nullptr, options.h264.bitrateRange);
  }
  if (o->MPEG4 != nullptr) {
    fillResolutions(o->MPEG4->__sizeResolutionsAvailable, o->MPEG4->ResolutionsAvailable,
                    options.mpeg4);
    fillRange(o->MPEG4->GovLengthRange, options.mpeg4.govLengthRange);
    fillRange(o->MPEG4->FrameRateRange, options.mpeg4.frameRateRange);
    fillRange(o->MPEG4->EncodingIntervalRange, options.mpeg4.encodingIntervalRange);
    fillBitrate(ext != nullptr ? ext->MPEG4 : nullptr, options.mpeg4.bitrateRange);
  }
  if (o->JPEG != nullptr) {
    fillResolutions(o->JPEG->__sizeResolutionsAvailable, o->JPEG->ResolutionsAvailable,
                    options.jpeg);
    fillRange(o->JPEG->FrameRateRange, options.jpeg.frameRateRange);
    fillRange(o->JPEG->EncodingIntervalRange, options.jpeg.encodingIntervalRange);
    fillBitrate(ext != nullptr ? ext->JPEG : nullptr, options.jpeg.bitrateRange);
  }
  return 0;
}

// Read, modify, write: everything the caller does not set goes back as the
// device sent it, its codec element and profile included.
int CMediaOnvif::setVideoEncoderCfg(const std::string &token, const COnvifVideoEncodeCfg &cfg) {
  COnvifCall call(*this, OnvifNamespaceSet::kMedia, m_mediaUrl, "setVideoEncoderCfg");
  if (int rc = call.open()) return rc;
  struct soap *soap = call.soap();
  _trt__GetVideoEncoderConfiguration getReq = {};
  getReq.ConfigurationToken = call.dup(token);
  if (getReq.ConfigurationToken == nullptr) return call.noMemory();
  if (call.sign() != 0) return kOnvifFail;
  _trt__GetVideoEncoderConfigurationResponse getRsp = {};
  int rc = call.finish(call.invoke(soap_call___trt__GetVideoEncoderConfiguration, &getReq, &getRsp),
                       "Set Video Encoder cfg fail");
  if (rc != 0) return rc;
  tt__VideoEncoderConfiguration *c = getRsp.Configuration;
  if (c == nullptr) {
    // Nothing to modify: writing a made-up configuration would reset the
    // device's other settings.
    SDK_LOG(4, "setVideoEncoderCfg, Configuration is NULL, url : %s",
            UrlForLog(m_mediaUrl).c_str());
    return kOnvifFail;
  }
  if (c->RateControl != nullptr) {
    c->RateControl->FrameRateLimit = cfg.frameRateLimit;
    c->RateControl->BitrateLimit = cfg.bitrateLimit;
  } else {
    c->RateControl = soap_new_tt__VideoRateControl(soap);
    if (c->RateControl == nullptr) return call.noMemory();
    c->RateControl->FrameRateLimit = cfg.frameRateLimit;
    c->RateControl->EncodingInterval = 0;
    c->RateControl->BitrateLimit = cfg.bitrateLimit;
  }
  if (c->Resolution != nullptr) {
    c->Resolution->Width = cfg.width;
    c->Resolution->Height = cfg.height;
  }
  c->Quality = cfg.quality;
  c->Encoding = static_cast<tt__VideoEncoding>(cfg.encoding);
  if (cfg.govLength != 0) {
    if (c->Encoding == tt__VideoEncoding__MPEG4) {
      if (c->MPEG4 == nullptr) {
        c->MPEG4 = soap_new_tt__Mpeg4Configuration(soap);
        if (c->MPEG4 == nullptr) return call.noMemory();
        c->MPEG4->Mpeg4Profile = tt__Mpeg4Profile__SP;
      }
      c->MPEG4->GovLength = cfg.govLength;
    } else if (c->Encoding == tt__VideoEncoding__H264) {
      if (c->H264 == nullptr) {
        c->H264 = soap_new_tt__H264Configuration(soap);
        if (c->H264 == nullptr) return call.noMemory();
        c->H264->H264Profile = tt__H264Profile__Baseline;
      }
      c->H264->GovLength = cfg.govLength;
    }
  }
  if (call.sign() != 0) return kOnvifFail;
  _trt__SetVideoEncoderConfiguration setReq = {};
  setReq.Configuration = c;
  setReq.ForcePersistence = true;
  _trt__SetVideoEncoderConfigurationResponse setRsp = {};
  return call.finish(call.invoke(soap_call___trt__SetVideoEncoderConfiguration, &setReq, &setRsp),
                     "Add video encoder fail");
}

}  // namespace ns_RirIRE
