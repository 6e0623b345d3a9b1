// Conversions between the SDK's OSD record and ONVIF OSD objects: positions
// (the 0..10000 grid, (0, 0) upper left, against ONVIF's -1..1 with y
// upwards) and the date and time format texts.
#pragma once

#include <cstdint>
#include <string>

struct tt__OSDPosConfiguration;

namespace ns_RirIRE {

// Grid position of an ONVIF position: Pos when it carries x and y, else the
// corner its Type names. 0, or 102 (outputs untouched) when neither tells.
int _getOSDPosition_(const tt__OSDPosConfiguration *position, int32_t &locateX, int32_t &locateY);
// ONVIF x and y of a grid position. Always 0.
int _convertOSDPosition_(int32_t locateX, int32_t locateY, float &x, float &y);
// Code of a TimeFormat text (0 24-hour, 1 12-hour). 0, or 102.
int _getOSDTimeFormat_(const char *text, int32_t *code);
// Code of a DateFormat text; 4 (yyyy-MM-dd) when none matches. Always 0.
int _getOSDDateFormat_(const char *text, int32_t *code);
// Texts of the codes. 0, or 102 (text untouched) for a code without text.
int _convertTimeFormat_(int32_t code, std::string &text);
int _convertDateFormat_(int32_t code, std::string &text);

}  // namespace ns_RirIRE
