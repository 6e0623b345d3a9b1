// Turns one ONVIF notification message (a topic and the message element's
// XML) into the SDK's alarm record and a short source text (the message's
// first source item, for the device to resolve into a channel).
//
// Keeps no state between calls: the notification server's workers and the
// event pull may parse at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/records/talvex_alarm_records.h"

struct wsnt__NotificationMessageHolderType;

namespace ns_RirIRE {

// Size of the caller's source-text and token buffers (63 characters and a
// terminating zero).
constexpr int kOnvifEventTextSize = 64;
// Result of matchAlarmType when the message has no XML text.
constexpr int32_t kOnvifEventNoXml = 101;

// Detail words of the alarm record filled by the bandwidth message.
enum : int {
  kDetailTotalBandwidth = 0,
  kDetailRemainingBandwidth = 1,
  kDetailTotalStreamNum = 2,
  kDetailFreeStreamNum = 3,
};

// Largest message element read; a longer one is rejected unread.
constexpr size_t kOnvifEventMaxXml = 64 * 1024;

// 0 when the record was filled, -1 when the message was rejected (the
// record may then be partly written). Elements are matched by local name,
// whatever prefix or default namespace the device wrote them with.
int32_t parseAlarmEvent(struct wsnt__NotificationMessageHolderType *message,
                        tagTALVEXAlarmInfo *alarm, char *sourceText);

// Reads the message element's XML for the alarm type the record holds (the
// topic table's code) and maps the item state onto it: 0, -1, or 101 when
// there is no XML text.
int32_t matchAlarmType(const char *xml, tagTALVEXAlarmInfo *alarm, char *sourceText);

}  // namespace ns_RirIRE
