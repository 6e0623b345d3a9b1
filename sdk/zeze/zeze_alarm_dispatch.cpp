#include "sdk/zeze/zeze_alarm_dispatch.h"

#include <cstring>
#include <memory>
#include <new>

#include "sdk/base/log.h"
#include "sdk/core/single_object.h"
#include "sdk/device/zev_adoice.h"
#include "sdk/zeze/zeze_event_parse.h"
#include "sdk/zeze/zeze_face_parse.h"
#include "sdk/zeze/zeze_parking_parse.h"
#include "sdk/zeze/zeze_person_parse.h"
#include "sdk/zeze/zeze_record_release.h"
#include "sdk/zeze/engine/zeze_result.h"

namespace ns_RirIRE {

namespace {

// Result of a parse whose face push carries no snapshot image; the record
// is still delivered.
constexpr int32_t kParseNoSnapshot = 210;
// A handler whose record could not be had.

// Device type codes of cameras: their events always name channel 1.
bool IsCameraType(uint32_t type) { return type == 1 || type == 2 || type == 3; }

// The release of a record kind's heap parts, handed over with the record:
// from then on the report side owns them (freed after delivery, or at once
// when the record is not queued).
template <class T>
fReleaseRecord<T> ReleaseOf() {
  return static_cast<void (*)(T *)>(&releaseZezeRecord);
}

// A zero-filled record on the heap (some are large for a worker's stack).
template <class T>
std::unique_ptr<T> ClearedRecord() {
  return std::unique_ptr<T>(new (std::nothrow) T());
}

// The first logged-in device (registry order) whose login address is `peer`
// and whose port is `port` unless that is 0, with a reference taken while
// the registry is still locked; null when none.
CZevAdoice *FindSender(CSingleObject *sdk, const std::string &peer, int port) {
  CReadLockGuard guard(sdk->m_deviceLock);
  for (const auto &entry : sdk->m_mapDevice) {
    CLoginInfo info = entry.second->getLoginInfo();
    if (info.m_strServerIP != peer) continue;
    if (port != 0 && info.m_dwPort != static_cast<uint32_t>(port)) continue;
    entry.second->AddRef();
    return entry.second;
  }
  return nullptr;
}

}  // namespace

ZezePushRoute zezePushRouteOf(const char *text) {
  if (strstr(text, "/Face/Snapshot") != nullptr) return ZezePushRoute::Face;
  if (strstr(text, "Notification/VehicleEventInfo") != nullptr) return ZezePushRoute::Vehicle;
  if (strstr(text, "Notification/PersonInfo") != nullptr) return ZezePushRoute::Person;
  if (strstr(text, "Notification/PersonVerification") != nullptr)
    return ZezePushRoute::PersonVerify;
  if (strstr(text, "Notification/ParkingLotEventInfo") != nullptr) return ZezePushRoute::EntrExit;
  return ZezePushRoute::Event;
}

void AlarmMsgCallBack_PF_ZEZE_V30(const std::string &peer, int port, char *text) {
  if (text == nullptr) {
    SDK_LOG(4, "Report alarm msg. Alarm Msg invalid, pszBuf : %p", static_cast<void *>(text));
    return;
  }
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return;
  CZevAdoice *device = FindSender(sdk, peer, port);
  if (device == nullptr) return;
  switch (zezePushRouteOf(text)) {
    case ZezePushRoute::Face: HandleFaceAlarmEvent(device, text); break;
    case ZezePushRoute::Vehicle: HandleVehicleEvent(device, text); break;
    case ZezePushRoute::Person: HandlePersonEvent(device, text); break;
    case ZezePushRoute::PersonVerify: HandlePersonVerifyEvent(device, text); break;
    case ZezePushRoute::EntrExit: HandleEntrExitVehSnapshotAlarm(device, text); break;
    case ZezePushRoute::Event: HandleZEZEEvent(device, text); break;
  }
  sdk->releaseDeviceRef(device);
}

int32_t HandleFaceAlarmEvent(CZevAdoice *device, const char *text) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr || sdk->getFaceAlarmEventCallBack() == nullptr) {
    SDK_LOG(4, "Face Alarm CallBack is NULL.");
    return kZezeFailed;
  }
  auto record = ClearedRecord<tagstTALVEXFaceRecordSnapshotInfo>();
  if (!record) return kZezeNoMemory;
  const int32_t ret = parseFaceSnapshotZEZEMsg(text, record.get());
  if (ret != 0 && ret != kParseNoSnapshot) {
    releaseZezeRecord(record.get());
    SDK_LOG(4, "Parse Face snapshot event msg fail, msg buffer : %s", text);
    return ret;
  }
  SDK_LOG(4, "AlarmMessCallBack_PF, userID : %p, ChannelName : %s", static_cast<void *>(device),
          record->ChannelName);
  const int32_t queued =
      sdk->reportFaceAlarm(device, *record, ReleaseOf<tagstTALVEXFaceRecordSnapshotInfo>());
  return queued;
}

int32_t HandleVehicleEvent(CZevAdoice *device, const char *text) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr || sdk->getVehicleAlarmCallBack() == nullptr) {
    SDK_LOG(4, "Vehicle Recognition Alarm, VehicleAlarmCallBack is NULL.");
    return kZezeFailed;
  }
  auto record = ClearedRecord<tagstTALVEXVehRecognitionEvent>();
  if (!record) return kZezeNoMemory;
  const int32_t ret = parseVehicleSnapshotZEZEMsg(text, record.get());
  if (ret != 0) {
    releaseZezeRecord(record.get());
    SDK_LOG(4, "Parse Vehicle alarm event msg fail, msg buffer : %s", text);
    return ret;
  }
  SDK_LOG(4, "Vehicle Snapshot Report info, userID : %p, SrcID : %d", static_cast<void *>(device),
          static_cast<int>(record->SrcID));
  const int32_t queued =
      sdk->reportVehicleAlarm(device, *record, ReleaseOf<tagstTALVEXVehRecognitionEvent>());
  return queued;
}

int32_t HandlePersonEvent(CZevAdoice *device, const char *text) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return kZezeFailed;
  auto record = ClearedRecord<tagTALVEXPersonEventInfo>();
  if (!record) return kZezeNoMemory;
  const int32_t ret = parsePersonAlarmData(text, record.get());
  if (ret != 0) {
    releaseZezeRecord(record.get());
    SDK_LOG(4, "Parse person Event data error, msg buffer : %s", text);
    return ret;
  }
  TALVEXPersonCallBack callBack = device->getPersonCallBack();
  if (callBack == nullptr) {
    releaseZezeRecord(record.get());
    SDK_LOG(4, "Report ZEZE Event info. Person Alarm CallBack is NULL, pDevice: %p",
            static_cast<void *>(device));
    return kZezeFailed;
  }
  const int32_t queued =
      sdk->reportPersonEvent(device, *record, callBack, device->getPersonUserData(),
                             ReleaseOf<tagTALVEXPersonEventInfo>());
  return queued;
}

int32_t HandlePersonVerifyEvent(CZevAdoice *device, const char *text) {
  CSingleObject *sdk = GetSingleObject();
  TALVEXPersonVerifyCallBack callBack = device->getPersonVerifyCallBack();
  if (sdk == nullptr || callBack == nullptr) {
    SDK_LOG(4, "PersonVerify Alarm CallBack is NULL.");
    return kZezeFailed;
  }
  auto record = ClearedRecord<tagTALVEXPersonVerification>();
  if (!record) return kZezeNoMemory;
  const int32_t ret = parseFGAlarmData(text, record.get());
  if (ret != 0) {
    releaseZezeRecord(record.get());
    SDK_LOG(4, "Parse alarm event msg fail, msg buffer : %s", text);
    return ret;
  }
  SDK_LOG(4, "Person Verify Report info, userID : %p, udwSeqID : %d", static_cast<void *>(device),
          static_cast<int>(record->Seq));
  const int32_t queued =
      sdk->reportPersonVerify(device, *record, callBack, device->getPersonVerifyUserData(),
                              ReleaseOf<tagTALVEXPersonVerification>());
  return queued;
}

int32_t HandleEntrExitVehSnapshotAlarm(CZevAdoice *device, const char *text) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr || sdk->getParkAlarmCallBack() == nullptr) {
    SDK_LOG(4, "Parkinglot Alarm CallBack is NULL.");
    return kZezeFailed;
  }
  auto record = ClearedRecord<tagstTALVEXParkEventInfo>();
  if (!record) return kZezeNoMemory;
  const int32_t ret = parseParkEventInfo(text, record.get());
  if (ret != 0) {
    releaseZezeRecord(record.get());
    SDK_LOG(4, "Parse alarm event msg fail, msg buffer : %s", text);
    return ret;
  }
  SDK_LOG(4, "Park Event Report info, userID : %p, RecordID : %d", static_cast<void *>(device),
          static_cast<int>(record->ID));
  const int32_t queued =
      sdk->reportParkEvent(device, *record, ReleaseOf<tagstTALVEXParkEventInfo>());
  return queued;
}

int32_t HandleZEZEEvent(CZevAdoice *device, const char *text) {
  CSingleObject *sdk = GetSingleObject();
  if (sdk == nullptr) return kZezeFailed;
  auto record = ClearedRecord<tagTALVEXAlarmInfoV30>();
  if (!record) return kZezeNoMemory;
  char reference[kZezeReferenceSize] = {};
  const int32_t ret = parseZEZEEventMsg(text, record.get(), reference);
  if (ret != 0) {
    SDK_LOG(4, "Parse alarm event msg fail, msg buffer : %s", text);
    return ret;
  }
  if (IsCameraType(device->getLoginInfo().m_dwDeviceType)) record->dwChannel = 1;
  TALVEXAlarmCallBackV30 callBack = device->getAlarmCBFunc_V30();
  if (callBack == nullptr) {
    releaseZezeRecord(record.get());
    SDK_LOG(4, "Alarm Event CallBack is NULL, userID : %p", static_cast<void *>(device));
    return kZezeFailed;
  }
  // The record goes with the device's callback and user data in one step,
  // so a later push of another device cannot redirect it.
  const int32_t queued =
      sdk->reportZezeAlarm(device, record.get(), callBack, device->getAlarmCBUserData_V30(),
                           ReleaseOf<tagTALVEXAlarmInfoV30>());
  SDK_LOG(4, "HandleZEZEEvent, userID : %p, dwAlarmType:%d", static_cast<void *>(device),
          record->dwAlarmType);
  return queued;
}

}  // namespace ns_RirIRE
