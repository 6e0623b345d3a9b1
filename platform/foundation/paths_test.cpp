/*
 * Checks the order in which folder and device settings win: setter, then environment, then
 * default. The settings are global to the process, so the fixture clears the overrides and the
 * APP_ variables after each of its tests, and the device test, which has no fixture, clears its
 * own.
 */
#include "platform/foundation/paths.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/device_identity.h"

namespace fs = std::filesystem;
using platform::DeviceIdentity;
using platform::Paths;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; the removal below clears what an earlier process with the same id left behind.
        home_ = fs::temp_directory_path() / ("paths_test." + std::to_string(getpid()));
        fs::remove_all(home_);
    }
    void TearDown() override {
        Paths::setAppHome("");
        Paths::setResourcePath("");
        unsetenv("APP_HOME");
        unsetenv("APP_RESOURCES");
        fs::remove_all(home_);
    }
    fs::path home_;
};

TEST_F(PathsTest, FoldersFollowAppHomeAndAreMade) {
    setenv("APP_HOME", home_.c_str(), 1);
    EXPECT_EQ(Paths::appHome(), home_.string());
    EXPECT_EQ(Paths::documentsPath(), (home_ / "Documents").string());
    EXPECT_EQ(Paths::cachesPath(), (home_ / "Library/Caches").string());
    EXPECT_TRUE(fs::is_directory(home_ / "Documents"));
    EXPECT_TRUE(fs::is_directory(home_ / "Library/Caches"));
    // With neither an override nor APP_RESOURCES, the resource folder is derived from the home.
    EXPECT_EQ(Paths::resourcePath(), (home_ / "Resources").string());

    setenv("APP_RESOURCES", "/opt/res", 1);
    EXPECT_EQ(Paths::resourcePath(), "/opt/res");
    // APP_RESOURCES and APP_HOME are both still set here, so these results show that a setter
    // beats the environment.
    Paths::setResourcePath("/srv/bundle");
    Paths::setAppHome("/srv/home");
    EXPECT_EQ(Paths::resourcePath(), "/srv/bundle");
    EXPECT_EQ(Paths::appHome(), "/srv/home");
    // Clearing the override uncovers APP_HOME again, which was never unset.
    Paths::setAppHome("");
    EXPECT_EQ(Paths::appHome(), home_.string());

    // HOME counts only when APP_HOME is missing, so that has to go first.
    unsetenv("APP_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Paths::appHome(), "/home/someone/.local/share/talvex");
}

TEST_F(PathsTest, ResourcesStayInsideTheResourceFolder) {
    Paths::setResourcePath("/srv/bundle");
    struct Case {
        const char *name;
        const char *want;
    };
    // The folder need not exist, because resource() only checks and joins text. "web/../../x"
    // climbs one step above the folder, and the empty name is refused rather than giving the
    // folder itself.
    const Case cases[] = {{"images/logo.png", "/srv/bundle/images/logo.png"},
                          {"ring.wav", "/srv/bundle/ring.wav"},
                          {"../etc/passwd", ""},
                          {"web/../../x", ""},
                          {"/etc/passwd", ""},
                          {"", ""}};
    for (const Case &c : cases) EXPECT_EQ(Paths::resource(c.name), c.want) << c.name;
}

TEST(DeviceIdentityTest, ModelAndVersionAreSettings) {
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    unsetenv("APP_DEVICE_MODEL");
    unsetenv("APP_SYSTEM_VERSION");
    // With both variables unset, the values are those uname() reports for the running machine and
    // kernel.
    EXPECT_EQ(DeviceIdentity::modelIdentifier(), u.machine);
    EXPECT_EQ(DeviceIdentity::systemVersion(), u.release);
    setenv("APP_DEVICE_MODEL", "iPhone10,3", 1);
    setenv("APP_SYSTEM_VERSION", "12.4.1", 1);
    EXPECT_EQ(DeviceIdentity::modelIdentifier(), "iPhone10,3");
    EXPECT_EQ(DeviceIdentity::systemVersion(), "12.4.1");
    DeviceIdentity::setModelIdentifier("iPad6,11");
    DeviceIdentity::setSystemVersion("11.0");
    EXPECT_EQ(DeviceIdentity::modelIdentifier(), "iPad6,11");
    EXPECT_EQ(DeviceIdentity::systemVersion(), "11.0");
    // An empty text ends the override, and the variable set above shows through again: "iPad6,11"
    // gives way to "iPhone10,3".
    DeviceIdentity::setModelIdentifier("");
    DeviceIdentity::setSystemVersion("");
    EXPECT_EQ(DeviceIdentity::modelIdentifier(), "iPhone10,3");
    unsetenv("APP_DEVICE_MODEL");
    unsetenv("APP_SYSTEM_VERSION");
}

}  // namespace
