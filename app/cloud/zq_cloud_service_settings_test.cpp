#include "app/cloud/zq_cloud_service_settings.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_storage_test_support.h"
#include "platform/foundation/application.h"

// The version the cloud is told: the deployment's stored text, else the
// build's own version.
TEST(ZQCloudServiceSettings, AppVersionIsTheStoredTextElseTheBuildsVersion) {
  struct Case {
    const char *stored;  // nullptr: nothing stored
    std::string want;
  } cases[] = {{nullptr, platform::Application::shortVersionString()},
               {"", platform::Application::shortVersionString()},
               {"2.4.1", "2.4.1"}};
  ScratchStorage s;
  ZQAppStorage store(*s.defaults);
  for (const auto &c : cases) {
    if (c.stored)
      s.defaults->set(ZQCloudServiceSettings::kAppVersionKey,
                      platform::Value(std::string(c.stored)));
    else
      s.defaults->remove(ZQCloudServiceSettings::kAppVersionKey);
    EXPECT_EQ(ZQCloudServiceSettings::appVersion(store), c.want) << (c.stored ? c.stored : "none");
  }
  EXPECT_EQ(platform::Application::shortVersionString(), "1.0.0");
}
