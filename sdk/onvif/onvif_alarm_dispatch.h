// The dispatch of ONVIF notifications: the notification server's callback.
// Finds the logged-in device each message came from, parses the message
// into an alarm record and hands it, with the callback the caller
// registered for the device, to the alarm report thread. Nothing here calls
// a caller's callback.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/records/talvex_alarm_records.h"

struct _wsnt__Notify;

namespace ns_RirIRE {

class CZevAdoice;

// Detail word a fresh alarm record starts with before a message is parsed
// into it (pushed or pulled): no value.
constexpr int kOnvifDetailUnsetWord = 4;
constexpr uint32_t kOnvifDetailUnset = 255;

// `peer`: the sender's numeric address as accepted (an IPv4 peer may come
// in the "::ffff:a.b.c.d" form). A message goes to the device whose login
// address is the sender's and, when it names a subscription, whose
// subscription address is that one; at the first message no device
// matches, the rest of the notification is dropped.
void EventAlarmMessCallBack_PF(std::string &peer, struct _wsnt__Notify *notify);

// A message `device` (held by the caller) handed out at its pull point, as
// parsed into `alarm` with its name and source texts: it goes to the
// callback registered for the device as a pushed one from it would.
void ReportPulledAlarm(CZevAdoice *device, const tagTALVEXAlarmInfo &alarm, const std::string &name,
                       const std::string &source);

// The sender's address in the form devices log in with: an IPv4-mapped
// IPv6 text loses its "::ffff:" prefix; any other text stays as it is.
std::string NormalisePeerAddress(const std::string &peer);

}  // namespace ns_RirIRE
