// The devices manager's search bar against a host of its own: what is
// typed goes to the host, the icon leaves the centre while editing, and
// the search ends on the clear button or when the field is left with
// nothing but spaces, never while text is left.
#include "app/devices/screens/zq_devices_manager_search_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "app/kit/screens/zq_base_screens_test_support.h"

namespace zq_devices_manager_search_panel_test {

struct FakeHost : ZQDevicesManagerSearchPanel::Host {
  std::vector<std::string> asked;
  void searchTyped(const std::string &text) override { asked.push_back("typed " + text); }
  void searchEnded() override { asked.push_back("ended"); }
};

class DevicesManagerSearchPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    auto host = std::make_unique<FakeHost>();
    host_ = host.get();
    panel_ = std::make_unique<ZQDevicesManagerSearchPanel>(std::move(host));
    bar_.resize(390, 44);
    panel_->makeViews(&bar_);
    panel_->layout(QRect(54, 7, 270, ZQDevicesManagerSearchPanel::kSearchBarHeight), 390, false);
  }
  void TearDown() override {
    panel_.reset();
    BaseScreensTest::TearDown();
  }

  QWidget bar_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQDevicesManagerSearchPanel> panel_;
};

TEST_F(DevicesManagerSearchPanel, ATapStartsEditingAtTheLeftAndTypingHandsTheText) {
  ZQDevicesManagerSearchPanel &p = *panel_;
  EXPECT_EQ(p.bgView->geometry(), QRect(54, 7, 270, 30));
  EXPECT_EQ(p.searchImageLeft(), static_cast<int>(p.leftConstrant)) << "centred while idle";
  EXPECT_GT(p.searchImageLeft(), 11);
  QTest::mouseClick(p.bgView, Qt::LeftButton);
  EXPECT_TRUE(p.isEditing);
  EXPECT_EQ(p.searchImageLeft(), 11);
  QTest::keyClicks(p.searchTextField, "ca");
  EXPECT_EQ(host_->asked, (std::vector<std::string>{"typed c", "typed ca"}));
}

TEST_F(DevicesManagerSearchPanel, TheSearchEndsOnClearOrOnLeavingOnlySpacesNeverWithTextLeft) {
  ZQDevicesManagerSearchPanel &p = *panel_;
  p.textFieldDidBeginEditing();
  p.searchTextField->setText("yard");
  p.textFieldDidEndEditing();
  EXPECT_TRUE(host_->asked.empty());
  EXPECT_TRUE(p.isEditing) << "the search stays with its text";
  p.searchTextField->findChild<QAction *>("clearTextAction")->trigger();
  EXPECT_EQ(host_->asked, std::vector<std::string>{"ended"});
  EXPECT_TRUE(p.searchTextField->text().isEmpty());
  host_->asked.clear();
  p.searchTextField->setText("   ");
  p.textFieldDidEndEditing();
  EXPECT_EQ(host_->asked, std::vector<std::string>{"ended"});
  EXPECT_FALSE(p.isEditing);
  EXPECT_GT(p.searchImageLeft(), 11) << "back in the centre";
}

}  // namespace zq_devices_manager_search_panel_test
