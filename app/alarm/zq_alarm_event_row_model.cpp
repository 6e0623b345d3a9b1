/*
 * Turns one alarm event, its device and the edit state into plain values a list row can draw, and
 * decides separately how a cloud picture is fetched. zqAlarmEventRowLook fills the look in order:
 * edit state, picture area, button bar, time, then texts. The button bar may hide a picture area
 * already chosen, and the texts read the event's kind after it was normalised. The event is
 * changed on the way: its timeString and possibly its sdkType are rewritten. A null device is
 * accepted and counts as DVR type 0.
 */
#include "app/alarm/zq_alarm_event_row_model.h"

#include <cstdio>

#include "app/alarm/zq_alarm_event_downloads.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"
#include "app/codes/zq_code_manager.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "app/foundation/zq_device_wall_time.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_share_device_info_bean.h"

namespace zqalarm {

namespace {

// Index into the share's permission list, counted from 0: the tests deny playback with
// "1;1;1;1;0;1" and grant it with "1;1;1;1;1;1".
constexpr size_t kSharePlaybackPermission = 4;

// The Gregorian fields of seconds counted as UTC (days from civil dates,
// valid for any 64-bit count the rows meet).
struct RowCivilTime {
  int64_t year, month, day, hour, minute, second;
};
RowCivilTime rowCivilFromSeconds(int64_t s) {
  int64_t days = s / 86400;
  int64_t rem = s % 86400;
  // Division truncates toward zero, so a count before 1970 needs a borrow: -1 gives day 0 and rem
  // -1, corrected to day -1 and 86399, which is 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  // Moves day 0 from 1970-01-01 to 0000-03-01; with years starting in March the leap day comes
  // last and the month lengths follow one formula.
  days += 719468;
  // An era is 400 years or 146097 days; the offset for negative days makes the division round
  // down, so doe stays within 0 to 146096.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0: day 306 of such a year gives mp 10 and d 1, which is January 1,
  // and the return adds 1 to the year for January and February.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d, rem / 3600, rem % 3600 / 60, rem % 60};
}

std::string rowDeviceZone(const ZQDeviceInfoBean *device) {
  // No zone is shown while the sync setting is off, in step with the time, which then follows the
  // phone's own clock.
  if (!device || !ZQPublicUtil::storage().readRecodTimeSynFlag()) return {};
  const auto zone = const_cast<ZQDeviceInfoBean *>(device)->localZoneAndDstTimeBean();
  return zone ? zone->deviceTimeZone : std::string();
}

ZQDeviceKind rowStoredSdkTypeProtocol(const ZQDeviceInfoBean &device) {
  if (device.isCloudDevice()) {
    const auto cloud = device.cloudDeviceInfo();
    return cloud ? cloud->protocolKind() : ZQDeviceKind::None;
  }
  const auto local = device.localDeviceInfo();
  return local ? local->protocolKind() : ZQDeviceKind::None;
}

void rowButtonBar(ZQAlarmEventRowLook &look, const ZQAlarmEventBean &event,
                  const ZQDeviceInfoBean *device) {
  const int32_t type = device ? device->DVRType() : 0;
  // Tested before the channel rule, so an alarm-input event on channel 0 with ID 2 keeps both
  // buttons, while ID 0 loses them.
  if (device && type == 1 && event.isInputSwitchAlarm()) {
    look.playbackHidden = look.liveHidden = event.inputSwitchAlarmID < 1;
  } else if (device && (type == 1 || type == 2)) {
    const bool hide = type == 1 && event.channelIndex == 0;
    look.playbackHidden = look.liveHidden = hide;
    // Overrides the picture area chosen earlier, so the button bar must be worked out after it.
    if (hide) look.faceAlarmViewHidden = look.alarmImageViewSuperViewHidden = true;
  } else {
    look.playbackHidden = true;
    look.liveHidden = false;
    if (device && type == 0 &&
        (device->sdkKind() == ZQDeviceKind::SDK3 ||
         rowStoredSdkTypeProtocol(*device) == ZQDeviceKind::SDK3))
      look.playbackHidden = false;
  }
  if (device && device->isFuncShareDevice()) {
    // This step can only take playback away; a share without its record counts as not permitted.
    const auto share = device->shareDeviceInfo();
    if (!share || !share->shareInfoHasPermissType(kSharePlaybackPermission))
      look.playbackHidden = true;
  }
  look.checkHidden = true;
  if (device && device->isACSDevice()) {
    const bool detail = event.isACSAlarm && (event.subType == 39 || event.subType == 40);
    look.playbackHidden = detail;
    look.checkHidden = !detail;
  }
}

}  // namespace

int32_t zqRowAlarmCode(const ZQAlarmEventBean &event) {
  return event.isVMSAlarmHasSubtypeCode() ? event.vmsSubType : event.subType;
}

std::string zqInputSwitchAlarmIDStr(const ZQAlarmEventBean &event) {
  // kind() is read here, so an event must be normalised first for a platform's to be recognised.
  // 123 % 100 gives "Alarm In 23".
  if (!event.isInputSwitchAlarm() || event.inputSwitchAlarmID < 1 ||
      event.kind() == ZQDeviceKind::VMSSDK)
    return {};
  return "Alarm In " + std::to_string(event.inputSwitchAlarmID % 100);
}

void zqNormaliseEventSdkType(ZQAlarmEventBean &event) {
  if (event.kind() != ZQDeviceKind::SDK3 && event.kind() != ZQDeviceKind::SDK2 &&
      event.sdkType != "Default")
    event.setKind(ZQDeviceKind::VMSSDK);
}

ZQAlarmRowTime zqRowTime(const ZQAlarmEventBean &event, const ZQDeviceInfoBean *device) {
  // The wall time already includes the device's offset, so it is split as if it were UTC; applying
  // a zone again would shift it twice.
  const RowCivilTime c = rowCivilFromSeconds(zqDeviceWallTime(event.timestamp, device));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", static_cast<int>(c.year),
                static_cast<int>(c.month), static_cast<int>(c.day), static_cast<int>(c.hour),
                static_cast<int>(c.minute), static_cast<int>(c.second));
  ZQAlarmRowTime time{buffer, " "};
  std::string zone = rowDeviceZone(device);
  if (!zone.empty()) {
    // Both names have three letters, so stepping 3 past a match lands just behind the new text:
    // "GMT+08:00" becomes "UTC+08:00".
    for (size_t at = zone.find("GMT"); at != std::string::npos; at = zone.find("GMT", at + 3))
      zone.replace(at, 3, "UTC");
    time.rest += "(" + zone + ")";
  }
  return time;
}

std::optional<ZQRowSavedPicture> zqRowSavedPicture(const ZQAlarmEventBean &event,
                                                   const ZQDeviceInfoBean *device) {
  if (event.isCloudAlarm || !event.picInfo) return std::nullopt;
  const ZQAlarmPicInfo pics = event.picInfo->snapshot();
  if (pics.alarmPicList.empty()) return std::nullopt;
  const ZQFileBean &first = pics.alarmPicList.front();
  ZQRowSavedPicture saved;
  if (device && device->sdkKind() == ZQDeviceKind::SDK3) {
    // Where the download saves it (the gallery looks there too); only plain
    // names, so that the path stays under "alarmPic".
    const std::string folder = plainFileName(pics.fileName), name = plainFileName(first.fileName);
    // A path already recorded wins over the one built from folder and name; "ch1_100" and "snap_a"
    // give "ch1_100/snap_a.jpg" below the picture folder.
    if (!first.path.empty())
      saved.path = first.path;
    else if (!folder.empty() && !name.empty())
      saved.path = alarmPicFolder() + "/" + folder + "/" + name + ".jpg";
    else
      return std::nullopt;
    return saved;
  }
  if (first.imageUrl.empty()) return std::nullopt;
  saved.url = first.imageUrl;
  return saved;
}

ZQAlarmEventRowLook zqAlarmEventRowLook(ZQAlarmEventBean &event, const ZQDeviceInfoBean *device,
                                        bool isEdit, const ZQAlarmEventControlBean &control,
                                        bool hideLinkageActions) {
  ZQAlarmEventRowLook look;
  look.selectedButtonHidden = !isEdit;
  look.selectedButtonWidth = isEdit ? 55 : 0;
  look.actionsEnabled = !isEdit;
  look.selected = control.isChecked;

  const int32_t code = zqRowAlarmCode(event);
  if (event.isCloudAlarm && !event.cloudPicInfoList.empty()) {
    char buffer[32];
    const double similarity = event.smartAlarmEventInfo ? event.smartAlarmEventInfo->similarity : 0;
    std::snprintf(buffer, sizeof buffer, "%.1f%%", similarity);
    look.similarity = buffer;
    look.faceAlarmViewHidden = code != kFaceMatchSubType;
    look.alarmImageViewSuperViewHidden = !look.faceAlarmViewHidden;
    if (code == kFaceMatchSubType) {
      std::shared_ptr<ZQCloudAlarmPicInfo> face, library;
      // The last picture of each type wins, null entries are skipped, and the face is listed
      // before the library picture whatever their order in the event.
      for (const auto &pic : event.cloudPicInfoList) {
        if (!pic) continue;
        if (pic->smartType == 1) face = pic;
        if (pic->smartType == 2) library = pic;
      }
      if (face) look.pictures.emplace_back(ZQRowPictureSlot::Face, face);
      if (library) look.pictures.emplace_back(ZQRowPictureSlot::FaceLibrary, library);
    } else {
      look.alarmEventImageButtonWidth = code == kRowPlateSubType ? 56 : 119;
      if (event.cloudPicInfoList.front())
        look.pictures.emplace_back(ZQRowPictureSlot::Event, event.cloudPicInfoList.front());
    }
  } else {
    look.faceAlarmViewHidden = true;
    look.alarmImageViewSuperViewHidden = !event.offersCatchImage();
    look.alarmEventImageButtonWidth = 119;
    if (!look.alarmImageViewSuperViewHidden) look.savedPicture = zqRowSavedPicture(event, device);
  }

  look.btnBgViewHidden = hideLinkageActions;
  if (!hideLinkageActions) rowButtonBar(look, event, device);

  look.time = zqRowTime(event, device);
  look.timeUnread = !event.read;
  event.timeString = look.time.text();
  look.redPointHidden = event.read;

  // Must precede the texts: the type table is picked by sdkType, and the input name is left out
  // for a platform's event.
  zqNormaliseEventSdkType(event);
  if (event.isVMSAlarmHasSubtypeCode()) {
    look.alarmText = app::ZQCodeManager::alarmEventVMSSubTypeStringByCode(event.vmsSubType);
  } else {
    const long table = app::ZQCodeManager::getAlarmEventTypeWithDeviceType(
        device ? device->DVRType() : 0, event.sdkType, event.isCloudAlarm);
    look.alarmText = app::ZQCodeManager::alarmEventTypeStringByCode(event.subType, table);
  }
  look.fromText = "来自 " + event.deviceName + " " + event.channelName + " 设备 " +
                  zqInputSwitchAlarmIDStr(event);
  return look;
}

ZQRowPictureLoad zqRowPictureLoad(const ZQCloudAlarmPicInfo *pic, bool cached, double nowSeconds) {
  ZQRowPictureLoad load;
  if (!pic) return load;
  // A cached picture needs no valid address, so its expiry is ignored. An address that fails the
  // check leaves the placeholder and is not renewed, even with a picID.
  if (cached || !zqNeedsURLRenewal(pic->expire, nowSeconds)) {
    if (zqIsAcceptableCloudPictureURL(pic->picURL)) {
      load.kind = ZQRowPictureLoad::LoadURL;
      load.url = pic->picURL;
    }
    return load;
  }
  if (!pic->picID.empty()) {
    load.kind = ZQRowPictureLoad::RenewAddress;
    load.picID = pic->picID;
  }
  return load;
}

}  // namespace zqalarm
