// Event, alarm and log vocabularies: the texts ZEZE devices send or expect and
// the ONVIF event topics, each beside the SDK code the app receives.
//
// Built and reached like the tables of code_tables.h: one accessor per table
// writes the row count and returns the first row; look-ups walk from the first
// row and the first match wins, which matters where a text or code repeats.
#pragma once

#include <cstdint>

#include "sdk/base/code_tables.h"

namespace ns_RirIRE {

// What the alarm type and sub-type look-ups give for a miss.
constexpr uint32_t kUnknownAlarmCode = 65535;

// Arming-schedule command code -> ZEZE path; "%d" takes the channel number.
const CodeTextRow *getWeekPlanUrlTable(int32_t *count);
// Alarm-linkage command code -> ZEZE path; "%d" takes the channel or input number.
const CodeTextRow *getLinkageActionUrlTable(int32_t *count);
// Arming-schedule event code -> ZEZE event type text.
const CodeTextRow *getWeekPlanEventTable(int32_t *count);
// ONVIF recording search: event code <-> event text.
const FixedTextRow *getRecordEventTypeTable(int32_t *count);
// ONVIF notification topic -> SDK alarm code (several topics share a code).
const CodeTextRow *getOnvifTopicTable(int32_t *count);
// ZEZE structured alarm text -> alarm code.
const CodeTextRow *getZezeAlarmNameTable(int32_t *count);
// Alarm type index -> ZEZE alarm type text of a snapshot request.
const CodeTextRow *getSnapshotAlarmTable(int32_t *count);
// SDK alarm code <-> ZEZE alarm type text.
const CodeTextRow *getZezeAlarmTypeTable(int32_t *count);
// SDK alarm sub-type code <-> ZEZE alarm sub-type text.
const CodeTextRow *getZezeAlarmSubTypeTable(int32_t *count);
// ZEZE log type code <-> text.
const CodeTextRow *getLogTypeTable(int32_t *count);
// ZEZE log sub-type code <-> text.
const CodeTextRow *getLogSubTypeTable(int32_t *count);

// Alarm type text -> code of its first row; kUnknownAlarmCode when no row has
// the text (null and empty texts included).
uint32_t alarmTypeTextToCode(const char *text);
uint32_t alarmSubTypeTextToCode(const char *text);

// Alarm type code -> text of its first row, written to *text; returns 0, or
// kUnknownAlarmCode with *text untouched when no row has the code.
uint32_t alarmTypeCodeToText(int32_t code, const char **text);
uint32_t alarmSubTypeCodeToText(int32_t code, const char **text);

}  // namespace ns_RirIRE
