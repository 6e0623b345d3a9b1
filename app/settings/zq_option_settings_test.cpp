// The settings screen's mappings over a scratch settings file: the lists
// and their stored values, the preselected rows, the values normalised and
// written back, the status and unit texts, the lock row's gate, the login
// records and the bar.
#include "app/settings/zq_option_settings.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"

namespace {

using S = ZQOptionSettings;

TEST(ZQOptionSettings, ListsMapTextsToStoredValues) {
  EXPECT_EQ(S::choices(S::kCaptureMode), (std::vector<std::string>{"1x", "3x", "5x"}));
  EXPECT_EQ(S::choices(S::kInstantPlaybackTime), (std::vector<std::string>{"15s"}));
  EXPECT_EQ(S::choices(S::kPTZRevolution).size(), 9u);
  // 3 is the first number past the enum's last type.
  EXPECT_TRUE(S::choices(3).empty());
  struct Case {
    uint64_t type;
    const char *text;
    std::optional<int64_t> value;
  };
  // The refused texts are near misses: "2x" lies between two capture entries, "0" is just below
  // the PTZ list, and "1" is a PTZ text asked for under an unknown type.
  const Case cases[] = {
      {S::kCaptureMode, "3x", 3},
      {S::kCaptureMode, "2x", std::nullopt},
      {S::kInstantPlaybackTime, "15s", 15},
      {S::kPTZRevolution, "9", 9},
      {S::kPTZRevolution, "0", std::nullopt},
      {7, "1", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(S::storedValue(c.type, c.text), c.value) << c.text;
    if (c.value) {
      // The round trip from text to value and back ties shownText's suffixes to the table;
      // changing "x" or "s" in one place alone fails here.
      EXPECT_EQ(S::shownText(c.type, *c.value), c.text);
    }
  }
}

TEST(ZQOptionSettings, PreselectedRowIsTheStoredValuesEntryElseTheFirst) {
  // PTZ values start at 1 and rows at 0, so value 6 sits at row 5.
  EXPECT_EQ(S::selectedIndex(S::kPTZRevolution, 6), 5);
  EXPECT_EQ(S::selectedIndex(S::kCaptureMode, 5), 2);
  // This 0 means no entry holds 4, while the 0 for 15 below is a real match on the only entry.
  EXPECT_EQ(S::selectedIndex(S::kCaptureMode, 4), 0);
  EXPECT_EQ(S::selectedIndex(S::kInstantPlaybackTime, 15), 0);
}

TEST(ZQOptionSettings, ReadingNormalisesAndWritesBackChoicesStore) {
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  // 2 is not a capture choice, so the read has to replace it with 1 and store that.
  s.defaults->set("STORAGE_CAPTURE_NUM", int64_t{2});
  EXPECT_EQ(S::read(store, S::kCaptureMode), 1);
  EXPECT_EQ(s.restart().integerFor("STORAGE_CAPTURE_NUM"), 1);
  ZQAppStorage again(*s.defaults);
  EXPECT_EQ(S::read(again, S::kInstantPlaybackTime), 15);
  // This test sets no PTZ value beforehand; reading alone yields 6 and leaves it under the key.
  EXPECT_EQ(S::read(again, S::kPTZRevolution), 6);
  EXPECT_EQ(s.defaults->integerFor("STORAGE_PTZ_REVOLUTION"), 6);

  // The argument is a row, not a value: row 8 is the ninth entry and stores 9, just as capture row
  // 1 below stores 3.
  EXPECT_TRUE(S::writeChoice(again, S::kPTZRevolution, 8));
  EXPECT_EQ(s.defaults->integerFor("STORAGE_PTZ_REVOLUTION"), 9);
  EXPECT_TRUE(S::writeChoice(again, S::kCaptureMode, 1));
  EXPECT_EQ(s.defaults->integerFor("STORAGE_CAPTURE_NUM"), 3);
  // Row 3 is one past the end of the three capture entries. Together with the unknown type that
  // follows, it must leave the stored 3 alone.
  EXPECT_FALSE(S::writeChoice(again, S::kCaptureMode, 3));
  EXPECT_FALSE(S::writeChoice(again, 3, 0));
  EXPECT_EQ(s.defaults->integerFor("STORAGE_CAPTURE_NUM"), 3);
}

TEST(ZQOptionSettings, StatusUnitAndGateFollowTheStoredKind) {
  struct Case {
    int64_t kind;
    const char *status;
    std::optional<std::string> check;
  };
  // Each kind goes through both lockStatusKey and lockCheckScreen, so the status text and the gate
  // have to agree: a kind shown as unprotected has no check screen. 42 stands for any unknown
  // kind.
  const Case cases[] = {
      {0, "状态：无密码保护", std::nullopt},
      {9000, "状态：无密码保护", std::nullopt},
      {9001, "状态：数字密码保护中", "ZQTextPWDCheckViewController"},
      {9002, "状态：手势密码保护中", "ZQGeustruePWDCheckViewController"},
      {42, "状态：无密码保护", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_STREQ(S::lockStatusKey(c.kind), c.status) << c.kind;
    EXPECT_EQ(S::lockCheckScreen(c.kind), c.check) << c.kind;
  }
  EXPECT_STREQ(S::temperatureText(0).nameKey, "摄氏度");
  EXPECT_STREQ(S::temperatureText(0).pattern, "%@（℃）");
  EXPECT_STREQ(S::temperatureText(1).nameKey, "华氏度");
  EXPECT_STREQ(S::temperatureText(1).pattern, "%@（℉）");
  // 5 is neither unit's number and falls back to Celsius.
  EXPECT_STREQ(S::temperatureText(5).nameKey, "摄氏度");
}

TEST(ZQOptionSettings, LoginRecordsAndBarLayout) {
  EXPECT_EQ(S::loginRecord(true, "20261230", "DATA"),
            (ZQScanQRCodeRecord{"20261230", "DATA", true, false}));
  // The same strings are passed as above to show that manual recovery drops them.
  EXPECT_EQ(S::loginRecord(false, "20261230", "DATA"), (ZQScanQRCodeRecord{"", "", false, true}));
  EXPECT_EQ(S::barLayout(false, true), (S::BarLayout{88, 11, 11}));
  EXPECT_EQ(S::barLayout(false, false), (S::BarLayout{64, 11, 11}));
  EXPECT_EQ(S::barLayout(true, true), (S::BarLayout{64, 55, 55}));
  // Without a notch, landscape and portrait give the same bar.
  EXPECT_EQ(S::barLayout(true, false), (S::BarLayout{64, 11, 11}));
}

}  // namespace
