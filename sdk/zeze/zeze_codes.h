// Conversions between the texts ZEZE devices use for alarm types, alarm
// sub-types, alarm-list record types and display video modes and the numbers
// the SDK interface carries, and the channel number behind a channel ID.
//
// The tables are constant; every function here may run on any thread.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/base/code_tables.h"
#include "sdk/base/event_tables.h"

namespace ns_RirIRE {

// The alarm-list record types 1..42 are the rows of the ZEZE alarm name table,
// and the display video modes the rows of the display resolution table: the
// same data reached under the names the ZEZE code uses.
inline const CodeTextRow *getFindAlarmTypeTable(int32_t *count) {
  return getZezeAlarmNameTable(count);
}
inline const FixedTextRow *getVideoModeTable(int32_t *count) {
  return getDisplayResolutionTable(count);
}

// What a video-mode look-up gives for a text without a row.
constexpr uint32_t kUnknownVideoMode = 255;
// Room for one video mode name, terminator included.
constexpr int kVideoModeNameSize = 32;

// Alarm type (or sub-type) name -> code of its first row; kUnknownAlarmCode
// (65535) when no row has exactly that name.
uint32_t convertAlarmNameToType(const std::string &name);
uint32_t convertAlarmSubNameToType(const std::string &name);

// Code -> name of its first row, assigned to `name`; 0, or kUnknownAlarmCode
// with `name` untouched when no row has the code.
uint32_t convertAlarmTypeToName(int32_t code, std::string &name);
uint32_t convertAlarmSubTypeToName(int32_t code, std::string &name);

// As above with the code given as decimal text (read like atoi: leading
// blanks, optional sign, digits up to the first other character; no digits
// read as 0; values beyond 32 bits saturate).
uint32_t getAlarmDescribe(const std::string &codeText, std::string &name);
uint32_t getAlarmSubDescribe(const std::string &codeText, std::string &name);

// Comma-separated codes -> comma-separated names, appended to `out` in the
// order of the codes. Empty pieces are skipped; a code without a row adds
// nothing (no name, no comma), so the device is never asked for a type the
// caller did not choose. 0; 101 for a null list (logged) or a list without
// pieces (not logged), `out` then unchanged.
int32_t getAlarmDescribes(const char *codeList, std::string &out);
int32_t getAlarmSubDescribes(const char *codeList, std::string &out);

// Type text of a device alarm-list record -> SDK alarm-list type 1..42
// written to `type`; 0, or 11 (logged) with `type` unchanged.
int32_t convertToAlarmType(const std::string &name, int32_t &type);

// Video mode text ("1920x1080@60") -> code; on a miss `code` becomes
// kUnknownVideoMode and the result is false.
bool getVideoModeCode(const std::string &mode, uint32_t &code);

// Code -> video mode name written with its terminator into `name`, which
// holds kVideoModeNameSize characters; 1, or 0 with `name` untouched (also
// for a null buffer).
int32_t getVideoModeName(uint32_t code, char *name);

// Channel number of a ZEZE channel ID: the first 14 characters are replaced
// by '0' in the caller's text (all of it when shorter), which is then read as
// hexadecimal up to the first other character (no digits give 0, too large a
// value the largest int64). A 16-character ID yields its last two digits.
int64_t convertChannelIDToIndex(std::string &channelId);

}  // namespace ns_RirIRE
