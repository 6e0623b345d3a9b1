// The devices manager's list against a host of its own: the rows are the
// reload's snapshot, filtered by the keyword while the count keeps the
// whole list, the empty states, a row's more button and a pull handed on,
// and an upgraded device reloading the rows only when shown.
#include "app/devices/screens/zq_devices_manager_list_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "app/devices/screens/zq_video_list_table_view_cell.h"
#include "app/devices/zq_devices_manager_test_support.h"
#include "app/kit/screens/zq_base_screens_test_support.h"

namespace zq_devices_manager_list_panel_test {

using namespace devices_manager_test;

// Answers with whatever list the test sets and records the calls. The last entry of `empties` is
// the present empty state, and its length shows how often the state was reported.
struct FakeHost : ZQDevicesManagerListPanel::Host {
  std::vector<Device> devices;
  std::vector<bool> empties;
  std::vector<int> more;
  int pulls = 0;
  ZQDevicesManagerListPanel::DeviceList deviceList() override { return devices; }
  void setEmptyShown(bool empty) override { empties.push_back(empty); }
  void moreTapped(int row) override { more.push_back(row); }
  void pulledDown() override { ++pulls; }
};

class DevicesManagerListPanel : public BaseScreensTest {
 protected:
  void SetUp() override {
    BaseScreensTest::SetUp();
    auto host = std::make_unique<FakeHost>();
    // The plain pointer is taken before the move, as the panel owns the host from then on. It is
    // valid only until panel_ is reset.
    host_ = host.get();
    panel_ = std::make_unique<ZQDevicesManagerListPanel>(std::move(host));
    content_.resize(390, 844);
    panel_->makeViews(&content_);
    panel_->layout(64, 390, 844);
    content_.show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The panel's destructor touches the table, a child of content_, so it goes while content_ is
    // still alive.
    panel_.reset();
    BaseScreensTest::TearDown();
  }
  int rows() { return panel_->deviceMangerTableView->numberOfRowsInSection(0); }
  // Asks the table for the cell, so the row passes through the panel's own filling code. Gives
  // null if the cell is of another type.
  ZQVideoListTableViewCell *cell(int row) {
    return dynamic_cast<ZQVideoListTableViewCell *>(
        panel_->deviceMangerTableView->cellForRowAtIndexPath({0, row}));
  }

  QWidget content_;
  FakeHost *host_ = nullptr;
  std::unique_ptr<ZQDevicesManagerListPanel> panel_;
};

TEST_F(DevicesManagerListPanel, RowsAreTheSnapshotFilteredByTheKeywordAndTheCountKeepsTheWhole) {
  ZQDevicesManagerListPanel &p = *panel_;
  // Two of the three names match "cam" later on: the filter has to ignore case for "Front Camera"
  // and the accent for "Càmera 2".
  host_->devices = {makeDevice(Kind::Lan, 0, "Front Camera"), makeDevice(Kind::Lan, 0, "Yard"),
                    makeDevice(Kind::Cloud, 0, "Càmera 2", false)};
  p.reloadTable();
  ASSERT_EQ(rows(), 3);
  EXPECT_EQ(p.deviceNumLabel->text(), "共3台，在线2台");
  EXPECT_EQ(p.deviceNumLabel->geometry(), QRect(0, 64, 390, 30));
  EXPECT_FALSE(host_->empties.back());
  p.search("cam");
  // Nothing reloads from the host here, so the two matches and the count of three must survive the
  // emptied list.
  host_->devices.clear();  // the manager's list empties meanwhile
  ASSERT_EQ(rows(), 2);
  EXPECT_EQ(cell(1)->dmLabel->text(), "Càmera 2");
  EXPECT_EQ(p.deviceNumLabel->text(), "共3台，在线2台");
  // "Càmera 2" is third in the snapshot but second among the matches, so the host must receive 1
  // and not 2.
  cell(1)->dmMoreButton->click();
  EXPECT_EQ(host_->more, std::vector<int>{1});
  p.search("zzz");
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(p.noDataLabel()->isHidden());
  EXPECT_EQ(p.noDataLabel()->text(), "未搜索到结果");
  EXPECT_FALSE(host_->empties.back()) << "no empty-list picture while a search found nothing";
  // The three rows come back from the old snapshot although the host's list is empty; only the
  // reloadTable below takes the empty one.
  p.endSearch();
  EXPECT_FALSE(p.tempKeyword);
  EXPECT_EQ(rows(), 3);
  EXPECT_TRUE(p.noDataLabel()->isHidden());
  p.reloadTable();
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(host_->empties.back());
  EXPECT_EQ(p.deviceNumLabel->text(), "共0台，在线0台");
}

TEST_F(DevicesManagerListPanel,
       AnUpgradeReloadsOnlyForAShownDeviceAndOnlyAPullPastTheTopIsHandedOn) {
  ZQDevicesManagerListPanel &p = *panel_;
  Device yard = makeDevice(Kind::Cloud, 0, "Yard");
  Device door = makeDevice(Kind::Cloud, 0, "Door");
  host_->devices = {yard, door};
  p.reloadTable();
  p.search("yard");
  // Each reload of the table asks for its sections once, and that reports the empty state once, so
  // the length of `empties` serves as a reload counter.
  const size_t reloads = host_->empties.size();
  p.deviceChanged(*door);
  EXPECT_EQ(host_->empties.size(), reloads) << "not among the matches";
  p.deviceChanged(*yard);
  EXPECT_EQ(host_->empties.size(), reloads + 1);

  QWidget *viewport = p.deviceMangerTableView->viewport();
  // sendEvent runs the viewport's event filters before it returns, so the pull count can be
  // checked straight away.
  auto wheel = [&](int dy) {
    QWheelEvent e(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, dy),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &e);
  };
  // The list has not been scrolled and its bar is at the minimum, so the direction alone decides:
  // down is no pull, up is one.
  wheel(-120);
  EXPECT_EQ(host_->pulls, 0);
  wheel(120);
  EXPECT_EQ(host_->pulls, 1) << "a pull past the top";
}

}  // namespace zq_devices_manager_list_panel_test
