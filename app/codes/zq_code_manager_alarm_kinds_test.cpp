// The alarm names and filter groups of one alarm kind do not depend on the
// path the device was reached on: a recorder or camera on the newer path
// names what its "SDK2" twin names.
#include <gtest/gtest.h>

#include "app/codes/zq_code_manager.h"
#include "platform/foundation/localizer.h"

namespace code_manager_alarm_kinds_test {

using app::ZQCodeManager;
using platform::Localizer;

class AlarmKindsAcrossPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    Localizer::clearStringTables();
    Localizer::setPreferredLanguages({"zh-Hans-CN"});
  }
  void TearDown() override {
    Localizer::clearStringTables();
    Localizer::setPreferredLanguages({});
  }
};

TEST_F(AlarmKindsAcrossPaths, ANewerPathNamesWhatItsOlderTwinNames) {
  struct Case {
    int code;
    long type;
    const char *name;
    int category;
  };
  const Case cases[] = {
      // Recorders on the newer path: face and plate matches, fans and arrays.
      {378, 3, "人脸识别匹配告警(378)", 2},
      {380, 3, "陌生人告警(380)", 2},
      {385, 3, "车牌匹配告警(385)", 2},
      {908, 3, "进入区域检测告警(908)", 2},
      // Its own rows keep their own texts and groups.
      {360, 3, "音频检测开始(360)", 2},
      {365, 3, "POS报警(365)", 0},
      {373, 3, "人形检测告警(373)", 2},
      {65535, 3, "未知告警(65535)", 0},
      // Cameras on the newer path: the face recognition of the older one.
      {378, 1, "人脸识别匹配告警(378)", 2},
      {301, 1, "越界检测告警(301)", 2},
      {5, 1, "运动检测告警(5)", 1},
      // Still unknown in both.
      {999, 3, "未知告警(999)", 0},
      {999, 1, "未知告警(999)", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ZQCodeManager::alarmEventTypeStringByCode(c.code, c.type), c.name)
        << c.code << " type " << c.type;
    EXPECT_EQ(ZQCodeManager::alarmEventTypeBySubCode(c.code, c.type), c.category)
        << c.code << " type " << c.type;
  }
}

}  // namespace code_manager_alarm_kinds_test
