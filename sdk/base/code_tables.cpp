#include "sdk/base/code_tables.h"

#include <cstring>

namespace ns_RirIRE {
namespace {

// Row order is meaningful wherever a key repeats: callers take the first match.

constexpr CodeTextRow kNetMaskTable[] = {
    {1, "128.0.0.0"},        {2, "192.0.0.0"},        {3, "224.0.0.0"},
    {4, "240.0.0.0"},        {5, "248.0.0.0"},        {6, "252.0.0.0"},
    {7, "254.0.0.0"},        {8, "255.0.0.0"},        {9, "255.128.0.0"},
    {10, "255.192.0.0"},     {11, "255.224.0.0"},     {12, "255.240.0.0"},
    {13, "255.248.0.0"},     {14, "255.252.0.0"},     {15, "255.254.0.0"},
    {16, "255.255.0.0"},     {17, "255.255.128.0"},   {18, "255.255.192.0"},
    {19, "255.255.224.0"},   {20, "255.255.240.0"},   {21, "255.255.248.0"},
    {22, "255.255.252.0"},   {23, "255.255.254.0"},   {24, "255.255.255.0"},
    {25, "255.255.255.128"}, {26, "255.255.255.192"}, {27, "255.255.255.224"},
    {28, "255.255.255.240"}, {29, "255.255.255.248"}, {30, "255.255.255.252"},
    {31, "255.255.255.254"}, {32, "255.255.255.255"},
};

// Minutes west of UTC -> SDK time-zone code. Codes 34 to 39 are later
// additions, so 570 gives 34 and -510 gives 35 rather than a neighbour.
constexpr PairRow kWestTimeZoneTable[] = {
    {720, 0}, {660, 1}, {600, 2}, {570, 34}, {540, 3},  {480, 4},  {420, 5}, {360, 6},
    {300, 7}, {270, 8}, {240, 9}, {210, 10}, {180, 11}, {120, 12}, {60, 13}, {0, 14},
};

constexpr PairRow kEastTimeZoneTable[] = {
    {-60, 15},  {-120, 16}, {-180, 17}, {-210, 18}, {-240, 19}, {-270, 20}, {-300, 21}, {-330, 22},
    {-345, 23}, {-360, 24}, {-390, 25}, {-420, 26}, {-480, 27}, {-510, 35}, {-525, 36}, {-540, 28},
    {-570, 29}, {-600, 30}, {-630, 37}, {-660, 31}, {-720, 32}, {-765, 38}, {-780, 33}, {-840, 39},
};

constexpr NumberTextRow kOnvifTimeZoneTable[] = {
    {0, 720, "CST12"},      {1, 660, "CST11"},       {2, 600, "CST10"},
    {34, 570, "CST9:30"},   {3, 540, "CST9"},        {4, 480, "CST8"},
    {5, 420, "CST7"},       {6, 360, "CST6"},        {7, 300, "CST5"},
    {8, 270, "CST4:30"},    {9, 240, "CST4"},        {10, 210, "CST3:30"},
    {11, 180, "CST3"},      {12, 120, "CST2"},       {13, 60, "CST1"},
    {14, 0, "CST0"},        {15, -60, "CST-1"},      {16, -120, "CST-2"},
    {17, -180, "CST-3"},    {18, -210, "CST-3:30"},  {19, -240, "CST-4"},
    {20, -270, "CST-4:30"}, {21, -300, "CST-5"},     {22, -330, "CST-5:30"},
    {23, -345, "CST-5:45"}, {24, -360, "CST-6"},     {25, -390, "CST-6:30"},
    {26, -420, "CST-7"},    {27, -480, "CST-8"},     {35, -510, "CST-8:30"},
    {36, -525, "CST-8:45"}, {28, -540, "CST-9"},     {29, -570, "CST-9:30"},
    {30, -600, "CST-10"},   {37, -630, "CST-10:30"}, {31, -660, "CST-11"},
    {32, -720, "CST-12"},   {38, -765, "CST-12:45"}, {33, -780, "CST-13"},
    {39, -840, "CST-14"},
};

// Codes 34 to 39 (the half- and quarter-hour zones added later) have no ZEZE
// text; the table keeps six "None" rows in their place.
constexpr CodeTextRow kZezeTimeZoneTable[] = {
    {0, "GMT-12:00"},  {1, "GMT-11:00"},  {2, "GMT-10:00"},  {3, "GMT-09:00"},  {4, "GMT-08:00"},
    {5, "GMT-07:00"},  {6, "GMT-06:00"},  {7, "GMT-05:00"},  {8, "GMT-04:30"},  {9, "GMT-04:00"},
    {10, "GMT-03:30"}, {11, "GMT-03:00"}, {12, "GMT-02:00"}, {13, "GMT-01:00"}, {14, "GMT-00:00"},
    {15, "GMT+01:00"}, {16, "GMT+02:00"}, {17, "GMT+03:00"}, {18, "GMT+03:30"}, {19, "GMT+04:00"},
    {20, "GMT+04:30"}, {21, "GMT+05:00"}, {22, "GMT+05:30"}, {23, "GMT+05:45"}, {24, "GMT+06:00"},
    {25, "GMT+06:30"}, {26, "GMT+07:00"}, {27, "GMT+08:00"}, {28, "GMT+09:00"}, {29, "GMT+09:30"},
    {30, "GMT+10:00"}, {31, "GMT+11:00"}, {32, "GMT+12:00"}, {33, "GMT+13:00"}, {0, "None"},
    {0, "None"},       {0, "None"},       {0, "None"},       {0, "None"},       {0, "None"},
};

// ZEZE bit 8 stands for SDK types 1 and 5; by bit the first row (type 1) wins.
constexpr PairRow kRecordTypeTable[] = {
    {1, 2},      {2, 17},      {4, 4},       {8, 1},        {8, 5},        {16, 7},    {32, 3},
    {128, 0},    {256, 6},     {512, 8},     {1024, 9},     {2048, 10},    {4096, 11}, {8192, 20},
    {16384, 21}, {131072, 22}, {262144, 23}, {2097152, 26}, {2506528, 24}, {-1, 255},
};

constexpr PairRow kEventTypeMaskTable[] = {
    {4, 1},   {3, 8},    {6, 32},    {1, 128},   {7, 256},   {2, 4},    {5, 16},
    {8, 512}, {9, 1024}, {10, 2048}, {11, 4096}, {12, 8192}, {255, -1},
};

// Cloud codes 1, 103 and 104 occur twice; the first row decides.
constexpr PairRow kCloudErrorTable[] = {
    {-1, 1},      {111, 1},     {11607, 2},   {100, 3},      {101, 4},     {102, 5},
    {103, 6},     {105, 7},     {200, 8},     {202, 9},      {12, 11},     {11, 12},
    {11202, 21},  {11201, 22},  {11201, 34},  {101200, 103}, {11202, 104}, {20025, 40},
    {20013, 41},  {20015, 43},  {20016, 45},  {20028, 46},   {20031, 48},  {20029, 49},
    {20030, 50},  {20027, 52},  {200, 53},    {20026, 54},   {20011, 101}, {20010, 102},
    {20017, 103}, {20009, 104}, {20020, 105}, {20036, 106},  {20032, 107}, {20018, 108},
    {20019, 110}, {22, 111},    {43, 112},    {44, 113},     {45, 114},    {50, 115},
    {46, 116},    {20005, 117}, {48, 118},    {49, 119},
};

constexpr CodeTextRow kDateFormatTable[] = {
    {0, "M/d/yyyy"},   {1, "MM/dd/yyyy"},          {2, "dd/MM/yyyy"},    {3, "yyyy/MM/dd"},
    {4, "yyyy-MM-dd"}, {5, "dddd, MMMM dd, yyyy"}, {6, "MMMM dd, yyyy"}, {7, "dd MMMM, yyyy"},
};

// 12-hour flag; each flag has two accepted spellings.
constexpr CodeTextRow kTimeFormatTable[] = {
    {1, "h:mm:ss tt"},
    {1, "hh:mm:ss tt"},
    {0, "H:mm:ss"},
    {0, "HH:mm:ss"},
};

// Codes 0, 1, 7 to 9 and 18 have no resolution.
constexpr FixedTextRow kDisplayResolutionTable[] = {
    {2, "1280x720@24"},   {3, "1280x720@25"},   {4, "1280x720@30"},   {5, "1280x720@50"},
    {6, "1280x720@60"},   {10, "1920x1080@24"}, {11, "1920x1080@25"}, {12, "1920x1080@30"},
    {13, "1920x1080@50"}, {14, "1920x1080@60"}, {15, "1024x768@60"},  {16, "1280x1024@60"},
    {17, "1600x1200@60"}, {19, "1366x768@60"},  {20, "1440x900@60"},  {21, "3840x2160@30"},
    {22, "3840x2160@60"}, {23, "1920x1200@60"},
};

// The text is compared whole with the auxiliary commands a device announces,
// which all carry the "tt:" prefix.
constexpr CodeTextRow kPtzAuxCmdTable[] = {
    {2561, "tt:Wiper|On"},        {2562, "tt:Wiper|Off"},        {2817, "tt:Lamp|On"},
    {2818, "tt:Lamp|Off"},        {3073, "tt:Heater|On"},        {3074, "tt:Heater|Off"},
    {3585, "tt:SnowRemoving|On"}, {3586, "tt:SnowRemoving|Off"},
};

// Subcodes appear as gSOAP renders a qualified name whose namespace has no
// prefix of its own: the quoted namespace URI, a colon and the local name.
#define ONVIF_ERROR_SUBCODE(name) "\"http://www.onvif.org/ver10/error\":" name
constexpr CodeTextRow kOnvifErrorTable[] = {
    {11201, ONVIF_ERROR_SUBCODE("NotAuthorized")},
    {11219, ONVIF_ERROR_SUBCODE("RemoteUserWithWeakPassword")},
    {11219, "Remote user with weak password"},
    {102, ONVIF_ERROR_SUBCODE("InvalidArgVal")},
    {113, ONVIF_ERROR_SUBCODE("ActionNotSupported")},
    {11201, "HTTP/1.1 401 Unauthorized"},
};
#undef ONVIF_ERROR_SUBCODE

constexpr CodeTextRow kDiskStatusTable[] = {
    {0, "Empty"},     {1, "Unformat"}, {2, "Formating"}, {3, "Run"},
    {4, "Hibernate"}, {5, "Abnormal"}, {6, "Unknown"},
};

template <typename Row, size_t N>
const Row *rowsOf(const Row (&table)[N], int32_t *count) {
  if (count != nullptr) *count = static_cast<int32_t>(N);
  return table;
}

bool sameText(const char *a, const char *b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

template <typename Row, typename Match>
const Row *firstRow(const Row *rows, int32_t count, Match match) {
  if (rows == nullptr) return nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (match(rows[i])) return &rows[i];
  }
  return nullptr;
}

}  // namespace

const CodeTextRow *getNetMaskTable(int32_t *count) { return rowsOf(kNetMaskTable, count); }
const PairRow *getWestTimeZoneTable(int32_t *count) { return rowsOf(kWestTimeZoneTable, count); }
const PairRow *getEastTimeZoneTable(int32_t *count) { return rowsOf(kEastTimeZoneTable, count); }
const NumberTextRow *getOnvifTimeZoneTable(int32_t *count) {
  return rowsOf(kOnvifTimeZoneTable, count);
}
const CodeTextRow *getZezeTimeZoneTable(int32_t *count) {
  return rowsOf(kZezeTimeZoneTable, count);
}
const PairRow *getRecordTypeTable(int32_t *count) { return rowsOf(kRecordTypeTable, count); }
const PairRow *getEventTypeMaskTable(int32_t *count) { return rowsOf(kEventTypeMaskTable, count); }
const PairRow *getCloudErrorTable(int32_t *count) { return rowsOf(kCloudErrorTable, count); }
const CodeTextRow *getDateFormatTable(int32_t *count) { return rowsOf(kDateFormatTable, count); }
const CodeTextRow *getTimeFormatTable(int32_t *count) { return rowsOf(kTimeFormatTable, count); }
const FixedTextRow *getDisplayResolutionTable(int32_t *count) {
  return rowsOf(kDisplayResolutionTable, count);
}
const CodeTextRow *getPtzAuxCmdTable(int32_t *count) { return rowsOf(kPtzAuxCmdTable, count); }
const CodeTextRow *getOnvifErrorTable(int32_t *count) { return rowsOf(kOnvifErrorTable, count); }
const CodeTextRow *getDiskStatusTable(int32_t *count) { return rowsOf(kDiskStatusTable, count); }

const CodeTextRow *findRowByCode(const CodeTextRow *rows, int32_t count, int32_t code) {
  return firstRow(rows, count, [code](const CodeTextRow &r) { return r.code == code; });
}
const CodeTextRow *findRowByText(const CodeTextRow *rows, int32_t count, const char *text) {
  return firstRow(rows, count, [text](const CodeTextRow &r) { return sameText(r.text, text); });
}
const FixedTextRow *findRowByCode(const FixedTextRow *rows, int32_t count, int32_t code) {
  return firstRow(rows, count, [code](const FixedTextRow &r) { return r.code == code; });
}
const FixedTextRow *findRowByText(const FixedTextRow *rows, int32_t count, const char *text) {
  // The field may fill all 32 bytes, so compare within it rather than trusting a terminator.
  return firstRow(rows, count, [text](const FixedTextRow &r) {
    if (text == nullptr) return false;
    size_t len = strnlen(r.text, sizeof r.text);
    return std::strncmp(r.text, text, len) == 0 && text[len] == '\0';
  });
}
const NumberTextRow *findRowByCode(const NumberTextRow *rows, int32_t count, int32_t code) {
  return firstRow(rows, count, [code](const NumberTextRow &r) { return r.code == code; });
}
const NumberTextRow *findRowByNumber(const NumberTextRow *rows, int32_t count, int32_t number) {
  return firstRow(rows, count, [number](const NumberTextRow &r) { return r.number == number; });
}
const NumberTextRow *findRowByText(const NumberTextRow *rows, int32_t count, const char *text) {
  return firstRow(rows, count, [text](const NumberTextRow &r) { return sameText(r.text, text); });
}
const PairRow *findRowByFirst(const PairRow *rows, int32_t count, int32_t first) {
  return firstRow(rows, count, [first](const PairRow &r) { return r.first == first; });
}
const PairRow *findRowBySecond(const PairRow *rows, int32_t count, int32_t second) {
  return firstRow(rows, count, [second](const PairRow &r) { return r.second == second; });
}

int32_t zezeRecordBitToRecordType(int32_t zezeBit) {
  int32_t count = 0;
  const PairRow *rows = getRecordTypeTable(&count);
  const PairRow *row = findRowByFirst(rows, count, zezeBit);
  return row != nullptr ? row->second : 255;
}

int32_t recordTypeToZezeRecordBit(int32_t recordType) {
  int32_t count = 0;
  const PairRow *rows = getRecordTypeTable(&count);
  const PairRow *row = findRowBySecond(rows, count, recordType);
  return row != nullptr ? row->first : -1;
}

int32_t cloudErrorToSdkError(int32_t cloudCode) {
  int32_t count = 0;
  const PairRow *rows = getCloudErrorTable(&count);
  const PairRow *row = findRowBySecond(rows, count, cloudCode);
  return row != nullptr ? row->first : -1;
}

}  // namespace ns_RirIRE
