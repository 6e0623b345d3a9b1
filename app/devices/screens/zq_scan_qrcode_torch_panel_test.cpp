// The scanner's torch button against a host of its own: a dark frame
// brings it up over the scanning frame and the host raises what must stay
// above it, the user's switch-on keeps torch and button through bright
// frames, the switch-off takes both away 0.2 s later; -1.0 is not dark, a
// dark frame takes a bright frame's removal back, and a removal due after
// the panel went reaches nothing.
#include "app/devices/screens/zq_scan_qrcode_torch_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace zq_scan_qrcode_torch_panel_test {

struct FakeHost : ZQScanQRCodeTorchPanel::Host {
  QWidget parent;
  std::vector<bool> *torch = nullptr;
  int shown = 0;
  QWidget *panelParent() override { return &parent; }
  void setTorch(bool on) override { torch->push_back(on); }
  void torchButtonShown() override { ++shown; }
};

class ScanTorchPanel : public testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::install(clock_);
    auto host = std::make_unique<FakeHost>();
    host->torch = &torch_;
    host_ = host.get();
    panel_ = std::make_unique<ZQScanQRCodeTorchPanel>(std::move(host));
    panel_->place(390, 500);
  }
  void TearDown() override {
    panel_.reset();
    platform::mainQueue()->drain();
    platform::Clock::install(nullptr);
  }
  void after(double seconds) { platform::mainQueue()->advanceClock(*clock_, seconds); }

  std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
  std::vector<bool> torch_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQScanQRCodeTorchPanel> panel_;
};

TEST_F(ScanTorchPanel, ADarkFrameBringsTheButtonWhichSwitchesTheTorchOnAndOff) {
  panel_->brightnessValue(-1.5);
  EXPECT_FALSE(panel_->flashlightShown()) << "on the main queue, not at once";
  after(0);
  ASSERT_TRUE(panel_->flashlightShown());
  EXPECT_EQ(host_->shown, 1);
  QPushButton *button = panel_->flashlightBtn();
  EXPECT_EQ(button->parentWidget(), &host_->parent);
  EXPECT_EQ(button->geometry(), QRect((390 - 66) / 2, 500 - 66, 66, 66));
  button->click();
  EXPECT_EQ(torch_, std::vector<bool>{true});
  EXPECT_TRUE(panel_->isSelectedFlashlightBtn);
  EXPECT_TRUE(button->isChecked());
  panel_->brightnessValue(0.5);
  after(1);
  EXPECT_TRUE(panel_->flashlightShown());
  button->click();
  after(0.1);
  EXPECT_TRUE(panel_->flashlightShown());
  after(0.15);
  EXPECT_FALSE(panel_->flashlightShown());
  EXPECT_EQ(torch_, (std::vector<bool>{true, false}));
  EXPECT_FALSE(panel_->isSelectedFlashlightBtn);
  EXPECT_FALSE(button->isChecked());
}

TEST_F(ScanTorchPanel, MinusOneIsNotDarkADarkFrameKeepsTheButtonAndALateRemovalReachesNothing) {
  panel_->brightnessValue(-1.0);
  after(1);
  EXPECT_FALSE(panel_->flashlightShown());
  panel_->brightnessValue(-2);
  after(0);
  ASSERT_TRUE(panel_->flashlightShown());
  // A bright frame asks the button away; a dark one within 0.2 s keeps it.
  panel_->brightnessValue(0);
  after(0.1);
  panel_->brightnessValue(-2);
  after(0.5);
  EXPECT_TRUE(panel_->flashlightShown());
  EXPECT_TRUE(torch_.empty());
  // Leaving asks for torch-off; the panel goes first.
  panel_->removeFlashlightBtn();
  panel_.reset();
  after(1);
  EXPECT_TRUE(torch_.empty());
}

}  // namespace zq_scan_qrcode_torch_panel_test
