#include "app/foundation/zq_base_data_base_bean.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_temp_info_bean.h"
#include "app/foundation/zq_umeng_analysis_tool.h"

namespace {

TEST(ZQBaseDataBaseBean, EveryRowClassGetsTheAppTableConventions) {
  struct Case {
    const ZQTableSpec &table;
    const char *name;
  };
  const Case cases[] = {{zqTableSpec<ZQTempDeviceInfoBean>(), "ZQTempDeviceInfoBean"},
                        {zqTableSpec<ZQTempChannelInfoBean>(), "ZQTempChannelInfoBean"}};
  for (const Case &c : cases) {
    EXPECT_EQ(c.table.tableName, c.name);
    EXPECT_EQ(c.table.primaryKey, "rowid");
    EXPECT_EQ(c.table.version, 2);
    EXPECT_EQ(static_cast<int>(c.table.onVersionChange), 4);  // keep rows, add columns
    EXPECT_TRUE(c.table.columnAttribute.empty());
  }
  EXPECT_EQ(ZQBaseDataBaseBean::tableUpdateForOldVersion(1, 2), ZQTableUpdate::AddColumns);
}

TEST(ZQUmengAnalysisTool, HooksDoNothing) {
  ZQUmengAnalysisTool::uploadEventWithAttribute(platform::Value(), "live_open");
  ZQUmengAnalysisTool::recordDeviceLoginDateWithDeviceInfo(nullptr, true, false, 3);
  SUCCEED();
}

}  // namespace
