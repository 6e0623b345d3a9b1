/*
 * Checks the texts, alarm types and categories that ZQCodeManager returns, mostly as tables of
 * inputs and expected results. The fixture starts each test in Chinese with no string tables, so
 * the expected words are the tables' own keys. Tests that need a translation install an English
 * table and then switch the preferred language, in that order. The Localizer's state is shared by
 * the whole process, which is why it is reset on both sides of each test.
 */
#include "app/codes/zq_code_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/codes/zq_code_tables.h"
#include "platform/foundation/localizer.h"

using app::ZQCodeManager;
using platform::Localizer;

namespace {

class CodeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localizer::clearStringTables();
    Localizer::setPreferredLanguages({"zh-Hans-CN"});
  }
  // Without this, the English table and language set by the last two tests would reach whatever
  // test runs next in the same process.
  void TearDown() override {
    Localizer::clearStringTables();
    Localizer::setPreferredLanguages({});
  }
};

TEST_F(CodeManagerTest, DeviceSdkErrorsRouteByCodeSetAndGroup) {
  struct Case {
    int code;
    unsigned long set;
    const char *want;
  };
  // Neighbouring codes mark the edges: 32 has a text and 33 does not, and 101200 has one and
  // 101201 does not. Code 101 appears in both sets because its meaning differs between them. 1700
  // and 11700 fall in hundreds that have no table at all, and sets 2 and 7 do not exist.
  const Case cases[] = {
      {-1, 0, "未知错误(-1)"},
      {-1, 1, "未知错误(-1)"},
      {0, 0, "成功(0)"},
      {32, 0, "获取能力级失败(32)"},
      {33, 0, "未知错误(33)"},
      {100, 0, "未知错误(100)"},
      {101, 0, "用户名或密码错误(101)"},
      {101, 1, "空指针(101)"},
      {105, 0, "用户无权限(105)"},
      {2287, 0, "加扰视频播放失败(2287)"},
      {10405, 1, "巡航线路查询失败(10405)"},
      {10414, 1, "云台使用中(10414)"},
      {11814, 1, "存储资源未分配(11814)"},
      {101200, 1, "用户不在线(101200)"},
      {101201, 1, "未知错误(101201)"},
      {1700, 1, "未知错误(1700)"},
      {11700, 1, "未知错误(11700)"},
      {1544, 1, "加扰视频播放失败(1544)"},
      {1545, 1, "解码器不支持此画面格式(1545)"},
      {1539, 1, "媒体流已结束(1539)"},
      {2005, 1, "UDP和TCP传输方式均被拒绝(2005)"},
      {2006, 1, "码流中没有视频(2006)"},
      {1271, 1, "录像仅含视频(1271)"},
      {1903, 1, "流数已满(1903)"},
      {20008, 1, "在线人数过多(20008)"},
      {0, 2, "未知错误(0)"},
      {101, 7, "未知错误(101)"},
      // The app's own refusal, in either set, without a number.
      {-2001, 0, "该设备的通道超过1024个，无法添加"},
      {-2001, 1, "该设备的通道超过1024个，无法添加"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQCodeManager::errorStringByCode(c.code, c.set), c.want) << c.code;
  }
}

// A row added to one of the counted tables needs its number raised here as well. The second half
// catches a row that sits in a table its code is not routed to.
TEST_F(CodeManagerTest, TablesHaveTheirRowCountsAndEverySetOneRowIsReachable) {
  using namespace app::codes;
  const std::pair<const CodeTable *, std::size_t> sizes[] = {
      {&kSet0SmallTable, 33},         {&kSet0LargeTable, 93},
      {&kSet1MediaTable, 66},         {&kSet1PtzUserDeviceFileTable, 47},
      {&kPlatformSubTypesTable, 398}, {&kAlarmTypes[0].names, 71},
      {&kAlarmTypes[1].names, 42},    {&kAlarmTypes[2].names, 77},
      {&kAlarmTypes[3].names, 54},    {&kAlarmTypes[4].names, 69},
      {&kAlarmTypes[5].names, 69},
  };
  for (const auto &[table, count] : sizes) EXPECT_EQ(table->count, count);
  // Every row of a set-1 table is found by routing its code.
  const CodeTable *setOne[] = {&kSet1Group0Table,       &kSet1Group1Table,
                               &kSet1Group2Table,       &kSet1Group3Table,
                               &kSet1Group4Table,       &kSet1MediaTable,
                               &kSet1LiveTalkSnapTable, &kSet1PtzUserDeviceFileTable,
                               &kSet1StreamTable,       &kSet1OfflineUserTable};
  for (const CodeTable *t : setOne) {
    // Goes through the public function instead of the table, so the hundreds routing is tested
    // along with the row. Two rows with one code but different texts would fail as well, since a
    // lookup by code can return only one of them.
    for (std::size_t i = 0; i < t->count; ++i) {
      const auto &row = t->rows[i];
      // The row's raw text can be expected as it stands because no string table is installed in
      // this test.
      EXPECT_EQ(ZQCodeManager::errorStringByCode(static_cast<int>(row.code), 1),
                std::string(row.text) + "(" + std::to_string(row.code) + ")");
    }
  }
}

TEST_F(CodeManagerTest, AlarmEventTypes) {
  struct Case {
    int dvr;
    std::optional<std::string> sdk;
    bool cloud;
    long want;
  };
  // The kind "VMSSDK" overrides device type 0, and device type 2 overrides the kind "SDK2".
  // Lower-case "sdk2" is not recognised, so it gives 3 where "SDK2" gives 2. Device type 3 is
  // outside the known ones and gives 6.
  const Case cases[] = {
      {0, "VMSSDK", false, 4},    {0, "VMSSDK", true, 5},      {2, "SDK2", false, 4},
      {2, std::nullopt, true, 5}, {0, std::nullopt, false, 1}, {0, "SDK2", false, 0},
      {1, "sdk2", false, 3},      {1, "SDK2", false, 2},       {3, "SDK2", false, 6},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQCodeManager::getAlarmEventTypeWithDeviceType(c.dvr, c.sdk, c.cloud), c.want);
  }
}

TEST_F(CodeManagerTest, AlarmNamesAndCategories) {
  struct Case {
    int code;
    long type;
    const char *name;
    int category;
  };
  // The same code means different things by type: 5 is motion in category 1 for type 1, but
  // tampering in category 4 for type 4. Category 0 does not imply an unknown alarm, since 262147
  // has a name and still gets 0. Types 6 and -1 lie just outside the valid range on either side.
  const Case cases[] = {
      {5, 1, "运动检测告警(5)", 1},
      {5, 4, "遮挡侦测告警(5)", 4},
      {12, 5, "未知告警(12)", 0},
      {65535, 3, "未知告警(65535)", 0},
      {262147, 0, "视频丢失告警(262147)", 0},
      {262151, 0, "遮挡侦测告警(262151)", 4},
      {18, 1, "视频丢失告警(18)", 4},
      {352, 2, "视频丢失告警(352)", 4},
      {352, 3, "视频丢失告警(352)", 4},
      {3, 4, "视频丢失告警(3)", 4},
      {501, 5, "视频丢失告警(501)", 4},
      {378, 0, "人脸识别匹配告警(378)", 2},
      {378, 2, "人脸识别匹配告警(378)", 2},
      {376, 2, "紧急铃告警(376)", 0},
      {365, 3, "POS报警(365)", 0},
      {423, 3, "录像/抓图异常(423)", 0},
      {9, 1, "输入开关量告警(9)", 3},
      {601, 5, "输入开关量告警(601)", 3},
      {1401, 4, "手动报警(1401)", 0},
      {917, 5, "人形检测告警(917)", 2},
      {5, 6, "未知告警(5)", 0},
      {5, -1, "未知告警(5)", 0},
      {999, 1, "未知告警(999)", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQCodeManager::alarmEventTypeStringByCode(c.code, c.type), c.name)
        << c.code << " type " << c.type;
    EXPECT_EQ(ZQCodeManager::alarmEventTypeBySubCode(c.code, c.type), c.category)
        << c.code << " type " << c.type;
  }
}

TEST_F(CodeManagerTest, PlatformSubTypes) {
  struct Case {
    int code;
    const char *name;
    int category;
  };
  // 378 is the one code here with a category other than 0. The last three rows have no text in the
  // table and fall back to the unknown alarm.
  const Case cases[] = {
      {378, "人脸识别匹配告警(378)", 2},     {100002, "紧急报警(100002)", 0},
      {100304, "一键报警(100304)", 0},       {100538, "人脸非法刷门(100538)", 0},
      {110095, "监控点设备离线(110095)", 0}, {100495, "未知告警(100495)", 0},
      {110035, "未知告警(110035)", 0},       {0, "未知告警(0)", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQCodeManager::alarmEventVMSSubTypeStringByCode(c.code), c.name);
    EXPECT_EQ(ZQCodeManager::alarmEventVMSSubTypeBySubCode(c.code), c.category);
  }
}

TEST_F(CodeManagerTest, StreamAndProtocolNames) {
  EXPECT_EQ(ZQCodeManager::streamTypeStringByCode(1), "高清");
  EXPECT_EQ(ZQCodeManager::streamTypeStringByCode(4), "自动");
  // A stream code without a row gives an empty string, not an "unknown" text, so a caller can tell
  // it apart.
  EXPECT_EQ(ZQCodeManager::streamTypeStringByCode(0), "");
  EXPECT_EQ(ZQCodeManager::streamTypeStringByCode(5), "");
  EXPECT_EQ(ZQCodeManager::playBackStreamTypeStringByCode(1), "清晰");
  EXPECT_EQ(ZQCodeManager::playBackStreamTypeStringByCode(2), "");
  // The protocols' keys read as the app's table words them, when it is in
  // place.
  const std::string sdk2 = Localizer::localizedString("协议2");
  const std::string sdk3 = Localizer::localizedString("协议3");
  EXPECT_EQ(ZQCodeManager::sdkTypeStringByCode("SDK2"), sdk2);
  EXPECT_EQ(ZQCodeManager::sdkTypeStringByCode("sdk3"), "默认");
  EXPECT_EQ(ZQCodeManager::sdkTypeStringByCode("Default"), "默认");
  struct Case {
    const char *protocol;
    std::optional<std::string> sdk;
    std::string want;
  };
  // The first row shows the protocol winning over a different SDK type. "VMSSDK" is a kind of its
  // own but has no protocol name, so it reads as the default inside the brackets. An empty SDK
  // type differs from a missing one: only the first adds brackets.
  const Case cases[] = {
      {"SDK2", "SDK3", sdk2},
      {"SDK3", std::nullopt, sdk3},
      {"Default", "SDK3", "默认(" + sdk3 + ")"},
      {"Default", "VMSSDK", "默认(默认)"},
      {"Default", "", "默认(默认)"},
      {"Default", std::nullopt, "默认"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQCodeManager::sdkTypeStringByProtocolType(c.protocol, c.sdk), c.want);
  }
}

TEST_F(CodeManagerTest, CloudUpgradeAndImportResults) {
  // A negative code can have a row among the cloud results, unlike the device errors, where a code
  // below zero is not looked up.
  EXPECT_EQ(ZQCodeManager::httpApiErrorByCode(-1), "操作失败，原因未知(-1)");
  EXPECT_EQ(ZQCodeManager::httpApiErrorByCode(29), "未知错误(29)");
  EXPECT_EQ(ZQCodeManager::httpApiErrorByCode(31), "设备未绑定当前云账号(31)");
  // A code without a text of the app's says the reason the cloud gave.
  EXPECT_EQ(ZQCodeManager::httpApiErrorByCode(2, "user or password wrong"),
            "user or password wrong(2)");
  EXPECT_EQ(ZQCodeManager::httpApiErrorByCode(2, ""), "未知错误(2)");
  EXPECT_EQ(ZQCodeManager::httpApiErrorByCode(31, "not bound"), "设备未绑定当前云账号(31)");
  // The quick-add results are a separate table: 31 was an unbound device a few lines above and is
  // an invalid parameter here.
  EXPECT_EQ(ZQCodeManager::httpApiQuickAddDeviceErrorByCode(31), "输入参数非法(31)");
  EXPECT_EQ(ZQCodeManager::httpApiQuickAddDeviceErrorByCode(32), std::nullopt);
  EXPECT_EQ(ZQCodeManager::upgradeStatusStringByCode(8), "升级完成");
  EXPECT_EQ(ZQCodeManager::upgradeStatusStringByCode(1212), "正在重启");
  EXPECT_EQ(ZQCodeManager::upgradeStatusStringByCode(12), "unknown(12)");
  EXPECT_EQ(ZQCodeManager::zEzeImportFaceOrCarErrorByCode(-1), "通用执行失败");
  EXPECT_EQ(ZQCodeManager::zEzeImportFaceOrCarErrorByCode(1021), "未知错误(1021)");
  // Larger than 32 bits can hold, so a narrowing anywhere on the way would show a different
  // number.
  EXPECT_EQ(ZQCodeManager::zEzeImportFaceOrCarErrorByCode(5000000000LL), "未知错误(5000000000)");
}

TEST_F(CodeManagerTest, ARefusedLoginSaysWhatTheDeviceSaidOfTheAccount) {
  struct Case {
    // -1 tries stands for a device that reported no count, and 0 for one that reported none left;
    // an `unlock` of 0 means there is no wait to show.
    int32_t code, tries, unlock;
    const char *want;
  } cases[] = {
      {11201, 2, 0, "用户名或密码错误(11201)，您还能输入2次"},
      {11211, 0, 0, "用户安全登录锁定(11211)，您还能输入0次"},
      {11211, 0, 600, "用户安全登录锁定(11211)，请600秒后再试"},
      {114, -1, 0, "消息超时(114)"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ZQCodeManager::loginRefusalText(c.code, 1, c.tries, c.unlock), c.want) << c.code;
  // The key is the whole pattern, both placeholders included, so a translation can reword
  // everything around them. Only this key is translated, and so the error's own text stays Chinese
  // inside the English sentence.
  Localizer::setStringTable("en", {{"%@，请%i秒后再试", "%@ (locked: try again in %i s)"}});
  Localizer::setPreferredLanguages({"en"});
  EXPECT_EQ(ZQCodeManager::loginRefusalText(11211, 1, 0, 30),
            "用户安全登录锁定(11211) (locked: try again in 30 s)");
}

TEST_F(CodeManagerTest, TextsAreTranslatedWhenAskedFor) {
  // Installed while Chinese is still the preferred language, so the first check must not be
  // affected by it. The empty translation in the last row is what the final check of this test
  // relies on.
  Localizer::setStringTable("en", {{"空指针", "Null pointer"},
                                   {"未知错误", "Unknown error"},
                                   {"未知告警", "Unknown alarm"},
                                   {"默认", "Default"},
                                   {"协议3", "Protocol 3"},
                                   {"升级完成", "Upgrade complete"},
                                   {"运动检测告警", ""}});
  // The string table is consulted at each call, so a switch shows at once.
  EXPECT_EQ(ZQCodeManager::errorStringByCode(101, 1), "空指针(101)");
  // A regional language finds the table registered under plain "en".
  Localizer::setPreferredLanguages({"en-GB"});
  EXPECT_EQ(ZQCodeManager::errorStringByCode(101, 1), "Null pointer(101)");
  EXPECT_EQ(ZQCodeManager::errorStringByCode(-5, 0), "Unknown error(-5)");
  // A missing translation shows its Chinese key.
  EXPECT_EQ(ZQCodeManager::errorStringByCode(101, 0), "用户名或密码错误(101)");
  EXPECT_EQ(ZQCodeManager::sdkTypeStringByProtocolType("Default", "SDK3"), "Default(Protocol 3)");
  EXPECT_EQ(ZQCodeManager::upgradeStatusStringByCode(8), "Upgrade complete");
  // Stays "unknown" although an English text for the unknown error is installed, because this word
  // does not go through the string table.
  EXPECT_EQ(ZQCodeManager::upgradeStatusStringByCode(99), "unknown(99)");
  // An alarm name that translates to nothing is an unknown alarm.
  EXPECT_EQ(ZQCodeManager::alarmEventTypeStringByCode(5, 1), "Unknown alarm(5)");
}

}  // namespace
