#pragma once
// ZQTalvexSDK: the rules its calls apply to what the SDK hands back, apart
// from the calls, so that the tables of every case can be checked without a
// device: the device kinds of the two logins, the alarm types that reach the
// app, the phone's client identifier and the week of the record plan; and
// the device time as a login sends it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/facade/zq_talvex_sdk.h"
#include "app/foundation/zq_alarm_event_bean.h"
#include "app/foundation/zq_device_time_beans.h"
#include "sdk/records/talvex_alarm_records.h"
#include "sdk/records/talvex_record_plan_records.h"

namespace ZQTalvexSDK {

// The address a LAN row's `ip` logs in to: a stored "a/b" is tried as "b/a".
std::string loginAddress(const std::string &storedIp);
// The device type of a LAN login's base information into the record:
// cameras (1-3) and access-control cameras (4) are one-channel devices,
// everything else (recorders, 0 and unknown values) a recorder.
void applyLocalDeviceType(ZQDeviceInfoBean &device, int32_t type);
// The type a ZEZE device's cloud login tells the SDK: the app knows it
// from the record's `DVRType`.
int32_t cloudZezeDeviceType(const ZQDeviceInfoBean &device);
// The same for a cloud login, where 4 and 10 mean different kinds for ZEZE
// and ONVIF devices.
void applyCloudDeviceType(ZQDeviceInfoBean &device, int32_t type, bool zeze);

// The alarm types the SDK's alarm callback forwards as
// "EVENT_ALARM_MESSAGE_EXCEPTION_CALLBACK": faults of play sessions.
bool isForwardedAlarmType(uint32_t type);
// The event an ONVIF camera's notification stands for (every other type
// that callback hears): the camera keeps no alarm log, so the notification
// is the event. Its kind in the numbering of the camera's alarm names
// (motion 5, tamper 7, input 9, video loss 18, and their ends), at the
// notification's time, `now` when it gave none.
std::shared_ptr<ZQAlarmEventBean> onvifReportedAlarmEvent(const ZQDeviceInfoBean &device,
                                                          const tagTALVEXAlarmInfo &info,
                                                          int64_t now);
// The callback registered for every login handle.
void alarmMessageCallBack(void *lpUserID, int32_t dwChannel, tagTALVEXAlarmInfo stAlarmInfo,
                          void *pBuf, int32_t dwBufLen, void *pUserData);

// The callback of a device's own alarms (its pushes), registered with the
// alarm callback: the device's new events are queried and the notices
// posted, as after its login; the user data is the login handle.
void alarmReportCallBackV30(void *lpUserID, tagTALVEXAlarmInfoV30 *pstAlarmInfo, void *pBuf,
                            int32_t dwBufLen, void *pUserData);
// Where that callback takes a push: the device of the login handle, and
// what hears of it. Unset parts are the app's: its device manager's list
// and its alarm engine (`deviceReportedAlarm`).
struct AlarmReportRoute {
  std::function<Device(void *loginHandle)> deviceOf;
  std::function<void(const Device &)> reported;
  // The events a device told of itself (`deviceReportedAlarmEvents`).
  std::function<void(const Device &, const std::vector<std::shared_ptr<ZQAlarmEventBean>> &)>
      reportedEvents;
};
void setAlarmReportRoute(AlarmReportRoute route);

// The push token, or without one the user id with its "-" removed.
std::string clientIdentifier(const std::string &pushToken, const std::string &userId);

// The record plan's days into `timeArray` (1 for a day with a planned
// section) and the record type (0 motion only, 1 other recording).
void readPlanDays(const tagTALVEXRecordPlanCfgInfo &plan, std::vector<int32_t> &timeArray,
                  int32_t *recordType);
// A plan of whole days from the array: record type 0 records on motion
// (section type 1), 1 continuously (section type 0).
void fillPlan(tagTALVEXRecordPlanCfgInfo &plan, const std::vector<int32_t> &timeArray,
              int32_t recordType);

// `setDeviceSystemTime` without its result in `lastErrorCode`: a login
// re-applies a pending time on a background queue while its caller reads
// the login's own result from that field.
bool sendDeviceSystemTime(const ZQSystemTimeBean &time, const Device &device);
// A device time the user set while the device was away, stored under the
// user id and `name` (serial number or cloud name): sent after a login, then
// forgotten; kept for the next login when the device refuses it.
void reapplyPendingTime(const Device &device, const std::string &name);

}  // namespace ZQTalvexSDK
