// The dispatch of ZEZE event pushes: finds the logged-in device a push came
// from, sorts the push by its path to one of six handlers, parses it into its
// record and hands the record, with the callback the caller registered for
// the device, to a report thread. Nothing here calls a caller's callback.
//
// Runs on the alarm listener's workers (and the WAN alarm connection's
// thread), several at once; it keeps no state between calls.
#pragma once

#include <cstdint>
#include <string>

namespace ns_RirIRE {

class CZevAdoice;

// The handler a push goes to, by the first of these paths its text holds.
enum class ZezePushRoute {
  Face,          // "/Face/Snapshot"
  Vehicle,       // "Notification/VehicleEventInfo"
  Person,        // "Notification/PersonInfo"
  PersonVerify,  // "Notification/PersonVerification"
  EntrExit,      // "Notification/ParkingLotEventInfo"
  Event,         // anything else: a general event
};
ZezePushRoute zezePushRouteOf(const char *text);

// The alarm listener's message handler. `peer`: the sender's IPv4 address
// text; `port`: the device's port, 0 for any; `text`: the whole request.
// A push from an address no logged-in device has is dropped silently.
void AlarmMsgCallBack_PF_ZEZE_V30(const std::string &peer, int port, char *text);

// The handlers, given the device (referenced by the caller) and the whole
// request text. A parsed record is handed over with its heap parts, which
// the report side frees after delivery or at once when it does not queue
// it; a record that is not handed over (no callback, failed parse) is
// released here.
int32_t HandleFaceAlarmEvent(CZevAdoice *device, const char *text);
int32_t HandleVehicleEvent(CZevAdoice *device, const char *text);
int32_t HandlePersonEvent(CZevAdoice *device, const char *text);
int32_t HandlePersonVerifyEvent(CZevAdoice *device, const char *text);
int32_t HandleEntrExitVehSnapshotAlarm(CZevAdoice *device, const char *text);
int32_t HandleZEZEEvent(CZevAdoice *device, const char *text);

}  // namespace ns_RirIRE
