#include "app/kit/screens/zq_storyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/screens/zq_base_select_view_controller.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_storyboard_routes.h"
#include "platform/ui/registry.h"

using platform::ui::ViewController;

namespace {

// Takes ownership of the new screen, so each is deleted at the end of its scope; an unknown
// identifier gives an empty pointer.
std::unique_ptr<ViewController> make(const std::string &identifier) {
  return std::unique_ptr<ViewController>(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(identifier));
}

// The table's screens that the libraries not named below register: each
// comes as a stand-in here, where only the kit's screens are registered;
// the composed program's test checks that none is a stand-in there.
const std::set<std::string> kStillStubs = {
    "ZQDeviceQRCodeRecordViewController",
    "ZQDeviceQRCodeDetailViewController",
    "ZQAlarmAdvanceSettingTableViewController",
    "ZQAlarmSettingViewController",
    "ZQWiFiChooseAddModeViewController",
    "ZQWiFiChooseAddTypeViewController",
    "ZQWiFiAutoSearchDevViewController",
    "ZQWifiSettingViewController",
    "ZQWifiQRCodeViewController",
    "ZQWifiQuestionViewController",
    "ZQWifiAddDeviceViewController",
    "ZQWifiConnectApModelViewController",
    "ZQAudioImportToDeviceViewController",
    "ZQCarImportViewController",
    "ZQCarImportDetailViewController",
    "ZQFaceImportViewController",
    "ZQFaceImportDetailViewController",
    "ZQFaceImportFailViewController",
    "ZQFaceImportSuccessViewController",
    "ZQFaceScreenshotViewController",
    "FilesManagerNavigationController",
    "ZQFilesManagerViewController",
    "ZQPictureViewController",
    "ZQVideoViewController",
    "ZQAlarmEventPictureDetailViewController",
    "ZQPushSettingViewController",
    "ZQalarmImageViewController",
    "EventsManagerNavigationController",
    "ZQAlarmSelectedChannelsViewController",
    "OptionNavigationController",
    "ZQGeustruePWDCheckViewController",
    "ZQPasswordProtectionViewController",
    "ZQTextPWDCheckViewController",
    "ZQWiFiConfigurationViewController",
    "ZQModifyGesturePasswordViewController",
    "ZQModifyTextPasswordViewController",
    "ZQReSetTextPasswordProtectionViewController",
    "RemoteConfigNavigationController",
    "ZQRemoteConfigViewController",
    "ZQDeviceOrChannelConfigViewController",
    "ZQRecordPlanViewController",
    "HelpNavigationController",
    "ZQAlarmImageController",
    "ZQAlarmTimeSettingViewController",
    "ZQDaylightSavingTimeViewController",
};

// Screens the shell's screens library (app/shell/screens, a layer above the
// kit) registers: stand-ins while only the kit's screens are registered, as
// in these tests; the shell's tests check that they are real there.
const std::set<std::string> kRegisteredByTheShell = {
    "MenuViewController",
    "ZQWelcomViewController",
    "welcomeLoginNavigationController",
    "ZQBaseWebViewController",
};

// Screens live view's screens library (app/live/screens) registers, likewise.
const std::set<std::string> kRegisteredByLiveView = {
    "LiveNavigationController",
    "ZQLiveViewController",
};

// Screens the account screens' library (app/account/screens) registers.
const std::set<std::string> kRegisteredByAccount = {
    "CloudLoginNavigationController",
    "LoginNavigationController",
    "CloudLoginViewController",
    "CloudAccountNavigationController",
    "ZQModifyUserNameViewController",
    "ZQModifyPhonenumberOrEmailViewController",
    "ZQAddNewPhonenumberOrEmailViewController",
    "ZQCloudForgotPasswordStepOneViewController",
    "ZQCloudForgotPasswordViewController",
    "ZQCloudForgetPasswdHSetPsdViewController",
    "ZQModifyPhonenumberOrEmailStepTwoViewController",
    "ZQModifyPhonenumberOrEmailStepThreeViewController",
    "ZQModifyCloudPasswordViewController",
    "ZQcloudSignUpDomesticStepOneViewController",
    "ZQcloudSignUpDomesticStepTwoViewController",
    "ZQcloudSignUpDomesticStepThreeViewController",
};

// Screens the recordings screen's library (app/playback/recordings) registers.
const std::set<std::string> kRegisteredByRecordings = {
    "RecordingsNavigationController",
    "ZQRecordingsViewController",
    "ZQRecordingCameraListViewController",
};

// Screens the sharing screens' library (app/share/screens) registers.
const std::set<std::string> kRegisteredByShare = {
    "ZQShareChannelsChooseViewController",
    "ZQShareDeviceViewController",
};

// Registered by the device list's screens (registerDevicesScreens).
const std::set<std::string> kRegisteredByDevices = {
    "ZQDevicesManagerViewController",      "DevicesManagerNavigationController",
    "ZQModifyLocalDeviceViewController",   "ZQLiveCameraListViewController",
    "FavoritesNavigationController",       "ZQFavoritesChannelViewController",
    "ZQFavoritesCameraListViewController", "ZQOtherReSetDevicePwdViewController",
    "ZQShowPhoneViewController",           "ZQShowDevicePwdViewController",
    "ZQDeviceAccountViewController",       "ZQAddDeviceViewController",
    "ZQModifyCloudDeviceViewController",   "ZQAddDeviceTypeChooseViewController",
    "ZQQuickAddDeviceViewController",      "ZQDeviceNameInputViewController",
    "ZQShowResultViewController",          "ZQFindNewDeviceViewController",
    "FindNewDeviceNavigationController",   "VideoCameraListViewController",
};

class StoryboardTest : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // No other library registers its screens here, which is why "ZQLiveViewController" and the
    // like are expected as stubs.
    registerKitScreens();
  }
};

}  // namespace

TEST_F(StoryboardTest, ScreensComeFromTheRegistryNamingTheirStoryboard) {
  // Registered by the test itself, so a real screen comes back although its storyboard is just the
  // default "Main".
  platform::ui::ScreenRegistry::add("ZQTestMainScene", [] { return new ZQBaseViewController; });
  struct Case {
    const char *identifier;
    const char *storyboard;
    enum { Real, Stub, StubStack, None } kind;
  };
  // The last two rows give null: one name is unknown, the other is a known identifier in lower
  // case, which shows that matching is case-sensitive.
  const Case cases[] = {
      {"BaseSelectViewController", "Option", Case::Real},
      {"ZQLiveViewController", "Live", Case::Stub},
      {"ZQBaseWebViewController", "Help", Case::Stub},
      {"LiveNavigationController", "Live", Case::StubStack},
      {"ZQTestMainScene", "Main", Case::Real},
      {"NotAScreenAnywhere", "Main", Case::None},
      {"zqliveviewcontroller", "Main", Case::None},
  };
  for (const auto &c : cases) {
    auto screen = make(c.identifier);
    // Checked before the null screen is skipped, because a failed lookup must record its route
    // too. The assertion also keeps the lines below from reading an empty optional.
    ASSERT_TRUE(ZQStoryboard::lastRoute());
    EXPECT_EQ(ZQStoryboard::lastRoute()->identifier, c.identifier);
    EXPECT_EQ(ZQStoryboard::lastRoute()->storyboard, c.storyboard) << c.identifier;
    EXPECT_EQ(screen == nullptr, c.kind == Case::None) << c.identifier;
    if (!screen) continue;
    EXPECT_EQ(screen->identifier(), c.identifier);
    EXPECT_EQ(ZQStoryboard::isStub(screen.get()), c.kind == Case::Stub || c.kind == Case::StubStack)
        << c.identifier;
    if (c.kind == Case::StubStack) {
      // Code that pushes onto a section's stack needs a navigation controller, so a plain stub
      // screen would not do here.
      auto *nav = dynamic_cast<ZQBaseNavigationController *>(screen.get());
      ASSERT_NE(nav, nullptr) << "a section's stack stays a stack";
      ASSERT_EQ(nav->viewControllers().size(), 1);
      EXPECT_TRUE(ZQStoryboard::isStub(nav->topViewController()));
    }
    // The first screen is still alive at this point, so a different address proves a different
    // object; had it been freed, its address could have been reused.
    auto again = make(c.identifier);
    EXPECT_NE(again.get(), screen.get()) << "a new screen every time";
  }
  // Callers hand the list screen its typed input.
  std::unique_ptr<ViewController> list(ZQOpen(ZQBaseSelectInput{"云台转速", {"1", "2", "3"}, 2}));
  auto *select = dynamic_cast<ZQBaseSelectViewController *>(list.get());
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->navigationTitle, "云台转速");
  EXPECT_EQ(select->stringList, (QStringList{"1", "2", "3"}));
  EXPECT_EQ(select->selectedIndex, 2);
  // setProperty() with an undeclared name would leave a dynamic property behind, so an empty list
  // shows that none was used to carry the input.
  EXPECT_TRUE(list->dynamicPropertyNames().isEmpty()) << "declared inputs, not kept ones";
}

// Covers both moments at which a caller may hand over inputs: two properties are set before show()
// and one after it.
TEST_F(StoryboardTest, StubNamesItsIdentifierAndKeepsItsInputs) {
  auto screen = make("ZQBaseWebViewController");
  auto *stub = dynamic_cast<ZQStubViewController *>(screen.get());
  ASSERT_NE(stub, nullptr);
  stub->setProperty("navigationTitle", "隐私政策");
  stub->setProperty("isLocalUrl", false);
  stub->resize(platform::ui::kDefaultWindowSize);
  stub->show();
  // Set on a visible screen, so it can reach the label only through the property change event.
  stub->setProperty("urlString", "https://www.talvex.example/doc/privacypolicy.html");
  const QVariantMap inputs = stub->inputs();
  // QVariantMap sorts its keys, so the expected names are in alphabetical order, not in the order
  // they were set. The exact match also shows that Qt's own "_q_" properties are left out.
  EXPECT_EQ(inputs.keys(), (QStringList{"isLocalUrl", "navigationTitle", "urlString"}));
  EXPECT_EQ(inputs.value("urlString").toString(),
            "https://www.talvex.example/doc/privacypolicy.html");
  EXPECT_EQ(stub->nameLabel()->text(), "ZQBaseWebViewController");
  // No typed input gave a title, so the bar takes the "navigationTitle" property, while the name
  // label above still shows the identifier.
  EXPECT_EQ(stub->navigationTitleLabel->text(), "隐私政策");
  EXPECT_TRUE(stub->inputsLabel()->text().contains("urlString = https://www.talvex.example"))
      << "inputs set after loading show too";
  // isVisible() is true only when the parents are shown as well, which is why the test calls
  // show().
  EXPECT_TRUE(stub->nameLabel()->isVisible());
}

TEST_F(StoryboardTest, StubsAreExactlyTheListedScreens) {
  for (const std::string &identifier : ZQStoryboardRoutes::identifiers()) {
    auto screen = make(identifier);
    // A null screen would make isStub() answer false and look like a real one, so the test stops
    // here first.
    ASSERT_NE(screen, nullptr) << identifier << ": every screen of the table comes";
    // Being in any one of the sets is enough. "BaseSelectViewController" is in none, so it has to
    // be real.
    const bool listed =
        kStillStubs.count(identifier) != 0 || kRegisteredByTheShell.count(identifier) != 0 ||
        kRegisteredByLiveView.count(identifier) != 0 ||
        kRegisteredByRecordings.count(identifier) != 0 ||
        kRegisteredByAccount.count(identifier) != 0 ||
        kRegisteredByDevices.count(identifier) != 0 || kRegisteredByShare.count(identifier) != 0;
    // When a library's screen becomes registered in this setup, remove its identifier from its
    // set; a new table entry without a registered screen needs adding to one.
    EXPECT_EQ(ZQStoryboard::isStub(screen.get()), listed)
        << identifier
        << (listed ? " is real now: take it off the list" : " is a new stand-in: register it");
  }
}
