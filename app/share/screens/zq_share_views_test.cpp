// The rights grid and the recent users panel read back offscreen: the
// permission string in and out, taps, the grid's frames at 300 wide, and
// what the panel and its rows report to their delegates.
#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "app/share/screens/zq_share_func_check_view.h"
#include "app/share/screens/zq_share_users_view.h"

namespace {

std::vector<int> allFive() { return {0, 1, 2, 3, 4}; }

// Reports each checked cell by its permissionType, not by its index in the grid, so a grid offered
// {0, 2, 3, 4} answers in the same numbers as a full one.
std::vector<int> checkedPositions(const ZQShareFuncCheckView &grid) {
  std::vector<int> out;
  for (const ZQShareFuncCheckViewCell *cell : grid.funcShareCheckViewCells)
    if (cell->isChecked()) out.push_back(cell->permissionType);
  return out;
}

// Each case sets a string on a new grid, then checks which cells are on and what string the grid
// composes from them.
TEST(ShareFuncCheckView, SetsAndComposesThePermissionString) {
  struct Case {
    // Positions that get a cell; the others have nothing to check and compose as 0.
    std::vector<int> offered;
    // nullopt is no string at all, kept apart from an empty one; both leave the grid unchecked.
    std::optional<std::string> set;
    std::vector<int> checked;
    std::string composed;
  };
  // The composed string has six fields whatever was set. The second case sets eight, of which 1
  // and 3 turn cells on, while the 1 in the sixth field has no cell and comes back as 0. The sixth
  // case offers no position 1, so its 1 there is lost too. The last two cover spellings: a leading
  // space, Y, true, 01 and -1 count as on; 00, +0, no and x count as off.
  const std::vector<Case> cases = {
      {allFive(), "1;0;0;0;0;0", {0}, "1;0;0;0;0;0"},
      {allFive(), "0;1;0;1;0;1;1;1", {1, 3}, "0;1;0;1;0;0"},
      {allFive(), "1;1;1;1;1", {}, "0;0;0;0;0;0"},  // five fields: nothing changes
      {allFive(), "", {}, "0;0;0;0;0;0"},
      {allFive(), std::nullopt, {}, "0;0;0;0;0;0"},
      {{0, 2, 3, 4}, "1;1;1;1;1;1", {0, 2, 3, 4}, "1;0;1;1;1;0"},
      {{}, "1;1;1;1;1;1", {}, "0;0;0;0;0;0"},
      {allFive(), " 1;Y;true;01;-1;1", {0, 1, 2, 3, 4}, "1;1;1;1;1;0"},
      {allFive(), "0;00;+0;no;x;", {}, "0;0;0;0;0;0"},
  };
  for (const Case &c : cases) {
    // A new grid for each case, so that a string which changes nothing is seen against cells that
    // start unchecked.
    ZQShareFuncCheckView grid(c.offered);
    grid.setSubViewsCheckedStatusWithFuncSharePermissionStr(c.set);
    EXPECT_EQ(checkedPositions(grid), c.checked) << c.set.value_or("(none)");
    EXPECT_EQ(grid.getFuncSharePermissionStrWithSubViewsCheckedStatus(), c.composed)
        << c.set.value_or("(none)");
  }
}

TEST(ShareFuncCheckView, TapsFlipOnlyTheirOwnCellAndLiveViewStays) {
  ZQShareFuncCheckView grid(allFive());
  grid.upadteFuncShareCheckSubViewsFrame(QRect(0, 0, 300, 228));
  grid.setSubViewsCheckedStatusWithFuncSharePermissionStr("1;0;0;0;0;0");
  ZQShareFuncCheckViewCell *live = grid.funcShareCheckViewCells[0];
  ZQShareFuncCheckViewCell *ptz = grid.funcShareCheckViewCells[1];
  // The cell at position 0 has no state button, and the tap below leaves it checked.
  EXPECT_EQ(live->cellCheckStateBtn, nullptr);
  QTest::mouseClick(live->cellCheckCoverBtn, Qt::LeftButton);
  EXPECT_TRUE(live->isChecked());
  // A tap on the name reaches the cover under it.
  EXPECT_TRUE(ptz->cellCheckNameLabel->testAttribute(Qt::WA_TransparentForMouseEvents));
  QTest::mouseClick(ptz->cellCheckCoverBtn, Qt::LeftButton);
  EXPECT_TRUE(ptz->isChecked());
  EXPECT_TRUE(ptz->cellCheckStateBtn->isChecked());
  EXPECT_EQ(grid.getFuncSharePermissionStrWithSubViewsCheckedStatus(), "1;1;0;0;0;0");
  // The second tap takes the cell back off, and position 0 stays 1 throughout.
  QTest::mouseClick(ptz->cellCheckCoverBtn, Qt::LeftButton);
  EXPECT_FALSE(ptz->cellCheckStateBtn->isChecked());
  EXPECT_EQ(grid.getFuncSharePermissionStrWithSubViewsCheckedStatus(), "1;0;0;0;0;0");
}

// Three columns of 300 / 3 = 100 and two rows of 228 / 2 = 114; the fifth cell leaves the last
// place empty. The grid's own offset of 10, 20 does not show in the cells, whose frames are
// relative to the grid.
TEST(ShareFuncCheckView, LaysOutFiveCellsInARectangle300Wide) {
  ZQShareFuncCheckView grid(allFive());
  grid.upadteFuncShareCheckSubViewsFrame(QRect(10, 20, 300, 228));
  EXPECT_EQ(grid.geometry(), QRect(10, 20, 300, 228));
  const std::vector<QRect> frames = {{0, 0, 100, 114},
                                     {100, 0, 100, 114},
                                     {200, 0, 100, 114},
                                     {0, 114, 100, 114},
                                     {100, 114, 100, 114}};
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(grid.funcShareCheckViewCells[i]->geometry(), frames[i]) << i;
  // The line lies where the second row begins, at 114, across the full width.
  EXPECT_EQ(grid.sepLine->geometry(), QRect(0, 114, 300, 1));
  // The cell's parts sit on half points (18.5, 17.5); they round to whole ones.
  const ZQShareFuncCheckViewCell *ptz = grid.funcShareCheckViewCells[1];
  // Across, (100 - 63) / 2 = 18.5 becomes 19, and the picture's right edge at 18.5 + 63 = 81.5
  // becomes 82, where the state button starts.
  EXPECT_EQ(ptz->cellCheckImageBtn->geometry(), QRect(19, 18, 63, 63));
  EXPECT_EQ(ptz->cellCheckStateBtn->geometry(), QRect(82, 18, 19, 19));
  EXPECT_EQ(ptz->cellCheckCoverBtn->geometry(), QRect(0, 0, 100, 114));
  EXPECT_EQ(ptz->cellCheckNameLabel->geometry(), QRect(0, 90, 100, 16));
  EXPECT_EQ(ptz->cellCheckNameLabel->text(), "云台控制");
  EXPECT_FALSE(ptz->cellCheckImageBtn->icon().isNull());
}

// Stands in for both delegates and writes every call into one list, so the tests can compare order
// as well as content.
struct RecordingShareUsersDelegate : ZQShareUsersViewDelegate, ZQShareUsersTableViewCellDelegate {
  explicit RecordingShareUsersDelegate(QWidget *panel) : panel(panel) {}
  void sureShareUser() override { calls.push_back(panelShown("sure")); }
  void cancelShareUser() override { calls.push_back(panelShown("cancel")); }
  void deleteAllShareUser() override { calls.push_back(panelShown("deleteAll")); }
  void selectShareUsersForCell(ZQShareUsersTableViewCell *cell, bool isSave) override {
    calls.push_back("select " + cell->row.toStdString() + (isSave ? " YES" : " NO"));
  }
  void deleteShareUsersForCell(ZQShareUsersTableViewCell *cell) override {
    calls.push_back("delete " + cell->row.toStdString());
  }
  // Notes the panel's visibility at the moment of the call, which is how a test can tell that the
  // panel was hidden before the delegate heard of it. Without a panel it says hidden.
  std::string panelShown(const std::string &what) const {
    return what + (panel && panel->isVisible() ? " shown" : " hidden");
  }
  // Not owned; null in the row's test, where no panel exists.
  QWidget *panel;
  std::vector<std::string> calls;
};

// The pass without a delegate shows that the buttons still hide the panel when nobody listens; its
// recorder is never attached and has to stay empty.
TEST(ShareUsersView, OkAndCancelHideThePanelThenTellTheDelegate) {
  for (bool withDelegate : {false, true}) {
    ZQShareUsersView panel;
    RecordingShareUsersDelegate recorder(&panel);
    if (withDelegate) panel.delegate = &recorder;
    EXPECT_EQ(panel.tableTitleLabel->text(), "最近分享");
    EXPECT_EQ(panel.cancelButton->text(), "取消");
    EXPECT_EQ(panel.suerButton->text(), "确认");
    panel.show();
    QTest::mouseClick(panel.suerButton, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    // Only show() is called between taps; state.hidden is not reset here, and the next button
    // still hides the panel.
    panel.show();
    QTest::mouseClick(panel.cancelButton, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    panel.show();
    QTest::mouseClick(panel.deleteAllButton, Qt::LeftButton);
    EXPECT_TRUE(panel.isVisible());  // the owner asks first and hides it
    const std::vector<std::string> expected =
        withDelegate ? std::vector<std::string>{"sure hidden", "cancel hidden", "deleteAll shown"}
                     : std::vector<std::string>{};
    EXPECT_EQ(recorder.calls, expected);
  }
}

TEST(ShareUsersView, PlacesTheInnerPanelWhereTheOwnerSays) {
  ZQShareUsersView panel;
  panel.resize(375, 667);
  // Whole-number division drops the halves: 347 / 2 gives 173 and 85 / 2 gives 42.
  panel.insideViewTopConstraint = (667 - 320) / 2;
  panel.insideViewLeftConstraint = (375 - 290) / 2;
  // The fields were set after the resize, so the new place has to be applied by hand.
  panel.updateInsideView();
  EXPECT_EQ(panel.shareView->geometry(), QRect(42, 173, 290, 320));
}

TEST(ShareUsersTableViewCell, BoxTapsReportYesThenNoAndDeleteReportsTheRow) {
  ZQShareUsersTableViewCell cell;
  RecordingShareUsersDelegate recorder(nullptr);
  cell.resize(290, 44);
  cell.show();
  cell.row = "3";
  QTest::mouseClick(cell.selectButton, Qt::LeftButton);  // no delegate yet: nothing
  // The tap without a delegate still ticked the box. setChecked clears it without a clicked()
  // signal, so nothing is reported and the next tap starts from empty.
  cell.selectButton->setChecked(false);
  cell.delegate = &recorder;
  QTest::mouseClick(cell.selectButton, Qt::LeftButton);
  QTest::mouseClick(cell.selectButton, Qt::LeftButton);
  cell.selectButton->setChecked(true);  // filled as chosen by the owner
  QTest::mouseClick(cell.selectButton, Qt::LeftButton);
  QTest::mouseClick(cell.deleteButton, Qt::LeftButton);
  // Two taps from empty give YES then NO; the third starts from a box ticked in code and so gives
  // NO again.
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"select 3 YES", "select 3 NO", "select 3 NO", "delete 3"}));
  EXPECT_EQ(cell.reuseIdentifier(), "shareUsersListCellId");
}

}  // namespace
