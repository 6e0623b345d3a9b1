#include "sdk/zeze/zeze_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ns_RirIRE {
namespace {

TEST(ZezeCodes, AliasedTablesHaveTheirSizes) {
  int32_t count = 0;
  ASSERT_NE(getFindAlarmTypeTable(&count), nullptr);
  EXPECT_EQ(count, 42);
  const CodeTextRow *rows = getFindAlarmTypeTable(&count);
  for (int32_t i = 0; i < count; ++i) EXPECT_EQ(rows[i].code, i + 1);
  ASSERT_NE(getVideoModeTable(&count), nullptr);
  EXPECT_EQ(count, 18);
  getZezeAlarmTypeTable(&count);
  EXPECT_EQ(count, 155);
  getZezeAlarmSubTypeTable(&count);
  EXPECT_EQ(count, 354);
}

TEST(ZezeCodes, NameToCode) {
  struct Case {
    bool sub;
    std::string name;
    uint32_t code;
  } cases[] = {
      {false, "MotionAlarmOn", 1},
      {false, "motionalarmon", 65535},
      {false, "", 65535},
      {false, std::string("MotionAlarmOn\0x", 15), 65535},
      {false, "BandwithChange", 801},
      {false, "Keypad Report Protocol Type (Mainly for Electric Fence) ", 100390},
      {false, "Keypad Report Protocol Type (Mainly for Electric Fence)", 65535},
      {false, "NoMaskAlarm", 921},
      {true, "TamperAlarm", 100281},
      {true, " ", 100999},
      {true, "", 65535},
      {true, "NoMaskAlarm", 100572},
      {true, "AlarmSubTypeNotConfigured", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.sub ? convertAlarmSubNameToType(c.name) : convertAlarmNameToType(c.name), c.code)
        << c.sub << " '" << c.name << "'";
  }
}

TEST(ZezeCodes, CodeToName) {
  struct Case {
    bool sub;
    int32_t code;
    uint32_t rc;
    std::string name;  // "untouched" when the text must stay as it was
  } cases[] = {
      {false, 605, 0, "DiskOffline"},   {false, 0, 65535, "untouched"},
      {false, -1, 65535, "untouched"},  {true, 0, 0, "AlarmSubTypeNotConfigured"},
      {true, 100563, 0, "TamperAlarm"}, {true, 100281, 0, "TamperAlarm"},
      {true, 100999, 0, " "},           {true, 605, 65535, "untouched"},
  };
  for (const Case &c : cases) {
    std::string name = "untouched";
    EXPECT_EQ(
        c.sub ? convertAlarmSubTypeToName(c.code, name) : convertAlarmTypeToName(c.code, name),
        c.rc)
        << c.code;
    EXPECT_EQ(name, c.name) << c.code;
  }
}

TEST(ZezeCodes, DescribeReadsDecimalText) {
  struct Case {
    bool sub;
    std::string text;
    uint32_t rc;
    std::string name;
  } cases[] = {
      {false, "605", 0, "DiskOffline"},
      {false, "  +1001xyz", 0, "IllegalLogin"},
      {false, "abc", 65535, "untouched"},  // reads as 0, which has no type row
      {false, "99999999999999999999", 65535, "untouched"},
      {true, "abc", 0, "AlarmSubTypeNotConfigured"},
      {true, "-0", 0, "AlarmSubTypeNotConfigured"},
      {true, "\t100200", 0, "PointAlarm"},
  };
  for (const Case &c : cases) {
    std::string name = "untouched";
    EXPECT_EQ(c.sub ? getAlarmSubDescribe(c.text, name) : getAlarmDescribe(c.text, name), c.rc)
        << c.text;
    EXPECT_EQ(name, c.name) << c.text;
  }
}

TEST(ZezeCodes, DescribeLists) {
  struct Case {
    bool sub;
    const char *list;
    int32_t rc;
    std::string out;
  } cases[] = {
      {false, "605,1001", 0, "DiskOffline,IllegalLogin"},
      {false, ",,605,,", 0, "DiskOffline"},
      {false, "605, 1001", 0, "DiskOffline,IllegalLogin"},
      {false, "605,424242,1001", 0, "DiskOffline,IllegalLogin"},
      {false, "424242", 0, ""},
      {false, "", 101, "prefix"},
      {false, ",", 101, "prefix"},
      {false, nullptr, 101, "prefix"},
      {true, "100200,,100201", 0, "PointAlarm,FireAlarm"},
      {true, "x", 0, "AlarmSubTypeNotConfigured"},
      {true, ",,100999,,", 0, " "},
      {true, ",,,", 101, "prefix"},
      {true, nullptr, 101, "prefix"},
  };
  for (const Case &c : cases) {
    std::string out = "prefix";
    const char *shown = c.list != nullptr ? c.list : "(null)";
    EXPECT_EQ(c.sub ? getAlarmSubDescribes(c.list, out) : getAlarmDescribes(c.list, out), c.rc)
        << shown;
    // Success appends to what the caller passed.
    EXPECT_EQ(out, c.rc == 0 ? "prefix" + c.out : c.out) << shown;
  }
}

TEST(ZezeCodes, OnlyANullListIsLogged) {
  struct Case {
    const char *list;
    bool logged;
  } cases[] = {{nullptr, true}, {"", false}, {",", false}};
  for (const Case &c : cases) {
    for (auto describes : {&getAlarmDescribes, &getAlarmSubDescribes}) {
      std::string out;
      ::testing::internal::CaptureStdout();
      EXPECT_EQ(describes(c.list, out), 101);
      const std::string log = ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(log.find("pcStr is invalid param.") != std::string::npos, c.logged);
      EXPECT_TRUE(out.empty());
    }
  }
  ::testing::internal::CaptureStdout();
  int32_t type = 0;
  convertToAlarmType("Nope", type);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                "convertToAlarmType fail,the AlarmType is unknown, recode : 11, strDescribe:Nope"),
            std::string::npos);
}

TEST(ZezeCodes, AlarmListType) {
  struct Case {
    std::string name;
    int32_t rc;
    int32_t type;
  } cases[] = {
      {"StorageIsFull", 0, 1},    {"BandwidthChange", 0, 11},  {"MetalDetectorAlarmOff", 0, 42},
      {"BandwithChange", 11, -7}, {"bandwidthchange", 11, -7}, {"", 11, -7},
  };
  for (const Case &c : cases) {
    int32_t type = -7;
    EXPECT_EQ(convertToAlarmType(c.name, type), c.rc) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

TEST(ZezeCodes, VideoModes) {
  struct Case {
    std::string mode;
    bool found;
    uint32_t code;
  } cases[] = {
      {"1920x1080@60", true, 14}, {"1920x1080@59", false, 255},
      {"1280x720@24", true, 2},   {"1920x1200@60", true, 23},
      {"", false, 255},
  };
  for (const Case &c : cases) {
    uint32_t code = 0;
    EXPECT_EQ(getVideoModeCode(c.mode, code), c.found) << c.mode;
    EXPECT_EQ(code, c.code) << c.mode;
  }

  char name[kVideoModeNameSize];
  std::memset(name, 'z', sizeof(name));
  for (uint32_t missing : {0u, 1u, 7u, 18u, 24u, 0xFFFFFFFFu}) {
    EXPECT_EQ(getVideoModeName(missing, name), 0) << missing;
  }
  EXPECT_EQ(name[0], 'z');
  EXPECT_EQ(getVideoModeName(22, nullptr), 0);
  EXPECT_EQ(getVideoModeName(22, name), 1);
  EXPECT_STREQ(name, "3840x2160@60");
}

TEST(ZezeCodes, ChannelIdToIndex) {
  struct Case {
    std::string id;
    int64_t index;
    std::string after;
  } cases[] = {
      {"ABCDEF01234567 1F", 0, "00000000000000 1F"},
      {"ABCDEF012345671F", 31, "000000000000001F"},
      {"ABCDEF01234567ff", 255, "00000000000000ff"},
      {"ABCDEF0123", 0, "00000000000000"},
      {"", 0, "00000000000000"},
      {"ABCDEF01234567zz", 0, "00000000000000zz"},
      {"ABCDEF01234567FFFFFFFFFFFFFFFFFF", INT64_MAX, "00000000000000FFFFFFFFFFFFFFFFFF"},
      {"ABCDEF012345677FFFFFFFFFFFFFFF", INT64_MAX, "000000000000007FFFFFFFFFFFFFFF"},
  };
  for (Case c : cases) {
    std::string id = c.id;
    EXPECT_EQ(convertChannelIDToIndex(id), c.index) << c.id;
    EXPECT_EQ(id, c.after) << c.id;
  }
}

}  // namespace
}  // namespace ns_RirIRE
