// The ONVIF device object's maker and type from the scopes, and its channel
// and output tables from video sources and media profiles.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "sdk/base/address.h"
#include "sdk/base/log.h"
#include "sdk/onvif/net_onvif.h"

namespace ns_RirIRE {

namespace {

const std::string kScopePrefix = "onvif://www.onvif.org/";

// Each distinct source token of the profiles, in profile order.
template <typename Pick>
std::list<std::string> sourcesOf(const std::list<COnvifMediaProfile> &profiles, Pick pick) {
  // Order matters as much as uniqueness: the channel builder numbers channels by position, so
  // profiles with sources A, B, A give A, B and thus channels 1 and 2. Profiles with no source of
  // this kind have an empty token and are skipped.
  std::list<std::string> tokens;
  for (const COnvifMediaProfile &p : profiles) {
    const std::string &token = pick(p);
    if (!token.empty() && std::find(tokens.begin(), tokens.end(), token) == tokens.end()) {
      tokens.push_back(token);
    }
  }
  return tokens;
}

}  // namespace

// Finds the device type by substring search over all scopes joined together. When nothing matches,
// type and manufacturer keep the values they had and the result is still 0, so the return value
// does not tell whether the device was recognised.
int32_t CNetOnvif::parseScopes() {
  std::string joined;
  {
    CReadLockGuard guard(m_scopesLock);
    if (m_vecScopes.empty()) return 0;
    for (const std::string &scope : m_vecScopes) joined += scope;
  }
  auto has = [&joined](const std::string &text) { return joined.find(text) != std::string::npos; };
  // All four markers must be present. "type/IPC" is also the beginning of "type/IPC_ACS" and
  // "type/IPC/Economic_FishEye", so the more specific types pass this test too and are told apart
  // inside; the plain type is what remains.
  if (has(kScopePrefix + "register_status") && has(kScopePrefix + "register_server") &&
      has(kScopePrefix + "regist_id") && has(kScopePrefix + "type/IPC")) {
    if (has(kScopePrefix + "type/IPC/Economic_FishEye")) {
      m_dwDeviceType = kTypeEconomicFishEye;
    } else if (has(kScopePrefix + "type/IPC_ACS")) {
      m_dwDeviceType = kTypeIPCAccess;
    } else {
      m_dwDeviceType = kTypeMakerIPC;
    }
    m_dwManufacturer = 1;
    return 0;
  }
  // Searched in order, and the first hit decides the type when a device announces several. The
  // entries without the prefix match anywhere in the joined text.
  const struct {
    std::string text;
    int32_t type;
  } kTable[] = {
      {kScopePrefix + "type/Economic_FishEye", kTypeEconomicFishEye},
      {kScopePrefix + "type/FishEyeIPC", kTypeFishEye},
      {kScopePrefix + "type/Net_Video_Recorder", kTypeRecorder},
      {"Network_Video_Decoder", kTypeDecoder},
      {"Digital_Media_Controller", kTypeMediaController},
      {"Network_Video_Encoder", kTypeEncoder},
      {"Network_VMS", kTypeVms},
      {"Media_Send_Controller", kTypeMediaSend},
  };
  for (const auto &entry : kTable) {
    if (has(entry.text)) {
      m_dwDeviceType = entry.type;
      m_dwManufacturer = 1;
      return 0;
    }
  }
  return 0;
}

// Reads the channel count a device announces in its scopes, for example 16 from
// "VideoSourceNumber/16". With several such scopes the last believable one counts. With none, 0 is
// stored, which the table builders and getVideoChnNum take as "not known" and replace by the size
// of the channel table.
int32_t CNetOnvif::getVideoSourceNum() {
  const std::string path = kScopePrefix + "VideoSourceNumber/";
  CReadLockGuard guard(m_scopesLock);
  if (m_vecScopes.empty()) {
    SDK_LOG(4, "Get video Source num fail, scopes is empty, %s", logContext().c_str());
    return -1;
  }
  int32_t number = 0;
  for (const std::string &scope : m_vecScopes) {
    const size_t at = scope.find(path);
    if (at == std::string::npos) continue;
    // At most seven characters are taken, which bounds the number parsed; substr stops by itself
    // at the end of a shorter scope.
    const std::string text = scope.substr(at + path.size(), 7);
    const int32_t value = SafeAtoi(text.c_str());
    // A count no device has would only make the channel queries ask for a
    // huge array: such a scope is not believed.
    if (value < 0 || value > kMaxVideoSourceNumber) continue;
    number = value;
  }
  m_dwVideoSourceNum = number;
  return 0;
}

// A camera with only Media2 has no Media service to list its sources: its
// Media2 profiles name them.
int32_t CNetOnvif::getMedia2OnlyChnInfo() {
  std::list<COnvifMediaProfile> profiles;
  const int32_t ret = m_onvifManager.getMedia2Profiles(profiles);
  if (ret != 0) {
    SDK_LOG(4, "Get media2profiles fail, retcode : %d, %s", ret, logContext().c_str());
    return ret;
  }
  // Set only once the Media2 profiles have arrived, so a failed query leaves the flag as it was.
  m_onvifManager.setIsMedia2Login(true);
  const std::list<std::string> video = sourcesOf(
      profiles,
      [](const COnvifMediaProfile &p) -> const std::string & { return p.videoSource.sourceToken; });
  const std::list<std::string> audio = sourcesOf(
      profiles,
      [](const COnvifMediaProfile &p) -> const std::string & { return p.audioSource.sourceToken; });
  buildOrdinaryChannels(audio, video, profiles);
  return 0;
}

// Queries the device first and touches the channel table only at the end, so each failure return
// leaves the earlier table in place.
int32_t CNetOnvif::getSourceChnInfo() {
  if (m_onvifManager.getMediaUrl().empty() && !m_onvifManager.getMedia2Url().empty()) {
    return getMedia2OnlyChnInfo();
  }
  const int32_t type = m_dwDeviceType;
  const bool withProfiles = type != kTypeMediaController && type != kTypeMediaSend;
  const bool media2 = !m_onvifManager.getMedia2Url().empty();
  // The sources, the profiles and a fisheye's view modes need nothing of
  // each other: they are asked for at the same time.
  std::list<std::string> video;
  std::list<std::string> audio;
  std::list<COnvifMediaProfile> profiles;
  std::list<tagTALVEXFishEyeInfo> fishEye;
  int32_t videoRet = 0;
  int32_t audioRet = 0;
  int32_t profilesRet = 0;
  int32_t fishEyeRet = 0;
  bool viaMedia2 = false;
  // The lambdas write to this function's locals by reference, each to variables of its own, so
  // they need no lock among themselves. The results are read straight after together(), which
  // therefore must not return before every call has finished.
  std::vector<std::function<void()>> calls = {
      [&] { videoRet = m_onvifManager.getVideoSources(video); },
      [&] { audioRet = m_onvifManager.getAudioSources(audio); }};
  if (withProfiles) {
    calls.push_back([&] {
      if (media2) {
        profilesRet = m_onvifManager.getMedia2Profiles(profiles);
        if (profilesRet == 0) {
          viaMedia2 = true;
          return;
        }
        // Media2 failing is not final: the older Media service is asked next and its result
        // replaces this code. The list is emptied first so that nothing left by the failed call
        // mixes with the second answer.
        SDK_LOG(2, "Get media2profiles fail, retcode : %d, %s", profilesRet, logContext().c_str());
        profiles.clear();
      }
      profilesRet = m_onvifManager.getProfiles(profiles);
    });
  }
  if (type == kTypeFishEye) {
    calls.push_back([&] { fishEyeRet = m_onvifManager.getVideoSourceConfigurations(fishEye); });
  }
  m_onvifManager.link().together(calls);

  // Results are judged in a fixed order, whichever call finished first, so if several failed the
  // video sources' code is the one returned.
  if (videoRet != 0) {
    SDK_LOG(4, "Get video source fail, retcode : %d, %s", videoRet, logContext().c_str());
    return videoRet;
  }
  if (audioRet != 0) {
    SDK_LOG(4, "Get audio source fail, retcode : %d, %s", audioRet, logContext().c_str());
    // Missing audio does not fail the query; the channels are built without audio tokens.
    audio.clear();
  }
  if (withProfiles) {
    if (profilesRet != 0) {
      SDK_LOG(4, "Get profiles fail, retcode : %d, %s", profilesRet, logContext().c_str());
      return profilesRet;
    }
    if (viaMedia2) m_onvifManager.setIsMedia2Login(true);
  }
  std::string mode;
  if (type == kTypeFishEye) {
    if (fishEyeRet != 0) {
      SDK_LOG(4, "Get video source Configuration fail, retcode : %d, %s", fishEyeRet,
              logContext().c_str());
      return fishEyeRet;
    }
    // The first configuration's view mode stands for the whole device. For other device types the
    // mode stays empty, which leads to the ordinary table below.
    if (!fishEye.empty()) mode = fishEye.front().viewMode;
  }
  if (mode == "Fisheye" || mode == "Quad" || mode == "180Panorama" || mode == "360Panorama") {
    buildFishEyeChannels(audio, fishEye, profiles);
  } else {
    buildOrdinaryChannels(audio, video, profiles);
  }
  return 0;
}

void CNetOnvif::buildOrdinaryChannels(const std::list<std::string> &audio,
                                      const std::list<std::string> &video,
                                      const std::list<COnvifMediaProfile> &profiles) {
  {
    CWriteLockGuard guard(m_videoInLock);
    m_mapVideoIn.clear();
    int32_t number = 1;
    for (const std::string &token : video) {
      CVideoIn &in = m_mapVideoIn[number];
      in.videoSourceToken = token;
      in.channelID = number;
      ++number;
    }
    // A count announced in the scopes wins over the table's size: with 4 announced and 2 sources
    // listed, the table has 2 entries and the number stays 4.
    if (m_dwVideoSourceNum <= 0) m_dwVideoSourceNum = static_cast<int32_t>(m_mapVideoIn.size());
  }
  // Called after the block above has released m_videoInLock, because attachAudioAndProfiles takes
  // the same lock for writing itself.
  attachAudioAndProfiles(audio, profiles);
}

void CNetOnvif::buildFishEyeChannels(const std::list<std::string> &audio,
                                     const std::list<tagTALVEXFishEyeInfo> &fishEye,
                                     const std::list<COnvifMediaProfile> &profiles) {
  {
    CWriteLockGuard guard(m_videoInLock);
    m_mapVideoIn.clear();
    int32_t number = 1;
    // Here a channel stands for a video source configuration, not for a source from the source
    // list, which this path does not use.
    for (const tagTALVEXFishEyeInfo &cfg : fishEye) {
      CVideoIn &in = m_mapVideoIn[number];
      in.videoSourceToken = cfg.sourceToken;
      in.channelID = number;
      ++number;
    }
    if (m_dwVideoSourceNum <= 0) m_dwVideoSourceNum = static_cast<int32_t>(m_mapVideoIn.size());
  }
  attachAudioAndProfiles(audio, profiles);
}

// Expects the video channels to be in the table already: audio tokens are paired with them by
// number, profiles by video source token.
void CNetOnvif::attachAudioAndProfiles(const std::list<std::string> &audio,
                                       const std::list<COnvifMediaProfile> &profiles) {
  CWriteLockGuard guard(m_videoInLock);
  const int32_t type = m_dwDeviceType;
  const bool recorder = type == kTypeRecorder || type == kTypeRecorder2;
  int32_t number = 1;
  // Surplus audio on such a recorder starts at channel 0. With 5 audio and 4 video sources, the
  // first audio token gets a new channel 0 and the other four pair with channels 1 to 4.
  if (recorder && m_dwManufacturer == 1 && audio.size() > m_mapVideoIn.size()) number = 0;
  for (const std::string &token : audio) {
    auto it = m_mapVideoIn.find(number);
    // Only recorders gain channels that carry audio alone; on other devices an audio token without
    // a matching channel is dropped.
    if (it == m_mapVideoIn.end() && recorder) {
      it = m_mapVideoIn.emplace(number, CVideoIn()).first;
      it->second.channelID = number;
    }
    if (it != m_mapVideoIn.end()) it->second.audioSourceToken = token;
    ++number;
  }
  for (const COnvifMediaProfile &profile : profiles) {
    for (auto &entry : m_mapVideoIn) {
      CVideoIn &in = entry.second;
      if (in.videoSourceToken != profile.videoSource.sourceToken) continue;
      CVideoInParam param;
      param.profileToken = profile.token;
      param.profileName = profile.name;
      // The stream type is the profile's position within its channel, taken before the push: the
      // first profile of a source becomes 0, the second 1. The order of the device's profile list
      // thus decides it.
      param.streamType = static_cast<int32_t>(in.streams.size());
      param.videoEncoder = profile.videoEncoder;
      param.audioEncoder = profile.audioEncoder;
      param.videoAnalytics = profile.videoAnalytics;
      param.ptz = profile.ptz;
      param.videoSourceCfgToken = profile.videoSource.token;
      in.streams.push_back(param);
      // Reached only for a channel with at least one profile; the others keep their initial
      // status.
      in.status = 1;
      in.ptzSupported = false;
      // A profile belongs to one channel only, the lowest-numbered with its source token.
      break;
    }
  }
}

void CNetOnvif::buildVideoOutputs(const std::list<std::string> &tokens) {
  CWriteLockGuard guard(m_videoOutLock);
  for (const std::string &token : tokens) {
    // Numbering goes on from the entries already present, since the table is not cleared here:
    // after two outputs the next is 3.
    const int32_t number = static_cast<int32_t>(m_mapVideoOut.size()) + 1;
    m_mapVideoOut.emplace(number, CVideoOut{token});
  }
}

// Prefers the stored count and falls back to the table's size, which it then stores. The result
// can exceed the number of table entries, so it is no proof that a channel of that number exists.
int32_t CNetOnvif::getVideoChnNum() {
  int32_t count = 0;
  {
    CReadLockGuard guard(m_videoInLock);
    count = static_cast<int32_t>(m_mapVideoIn.size());
  }
  int32_t known = m_dwVideoSourceNum;
  if (known > 0) return known;
  m_dwVideoSourceNum = count;
  return count;
}

int32_t CNetOnvif::getVideoOutNum() {
  CReadLockGuard guard(m_videoOutLock);
  return static_cast<int32_t>(m_mapVideoOut.size());
}

// Accepts either a video source configuration token or a video source token. Channels are tried in
// ascending order, both kinds on each, before the next one.
int32_t CNetOnvif::getChnIDByToken(const std::string &token) {
  CReadLockGuard guard(m_videoInLock);
  for (const auto &entry : m_mapVideoIn) {
    for (const CVideoInParam &param : entry.second.streams) {
      if (param.videoSourceCfgToken == token) return entry.first;
    }
    if (entry.second.videoSourceToken == token) return entry.first;
  }
  return -1;
}

int32_t CNetOnvif::findChannelByAudioToken(const std::string &token) {
  CReadLockGuard guard(m_videoInLock);
  for (const auto &entry : m_mapVideoIn) {
    if (entry.second.audioSourceToken == token) return entry.first;
  }
  // Not found is -1 rather than 0, because 0 can be a recorder's audio channel.
  return -1;
}

}  // namespace ns_RirIRE
