// The media family's audio requests: the talk address, the voice broadcast
// group, file import, key-frame request and the device's audio input.
#include <cstring>
#include <iterator>
#include <string>

#include "sdk/records/talvex_media_av_records.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"

namespace ns_RirIRE {

using zeze_av::addNumber;
using zeze_av::arrayOf;
using zeze_av::boundedSize;
using zeze_av::Reply;

namespace {

cJSON *channelIds(const tagTALVEXBroadcastChlList &list) {
  cJSON *ids = cJSON_CreateArray();
  for (int32_t i = 0; i < list.dwNum; ++i)
    cJSON_AddItemToArray(ids, cJSON_CreateNumber(list.pstChlList[i].dwChannelID));
  return ids;
}

template <size_t N>
void readInputList(const cJSON *list, tagTALVEXAudioInputInfo (&out)[N]) {
  const int n = boundedSize(list, out);
  for (int i = 0; i < n; ++i) {
    const cJSON *e = cJSON_GetArrayItem(list, i);
    GetINT32(e, "ID", out[i].dwID);
    GetUINT32(e, "Enabled", out[i].udwEnabled);
    GetUINT32(e, "Mode", out[i].udwMode);
  }
}

template <size_t N>
cJSON *inputList(const tagTALVEXAudioInputInfo (&in)[N], int32_t count) {
  cJSON *arr = cJSON_CreateArray();
  const int32_t n = count < static_cast<int32_t>(N) ? count : static_cast<int32_t>(N);
  for (int32_t i = 0; i < n; ++i) {
    cJSON *e = cJSON_CreateObject();
    addNumber(e, "ID", in[i].dwID);
    addNumber(e, "Enabled", in[i].udwEnabled);
    addNumber(e, "Mode", in[i].udwMode);
    cJSON_AddItemToArray(arr, e);
  }
  return arr;
}

}  // namespace

int32_t CMediaZEZE::getAudioComUrl(int32_t dwChannel, std::string &strURL) {
  strURL.clear();
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Talk", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  if (GetStdString(reply.data, "URL", strURL) != 0) {
    SDK_LOG(4, "GetAudioComUrl, Parse url faild");
    return kZezeJsonError;
  }
  return kZezeOk;
}

int32_t CMediaZEZE::getVoiceBroadcastInfo(tagTALVEXBroadcastChlList *pstChlList,
                                          std::string &strURL, uint32_t *pudwGroupID) {
  // The channel list is read without a second look, so a missing list, a
  // negative count or entries the count points past are refused here.
  if (!pstChlList || !pudwGroupID || pstChlList->dwNum < 0 ||
      (pstChlList->dwNum > 0 && !pstChlList->pstChlList)) {
    SDK_LOG(4, "Invalid param, pstChlList : %p", static_cast<void *>(pstChlList));
    return kZezeInvalidParam;
  }
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "Num", pstChlList->dwNum);
  cJSON_AddItemToObject(obj, "IDs", channelIds(*pstChlList));
  const std::string body = zeze_av::printBody(obj, true);
  Reply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Media/Audio/Broadcast", body}, reply);
  if (rc != kZezeOk) return rc;
  GetStdString(reply.data, "URL", strURL);
  GetUINT32(reply.data, "GroupID", *pudwGroupID);
  return kZezeOk;
}

int32_t CMediaZEZE::getVoiceBroadcastChlStatus(uint32_t udwGroupID,
                                               tagTALVEXBroadcastChlStatusList *pstStatusList) {
  if (!pstStatusList) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Media/Audio/Broadcast/%u", udwGroupID);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  int32_t num = 0;
  GetINT32(reply.data, "Num", num);
  const int32_t capacity = static_cast<int32_t>(std::size(pstStatusList->astChlStatus));
  if (num > capacity) num = capacity;
  if (num < 0) num = 0;
  pstStatusList->dwNum = num;
  const cJSON *infos = cJSON_GetObjectItem(reply.data, "GroupInfos");
  if (num != 0 && !infos) {
    SDK_LOG(4, "getVoiceBroadcastChlStatus, Parse response fail, retcode : %d", kZezeJsonError);
    return kZezeJsonError;
  }
  for (int32_t i = 0; i < num; ++i) {
    const cJSON *e = cJSON_GetArrayItem(infos, i);
    if (!e) continue;
    tagTALVEXBroadcastChlStatus &s = pstStatusList->astChlStatus[i];
    GetUINT32(e, "ID", s.udwChannelID);
    GetUINT32(e, "ResultCode", s.udwResultCode);
    GetUINT32(e, "Status", s.udwStatus);
  }
  return kZezeOk;
}

int32_t CMediaZEZE::modifyVoiceBroadcastGroup(uint32_t udwGroupID,
                                              tagTALVEXBroadcastModifyInfo *pstModifyInfo) {
  if (!pstModifyInfo) return kZezeInvalidParam;
  const tagTALVEXBroadcastChlList *add = pstModifyInfo->pstAddList;
  const tagTALVEXBroadcastChlList *del = pstModifyInfo->pstDeleteList;
  if (add && !add->pstChlList) {
    SDK_LOG(4, "Invalid param, add channel list is null, size: %d", add->dwNum);
    return kZezeInvalidParam;
  }
  if (del && !del->pstChlList) {
    SDK_LOG(4, "Invalid param, delete channel list is null, size: %d", del->dwNum);
    return kZezeInvalidParam;
  }
  const std::string path = formatText("/ZEZE/V1.0/Media/Audio/Broadcast/%u", udwGroupID);
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "GroupID", udwGroupID);
  if (add) {
    addNumber(obj, "AddNum", add->dwNum);
    cJSON_AddItemToObject(obj, "AddIDs", channelIds(*add));
  } else {
    addNumber(obj, "AddNum", 0);
  }
  if (del) {
    addNumber(obj, "DeleteNum", del->dwNum);
    cJSON_AddItemToObject(obj, "DeleteIDs", channelIds(*del));
  } else {
    addNumber(obj, "DeleteNum", 0);
  }
  const std::string body = zeze_av::printBody(obj, true);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::modifyVoiceBroadcastStatus(uint32_t udwGroupID,
                                               tagTALVEXBroadcastAudioCtrl *pstAudioCtrl) {
  if (!pstAudioCtrl) return kZezeInvalidParam;
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "GroupID", udwGroupID);
  addNumber(obj, "ChannelID", pstAudioCtrl->dwChannelID);
  addNumber(obj, "Status", pstAudioCtrl->udwStatus);
  const std::string body = zeze_av::printBody(obj, true);
  Reply reply;
  const int rc = zezeRun(
      *this,
      {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Channels/Media/Audio/Broadcast/AudioControl", body},
      reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::importFile(int32_t dwChannel, const std::string &strFilePath) {
  const std::string path =
      formatText("/ZEZE/V1.0/Channels/%u/Media/ImportFile", static_cast<unsigned>(dwChannel));
  Reply reply;
  const int rc = zezePostFileByForm(path, strFilePath, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::makeKeyFrame(int32_t dwChannel, int32_t dwStreamType) {
  const std::string path = formatText(
      "/ZEZE/V1.0/Channels/%d/Media/Video/Streams/%d/RequestKeyFrame", dwChannel, dwStreamType);
  Reply reply;
  const int rc = zezePutByHeader(path, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::getAudioInputCfg(int32_t /*dwChannel*/, tagTALVEXAudioInputCfg *pstCfg) {
  if (!pstCfg) return kZezeInvalidParam;
  const std::string path = "/ZEZE/V1.0/Media/Audio/Input";
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  const cJSON *data = reply.data;
  tagTALVEXAudioInputCfg &cfg = *pstCfg;
  GetBool(data, "IsMute", cfg.bIsMute);
  GetUINT32(data, "Type", cfg.udwType);
  GetUINT32(data, "EncodeFormat", cfg.udwEncodeFormat);
  GetUINT32(data, "SampleRate", cfg.udwSampleRate);
  GetUINT32(data, "InputGain", cfg.udwInputGain);
  const cJSON *noise = cJSON_GetObjectItem(data, "NoiseReduction");
  if (!noise) {
    SDK_LOG(4, "Audio Noise Reduction Data is NULL, retcode: %d", kZezeJsonError);
    return kZezeJsonError;
  }
  GetBool(noise, "Enabled", cfg.bNoiseReduction);
  if (GetINT32(data, "AudioInputNum", cfg.dwAudioInputNum) != 0) {
    SDK_LOG(4, "Parse AudioInputNum fail, retcode : %d ", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cfg.dwAudioInputNum >= 1 && cfg.udwType == 0) {
    const cJSON *list = arrayOf(data, "AudioInputList");
    if (!list) {
      SDK_LOG(4, "AudioInputList Data is NULL");
      return kZezeJsonError;
    }
    if (cJSON_GetArraySize(list) == 0) {
      SDK_LOG(4, "Get pJsAudioInInfoList, url ");
      return kZezeJsonError;
    }
    readInputList(list, cfg.astAudioInputList);
  }
  if (GetINT32(data, "SerialInputNum", cfg.dwSerialInputNum) != 0) {
    SDK_LOG(4, "Parse SerialInputNum fail, retcode : %d", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cfg.dwSerialInputNum >= 1 && cfg.udwType == 1) {
    const cJSON *list = arrayOf(data, "SerialInputList");
    if (!list) {
      SDK_LOG(4, "SerialInputList Data is NULL, url ");
      return kZezeFailed;
    }
    if (cJSON_GetArraySize(list) == 0) {
      SDK_LOG(4, "Get pJsAudioInInfoList, url ");
      return kZezeJsonError;
    }
    readInputList(list, cfg.astSerialInputList);
  }
  return kZezeOk;
}

int32_t CMediaZEZE::setAudioInputCfg(int32_t /*dwChannel*/, tagTALVEXAudioInputCfg *pstCfg) {
  if (!pstCfg) return kZezeInvalidParam;
  const tagTALVEXAudioInputCfg &cfg = *pstCfg;
  cJSON *obj = cJSON_CreateObject();
  addNumber(obj, "IsMute", cfg.bIsMute ? 1 : 0);
  addNumber(obj, "Type", cfg.udwType);
  addNumber(obj, "EncodeFormat", cfg.udwEncodeFormat);
  addNumber(obj, "SampleRate", cfg.udwSampleRate);
  addNumber(obj, "InputGain", cfg.udwInputGain);
  addNumber(cJSON_AddObjectToObject(obj, "NoiseReduction"), "Enabled", cfg.bNoiseReduction ? 1 : 0);
  addNumber(obj, "AudioInputNum", cfg.dwAudioInputNum);
  cJSON_AddItemToObject(obj, "AudioInputList",
                        inputList(cfg.astAudioInputList, cfg.dwAudioInputNum));
  addNumber(obj, "SerialInputNum", cfg.dwSerialInputNum);
  cJSON_AddItemToObject(obj, "SerialInputList",
                        inputList(cfg.astSerialInputList, cfg.dwSerialInputNum));
  const std::string body = zeze_av::printBody(obj, true);
  Reply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Media/Audio/Input", body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

}  // namespace ns_RirIRE
