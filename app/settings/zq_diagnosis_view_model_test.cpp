// The diagnosis view model's rules: export statuses to screen actions and
// card states, the card's button on a camera and on a recorder, and leaving
// with and without stored packs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/settings/zq_diagnosis_view_model.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"

namespace {

std::shared_ptr<ZQDeviceInfoBean> diagnosisVMDevice(int32_t dvrType) {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->DVRType = dvrType;
  device->setLocalDeviceInfo(row);
  return device;
}

struct Seen {
  std::vector<int64_t> actions, cards;
};

std::shared_ptr<ZQDiagnosisViewModel> watched(Seen &seen, int32_t dvrType) {
  auto vm = ZQDiagnosisViewModel::create();
  vm->diagnosisModel().deviceInfo = diagnosisVMDevice(dvrType);
  vm->initVCWithBlock(
      [&seen](void *, const std::string &, int64_t a) { seen.actions.push_back(a); });
  vm->initLoadingViewWithBlock([&seen](int64_t c) { seen.cards.push_back(c); });
  return vm;
}

}  // namespace

TEST(DiagnosisViewModel, StatusesBecomeScreenActionsThenCardStates) {
  struct Case {
    int64_t status;
    std::vector<int64_t> actions, cards;
  };
  const std::vector<Case> cases = {{1, {2}, {2}}, {2, {}, {0}}, {3, {}, {-1}}, {4, {3}, {3}},
                                   {5, {}, {1}},  {-1, {}, {}}, {0, {}, {}},   {9, {}, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    Seen seen;
    auto vm = watched(seen, 0);
    vm->dealLoadingViewWithStatus(c.status);
    EXPECT_EQ(seen.actions, c.actions);
    EXPECT_EQ(seen.cards, c.cards);
  }
}

TEST(DiagnosisViewModel, TheCardButtonAsksOnACameraOnlyWhileExporting) {
  Seen camera;
  auto vm = watched(camera, 0);
  vm->diagnosisModel().setCurrentDownStatus(kDiagnosisStatusExporting);
  vm->closeLoadingViewAlertView();
  EXPECT_EQ(camera.actions, std::vector<int64_t>{kDiagnosisActionAskCancel});
  EXPECT_EQ(vm->diagnosisModel().currentDownStatus(), kDiagnosisStatusExporting);
  vm->downloadingFinish();
  EXPECT_EQ(vm->diagnosisModel().currentDownStatus(), kDiagnosisStatusClosed);

  Seen recorder;
  auto other = watched(recorder, 1);
  other->diagnosisModel().setCurrentDownStatus(kDiagnosisStatusExporting);
  other->closeLoadingViewAlertView();
  EXPECT_TRUE(recorder.actions.empty());
  EXPECT_EQ(other->diagnosisModel().currentDownStatus(), kDiagnosisStatusClosed);
}

TEST(DiagnosisViewModel, SwipeBackIsRefusedWhileTheCardIsUp) {
  foundation_test::ScratchFolder home;
  platform::Paths::setAppHome(home.path());
  for (int64_t status : {0, 1, 2, 3, 4, 5, -1}) {
    SCOPED_TRACE(status);
    Seen seen;
    auto vm = watched(seen, 0);
    vm->diagnosisModel().setCurrentDownStatus(status);
    const bool cardUp = status == 1 || status == 2 || status == 3 || status == 5;
    EXPECT_EQ(vm->popVCWithIsGesture(true), !cardUp);
    EXPECT_TRUE(vm->popVCWithIsGesture(false)) << "nothing stored: the back button leaves";
  }
  platform::Paths::setAppHome("");
}
