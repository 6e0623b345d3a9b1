// The program's --scan-frames as main applies it: the scanner made by its
// identifier, as the add menu makes it, reads the folder's pictures with
// the platform's code reader; without the option it has no camera, and a
// folder without pictures is logged when the scanner opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/devices/screens/devices_screens.h"
#include "app/devices/screens/zq_quick_add_screens.h"
#include "app/devices/screens/zq_scan_qrcode_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/foundation/zq_storage_test_support.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_devices.h"
#include "app/main/zq_app_options.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/main_queue_driver.h"
#include "testsupport/peer_process.h"

namespace {

namespace fs = std::filesystem;

// The scanner over a root screen, made and shown as the add menu does.
ZQScanQRCodeViewController *openScanner(ZQBaseNavigationController &nav) {
  // Not signed in: the quick add.
  auto *scanner = dynamic_cast<ZQScanQRCodeViewController *>(
      ZQOpen(ZQScanQRCodeInput{ZQScanQRCodeKind::QuickAdd}));
  if (!scanner) return nullptr;
  nav.pushViewController(scanner, false);
  scanner->loadViewIfNeeded();
  platform::ui::pumpUntil([&] { return scanner->isVisible(); }, 5);
  return scanner;
}

ZQAppOptions scanOptions(const std::vector<std::string> &args) {
  const ZQAppOptionsResult parsed = zqParseAppOptions(args, nullptr);
  EXPECT_TRUE(parsed.options) << parsed.error;
  return parsed.options.value_or(ZQAppOptions{});
}

TEST(AppScanFrames, TheScannersCameraIsTheFolder) {
  char pattern[] = "/tmp/app_scan_frames_XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const fs::path pictures(pattern);
  ASSERT_EQ(testsupport::runToEnd({"/usr/bin/python3",
                                   std::string(TALVEX_SOURCE_DIR) + "/tools/qr_fixtures.py",
                                   (pictures / "all").string()}),
            0);
  fs::create_directories(pictures / "frames");
  fs::copy_file(pictures / "all/qr_add_code.png", pictures / "frames/qr_add_code.png");
  fs::create_directories(pictures / "empty");

  ScratchStorage scratch;
  ZQAppStorage store{*scratch.defaults};
  ZQPublicUtil::useStorage(&store);
  store.isPushPsdGuide = true;
  registerDevicesScreens();
  std::string logged;
  platform::Logger::setSink([&](platform::LogLevel, const std::string &line) { logged += line; });
  {
    ZQBaseNavigationController nav;
    nav.resize(390, 844);
    nav.show();
    nav.pushViewController(new ZQStubViewController("ZQRootViewController"), false);

    zqApplyAppOptions(scanOptions({}));
    ZQScanQRCodeViewController *scanner = openScanner(nav);
    ASSERT_TRUE(scanner);
    EXPECT_FALSE(scanner->frameSource());
    nav.popViewControllerAnimated(false);

    zqApplyAppOptions(scanOptions({"--scan-frames", (pictures / "empty").string()}));
    scanner = openScanner(nav);
    EXPECT_FALSE(scanner->frameSource());
    EXPECT_NE(logged.find("no scan frames in " + (pictures / "empty").string() +
                          ": no PNG or JPEG pictures in the frame folder"),
              std::string::npos)
        << logged;
    nav.popViewControllerAnimated(false);

    zqApplyAppOptions(scanOptions({"--scan-frames", (pictures / "frames").string()}));
    scanner = openScanner(nav);
    ASSERT_TRUE(scanner->frameSource());
    scanner->scanNextFrame();  // the frame timer's tick
    ASSERT_TRUE(platform::ui::pumpUntil([&] { return nav.viewControllers().size() == 3; }, 20));
    EXPECT_EQ(nav.topViewController()->identifier(), "ZQQuickAddDeviceViewController");
    // The quick-add screen took the code out of the slot as it loaded.
    auto *quick = dynamic_cast<ZQQuickAddDeviceViewController *>(nav.topViewController());
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->snNumberTextField->text().toStdString(), "TVX8A3F0C21B7D4QR2WLM9PZK");
  }
  platform::Logger::setSink(nullptr);
  ZQScanQRCodeViewController::useFrameSourceFactory(nullptr);
  platform::mainQueue()->drain();
  ZQPublicUtil::useStorage(nullptr);
  fs::remove_all(pictures);
}

}  // namespace
