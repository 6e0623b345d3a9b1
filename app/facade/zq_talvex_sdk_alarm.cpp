#include "app/facade/zq_talvex_sdk_alarm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "app/facade/zq_facade_neighbours.h"
#include "app/facade/zq_facade_support.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "platform/foundation/dates.h"
#include "sdk/api/talvex_config_api.h"
#include "sdk/api/talvex_pass_record.h"

namespace {

constexpr int64_t kOneDay = 86400;
// The device hands out at most this many records of one log search.
constexpr int32_t kLogLimit = 200;
// Any sub type of the chosen main type.
constexpr int32_t kAnySubType = 257;
// The SDK needs the caller's storage for the record.
constexpr int32_t kNeedMoreMemory = 130;
// The largest pass-record picture the SDK hands out; a larger size asked
// for is no picture, and nothing is allocated for it.
constexpr uint32_t kMaxPassPictureBytes = 16u * 1024 * 1024;

// Conditions of the device's log and pass-record searches.
constexpr int32_t kFieldTime = 4, kFieldBusiness = 5, kFieldOperation = 6;
constexpr int32_t kAtLeast = 3, kAtMost = 4, kEquals = 0;

// The storage offered for a pass record once the SDK asks for it: four
// buffers of fixed size, holding as many whole entries as fit.
constexpr size_t kFaceBytes = 3312, kCardBytes = 3056, kGateBytes = 296, kPersonBytes = 9664;

struct PassRecordRoom {
  std::vector<tagTALVEXCtrlFaceInfo> faces =
      std::vector<tagTALVEXCtrlFaceInfo>(kFaceBytes / sizeof(tagTALVEXCtrlFaceInfo));
  std::vector<tagTALVEXCtrlCardInfo> cards =
      std::vector<tagTALVEXCtrlCardInfo>(kCardBytes / sizeof(tagTALVEXCtrlCardInfo));
  std::vector<tagTALVEXCtrlGateInfo> gates =
      std::vector<tagTALVEXCtrlGateInfo>(kGateBytes / sizeof(tagTALVEXCtrlGateInfo));
  std::vector<tagTALVEXLibMatchInfo> persons =
      std::vector<tagTALVEXLibMatchInfo>(kPersonBytes / sizeof(tagTALVEXLibMatchInfo));

  // Hands the buffers to the record with their capacities (the SDK writes
  // the counts it used; the next read needs the capacities again).
  void offer(tagTALVEXPersonVerification &r) {
    r.FaceInfoList = faces.data();
    r.FaceInfoNum = static_cast<uint32_t>(faces.size());
    r.CardInfoList = cards.data();
    r.CardInfoNum = static_cast<uint32_t>(cards.size());
    r.GateInfoList = gates.data();
    r.GateInfoNum = static_cast<uint32_t>(gates.size());
    r.LibMatInfoList = persons.data();
    r.LibMatInfoNum = static_cast<uint32_t>(persons.size());
  }
};

// The first entry of a record's list, when the SDK wrote one into storage
// of `capacity` entries.
template <class Entry>
const Entry *firstEntry(const Entry *list, uint32_t count, size_t capacity) {
  return list != nullptr && count > 0 && capacity > 0 ? list : nullptr;
}

using zqfacade::pointerText;

std::string dateText(int64_t seconds) {
  return ZQPublicUtil::getGregorianDateStringWithTimeStamp(seconds);
}

std::string mainTypeName(int32_t mainType) {
  if (mainType == 1) return "告警类";
  if (mainType == 2) return "查询异常类";
  return "其他类";
}

tagTALVEXQueryInfo queryInfo(int32_t field, int32_t op, const std::string &value) {
  tagTALVEXQueryInfo q{};
  q.dwQryType = field;
  q.dwQryCondition = op;
  zqfacade::copyText(q.szQryData, sizeof q.szQryData, value, sizeof q.szQryData - 1);
  return q;
}

tagTALVEXPagedQueryCondition pagedCondition(int32_t field, int32_t op, const std::string &value) {
  tagTALVEXPagedQueryCondition q{};
  q.dwQryType = field;
  q.dwQryCondition = op;
  zqfacade::copyText(q.szQryData, sizeof q.szQryData, value, sizeof q.szQryData - 1);
  return q;
}

// The snapshot kind the device files an alarm's pictures under; -1: none.
int32_t snapshotTypeOf(int32_t subType) {
  static const struct {
    int32_t subType, snapshotType;
  } rows[] = {{350, 0}, {352, 1}, {360, 2}, {356, 3}, {362, 6}, {364, 7}, {375, 19}, {376, 20}};
  for (const auto &r : rows)
    if (r.subType == subType) return r.snapshotType;
  return -1;
}

std::shared_ptr<ZQAlarmEventBean> cameraAlarm(const ZQTalvexSDK::Device &device,
                                              const tagTALVEXFindAlarmInfo &info) {
  auto alarm = std::make_shared<ZQAlarmEventBean>();
  alarm->deviceId = device->deviceId();
  alarm->deviceName = device->getDeviceName();
  alarm->uid = ZQPublicUtil::storage().readUserId();
  alarm->mainType = 1;
  alarm->subType = info.dwAlarmType;
  alarm->timestamp = static_cast<int32_t>(info.ddwTime);
  alarm->channelIndex = 0;
  alarm->setKind(ZQDeviceKind::SDK3);
  return alarm;
}

}  // namespace

namespace ZQTalvexSDK {

void queryAlarmEventListWithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                       AlarmEvents &alarmEventList) {
  if (!device) return;
  if (device->DVRType() == 1)
    queryNVRAlarmEventListWithDeviceSDK3(device, startTimestamp, alarmEventList);
  else
    queryIPCAlarmEventListWithDeviceSDK3(device, startTimestamp, alarmEventList);
}

void queryNVRAlarmEventListWithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                          AlarmEvents &alarmEventList) {
  const int64_t now = static_cast<int64_t>(platform::dateNow());
  const tagVEXTALTime begin = ZQPublicUtil::getTimeStructWithTimestamp(startTimestamp - kOneDay);
  const tagVEXTALTime end = ZQPublicUtil::getTimeStructWithTimestamp(now + kOneDay);
  zqfacade::log("Alarm query start time = > " + ZQPublicUtil::getDateStringWithTimeStruct(begin));
  zqfacade::log("Alarm query end time = > " + ZQPublicUtil::getDateStringWithTimeStruct(end));
  queryAlarmEventListWithDeviceSDK3(device, begin, end, alarmEventList, 1);
  queryAlarmEventListWithDeviceSDK3(device, begin, end, alarmEventList, 2);
}

void queryAlarmEventListWithDeviceSDK3(const Device &device, const tagVEXTALTime &startTime,
                                       const tagVEXTALTime &endTime, AlarmEvents &alarmEventList,
                                       int32_t mainType) {
  if (!device) return;
  tagTALVEXLogFindCond cond{};
  cond.dwMainType = mainType;
  cond.dwSubType = kAnySubType;
  cond.tlBeginTime = ZQPublicUtil::getTimestampWithTimeStruct(startTime).value_or(0);
  cond.tlEndTime = ZQPublicUtil::getTimestampWithTimeStruct(endTime).value_or(0);
  cond.dwLimit = kLogLimit;
  void *handle = TALVEX_FindLogInfoList(device->userId1(), &cond);
  const std::string uid = ZQPublicUtil::storage().readUserId();
  for (int32_t i = 0; i < kLogLimit; ++i) {
    tagTALVEXOptLogInfo log{};
    if (!handle || !TALVEX_FindNextLogInfo(handle, &log)) {
      zqfacade::log("[SDK3][queryAlarmFailed][n:" + device->getDeviceName() +
                    "][mainTypeName:" + mainTypeName(mainType) + "]");
      break;
    }
    auto alarm = std::make_shared<ZQAlarmEventBean>(
        ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfo(log, device));
    alarm->uid = uid;
    alarmEventList.push_back(alarm);
  }
  if (handle) TALVEX_FindClose(handle);
}

void queryIPCAlarmEventListWithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                          AlarmEvents &alarmEventList) {
  if (!device) return;
  const int64_t now = static_cast<int64_t>(platform::dateNow());
  tagTALVEXAlarmFindCond cond{};
  cond.dwChannelID = 1;
  cond.tBeginTime = startTimestamp;
  cond.tEndTime = now;
  void *handle = TALVEX_FindAlarmInfoList(device->userId1(), &cond);
  tagTALVEXFindAlarmInfo info{};
  bool got = handle && TALVEX_FindNextAlarmInfo(handle, &info);
  zqfacade::log("ACS_Alarm: TALVEX_FindAlarmInfoList deviceName:" + device->getDeviceName() +
                " startTime:" + dateText(startTimestamp) + " endTime:" + dateText(now) +
                " alarmResult:" + std::to_string(got) +
                " lastErrorCode:" + std::to_string(TALVEX_GetLastError()));
  const bool accessControl = device->isACSDevice();
  while (got) {
    auto alarm = cameraAlarm(device, info);
    if (accessControl) {
      zqfacade::log("ACS_Alarm: TALVEX_FindNextAlarmInfo deviceName:" + device->getDeviceName() +
                    " timestamp:" + dateText(info.ddwTime) +
                    " subType:" + std::to_string(info.dwAlarmType));
      // Only the alarms of the door: temperature, mask and metal detection.
      if (info.dwAlarmType >= 39 && info.dwAlarmType <= 42) {
        alarm->isACSAlarm = true;
        alarmEventList.push_back(alarm);
      }
    } else {
      alarmEventList.push_back(alarm);
    }
    info = tagTALVEXFindAlarmInfo{};
    got = TALVEX_FindNextAlarmInfo(handle, &info);
    zqfacade::log("[SDK3]:queryIPCAlarmEvent_" + device->getDeviceName() + "---" +
                  std::to_string(got));
  }
  if (handle) TALVEX_FindCloseAlarmInfo(handle);
}

bool queryAlarmEventListV30WithDeviceSDK3(const Device &device, int64_t startTimestamp,
                                          const std::string &businessType,
                                          const std::string &operateType,
                                          AlarmEvents &alarmEventList) {
  const int64_t begin = startTimestamp - kOneDay;
  const int64_t end = static_cast<int64_t>(platform::dateNow()) + kOneDay;
  zqfacade::log("Alarm query start time V30 = > " + dateText(begin));
  zqfacade::log("Alarm query end time V30 = > " + dateText(end));
  return queryAlarmEventListV30WithDeviceSDK3(device, begin, end, businessType, operateType,
                                              alarmEventList);
}

bool queryAlarmEventListV30WithDeviceSDK3(const Device &device, int64_t startTime, int64_t endTime,
                                          const std::string &businessType,
                                          const std::string &operateType,
                                          AlarmEvents &alarmEventList) {
  if (!device) return false;
  tagTALVEXQueryInfo conds[] = {
      queryInfo(kFieldTime, kAtLeast, std::to_string(startTime)),
      queryInfo(kFieldTime, kAtMost, std::to_string(endTime)),
      queryInfo(kFieldBusiness, kEquals, businessType),
      queryInfo(kFieldOperation, kEquals, operateType),
  };
  tagTALVEXQueryCondition cond{};
  cond.dwLimit = kLogLimit;
  cond.dwNum = static_cast<int32_t>(sizeof conds / sizeof conds[0]);
  cond.pstQueryInfoList = conds;
  tagTALVEXPageResult result{};
  void *handle = TALVEX_FindLogInfoList_V30(device->userId1(), &cond, &result);
  if (!handle) {
    zqfacade::log("[SDK3][queryAlarmFailed][v30][FindLogInfoList][n:" + device->getDeviceName() +
                  "][ec:" + std::to_string(TALVEX_GetLastError()) + "]");
    return false;
  }
  const std::string uid = ZQPublicUtil::storage().readUserId();
  for (int32_t i = 0; i < kLogLimit; ++i) {
    tagTALVEXLogInfoV30 log{};
    if (!TALVEX_FindNextLogInfo_V30(handle, &log)) {
      zqfacade::log("[SDK3][queryAlarmFailed][v30][FindNextLogInfo][n:" + device->getDeviceName() +
                    "]");
      break;
    }
    auto alarm = std::make_shared<ZQAlarmEventBean>(
        ZQAlarmEventBeanFactory::alarmEventWithSDK3LogInfoV30(log, device));
    alarm->uid = uid;
    alarmEventList.push_back(alarm);
  }
  TALVEX_FindCloseLogInfoList_V30(handle);
  return true;
}

void queryIPCACSAlarmDetailEventListWithDeviceSDK3(const Device &device, int64_t queryTimestamp,
                                                   int32_t subType,
                                                   ZQAlarmEventBean &alarmEventBean) {
  if (!device) return;
  void *const user = device->userId1();
  const std::string at = std::to_string(queryTimestamp);
  tagTALVEXPagedQueryCondition conds[] = {pagedCondition(kFieldTime, kAtLeast, at),
                                          pagedCondition(kFieldTime, kAtMost, at)};
  tagTALVEXPagedQuery query{};
  query.udwNum = 2;
  query.pstQueryInfoList = conds;
  query.udwLimit = 1;
  tagTALVEXQueryResultInfo result{};
  void *handle = TALVEX_FindPassRecordList(user, &query, &result);

  tagTALVEXPersonVerification record{};
  bool got = handle && TALVEX_FindNextPassRecordInfo(handle, &record);
  int32_t error = got ? 0 : TALVEX_GetLastError();
  zqfacade::log(
      "ACS_Alarm: first TALVEX_FindNextPassRecordInfo alarmResult:" + std::to_string(got) +
      " userId1：" + pointerText(user) + " lastErrorCode:" + std::to_string(error));
  // The room is offered once, when the SDK asks for it.
  std::unique_ptr<PassRecordRoom> room;
  if (!got && handle && error == kNeedMoreMemory) {
    room = std::make_unique<PassRecordRoom>();
    record = tagTALVEXPersonVerification{};
    room->offer(record);
    got = TALVEX_FindNextPassRecordInfo(handle, &record);
    error = got ? 0 : TALVEX_GetLastError();
    zqfacade::log(
        "ACS_Alarm: second TALVEX_FindNextPassRecordInfo alarmResult:" + std::to_string(got) +
        " userId1：" + pointerText(user) + " lastErrorCode:" + std::to_string(error));
  }

  while (got) {
    alarmEventBean.deviceId = device->deviceId();
    alarmEventBean.deviceName = device->getDeviceName();
    alarmEventBean.uid = ZQPublicUtil::storage().readUserId();
    alarmEventBean.mainType = 1;
    alarmEventBean.subType = subType;
    alarmEventBean.timestamp = static_cast<int32_t>(queryTimestamp);
    alarmEventBean.channelIndex = 0;
    alarmEventBean.setKind(ZQDeviceKind::SDK3);
    alarmEventBean.hasQueriedDetail = true;

    const size_t personRoom = room ? room->persons.size() : 0;
    const size_t faceRoom = room ? room->faces.size() : 0;
    std::string faceUrl, otherUrl;
    alarmEventBean.nameForACS.clear();
    alarmEventBean.cardIDForACS.clear();
    if (auto *p = firstEntry(record.LibMatInfoList, record.LibMatInfoNum, personRoom)) {
      const auto &person = p->MatchPersonInfo;
      alarmEventBean.nameForACS = zqfacade::fieldText(person.PersonName, sizeof person.PersonName);
      alarmEventBean.cardIDForACS = zqfacade::fieldText(person.CardID, sizeof person.CardID);
    }
    if (auto *f = firstEntry(record.FaceInfoList, record.FaceInfoNum, faceRoom)) {
      alarmEventBean.temperatureForACS = f->Temperature;
      alarmEventBean.maskFlaForACS = static_cast<int32_t>(f->MaskFlag);
      faceUrl = zqfacade::fieldText(f->FaceImage.URL, sizeof f->FaceImage.URL);
      otherUrl = zqfacade::fieldText(f->PanoImage.URL, sizeof f->PanoImage.URL);
    }
    alarmEventBean.isFaceImage = !faceUrl.empty();
    const std::string url = faceUrl.empty() ? otherUrl : faceUrl;
    zqfacade::log("ACS_Alarm: TALVEX_FindNextPassRecordInfo imageUrl:" + url +
                  " deviceName:" + device->getDeviceName());
    downloadImageForACSWithDeviceInfo(device, alarmEventBean, url);

    record = tagTALVEXPersonVerification{};
    if (room) room->offer(record);
    got = TALVEX_FindNextPassRecordInfo(handle, &record);
  }
  if (handle) TALVEX_FindClosePassRecordList(handle);
}

void downloadImageForACSWithDeviceInfo(const Device &device, ZQAlarmEventBean &alarmEventBean,
                                       const std::string &szUrl) {
  if (!device) return;
  void *const user = device->userId1();
  tagTALVEXFileInfo file{};
  const bool first = TALVEX_GetPerosonVerifyPic(user, szUrl.c_str(), &file) != 0;
  const int32_t error = first ? 0 : TALVEX_GetLastError();
  zqfacade::log("ACS_Alarm: TALVEX_GetPerosonVerifyPic imageUrl:" + szUrl +
                " lastErrorCode:" + std::to_string(error));
  if (first || error != kNeedMoreMemory) return;
  const uint32_t size = file.Size;
  if (size == 0 || size > kMaxPassPictureBytes) {
    zqfacade::log("ACS_Alarm: TALVEX_GetPerosonVerifyPic size refused:" + std::to_string(size) +
                  " imageUrl:" + szUrl);
    return;
  }
  std::vector<unsigned char> buffer(size);
  file.Data = buffer.data();
  file.Size = size;
  const bool second = TALVEX_GetPerosonVerifyPic(user, szUrl.c_str(), &file) != 0;
  zqfacade::log("ACS_Alarm: TALVEX_GetPerosonVerifyPic TALVEX_E_NEED_MORE_MEMORY result:" +
                std::to_string(second) + " imageUrl:" + szUrl +
                " lastErrorCode:" + std::to_string(second ? 0 : TALVEX_GetLastError()));
  if (!second) return;
  // The SDK says how much it wrote; never more than the buffer.
  buffer.resize(std::min<size_t>(file.Size, buffer.size()));
  if (alarmEventBean.isFaceImage)
    alarmEventBean.faceImageDataForACS = std::move(buffer);
  else
    alarmEventBean.facePanoramaDataForACS = std::move(buffer);
}

void queryAlarmImageListWithAlarmSDK3(const ZQAlarmEventBean &alarm, const Device &device,
                                      ZQAlarmPicInfo &alarmPicInfo) {
  // The screens read the record on the main thread while this runs on the
  // snapshot queue: every change is made with its lock held.
  auto unanswered = [&alarmPicInfo] {
    std::lock_guard<std::mutex> g(alarmPicInfo.mutex);
    alarmPicInfo.queryPicInfoStatus = 1;
    alarmPicInfo.isShow = false;
  };
  const int32_t type = snapshotTypeOf(alarm.subType);
  if (type < 0 || !device) return unanswered();
  void *const user = device->userId1();
  tagTALVEXAlarmSnapShotCond cond{};
  cond.dwChannelID = alarm.channelIndex;
  cond.tAlarmTime = alarm.timestamp;
  cond.enAlarmType = type;
  void *handle = TALVEX_FindAlarmSnapShotURL(user, &cond);
  if (!handle) return unanswered();
  std::vector<ZQFileBean> pictures;
  while (true) {
    tagTALVEXAlarmSnapShotPicInfo pic{};
    if (!TALVEX_FindNextAlarmSnapShotURL(handle, &pic)) break;
    ZQFileBean file;
    file.imageUrl = zqfacade::fieldText(pic.szURL, sizeof pic.szURL);
    file.fileName = zqfacade::fieldText(pic.szName, sizeof pic.szName);
    file.size = pic.dwSize;
    pictures.push_back(std::move(file));
  }
  TALVEX_FindCloseAlarmSnapShotURL(handle);
  std::lock_guard<std::mutex> g(alarmPicInfo.mutex);
  if (!pictures.empty()) {
    const tagVEXTALTime t = ZQPublicUtil::getTimeStructWithTimestamp(alarm.timestamp);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02u_%02u_%02u", t.dwHour, t.dwMinute, t.dwSecond);
    alarmPicInfo.loginInfoSdk3 = user;
    alarmPicInfo.alarmPicList = std::move(pictures);
    alarmPicInfo.queryPicInfoStatus = 3;
    alarmPicInfo.isShow = true;
    alarmPicInfo.fileName = std::to_string(static_cast<uint32_t>(type)) + "_" +
                            std::to_string(alarm.channelIndex) + "_" + clock;
  } else {
    alarmPicInfo.isShow = false;
    alarmPicInfo.queryPicInfoStatus = 2;
  }
}

}  // namespace ZQTalvexSDK
