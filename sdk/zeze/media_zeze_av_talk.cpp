// The media family's audio requests: the talk address, the voice broadcast
// group, file import, key-frame request and the device's audio input.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/records/talvex_media_av_records.h"
#include "gen/sdk/zeze/catalogue/zeze_families.h"
#include "sdk/zeze/media_zeze_av_helpers.h"
#include "sdk/zeze/engine/zeze_op.h"
#include "sdk/zeze/zeze_tables.h"

namespace ns_RirIRE {

using zeze_av::arrayOf;
using zeze_av::Reply;

namespace {

// The broadcast group as it is asked for and changed, and the channels'
// states it reports.
using ChlList = tagTALVEXBroadcastChlList;
constexpr ZezeField kChlListFields[] = {ZEZE_FIELD(ChlList, dwNum, "Num", Int32)};
constexpr ZezeTable kChlList{kChlListFields, sizeof(ChlList)};
struct GroupChange {
  uint32_t groupID;
  int32_t addNum;
  int32_t deleteNum;
};
constexpr ZezeField kGroupAddFields[] = {
    ZEZE_FIELD(GroupChange, groupID, "GroupID", UInt32),
    ZEZE_FIELD(GroupChange, addNum, "AddNum", Int32),
};
constexpr ZezeTable kGroupAdd{kGroupAddFields, sizeof(GroupChange)};
constexpr ZezeField kGroupDeleteFields[] = {
    ZEZE_FIELD(GroupChange, deleteNum, "DeleteNum", Int32),
};
constexpr ZezeTable kGroupDelete{kGroupDeleteFields, sizeof(GroupChange)};
struct AudioCtrl {
  uint32_t groupID;
  int32_t channelID;
  uint32_t status;
};
constexpr ZezeField kAudioCtrlFields[] = {
    ZEZE_FIELD(AudioCtrl, groupID, "GroupID", UInt32),
    ZEZE_FIELD(AudioCtrl, channelID, "ChannelID", Int32),
    ZEZE_FIELD(AudioCtrl, status, "Status", UInt32),
};
constexpr ZezeTable kAudioCtrl{kAudioCtrlFields, sizeof(AudioCtrl)};
struct Num {
  int32_t num;
};
constexpr ZezeField kNumFields[] = {ZEZE_FIELD(Num, num, "Num", Int32)};
constexpr ZezeTable kNum{kNumFields, sizeof(Num)};
using ChlStatus = tagTALVEXBroadcastChlStatus;
constexpr ZezeField kChlStatusFields[] = {
    ZEZE_FIELD(ChlStatus, udwChannelID, "ID", UInt32),
    ZEZE_FIELD(ChlStatus, udwResultCode, "ResultCode", UInt32),
    ZEZE_FIELD(ChlStatus, udwStatus, "Status", UInt32),
};
constexpr ZezeTable kChlStatus{kChlStatusFields, sizeof(ChlStatus)};

// The audio input settings in the steps they are read in: the members
// before the noise reduction, the noise reduction, and each input. The two
// input counts are read apart, as their absence fails the read.
using InputCfg = tagTALVEXAudioInputCfg;
constexpr ZezeField kInputHeadFields[] = {
    ZEZE_FIELD(InputCfg, bIsMute, "IsMute", Flag),
    ZEZE_FIELD(InputCfg, udwType, "Type", UInt32),
    ZEZE_FIELD(InputCfg, udwEncodeFormat, "EncodeFormat", UInt32),
    ZEZE_FIELD(InputCfg, udwSampleRate, "SampleRate", UInt32),
    ZEZE_FIELD(InputCfg, udwInputGain, "InputGain", UInt32),
};
constexpr ZezeTable kInputHead{kInputHeadFields, sizeof(InputCfg)};
constexpr ZezeField kNoiseFields[] = {ZEZE_FIELD(InputCfg, bNoiseReduction, "Enabled", Flag)};
constexpr ZezeTable kNoise{kNoiseFields, sizeof(InputCfg)};
constexpr ZezeField kInputNoiseFields[] = {ZEZE_INLINE(InputCfg, "NoiseReduction", kNoise)};
constexpr ZezeTable kInputNoise{kInputNoiseFields, sizeof(InputCfg)};
constexpr ZezeField kAudioInputNumFields[] = {
    ZEZE_FIELD(InputCfg, dwAudioInputNum, "AudioInputNum", Int32),
};
constexpr ZezeTable kAudioInputNum{kAudioInputNumFields, sizeof(InputCfg)};
constexpr ZezeField kSerialInputNumFields[] = {
    ZEZE_FIELD(InputCfg, dwSerialInputNum, "SerialInputNum", Int32),
};
constexpr ZezeTable kSerialInputNum{kSerialInputNumFields, sizeof(InputCfg)};
using Input = tagTALVEXAudioInputInfo;
constexpr ZezeField kInputFields[] = {
    ZEZE_FIELD(Input, dwID, "ID", Int32),
    ZEZE_FIELD(Input, udwEnabled, "Enabled", UInt32),
    ZEZE_FIELD(Input, udwMode, "Mode", UInt32),
};
constexpr ZezeTable kInput{kInputFields, sizeof(Input)};

cJSON *channelIds(const tagTALVEXBroadcastChlList &list) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < list.dwNum; ++i) ids.push_back(list.pstChlList[i].dwChannelID);
  return zezeWriteNumbers(ids.data(), static_cast<uint32_t>(ids.size()));
}

// The first `count` inputs (none for a negative count), at most the record's.
template <size_t N>
cJSON *inputList(const tagTALVEXAudioInputInfo (&in)[N], int32_t count) {
  const uint32_t n = count <= 0 ? 0 : zeze_av::boundedCount(static_cast<uint32_t>(count), in);
  return zezeWriteArray(kInput, in, n);
}

}  // namespace

int32_t CMediaZEZE::getAudioComUrl(int32_t dwChannel, std::string &strURL) {
  strURL.clear();
  const std::string path = formatText("/ZEZE/V1.0/Channels/%d/Media/Talk", dwChannel);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  if (zezeReadText(reply.data, "URL", strURL) != kZezeOk) {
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
  cJSON *obj = zezeWrite(kChlList, *pstChlList);
  zezeAttach(obj, "IDs", channelIds(*pstChlList));
  const std::string body = zeze_av::printBody(obj, true);
  Reply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Post, "/ZEZE/V1.0/Media/Audio/Broadcast", body}, reply);
  if (rc != kZezeOk) return rc;
  zezeReadText(reply.data, "URL", strURL);
  zezeReadNumber(reply.data, "GroupID", *pudwGroupID);
  return kZezeOk;
}

int32_t CMediaZEZE::getVoiceBroadcastChlStatus(uint32_t udwGroupID,
                                               tagTALVEXBroadcastChlStatusList *pstStatusList) {
  if (!pstStatusList) return kZezeInvalidParam;
  const std::string path = formatText("/ZEZE/V1.0/Media/Audio/Broadcast/%u", udwGroupID);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Get, path}, reply);
  if (rc != kZezeOk) return rc;
  Num counted{};
  zezeRead(reply.data, kNum, counted);
  int32_t num = counted.num;
  const int32_t capacity = static_cast<int32_t>(std::size(pstStatusList->astChlStatus));
  if (num > capacity) num = capacity;
  if (num < 0) num = 0;
  pstStatusList->dwNum = num;
  const cJSON *infos = zezeMember(reply.data, "GroupInfos");
  if (num != 0 && !infos) {
    SDK_LOG(4, "getVoiceBroadcastChlStatus, Parse response fail, retcode : %d", kZezeJsonError);
    return kZezeJsonError;
  }
  // Entries the count points past the array stay as they were.
  zezeReadArray(infos, kChlStatus, pstStatusList->astChlStatus, static_cast<uint32_t>(num));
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
  // Each list's count, and its IDs when there is a list.
  const GroupChange change{udwGroupID, add ? add->dwNum : 0, del ? del->dwNum : 0};
  cJSON *obj = zezeWrite(kGroupAdd, change);
  if (add) zezeAttach(obj, "AddIDs", channelIds(*add));
  zezeWriteFields(obj, kGroupDelete, &change);
  if (del) zezeAttach(obj, "DeleteIDs", channelIds(*del));
  const std::string body = zeze_av::printBody(obj, true);
  Reply reply;
  const int rc = zezeRun(*this, {__func__, ZezeVerb::Put, path, body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

int32_t CMediaZEZE::modifyVoiceBroadcastStatus(uint32_t udwGroupID,
                                               tagTALVEXBroadcastAudioCtrl *pstAudioCtrl) {
  if (!pstAudioCtrl) return kZezeInvalidParam;
  cJSON *obj = zezeWrite(kAudioCtrl,
                         AudioCtrl{udwGroupID, pstAudioCtrl->dwChannelID, pstAudioCtrl->udwStatus});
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
  zezeRead(data, kInputHead, cfg);
  if (!zezeMember(data, "NoiseReduction")) {
    SDK_LOG(4, "Audio Noise Reduction Data is NULL, retcode: %d", kZezeJsonError);
    return kZezeJsonError;
  }
  zezeRead(data, kInputNoise, cfg);
  if (zezeReadNumber(data, "AudioInputNum", cfg.dwAudioInputNum) != kZezeOk) {
    SDK_LOG(4, "Parse AudioInputNum fail, retcode : %d ", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cfg.dwAudioInputNum >= 1 && cfg.udwType == 0) {
    const cJSON *list = arrayOf(data, "AudioInputList");
    if (!list) {
      SDK_LOG(4, "AudioInputList Data is NULL");
      return kZezeJsonError;
    }
    if (arrayLength(list) == 0) {
      SDK_LOG(4, "Get pJsAudioInInfoList, url ");
      return kZezeJsonError;
    }
    zezeReadArray(list, kInput, cfg.astAudioInputList,
                  static_cast<uint32_t>(std::size(cfg.astAudioInputList)));
  }
  if (zezeReadNumber(data, "SerialInputNum", cfg.dwSerialInputNum) != kZezeOk) {
    SDK_LOG(4, "Parse SerialInputNum fail, retcode : %d", kZezeJsonError);
    return kZezeJsonError;
  }
  if (cfg.dwSerialInputNum >= 1 && cfg.udwType == 1) {
    const cJSON *list = arrayOf(data, "SerialInputList");
    if (!list) {
      SDK_LOG(4, "SerialInputList Data is NULL, url ");
      return kZezeFailed;
    }
    if (arrayLength(list) == 0) {
      SDK_LOG(4, "Get pJsAudioInInfoList, url ");
      return kZezeJsonError;
    }
    zezeReadArray(list, kInput, cfg.astSerialInputList,
                  static_cast<uint32_t>(std::size(cfg.astSerialInputList)));
  }
  return kZezeOk;
}

int32_t CMediaZEZE::setAudioInputCfg(int32_t /*dwChannel*/, tagTALVEXAudioInputCfg *pstCfg) {
  if (!pstCfg) return kZezeInvalidParam;
  const tagTALVEXAudioInputCfg &cfg = *pstCfg;
  // Each count as the caller gave it, before as many inputs as it names.
  cJSON *obj = zezeWrite(kInputHead, cfg);
  zezeWriteFields(obj, kInputNoise, &cfg);
  zezeWriteFields(obj, kAudioInputNum, &cfg);
  zezeAttach(obj, "AudioInputList", inputList(cfg.astAudioInputList, cfg.dwAudioInputNum));
  zezeWriteFields(obj, kSerialInputNum, &cfg);
  zezeAttach(obj, "SerialInputList", inputList(cfg.astSerialInputList, cfg.dwSerialInputNum));
  const std::string body = zeze_av::printBody(obj, true);
  Reply reply;
  const int rc =
      zezeRun(*this, {__func__, ZezeVerb::Put, "/ZEZE/V1.0/Media/Audio/Input", body}, reply);
  if (rc != kZezeOk) return rc;
  return kZezeOk;
}

std::span<const ZezeNamedTable> zezeTablesOfMediaZezeAvTalk() {
  static constexpr ZezeNamedTable kAll[] = {
      {"kChlList", &kChlList},
      {"kGroupAdd", &kGroupAdd},
      {"kGroupDelete", &kGroupDelete},
      {"kAudioCtrl", &kAudioCtrl},
      {"kNum", &kNum},
      {"kChlStatus", &kChlStatus},
      {"kInputHead", &kInputHead},
      {"kNoise", &kNoise},
      {"kInputNoise", &kInputNoise},
      {"kAudioInputNum", &kAudioInputNum},
      {"kSerialInputNum", &kSerialInputNum},
      {"kInput", &kInput},
  };
  return kAll;
}

}  // namespace ns_RirIRE
