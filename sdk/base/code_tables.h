// Constant code tables of the device SDK: network masks, time zones, record and
// event types, cloud and ONVIF error codes, on-screen display formats, display
// resolutions, PTZ auxiliary commands and disk states.
//
// Each table is reached through one accessor that writes the row count through
// its out parameter and returns the first row. Callers walk from the first row
// and take the first match, so where a key occurs twice the row order decides.
// The tables are constant data: the accessors and look-ups allocate nothing and
// may be called from any thread.
#pragma once

#include <cstdint>

namespace ns_RirIRE {

// A numeric code and a constant text.
struct CodeTextRow {
  int32_t code;
  const char *text;
};

// A code, a second number and a constant text.
struct NumberTextRow {
  int32_t code;
  int32_t number;
  const char *text;
};

// Two numbers; what each column means is given with the table.
struct PairRow {
  int32_t first;
  int32_t second;
};

// A code and a text held in the row itself, zero-padded.
constexpr int kFixedTextSize = 32;
struct FixedTextRow {
  int32_t code;
  char text[kFixedTextSize];
};

// Prefix length 1..32 -> dotted mask ("255.255.255.0" for 24).
const CodeTextRow *getNetMaskTable(int32_t *count);
// Minutes west of UTC (first) -> SDK time-zone code (second), zones at or west of UTC.
const PairRow *getWestTimeZoneTable(int32_t *count);
// The same for zones east of UTC (negative minutes).
const PairRow *getEastTimeZoneTable(int32_t *count);
// SDK time-zone code, minutes west of UTC, POSIX zone text ("CST-8").
const NumberTextRow *getOnvifTimeZoneTable(int32_t *count);
// SDK time-zone code -> ZEZE GMT offset text; the six trailing rows are "None".
const CodeTextRow *getZezeTimeZoneTable(int32_t *count);
// ZEZE record type bit (first) <-> SDK record type (second).
const PairRow *getRecordTypeTable(int32_t *count);
// SDK event type (first) -> ZEZE record type bit (second); 255 stands for all (-1).
const PairRow *getEventTypeMaskTable(int32_t *count);
// Device SDK code (first) <- cloud SDK code (second).
const PairRow *getCloudErrorTable(int32_t *count);
// ONVIF on-screen display date format code <-> format text.
const CodeTextRow *getDateFormatTable(int32_t *count);
// 12-hour flag <-> ONVIF on-screen display time format text.
const CodeTextRow *getTimeFormatTable(int32_t *count);
// Display output resolution code <-> resolution text ("1920x1080@60").
const FixedTextRow *getDisplayResolutionTable(int32_t *count);
// PTZ auxiliary command code (function in the high byte, 1 on / 2 off) -> ONVIF text.
const CodeTextRow *getPtzAuxCmdTable(int32_t *count);
// SDK result code <- SOAP fault subcode or reason text.
const CodeTextRow *getOnvifErrorTable(int32_t *count);
// ONVIF disk status text -> status code.
const CodeTextRow *getDiskStatusTable(int32_t *count);

// First-match look-ups over any table; nullptr when no row matches. Texts are
// compared whole and case-sensitively; a null text matches nothing.
const CodeTextRow *findRowByCode(const CodeTextRow *rows, int32_t count, int32_t code);
const CodeTextRow *findRowByText(const CodeTextRow *rows, int32_t count, const char *text);
const FixedTextRow *findRowByCode(const FixedTextRow *rows, int32_t count, int32_t code);
const FixedTextRow *findRowByText(const FixedTextRow *rows, int32_t count, const char *text);
const NumberTextRow *findRowByCode(const NumberTextRow *rows, int32_t count, int32_t code);
const NumberTextRow *findRowByNumber(const NumberTextRow *rows, int32_t count, int32_t number);
const NumberTextRow *findRowByText(const NumberTextRow *rows, int32_t count, const char *text);
const PairRow *findRowByFirst(const PairRow *rows, int32_t count, int32_t first);
const PairRow *findRowBySecond(const PairRow *rows, int32_t count, int32_t second);

// ZEZE record type bit -> SDK record type; 255 when the bit has no row.
int32_t zezeRecordBitToRecordType(int32_t zezeBit);
// SDK record type -> ZEZE record type bit; -1 when the type has no row.
int32_t recordTypeToZezeRecordBit(int32_t recordType);
// Cloud SDK code -> device SDK code; -1 when the cloud code has no row.
int32_t cloudErrorToSdkError(int32_t cloudCode);

}  // namespace ns_RirIRE
