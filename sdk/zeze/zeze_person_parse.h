// Person objects, person event notifications and person-verification
// (access-control pass) notifications and records.
//
// Stateless. Heap lists, feature arrays and picture data belong to the
// record; releaseZezeRecord frees them. Every list keeps
// min(announced count, elements present, room in the record) entries and its
// count field says how many it kept.
#pragma once

#include <cJSON.h>

#include <cstdint>

#include "sdk/records/talvex_alarm_records.h"

namespace ns_RirIRE {

// Most entries kept in a heap list of one person or one verification; the
// record has no fixed room for them, so these bound what a device can make
// the SDK allocate.
constexpr uint32_t kPersonTimeTemplateMax = 1024;
constexpr uint32_t kPersonBelongLibMax = 1024;
constexpr uint32_t kPersonCustomValueMax = 256;
constexpr uint32_t kVerificationListMax = 64;
constexpr uint32_t kFeatureListMax = 16;

// Fills a cleared `person` from a person object. 0, or 102 for a null
// argument.
int32_t parsePersonInfo(const cJSON *object, tagTALVEXPersonInfo *person);

// Fills a cleared `event` from a person event notification. 0; 102 for a
// null argument; -1 for a text that is not JSON; else the code of
// parsePersonEventInfo.
int32_t parsePersonAlarmData(const char *text, tagTALVEXPersonEventInfo *event);

// The "PersonEventInfo" object: at most 2 faces and 40 finished face IDs.
// 0, or 102 for a null argument.
int32_t parsePersonEventInfo(const cJSON *object, tagTALVEXPersonEventInfo *event);

// Fills a cleared `verification` from a person-verification notification.
// 0, or -1 for a null argument or a text that is not JSON.
int32_t parseFGAlarmData(const char *text, tagTALVEXPersonVerification *verification);

// One verification object (the notification's top level, or one pass record
// of a query): its members and its four lists. Returns 0.
int32_t parsePersonVerificationInfo(const cJSON *object, tagTALVEXPersonVerification *verification);

// The first `count` elements of a "FaceInfoList" array into cleared entries.
void parseCtrlFaceInfo(const cJSON *array, uint32_t count, tagTALVEXCtrlFaceInfo *faces);
void parseCtrlCardInfo(const cJSON *array, uint32_t count, tagTALVEXCtrlCardInfo *cards);
void parseCtrlGateInfo(const cJSON *array, uint32_t count, tagTALVEXCtrlGateInfo *gates);
void parseLibMatchInfo(const cJSON *array, uint32_t count, tagTALVEXLibMatchInfo *matches);

}  // namespace ns_RirIRE
