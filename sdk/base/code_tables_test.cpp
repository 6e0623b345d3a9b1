#include "sdk/base/code_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ns_RirIRE {
namespace {

// Calls an accessor, checks it wrote a count and returns the rows.
template <typename Row>
const Row *rowsOf(const Row *(*accessor)(int32_t *), int32_t &count) {
  count = -1;
  const Row *rows = accessor(&count);
  EXPECT_NE(rows, nullptr);
  return rows;
}

template <typename Row>
int32_t countOf(const Row *(*accessor)(int32_t *)) {
  int32_t count = -1;
  rowsOf(accessor, count);
  return count;
}

TEST(CodeTables, RowCounts) {
  struct Case {
    const char *name;
    int32_t count;
    int32_t expected;
  };
  const Case cases[] = {
      {"getNetMaskTable", countOf(getNetMaskTable), 32},
      {"getWestTimeZoneTable", countOf(getWestTimeZoneTable), 16},
      {"getEastTimeZoneTable", countOf(getEastTimeZoneTable), 24},
      {"getOnvifTimeZoneTable", countOf(getOnvifTimeZoneTable), 40},
      {"getZezeTimeZoneTable", countOf(getZezeTimeZoneTable), 40},
      {"getRecordTypeTable", countOf(getRecordTypeTable), 20},
      {"getEventTypeMaskTable", countOf(getEventTypeMaskTable), 13},
      {"getCloudErrorTable", countOf(getCloudErrorTable), 46},
      {"getDateFormatTable", countOf(getDateFormatTable), 8},
      {"getTimeFormatTable", countOf(getTimeFormatTable), 4},
      {"getDisplayResolutionTable", countOf(getDisplayResolutionTable), 18},
      {"getPtzAuxCmdTable", countOf(getPtzAuxCmdTable), 8},
      {"getOnvifErrorTable", countOf(getOnvifErrorTable), 6},
      {"getDiskStatusTable", countOf(getDiskStatusTable), 7},
  };
  for (const Case &c : cases) EXPECT_EQ(c.count, c.expected) << c.name;
}

TEST(CodeTables, AccessorToleratesNullCount) {
  EXPECT_EQ(getNetMaskTable(nullptr), getNetMaskTable(nullptr));
}

TEST(CodeTables, NetMaskFollowsPrefixRuleAndStopsAtBounds) {
  int32_t n = 0;
  const CodeTextRow *rows = rowsOf(getNetMaskTable, n);
  for (int32_t i = 0; i < n; ++i) {
    const int prefix = i + 1;
    const uint32_t mask = 0xFFFFFFFFu << (32 - prefix);
    const std::string dotted = std::to_string(mask >> 24) + "." +
                               std::to_string((mask >> 16) & 255) + "." +
                               std::to_string((mask >> 8) & 255) + "." + std::to_string(mask & 255);
    EXPECT_EQ(rows[i].code, prefix);
    EXPECT_STREQ(rows[i].text, dotted.c_str()) << prefix;
  }
  EXPECT_STREQ(findRowByCode(rows, n, 24)->text, "255.255.255.0");
  EXPECT_EQ(findRowByText(rows, n, "255.255.255.252")->code, 30);
  EXPECT_EQ(findRowByCode(rows, n, 0), nullptr);
  EXPECT_EQ(findRowByCode(rows, n, 33), nullptr);
}

TEST(CodeTables, PairLookups) {
  struct Case {
    const char *what;
    const PairRow *(*accessor)(int32_t *);
    bool bySecond;  // walk the second column and answer the first
    int32_t key;
    int32_t expected;
  };
  const Case cases[] = {
      {"west 720", getWestTimeZoneTable, false, 720, 0},
      {"west 570 is a later zone", getWestTimeZoneTable, false, 570, 34},
      {"west 540", getWestTimeZoneTable, false, 540, 3},
      {"west 0", getWestTimeZoneTable, false, 0, 14},
      {"east -60", getEastTimeZoneTable, false, -60, 15},
      {"east -480", getEastTimeZoneTable, false, -480, 27},
      {"east -510 is a later zone", getEastTimeZoneTable, false, -510, 35},
      {"east -840", getEastTimeZoneTable, false, -840, 39},
      {"event motion", getEventTypeMaskTable, false, 4, 1},
      {"event all", getEventTypeMaskTable, false, 255, -1},
      {"event 12", getEventTypeMaskTable, false, 12, 8192},
      {"event by bit 4096", getEventTypeMaskTable, true, 4096, 11},
      {"cloud 43 by cloud code", getCloudErrorTable, true, 43, 20015},
  };
  for (const Case &c : cases) {
    int32_t n = 0;
    const PairRow *rows = rowsOf(c.accessor, n);
    const PairRow *row =
        c.bySecond ? findRowBySecond(rows, n, c.key) : findRowByFirst(rows, n, c.key);
    ASSERT_NE(row, nullptr) << c.what;
    EXPECT_EQ(c.bySecond ? row->first : row->second, c.expected) << c.what;
  }
}

TEST(CodeTables, RecordTypeFirstMatchAndDefaults) {
  struct Case {
    int32_t in;
    int32_t recordType;  // zezeRecordBitToRecordType(in)
    int32_t zezeBit;     // recordTypeToZezeRecordBit(in)
  };
  const Case cases[] = {
      {1, 2, 8},                         // bit 1 -> type 2; type 1 -> bit 8
      {8, 1, 512},                       // bit 8 occurs twice: the first row (type 1) wins
      {5, 255, 8},                       // type 5 shares bit 8
      {2506528, 24, -1},                 // last real row
      {-1, 255, -1},                     // catch-all row
      {255, 255, -1},                    // type 255 is the catch-all's type
      {3, 255, 32},      {64, 255, -1},  // no row either way
  };
  for (const Case &c : cases) {
    EXPECT_EQ(zezeRecordBitToRecordType(c.in), c.recordType) << c.in;
    EXPECT_EQ(recordTypeToZezeRecordBit(c.in), c.zezeBit) << c.in;
  }
}

TEST(CodeTables, CloudErrorFirstMatch) {
  const int32_t cases[][2] = {
      {1, -1},   {2, 11607}, {103, 101200}, {104, 11202}, {34, 11201},
      {53, 200}, {119, 49},  {117, 20005},  {0, -1},      {999, -1},
  };
  for (const auto &c : cases) EXPECT_EQ(cloudErrorToSdkError(c[0]), c[1]) << c[0];
}

TEST(CodeTables, OnvifTimeZoneRows) {
  int32_t n = 0;
  const NumberTextRow *rows = rowsOf(getOnvifTimeZoneTable, n);
  EXPECT_EQ(rows[0].code, 0);
  EXPECT_EQ(rows[0].number, 720);
  EXPECT_STREQ(rows[0].text, "CST12");
  EXPECT_EQ(rows[3].code, 34);
  EXPECT_STREQ(rows[3].text, "CST9:30");
  EXPECT_EQ(rows[n - 1].code, 39);
  EXPECT_EQ(rows[n - 1].number, -840);
  EXPECT_STREQ(rows[n - 1].text, "CST-14");
  EXPECT_STREQ(findRowByCode(rows, n, 27)->text, "CST-8");
  EXPECT_EQ(findRowByNumber(rows, n, -525)->code, 36);
  EXPECT_EQ(findRowByText(rows, n, "CST-5:45")->number, -345);
  // Every west/east pair agrees with the zone table's minutes.
  for (auto accessor : {getWestTimeZoneTable, getEastTimeZoneTable}) {
    int32_t m = 0;
    const PairRow *pairs = rowsOf(accessor, m);
    for (int32_t i = 0; i < m; ++i) {
      const NumberTextRow *zone = findRowByCode(rows, n, pairs[i].second);
      ASSERT_NE(zone, nullptr);
      EXPECT_EQ(zone->number, pairs[i].first);
    }
  }
}

TEST(CodeTables, ZezeTimeZoneRows) {
  int32_t n = 0;
  const CodeTextRow *rows = rowsOf(getZezeTimeZoneTable, n);
  EXPECT_STREQ(findRowByCode(rows, n, 0)->text, "GMT-12:00");
  EXPECT_STREQ(findRowByCode(rows, n, 14)->text, "GMT-00:00");
  EXPECT_STREQ(findRowByCode(rows, n, 27)->text, "GMT+08:00");
  EXPECT_STREQ(findRowByCode(rows, n, 33)->text, "GMT+13:00");
  EXPECT_EQ(findRowByCode(rows, n, 34), nullptr);
  for (int32_t i = 34; i < n; ++i) {
    EXPECT_EQ(rows[i].code, 0);
    EXPECT_STREQ(rows[i].text, "None");
  }
}

TEST(CodeTables, TextTables) {
  struct Case {
    const CodeTextRow *(*accessor)(int32_t *);
    int32_t code;
    const char *text;
    bool codeGivesText;  // false where an earlier row has the same code
  };
  const Case cases[] = {
      {getDateFormatTable, 0, "M/d/yyyy", true},
      {getDateFormatTable, 5, "dddd, MMMM dd, yyyy", true},
      {getDateFormatTable, 7, "dd MMMM, yyyy", true},
      {getTimeFormatTable, 1, "h:mm:ss tt", true},
      {getTimeFormatTable, 1, "hh:mm:ss tt", false},
      {getTimeFormatTable, 0, "H:mm:ss", true},
      {getTimeFormatTable, 0, "HH:mm:ss", false},
      {getPtzAuxCmdTable, 2561, "tt:Wiper|On", true},
      {getPtzAuxCmdTable, 3073, "tt:Heater|On", true},
      {getPtzAuxCmdTable, 3074, "tt:Heater|Off", true},
      {getPtzAuxCmdTable, 3586, "tt:SnowRemoving|Off", true},
      {getOnvifErrorTable, 11201, "\"http://www.onvif.org/ver10/error\":NotAuthorized", true},
      {getOnvifErrorTable, 11219, "\"http://www.onvif.org/ver10/error\":RemoteUserWithWeakPassword",
       true},
      {getOnvifErrorTable, 11219, "Remote user with weak password", false},
      {getOnvifErrorTable, 102, "\"http://www.onvif.org/ver10/error\":InvalidArgVal", true},
      {getOnvifErrorTable, 113, "\"http://www.onvif.org/ver10/error\":ActionNotSupported", true},
      {getOnvifErrorTable, 11201, "HTTP/1.1 401 Unauthorized", false},
      {getDiskStatusTable, 0, "Empty", true},
      {getDiskStatusTable, 2, "Formating", true},
      {getDiskStatusTable, 6, "Unknown", true},
  };
  for (const Case &c : cases) {
    int32_t n = 0;
    const CodeTextRow *rows = rowsOf(c.accessor, n);
    const CodeTextRow *byText = findRowByText(rows, n, c.text);
    ASSERT_NE(byText, nullptr) << c.text;
    EXPECT_EQ(byText->code, c.code) << c.text;
    if (c.codeGivesText) {
      EXPECT_STREQ(findRowByCode(rows, n, c.code)->text, c.text);
    }
  }
}

TEST(CodeTables, PtzAuxCommandsAllCarryThePrefix) {
  int32_t n = 0;
  const CodeTextRow *rows = rowsOf(getPtzAuxCmdTable, n);
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_EQ(std::strncmp(rows[i].text, "tt:", 3), 0) << rows[i].code;
    EXPECT_EQ(rows[i].code & 0xFF, i % 2 == 0 ? 1 : 2) << rows[i].code;
  }
  EXPECT_EQ(findRowByText(rows, n, "Heater|Off"), nullptr);
}

TEST(CodeTables, DisplayResolutions) {
  int32_t n = 0;
  const FixedTextRow *rows = rowsOf(getDisplayResolutionTable, n);
  EXPECT_EQ(rows[0].code, 2);
  EXPECT_STREQ(rows[0].text, "1280x720@24");
  EXPECT_EQ(rows[n - 1].code, 23);
  EXPECT_STREQ(rows[n - 1].text, "1920x1200@60");
  EXPECT_STREQ(findRowByCode(rows, n, 14)->text, "1920x1080@60");
  EXPECT_EQ(findRowByText(rows, n, "3840x2160@30")->code, 21);
  for (int32_t missing : {0, 1, 7, 8, 9, 18, 24})
    EXPECT_EQ(findRowByCode(rows, n, missing), nullptr);
  EXPECT_EQ(findRowByText(rows, n, "1920x1080@6"), nullptr);
  EXPECT_EQ(findRowByText(rows, n, "1920x1080@600"), nullptr);
  EXPECT_EQ(findRowByText(rows, n, nullptr), nullptr);
  // Every text leaves room for its terminator, and the rest of the field is zero.
  for (int32_t i = 0; i < n; ++i) {
    const size_t len = strnlen(rows[i].text, kFixedTextSize);
    ASSERT_LT(len, static_cast<size_t>(kFixedTextSize));
    for (size_t k = len; k < static_cast<size_t>(kFixedTextSize); ++k)
      EXPECT_EQ(rows[i].text[k], 0);
  }
}

TEST(CodeTables, TextLookupsAreExact) {
  int32_t n = 0;
  const CodeTextRow *rows = rowsOf(getDiskStatusTable, n);
  EXPECT_EQ(findRowByText(rows, n, "run"), nullptr);
  EXPECT_EQ(findRowByText(rows, n, "Run "), nullptr);
  EXPECT_EQ(findRowByText(rows, n, ""), nullptr);
  EXPECT_EQ(findRowByText(rows, n, nullptr), nullptr);
  EXPECT_EQ(findRowByText(static_cast<const CodeTextRow *>(nullptr), 5, "Run"), nullptr);
}

}  // namespace
}  // namespace ns_RirIRE
