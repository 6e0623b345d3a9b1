// The auto-search screen's ticks and select-all state, and what the
// device account screen's returned list changes.
#include "app/devices/zq_auto_search_device_model.h"

#include <gtest/gtest.h>

#include "app/devices/zq_device_add_batch_test_support.h"

namespace {

using batch_test::found;
using batch_test::Found;
using M = ZQAutoSearchDeviceModel;

// Devices 1 and 3 are marked as added, which leaves 0, 2 and 4 open to select-all. The caller's
// vector and the model share the records, so tests can compare pointers and change marks
// afterwards.
std::shared_ptr<M> fiveWithTwoAdded(std::vector<Found> &devices) {
  devices.clear();
  for (int i = 1; i <= 5; ++i) devices.push_back(found("10.0.0." + std::to_string(i), "IPC"));
  devices[1]->isAdd = devices[3]->isAdd = true;
  auto m = std::make_shared<M>();
  m->setDevices(devices);
  return m;
}

TEST(AutoSearchDeviceModel, SelectAllTicksTheOnesNotAddedAndAgainUnticks) {
  std::vector<Found> d;
  auto m = fiveWithTwoAdded(d);
  // Five devices plus the select-all row.
  EXPECT_EQ(m->rowCount(), 6);
  m->selectAllDeviceAciton();
  EXPECT_EQ(m->checkArray(), (std::vector<Found>{d[0], d[2], d[4]}));
  EXPECT_EQ(m->addButtonTitle(), "添加(3)");
  EXPECT_EQ(m->selectAllButtonState(), M::kAll);
  // Now 2 added + 3 ticked equals 5, so the second tap clears the ticks.
  m->selectAllDeviceAciton();
  EXPECT_TRUE(m->checkArray().empty());
  EXPECT_FALSE(m->addButtonEnabled());
  EXPECT_EQ(m->selectAllButtonState(), M::kNone);
}

TEST(AutoSearchDeviceModel, OneTickIsPartialAllThreeAreFull) {
  std::vector<Found> d;
  auto m = fiveWithTwoAdded(d);
  // Row 1 is d[0]: one tick and two added make 3 of 5, a partial state.
  m->selectAction(1, true);
  EXPECT_EQ(m->selectAllButtonState(), M::kSome);
  m->selectAction(3, true);
  m->selectAction(5, true);
  EXPECT_EQ(m->selectAllButtonState(), M::kAll);
  m->selectAction(0, true);
  // The last device sits in row 5, so row 6 is the first one past the list.
  m->selectAction(6, true);
  EXPECT_EQ(m->checkArray().size(), 3u) << "row 0 and rows past the list are ignored";
}

TEST(AutoSearchDeviceModel, EverythingAddedLeavesTheEmptyBoxAndATapChangesNothing) {
  std::vector<Found> d = {found("10.0.0.1", "NVR"), found("10.0.0.2", "IPC")};
  for (auto &x : d) x->isAdd = true;
  auto m = std::make_shared<M>();
  m->setDevices(d);
  // 2 added + 0 ticked already equals the total of 2, so the tap's target is unticked.
  m->selectAllDeviceAciton();
  EXPECT_TRUE(m->checkArray().empty());
  EXPECT_EQ(m->selectAllButtonState(), M::kNone);
}

TEST(AutoSearchDeviceModel, TheAccountScreensAddedDevicesLeaveTheTickedSetTheFailedStay) {
  std::vector<Found> d = {found("10.0.0.1", "NVR"), found("10.0.0.2", "IPC"),
                          found("10.0.0.3", "IPC")};
  auto m = std::make_shared<M>();
  m->setDevices(d);
  m->selectAllDeviceAciton();
  // Setting the marks does not touch the ticked list, which holds three entries until the reset
  // below.
  d[0]->isAdd = d[2]->isAdd = true;
  d[1]->deviceAddError = "登录失败";
  m->resetDeviceInfoList(d);
  // Only d[1] lacks the added mark, so it stays ticked and can be tried again.
  EXPECT_EQ(m->checkArray(), std::vector<Found>{d[1]});
  EXPECT_EQ(m->addButtonTitle(), "添加(1)");
  EXPECT_TRUE(d[1]->isSelected);
}

}  // namespace
