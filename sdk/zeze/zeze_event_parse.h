// The ZEZE event notification (alarm, resource change, alarm point, door)
// and the file object shared by the person, face and snapshot records.
//
// Stateless: any number of threads may parse at once, each into its own
// record.
#pragma once

#include <cJSON.h>

#include <cstdint>

#include "sdk/records/talvex_alarm_records.h"

namespace ns_RirIRE {

// Room for the subscription reference of an event notification.
constexpr int kZezeReferenceSize = 260;

// Alarm type codes of the two access-control events.
constexpr uint32_t kAlarmTypeAlarmPoint = 1402;
constexpr uint32_t kAlarmTypeDoor = 1403;

// Fills a cleared `report` from an event notification `text` (anything ahead
// of its first "{" is skipped) and, when `reference` is given, copies the
// notification's "Reference" into it (kZezeReferenceSize bytes). 0; 102 for a
// null text or record; 202 for a text that is not JSON or carries no event;
// 205 for an empty resource list; 105 when the overflow array cannot be
// had. At most 65536 resources are kept (dwResNum says how many). On
// success more than 1024 resources leave an overflow array (new[]) in the
// record, which releaseZezeRecord frees; on failure none is left behind.
int32_t parseZEZEEventMsg(const char *text, tagTALVEXAlarmInfoV30 *report, char *reference);

// Fills `file` from a file object: name, size, type, last change, URL and,
// when "Size" is not 0, the Base64 "Data" decoded into the data buffer
// (allocated when the record has none; a caller's own buffer must hold
// 2 MiB). A picture of 2 MiB or more is not copied. 0, 102 for a null
// argument, 105 when memory cannot be had.
int32_t parseFileInfo(const cJSON *object, tagTALVEXFileInfo *file);

}  // namespace ns_RirIRE
