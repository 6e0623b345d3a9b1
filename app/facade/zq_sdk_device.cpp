/*
 * Reads channels, encoder formats, presets and alarm outputs from a device, and sends it PTZ,
 * stream, upgrade and diagnosis commands. A result of 1 from the SDK means success, except in the
 * version check; failure codes are kept on the device or, for PTZ, on the channel's preview bean,
 * where callers look for the outcome. A single camera's encoders and the presets go over ZEZE,
 * with callbacks that fill locals and arguments by reference and so must run before the function
 * returns. PTZ control is queued, while a preset command runs on the caller's thread.
 */
#include "app/facade/zq_sdk_device.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/codes/zq_code_manager.h"
#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/facade/zq_zeze_api.h"
#include "app/facade/zq_zeze_reply.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/foundation/zq_notification_names.h"
#include "app/foundation/zq_shown_name.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"

namespace {

using zqfacade::dataList;
using zqfacade::int32Of;
using zqfacade::intOf;
using zqfacade::member;
using zqfacade::textOf;

constexpr int32_t kParameterError = 5;
constexpr int32_t kUnknownFailure = 1;
constexpr int64_t kNoPresetsYet = 60031;
constexpr int kVersionNewest = 701;
// The same codec has two numbers here, 7 in the SDK's stream record and 13 in a ZEZE reply; both
// end as encodeType 1.
constexpr uint8_t kH265CodeType = 7;
constexpr int64_t kZezeH265 = 13;
// The text the SDK may write for a firmware version, and what the device
// record keeps of it (with its terminator).
constexpr std::size_t kVersionScratch = 256;
constexpr std::size_t kVersionBuffer = 100;

template <typename... Args>
void logLine(const std::string &format, const Args &...args) {
  zqfacade::logf(format, args...);
}

// What the stream-settings calls share: a missing record asks the SDK
// nothing.
bool streamCall(const ZQSDK::Device &device, bool present, const std::function<int()> &call) {
  // Code 5 is set here and not by the SDK, so a null configuration reaches the caller through
  // lastErrorCode() like a device failure.
  if (!present) {
    device->setLastErrorCode(kParameterError);
    logLine("[sdk2] Parameter error");
    return false;
  }
  if (call() == 1) {
    device->setLastErrorCode(0);
    return true;
  }
  // Read before any other SDK call is made, so that the code belongs to this failure.
  const int code = VEXTAL_GetLastError();
  device->setLastErrorCode(code);
  logLine("[sdk2] ret=%d", code);
  return false;
}

void toastPtzFailure(int code) {
  if (code == kUnknownFailure)
    zqfacade::toastOnMain(zqfacade::localized("操作失败，原因未知"), false);
  else
    zqfacade::toastOnMain(app::ZQCodeManager::errorStringByCode(code, 0), true);
}

int32_t streamTypeOfIndex(uint8_t index) {
  // Indexes 0, 1 and 3 become stream types 1, 2 and 3; index 2 is not mapped and gives 0, on which
  // the caller drops the stream.
  switch (index) {
    case 0: return 1;
    case 1: return 2;
    case 3: return 3;
    default: return 0;
  }
}

int32_t streamTypeOfZezeId(int64_t id) {
  // ZEZE counts without the gap: here 2 is the third stream, which the SDK's record gives as 3, so
  // the two mappings cannot be merged.
  switch (id) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 0;
  }
}

}  // namespace

void ZQSDK::queryChannerList(Channels &out, const Device &device) {
  tagVEXTALChannelList list{};
  // On failure the output keeps what it had; on success channels are appended, so a caller wanting
  // a fresh list passes an empty one.
  if (VEXTAL_QueryVideoChlDetailList(device->userId(), &list) != 1) {
    device->setLastErrorCode(VEXTAL_GetLastError());
    return;
  }
  const bool demo = device->isDemoDevice();
  const std::string deviceId = device->deviceId();
  const std::string parent = device->getTempChannelParentDeviceId();
  // A null array counts as no channels whatever ulCount says, and the query still succeeds.
  const uint32_t count = list.pstChannels ? list.ulCount : 0;
  for (uint32_t i = 0; i < count; ++i) {
    const tagVEXTALChannelInfo &e = list.pstChannels[i];
    auto detail = std::make_shared<ZQChannelDetailInfoBean>();
    const int32_t index = static_cast<int32_t>(e.ulChannel);
    detail->setChannelIndex(index);
    detail->setIsIPC(e.ulIsIpChannel != 0);
    detail->setDVRType(1);
    detail->setChannelName(
        zqtext::zqShownDeviceName(zqfacade::fieldText(e.szName, sizeof e.szName)));
    // The demo recorder's cameras are shown without PTZ whatever they are.
    detail->setIsSupportPTZ(e.ulCameraType != 0 && !demo);
    detail->setStatusCode(e.ulStatus == 1 ? 1 : 0);
    detail->setStreamNum(static_cast<int32_t>(e.ulStreamCnt));
    detail->setCameraTypeCode(static_cast<int32_t>(e.ulCameraType));
    detail->setIsCacheInfo(false);
    detail->setIpAddress(zqfacade::fieldText(e.szIpAddr, sizeof e.szIpAddr));
    detail->setParentDeviceId(parent);
    detail->setCameraThumFile(QMTKFileUtil::channelThumFilePathWithDeviceId(deviceId, index));
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setChannelDetailInfo(detail);
    channel->setDeviceId(deviceId);
    auto preview = channel->previewInfoBean();
    preview->setLiveStreamType(device->liveStreamType());
    preview->setRecordingStreamType(device->recordingStreamType());
    preview->setLinkMode(device->linkMode());
    channel->setPermission(-1);
    out.push_back(channel);
  }
  // The favourites may be updated after this returns; the captured pointer is a copy, so the
  // device record lives until that work is done.
  zqfacade::runInBackground([device] {
    ZQFavoritesChannelDao::sharedInstance().updateFavoritesChannelInfo(
        *device, ZQFavoritesDao::sharedInstance());
  });
  // The array filled in by the SDK is released here, once. Names and addresses have been copied
  // into the beans by now, so nothing may keep a reference into it.
  std::free(list.pstChannels);
  device->setLastErrorCode(0);
}

void ZQSDK::queryEncodeFormatInfo(const Channel &channel, const Device &device) {
  auto detail = channel->channelDetailInfo();
  // Recorders, and cameras with other than one channel, are asked through the SDK by channel; a
  // failed read leaves the earlier formats in place.
  if (device->DVRType() == 1 || device->IPChanNum() != 1) {
    tagVEXTALVideoCfg cfg{};
    if (!getStreamCfgWithDev(device, detail->channelIndex(), &cfg)) return;
    std::vector<ZQEncodeFormatBean> formats;
    // Held between 0 and VEXTAL_MAX_STREAMS, so a negative count reads nothing and a large one
    // stays inside astStreamInfo.
    const int32_t count = std::clamp<int32_t>(cfg.iStreamCnt, 0, VEXTAL_MAX_STREAMS);
    for (int32_t i = 0; i < count; ++i) {
      const tagVEXTALStreamCfg &s = cfg.astStreamInfo[i];
      ZQEncodeFormatBean f;
      f.streamType = streamTypeOfIndex(s.byIndex);
      if (f.streamType == 0) continue;
      f.width = s.iWidth;
      f.height = s.iHeight;
      f.encodeType = s.byCodeType == kH265CodeType ? 1 : 0;
      formats.push_back(f);
    }
    detail->setEncodeFormatInfoArray(formats);
    return;
  }
  // A single camera tells its encoders over ZEZE.
  ZQZezeApi::queryEncodeFormatInfoWithDeviceInfo(
      device, [&detail](int64_t code, const nlohmann::json &reply) {
        if (code != 0) return;
        const nlohmann::json *list = dataList(reply, "VideoEncoderCfg");
        if (!list) return;
        for (const auto &entry : *list) {
          ZQEncodeFormatBean f;
          // A missing StreamID becomes -1, which maps to 0 and is skipped; a default of 0 would
          // pass for stream type 1.
          f.streamType = streamTypeOfZezeId(intOf(member(entry, "StreamID")).value_or(-1));
          if (f.streamType == 0) continue;
          const nlohmann::json *stream = member(entry, "VideoStreamCfg");
          const nlohmann::json *resolution = stream ? member(*stream, "Resolution") : nullptr;
          if (resolution) {
            f.width = int32Of(member(*resolution, "Width"));
            f.height = int32Of(member(*resolution, "Height"));
          }
          // A missing format becomes -1, so the entry is kept with encodeType 0.
          f.encodeType =
              stream && intOf(member(*stream, "EncodeFmt")).value_or(-1) == kZezeH265 ? 1 : 0;
          detail->addEncodeFormat(f);
        }
      });
}

bool ZQSDK::getStreamCapWithDev(const Device &device, int32_t channel, uint32_t *videoCfg) {
  // The call is handed over as a lambda, so the SDK sees the pointer only after streamCall has
  // checked it.
  return streamCall(device, videoCfg != nullptr,
                    [&] { return VEXTAL_GetStreamCap(device->userId(), channel, videoCfg); });
}

bool ZQSDK::getStreamCfgWithDev(const Device &device, int32_t channel,
                                tagVEXTALVideoCfg *videoCfg) {
  return streamCall(device, videoCfg != nullptr,
                    [&] { return VEXTAL_GetStreamCfg(device->userId(), channel, videoCfg); });
}

bool ZQSDK::setStreamCfgWithDev(const Device &device, int32_t channel,
                                const tagVEXTALVideoCfg *videoCfg) {
  return streamCall(device, videoCfg != nullptr,
                    [&] { return VEXTAL_SetStreamCfg(device->userId(), channel, videoCfg); });
}

void ZQSDK::ptzControl(const Channel &channel, const Device &device, int32_t useCommand,
                       int32_t andOptionTag, int32_t inSpeed) {
  // The command may run after this returns, so the two shared pointers and the numbers are
  // captured by value; the outcome is found on the preview bean, not returned.
  zqfacade::runPtzInOrder([channel, device, useCommand, andOptionTag, inSpeed] {
    auto preview = channel->previewInfoBean();
    const int32_t index = channel->channelDetailInfo()->channelIndex();
    if (VEXTAL_PTZControl(device->userId(), index, static_cast<uint16_t>(useCommand), andOptionTag,
                          inSpeed) == 1) {
      preview->setLastErrorCode(0);
      return;
    }
    const int code = VEXTAL_GetLastError();
    // Recorded before the toast is queued, so whoever sees it finds the code.
    preview->setLastPtzErrorCode(code);
    // The general code is cleared even here; the failure is kept in the PTZ code alone.
    preview->setLastErrorCode(0);
    toastPtzFailure(code);
  });
}

void ZQSDK::ptzPreset(const Channel &channel, const Device &device, int32_t withPresetIndex) {
  auto preview = channel->previewInfoBean();
  const int32_t index = channel->channelDetailInfo()->channelIndex();
  constexpr int32_t kGoTo = 2;
  // Sent on the calling thread and not through runPtzInOrder, so the codes are set by the time
  // this returns.
  if (VEXTAL_PTZPreset(device->userId(), index, kGoTo, withPresetIndex) != 1) {
    const int code = VEXTAL_GetLastError();
    // Called from a background queue: the toast goes to the main queue.
    preview->setLastPtzErrorCode(code);
    toastPtzFailure(code);
  }
  preview->setLastErrorCode(0);
}

bool ZQSDK::queryPTZinfoWithDeviceInfo(const Device &device, const Channel &channelInfo,
                                       std::vector<ZQChannelPTZInfo> &PtzPersetsList) {
  bool result = false;
  ZQZezeApi::getPtzInfoListWithDeviceInfo(
      device, channelInfo, [&](int64_t code, const nlohmann::json &reply) {
        // A camera that has no presets yet answers 60031.
        if (code != 0) {
          result = code == kNoPresetsYet;
          return;
        }
        const nlohmann::json *data = member(reply, "Data");
        // A success code without Data still gives false, while Data without PresetInfos gives true
        // with no presets added.
        if (!data) return;
        if (const nlohmann::json *list = dataList(reply, "PresetInfos"))
          for (const auto &entry : *list) {
            ZQChannelPTZInfo preset;
            preset.ID = int32Of(member(entry, "ID"));
            preset.ptzName = textOf(member(entry, "Name"));
            PtzPersetsList.push_back(preset);
          }
        result = true;
      });
  return result;
}

bool ZQSDK::getAlarmOutCfgWithDev(const Device &device, std::vector<ZQAlarmOutBean> &alarmList) {
  // About ten kilobytes: not for the stack of a queue's thread.
  auto outputs = std::make_unique<tagVEXTALAlarmOutputList>();
  *outputs = tagVEXTALAlarmOutputList{};
  if (VEXTAL_GetAlarmOutTrigger(device->userId(), outputs.get()) != 1) {
    const int code = VEXTAL_GetLastError();
    device->setLastErrorCode(code);
    logLine("[sdk2] Alarm acquisition failed, error code:%d", code);
    return false;
  }
  // The count is cut to the length of astOutputs, so the loop stays inside the array.
  const uint32_t count = std::min<uint32_t>(outputs->ulCount, VEXTAL_MAX_ALARM_OUTPUTS);
  for (uint32_t i = 0; i < count; ++i) {
    const tagVEXTALAlarmOutput &o = outputs->astOutputs[i];
    ZQAlarmOutBean b;
    // The eight parts of the resource code are spread over named fields; setAlarmOutCfgWithDev
    // puts them back in this same order, so the two must change together.
    b.deviceType = o.abyResCode[0];
    b.deviceIndex = o.abyResCode[1];
    b.chlIndex = o.abyResCode[2];
    b.reserved = o.abyResCode[3];
    b.resType = o.abyResCode[4];
    b.slotID = o.abyResCode[5];
    b.portID = o.abyResCode[6];
    b.chlID = o.abyResCode[7];
    b.isActive = o.ulState != 0;
    alarmList.push_back(b);
  }
  device->setLastErrorCode(0);
  return true;
}

bool ZQSDK::setAlarmOutCfgWithDev(const Device &device, const ZQAlarmOutBean &alarmBean) {
  // Each field must fit one byte, as the cast keeps only the low eight bits: 256 would go out as
  // 0.
  const uint8_t code[8] = {
      static_cast<uint8_t>(alarmBean.deviceType), static_cast<uint8_t>(alarmBean.deviceIndex),
      static_cast<uint8_t>(alarmBean.chlIndex),   static_cast<uint8_t>(alarmBean.reserved),
      static_cast<uint8_t>(alarmBean.resType),    static_cast<uint8_t>(alarmBean.slotID),
      static_cast<uint8_t>(alarmBean.portID),     static_cast<uint8_t>(alarmBean.chlID)};
  if (VEXTAL_SetAlarmOutTrigger(device->userId(), code, alarmBean.isActive ? 1 : 0) == 1) {
    device->setLastErrorCode(0);
    return true;
  }
  const int err = VEXTAL_GetLastError();
  device->setLastErrorCode(err);
  logLine("[sdk2] Alarm setting failed, error code:%d", err);
  return false;
}

void ZQSDK::queryNVRNewVersionWithDeviceInfo(const Device &device) {
  // The SDK may write a longer version text than the record keeps: it gets
  // room for all it may write, and the record at most 99 bytes of it.
  char scratch[kVersionScratch] = {};
  // The return value is itself the code, not a success flag: 0 with a text means a newer version,
  // 701 or 0 without a text means none, and other values are a failed check.
  const int code = VEXTAL_CheckDeviceVersion(device->userId(), scratch);
  char version[kVersionBuffer] = {};
  zqfacade::copyText(version, sizeof version, zqfacade::fieldText(scratch, sizeof scratch),
                     sizeof version - 1);
  const std::string name = device->getDeviceName();
  // The SDK answers an up-to-date recorder with 0 and no version text.
  if (code == kVersionNewest || (code == 0 && version[0] == 0)) {
    // The record is shared with the upgrade manager's list: changed in place.
    auto info = device->upgradeInfo();
    info->setIsNewFirmwareVersion(false);
    info->setUpgradeNewFirmwareVersion("");
    logLine("[upgrade][name:%@][isNewest]", name);
    return;
  }
  if (code != 0) {
    // A failed check leaves the upgrade record as it was, so an earlier finding still stands.
    logLine("[upgrade][name:%@][check failed:%ld]", name, static_cast<long>(code));
    return;
  }
  auto info = device->upgradeInfo();
  info->setIsNewFirmwareVersion(true);
  // The record is filled before the device joins the list and before the notice is queued, so a
  // listener that reacts finds the version already there.
  info->setUpgradeNewFirmwareVersion(version);
  ZQNewVersionList::addHasNewVersionDeviceInfo(device);
  platform::mainQueue()->async([] { zqfacade::post(zqnotice::kEventUpgradeNewVersion); });
}

void ZQSDK::upgradeCloudDevice(const Device &device) {
  device->setLastErrorCode(VEXTAL_UpgradeDevice(device->userId()) == 1 ? 0 : VEXTAL_GetLastError());
}

void ZQSDK::setNetworkDiagnosisWithDeviceInfo(const Device &device, int64_t packetSize,
                                              int64_t packetNum, int64_t duration,
                                              const std::string &urlString) {
  tagVEXTALNetDiagInfo diag{};
  // The 64-bit arguments are cut to 32 bits, so they must lie between 0 and 4294967295; 4294967296
  // would be sent as 0.
  diag.ulPacketSize = static_cast<uint32_t>(packetSize);
  diag.ulPacketCount = static_cast<uint32_t>(packetNum);
  diag.ulDuration = static_cast<uint32_t>(duration);
  // The limit leaves the last byte of the zeroed field for the terminator, so a longer address is
  // cut.
  zqfacade::copyText(diag.szUrl, sizeof diag.szUrl, urlString, sizeof diag.szUrl - 1);
  device->setLastErrorCode(
      VEXTAL_SetNetworkDiag(device->userId(), &diag) == 1 ? 0 : VEXTAL_GetLastError());
}

void ZQSDK::placeGetRequest(platform::HttpRequest request, platform::HttpCompletion withHandler) {
  // One session is made on the first call and shared by later ones. It is never deleted, so no
  // destructor at program exit can take it from a request still running.
  static platform::HttpSession *session = new platform::HttpSession();
  session->send(std::move(request), std::move(withHandler));
}
