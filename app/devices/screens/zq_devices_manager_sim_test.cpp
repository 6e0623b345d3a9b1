// The face and vehicle imports over the real ZEZE client on
// tools/zeze_sim.py: a library query the device refuses shows its code.
#include <gtest/gtest.h>

#include "app/devices/screens/zq_devices_manager_test_support.h"
#include "app/devices/zq_device_manager_list_rows.h"
#include "app/facade/zq_zeze_test_support.h"

namespace {

using namespace devices_manager_test;
namespace rows = zq_device_manager_list;

class ManagerSimTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    ASSERT_TRUE(sim.start());
    Manager::services().getPeopleLibrariesBasicInfo = [](const Device &d,
                                                         ZQZezeApi::ResultHandler h) {
      ZQZezeApi::getPeopleLibrariesBasicInfo(d, std::move(h));
    };
    Manager::services().getCarLibrariesBasicInfo = [](const Device &d, ZQZezeApi::ResultHandler h) {
      ZQZezeApi::getCarLibrariesBasicInfo(d, std::move(h));
    };
  }
  Device camera() {
    Device d = zeze_app_test::deviceOn(sim, "Door");
    d->localDeviceInfo()->isSupportFaceImport = d->localDeviceInfo()->isSupportCarImport = true;
    return d;
  }
  void tap(const Device &device, int row) {
    devices = {device};
    open();
    manager->showListClickAction(0);
    ASSERT_TRUE(manager->actionList().deviceManagerView);
    manager->actionList().deviceManagerView->tapRow(row);
  }
  ns_RirIRE::zeze_test::SimDevice sim;
};

TEST_F(ManagerSimTest, AFaceLibraryQueryAnsweredWithFiveToastsTheCode) {
  zeze_app_test::route(sim, "GET /ZEZE/V1.0/PeopleLibraries/BasicInfo",
                       {{"json", zeze_app_test::envelope(5)}});
  tap(camera(), rows::kFaceImport);
  ASSERT_TRUE(pumpFor([&] { return !toasts().empty(); }));
  EXPECT_EQ(toasts(), std::vector<std::string>{"查询失败！(5)"});
  EXPECT_EQ(top(), manager) << "no import screen";
  // The Digest challenge, then the answered request.
  EXPECT_FALSE(sim.requestsTo("/ZEZE/V1.0/PeopleLibraries/BasicInfo").empty());
}

TEST_F(ManagerSimTest, AVehicleLibraryListOpensTheImportWithIt) {
  zeze_app_test::route(
      sim, "GET /ZEZE/V1.0/VehicleLibraries/BasicInfo",
      {{"json", zeze_app_test::envelope(0, {{"VehicleLibList", {{{"ID", 1}, {"Name", "A"}}}}})}});
  const Device d = camera();
  tap(d, rows::kCarImport);
  ASSERT_TRUE(pumpFor([&] { return top() != manager; }));
  EXPECT_EQ(top()->identifier(), "ZQCarImportViewController");
  EXPECT_EQ(openedLibraryCount(top()), 1u);
  EXPECT_EQ(openedDevice(top()), d);
}

}  // namespace
