// The caller's data callbacks of a media session and the trampolines that
// turn the player's records into the caller's.
#include <utility>

#include "player/core/module_render.h"
#include "sdk/base/log.h"
#include "sdk/media/media_callbacks.h"
#include "sdk/media/media_lib_calls.h"
#include "sdk/media/net_media.h"

namespace ns_RirIRE {

namespace {

u32 PlayerLastError() { return MediaLib().TQPlayer_GetLastError(); }

// Log texts of one setter: open fail, open succeed, close fail, close
// succeed (null: none), done.
struct CallBackTexts {
  const char *openFail;
  const char *openOk;
  const char *closeFail;
  const char *closeOk;
  const char *done;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// The player's answer to a registration, logged; 0 or the converted code.
int RegistrationResult(BOOL registered, bool opening, const CallBackTexts &texts, u32 port,
                       void *handle, const char *function) {
  if (!registered) {
    const u32 err = PlayerLastError();
    SDK_LOG_AS(4, function, opening ? texts.openFail : texts.closeFail, static_cast<int>(err),
               static_cast<int>(port), handle);
    return convertMediaErrorCode(static_cast<int32_t>(err));
  }
  const char *okText = opening ? texts.openOk : texts.closeOk;
  if (okText != nullptr) {
    SDK_LOG_AS(4, function, okText, static_cast<int>(port), handle);
  }
  return 0;
}

void LogDone(const CallBackTexts &texts, void *handle, const char *function) {
  SDK_LOG_AS(4, function, texts.done, handle);
}

#pragma GCC diagnostic pop

const CallBackTexts kPlayDataTexts = {
    "setPlayDataCallBack open fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayDataCallBack open succeed, TQPlayer port : %d, playHandle : %p",
    "setPlayDataCallBack close fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayDataCallBack close succeed, TQPlayer port : %d, playHandle : %p",
    "Set play data call back succeed, playHandle : %p"};
const CallBackTexts kParseTexts = {
    "setPlayParseCB open fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayParseCB open succeed, TQPlayer port : %d, playHandle : %p",
    "setPlayParseCB close fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayParseCB close succeed, TQPlayer port : %d, playHandle : %p",
    "Set play parse call back succeed, playHandle : %p"};
const CallBackTexts kDecodeVideoTexts = {
    "setPlayDecodeVideoCB open fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayDecodeVideoCB open succeed, TQPlayer port : %d, playHandle : %p",
    "setPlayDecodeVideoCB close fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayDecodeVideoCB close succeed, TQPlayer port : %d, playHandle : %p",
    "Set play decode video call back succeed, playHandle : %p"};
const CallBackTexts kDecodeAudioTexts = {
    "setPlayDecodeAudioCB open fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayDecodeAudioCB open succeed, TQPlayer port : %d, playHandle : %p",
    "setPlayDecodeAudioCB close fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "setPlayDecodeAudioCB close succeed, TQPlayer port : %d, playHandle : %p",
    "Set play decode audio call back succeed, playHandle : %p"};
const CallBackTexts kParseVoiceTexts = {
    "SetParseVoiceDataCB open fail, retcode : %d, TQPlayer port : %d, playHandle : %p",
    "SetParseVoiceDataCB open succeed, TQPlayer port : %d, playHandle : %p",
    "SetParseVoiceDataCB close fail, retcode : %d, TQPlayer port : %d, playHandle : %p", nullptr,
    "Set play parse video call back succeed, playHandle : %p"};

}  // namespace

// A callback and its user data as one pair, read under the lock they are set
// under.
template <typename F>
static std::pair<F, void *> CallbackOf(std::mutex &lock, const F &callBack, void *const &user) {
  std::lock_guard<std::mutex> guard(lock);
  return {callBack, user};
}

int CNetMedia::setPlayDataCB(fPlayDataCallBack callBack, bool continueFlag, void *userData) {
  const bool opening = callBack != nullptr;
  const BOOL registered = MediaLib().TQPlayer_SetSourceMediaDataCB(
      port32(), opening ? &CNetMedia::playDataCallBack : nullptr, continueFlag ? 1 : 0, this);
  const int ret = RegistrationResult(registered, opening, kPlayDataTexts, port32(), this, __func__);
  if (ret != 0) return ret;
  {
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_pfnPlayDataCB = callBack;
    m_lpPlayDataUserData = userData;
  }
  LogDone(kPlayDataTexts, this, __func__);
  return 0;
}

int CNetMedia::setPlayParseCB(fPlayParseCallBack callBack, bool continueFlag, void *userData) {
  const bool opening = callBack != nullptr;
  const BOOL registered = MediaLib().TQPlayer_SetParseVideoDataCB(
      port32(), opening ? &CNetMedia::parseVideoCallBack : nullptr, continueFlag ? 1 : 0, this);
  const int ret = RegistrationResult(registered, opening, kParseTexts, port32(), this, __func__);
  if (ret != 0) return ret;
  {
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_pfnParseVideoCB = callBack;
    m_lpParseVideoUserData = userData;
  }
  LogDone(kParseTexts, this, __func__);
  return 0;
}

int CNetMedia::setPlayDecodeVideoCB_V30(fDecodeVideoCallBackV30 callBack, bool continueFlag,
                                        void *userData) {
  const bool opening = callBack != nullptr;
  const BOOL registered = MediaLib().TQPlayer_SetDecodeVideoMediaDataCB(
      port32(), opening ? &CNetMedia::decodeVideoCallBack : nullptr, continueFlag ? 1 : 0, this);
  const int ret =
      RegistrationResult(registered, opening, kDecodeVideoTexts, port32(), this, __func__);
  if (ret != 0) return ret;
  {
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_pfnDecodeVideoCBV30 = callBack;
    m_lpDecodeVideoUserData = userData;
  }
  LogDone(kDecodeVideoTexts, this, __func__);
  return 0;
}

int CNetMedia::setPlayDecodeAudioCB(fDecodeAudioCallBack callBack, bool continueFlag,
                                    void *userData) {
  const bool opening = callBack != nullptr;
  const BOOL registered = MediaLib().TQPlayer_SetDecodeAudioMediaDataCB(
      port32(), opening ? &CNetMedia::decodeAudioCallBack : nullptr, continueFlag ? 1 : 0, this);
  const int ret =
      RegistrationResult(registered, opening, kDecodeAudioTexts, port32(), this, __func__);
  if (ret != 0) return ret;
  {
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_pfnDecodeAudioCB = callBack;
    m_lpDecodeAudioUserData = userData;
  }
  LogDone(kDecodeAudioTexts, this, __func__);
  return 0;
}

int CNetMedia::setParseVoiceDataCB(fParseVoiceCallBack callBack, bool continueFlag,
                                   void *userData) {
  const bool opening = callBack != nullptr;
  const BOOL registered = MediaLib().TQPlayer_SetParseVoiceDataCB(
      port32(), opening ? &CNetMedia::parseVoiceCallBack : nullptr, continueFlag ? 1 : 0, this);
  const int ret =
      RegistrationResult(registered, opening, kParseVoiceTexts, port32(), this, __func__);
  if (ret != 0) return ret;
  {
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_pfnParseVoiceCB = callBack;
    m_lpParseVoiceUserData = userData;
  }
  LogDone(kParseVoiceTexts, this, __func__);
  return 0;
}

int32_t CNetMedia::convertParseVideoFormat(uint32_t playerCodec) {
  switch (playerCodec) {
    case 0:
    case 1:
    case 3: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return static_cast<int32_t>(playerCodec);
  }
}

void CNetMedia::playDataCallBack(uint32_t /*port*/, uint8_t *data, uint32_t length, uint32_t kind,
                                 void *user, uint32_t /*reserved*/) {
  auto *media = static_cast<CNetMedia *>(user);
  if (media == nullptr) return;
  auto [callBack, userData] =
      CallbackOf(media->m_callbackLock, media->m_pfnPlayDataCB, media->m_lpPlayDataUserData);
  if (callBack == nullptr) return;
  callBack(media, data, static_cast<int32_t>(length), static_cast<int32_t>(kind), userData);
}

void CNetMedia::parseVideoCallBack(uint32_t /*port*/, TQPLAYER_PARSE_VIDEO_DATA_S *data, void *user,
                                   void * /*reserved*/) {
  auto *media = static_cast<CNetMedia *>(user);
  if (media == nullptr || data == nullptr) return;
  auto [callBack, userData] =
      CallbackOf(media->m_callbackLock, media->m_pfnParseVideoCB, media->m_lpParseVideoUserData);
  if (callBack == nullptr) return;
  tagTALVEXParseVideoData record{};
  record.pucData = data->pucData;
  record.dwDataLen = static_cast<int32_t>(data->ulLen);
  record.dwFrameType = data->lFrameType;
  record.dwVideoFormat = convertParseVideoFormat(data->enVideoType);
  record.dwValue1 = static_cast<int32_t>(data->ulReserved[0]);
  record.dwValue2 = static_cast<int32_t>(data->ulReserved[1]);
  record.tTimeStamp = static_cast<int64_t>(data->u64TimeStamp);
  record.lValue3 = static_cast<int64_t>(data->ulPlayTime);
  callBack(media, &record, userData);
}

void CNetMedia::decodeVideoCallBack(uint32_t /*port*/, TQPLAYER_PICTURE_DATA_S *data, void *user,
                                    void * /*extra*/) {
  auto *media = static_cast<CNetMedia *>(user);
  if (media == nullptr || data == nullptr) return;
  fDecodeVideoCallBack callBackV1 = nullptr;
  fDecodeVideoCallBackV30 callBackV30 = nullptr;
  void *userData = nullptr;
  {
    std::lock_guard<std::mutex> guard(media->m_callbackLock);
    callBackV1 = media->m_pfnDecodeVideoCB;
    callBackV30 = media->m_pfnDecodeVideoCBV30;
    userData = media->m_lpDecodeVideoUserData;
  }
  if (callBackV1 != nullptr) {
    tagTALVEXPictureData record{};
    for (int i = 0; i < 4; ++i) {
      record.pucData[i] = data->pucData[i];
      record.dwLineSize[i] = data->lLineSize[i];
    }
    record.dwPicHeight = static_cast<int32_t>(data->ulHeight);
    record.dwPicWidth = static_cast<int32_t>(data->ulWidth);
    record.tTimeStamp = static_cast<int64_t>(data->u64TimeStamp);
    callBackV1(media, &record, userData);
  }
  if (callBackV30 != nullptr) {
    tagTALVEXPictureDataV30 record{};
    for (int i = 0; i < 4; ++i) {
      record.pucData[i] = data->pucData[i];
      record.dwLineSize[i] = data->lLineSize[i];
    }
    record.dwPicHeight = static_cast<int32_t>(data->ulHeight);
    record.dwPicWidth = static_cast<int32_t>(data->ulWidth);
    record.dwFrameRate = static_cast<int32_t>(data->ulFrameRate);
    record.tTimeStamp = static_cast<int64_t>(data->u64TimeStamp);
    record.dwPicType = data->enBufferType;
    record.lpPixelBuffer = data->hPixelBuffer;
    record.dwExtValue1 = data->lReserved[0];
    record.dwExtValue2 = data->lReserved[1];
    record.dwPlayTime = data->ulPlayTime;
    record.byColorRange = data->ucColorRange;
    record.byColorSpace = data->ucColorSpace;
    callBackV30(media, &record, userData);
  }
}

void CNetMedia::decodeAudioCallBack(uint32_t /*port*/, TQPLAYER_WAVE_DATA_S *data, void *user,
                                    void * /*reserved*/) {
  auto *media = static_cast<CNetMedia *>(user);
  if (media == nullptr || data == nullptr) return;
  auto [callBack, userData] =
      CallbackOf(media->m_callbackLock, media->m_pfnDecodeAudioCB, media->m_lpDecodeAudioUserData);
  if (callBack == nullptr) return;
  tagTALVEXWaveData record{};
  record.pucData = data->pucData;
  record.dwDataLen = static_cast<int32_t>(data->ulLen);
  record.dwSampleRate = static_cast<int32_t>(data->enSampleRate);
  callBack(media, &record, userData);
}

void CNetMedia::parseVoiceCallBack(uint32_t /*port*/, TQPLAYER_WAVE_DATA_S *data, void *user,
                                   void *reserved) {
  auto *media = static_cast<CNetMedia *>(user);
  if (media == nullptr || data == nullptr) return;
  auto [callBack, userData] =
      CallbackOf(media->m_callbackLock, media->m_pfnParseVoiceCB, media->m_lpParseVoiceUserData);
  if (callBack == nullptr) return;
  tagTALVEXWaveData record{};
  record.pucData = data->pucData;
  record.dwDataLen = static_cast<int32_t>(data->ulLen);
  record.dwSampleRate = static_cast<int32_t>(data->enSampleRate);
  callBack(media, &record, userData, static_cast<int32_t>(reinterpret_cast<intptr_t>(reserved)));
}

}  // namespace ns_RirIRE
