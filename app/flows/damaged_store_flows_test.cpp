// A home whose stores an earlier run left damaged (a torn settings file, a
// database that is no database): the program keeps both aside, says so in
// its window at start, and runs on fresh ones.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <string>

#include "app/flows/flow_app.h"

namespace damaged_store_flows {

namespace fs = std::filesystem;

// The files in a folder whose names start with a stem and hold ".damaged-".
int keptAside(const fs::path &folder, const std::string &stem) {
  int n = 0;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem + ".damaged-", 0) == 0) ++n;
  }
  return n;
}

}  // namespace damaged_store_flows

TEST(DamagedStoreFlow, ATornSettingsFileAndABrokenDatabaseAreKeptAsideAndTold) {
  using damaged_store_flows::keptAside;
  appflow::FlowOptions options;
  options.files = {
      {"Library/Preferences/settings.json", "{\"PRIVACY_POLICY_FLAG\": tr"},
      {"Documents/db/talvex.db", std::string(4096, 'x')},
  };
  appflow::FlowApp app("damaged stores kept aside and told", options);
  ASSERT_TRUE(app.waitFor("数据损坏")) << app.screenText();
  app.shot("the notice");
  const std::string shown = app.screenText();
  EXPECT_NE(shown.find("设置文件已损坏"), std::string::npos) << shown;
  EXPECT_NE(shown.find("数据库已损坏"), std::string::npos) << shown;
  EXPECT_EQ(keptAside(app.home() / "Library/Preferences", "settings.json"), 1);
  EXPECT_EQ(keptAside(app.home() / "Documents/db", "talvex.db"), 1);

  ASSERT_TRUE(app.click("确定")) << app.screenText();
  ASSERT_TRUE(app.waitGone("数据损坏")) << app.screenText();
  // Fresh settings: the program starts as on a first run, with the consent.
  EXPECT_TRUE(app.waitFor("同意")) << app.screenText();
  app.shot("running on fresh stores");
}
