// The devices manager's open action list against a host of its own: the
// list over a cover of the whole parent with the host's delegate, a tap on
// the cover outside it closing both, no list for no device, and a turn
// rebuilding an open list for the new orientation.
#include "app/devices/screens/zq_devices_manager_action_list_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "app/devices/zq_devices_manager_test_support.h"
#include "app/kit/screens/zq_base_screens_test_support.h"
#include "platform/ui/animations.h"
#include "platform/ui/main_queue_driver.h"

namespace zq_devices_manager_action_list_panel_test {

using namespace devices_manager_test;

// Accepts every row type and leaves the handlers as inherited; the tests only compare its address
// with the list's delegate.
struct Rows : ZQDeviceManagerListViewDelegate {
  bool answersRow(int) const override { return true; }
};

// Plain fields behind the host's questions, so that a test can turn the screen by flipping `land`
// between two calls.
struct FakeHost : ZQDevicesManagerActionListPanel::Host {
  QWidget *parent = nullptr;
  Rows *rows = nullptr;
  bool land = false;
  QWidget *panelParent() override { return parent; }
  ZQDeviceManagerListViewDelegate *rowsDelegate() override { return rows; }
  bool isLandScreen() override { return land; }
};

class DevicesManagerActionListPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    // The animation switch is global, so its earlier value is saved here and put back in TearDown.
    instantBefore_ = platform::ui::Animations::instant();
    platform::ui::Animations::setInstant(true);
    // The list view's services are set on the class, not on one list, so these replacements hold
    // until resetServices in TearDown.
    ZQDeviceManagerListView::services().isPlentifulModel = [] { return false; };
    ZQDeviceManagerListView::services().reloadDeviceAndChannelList = [](const Device &) {};
    ZQDeviceManagerListView::services().uploadEvent = [](const std::string &) {};
    parent_.resize(390, 844);
    auto host = std::make_unique<FakeHost>();
    // The panel takes ownership of the host, so this raw pointer is valid only until panel_ is
    // reset.
    host_ = host.get();
    host_->parent = &parent_;
    host_->rows = &rows_;
    panel_ = std::make_unique<ZQDevicesManagerActionListPanel>(std::move(host));
  }
  void TearDown() override {
    // The panel goes first, while parent_ still exists; the deferred deletions are then delivered
    // by hand, as no event loop is running here to do it.
    panel_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZQDeviceManagerListView::resetServices();
    platform::ui::Animations::setInstant(instantBefore_);
    BaseScreensTest::TearDown();
  }
  bool instantBefore_ = true;
  // The predicate is never true, so only the time limit ends the wait; deletions queued by
  // deleteLater are then flushed explicitly.
  void pump() {
    platform::ui::pumpUntil([] { return false; }, 0.05);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QWidget parent_;
  Rows rows_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQDevicesManagerActionListPanel> panel_;
};

TEST_F(DevicesManagerActionListPanel, TheListOpensOverACoverAndATapOutsideItClosesBoth) {
  ZQDevicesManagerActionListPanel &p = *panel_;
  p.open(nullptr);
  EXPECT_FALSE(p.deviceManagerView) << "no device, no list";
  EXPECT_FALSE(p.deviceManagerListBgView);
  Device yard = makeDevice(Kind::Cloud, 1, "Yard");
  p.open(yard);
  ASSERT_TRUE(p.deviceManagerView);
  EXPECT_EQ(p.currentSelectDevice, yard);
  EXPECT_EQ(p.deviceManagerView->delegate, &rows_);
  EXPECT_EQ(p.deviceManagerView->deviceNameLabel->text(), "Yard");
  ASSERT_TRUE(p.deviceManagerListBgView);
  EXPECT_EQ(p.deviceManagerListBgView->geometry(), parent_.rect());
  // The point is in the cover's coordinates and outside the list; the release half of the click is
  // what the filter acts on.
  QTest::mouseClick(p.deviceManagerListBgView, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(p.deviceManagerView);
  EXPECT_FALSE(p.deviceManagerListBgView);
  // The pointers are already null, but the widget itself goes later, hence the second check
  // through the parent.
  pump();
  EXPECT_FALSE(parent_.findChild<QWidget *>("deviceManagerListBgView")) << "the cover went";
}

TEST_F(DevicesManagerActionListPanel, ATurnRebuildsTheOpenListAndAClosedOneStaysClosed) {
  ZQDevicesManagerActionListPanel &p = *panel_;
  // Nothing is open, so layout returns on the missing cover even with the turn flag set.
  p.layout(parent_.rect(), true);
  EXPECT_FALSE(p.deviceManagerView);
  p.open(makeDevice(Kind::Lan, 0, "Door"));
  ASSERT_TRUE(p.deviceManagerView);
  EXPECT_FALSE(p.deviceManagerView->isLandScreen);
  // The host must report the new orientation before layout, because the rebuilt list takes it in
  // its constructor.
  host_->land = true;
  parent_.resize(844, 390);
  p.layout(parent_.rect(), true);
  ASSERT_TRUE(p.deviceManagerView);
  EXPECT_TRUE(p.deviceManagerView->isLandScreen);
  EXPECT_EQ(p.deviceManagerListBgView->geometry(), QRect(0, 0, 844, 390));
  p.JustNowRemoveDeviceManagerListView();
  EXPECT_FALSE(p.deviceManagerView);
  pump();
  EXPECT_FALSE(parent_.findChild<QWidget *>("deviceManagerListBgView"));
}

}  // namespace zq_devices_manager_action_list_panel_test
