#include "app/share/zq_share_func_check_state.h"

#include <gtest/gtest.h>

namespace {

TEST(ShareFuncCheckState, SetsAndComposes) {
  struct Case {
    std::vector<int> offered;
    std::optional<std::string> set;
    std::string composed;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4}, std::string("1;0;0;0;0;0"), "1;0;0;0;0;0"},
      {{0, 1, 2, 3, 4}, std::string("1;1;1;1;1"), "0;0;0;0;0;0"},  // five fields: unchanged
      {{0, 1, 2, 3, 4}, std::string(""), "0;0;0;0;0;0"},
      {{0, 1, 2, 3, 4}, std::nullopt, "0;0;0;0;0;0"},
      {{0, 1, 2, 3, 4}, std::string("0;1;0;1;0;1;1;1"), "0;1;0;1;0;0"},
      {{0, 2, 3, 4}, std::string("1;1;1;1;1;1"), "1;0;1;1;1;0"},
      {{}, std::string("1;1;1;1;1;1"), "0;0;0;0;0;0"},
      {{0, 1, 2}, std::string(" 1;true;x;0;0;0"), "1;1;0;0;0;0"},
  };
  for (const auto &c : cases) {
    ZQShareFuncCheckState grid(c.offered);
    grid.setSubViewsCheckedStatusWithFuncSharePermissionStr(c.set);
    EXPECT_EQ(grid.getFuncSharePermissionStrWithSubViewsCheckedStatus(), c.composed)
        << c.set.value_or("(none)");
  }
}

TEST(ShareFuncCheckState, FieldsReadAsFlags) {
  const std::pair<const char *, bool> fields[] = {
      {"1", true},    {"2", true},  {"01", true}, {"-1", true},  {"Y", true},
      {"true", true}, {" 1", true}, {"0", false}, {"00", false}, {"+0", false},
      {"no", false},  {"x", false}, {"", false}};
  for (const auto &[field, set] : fields) {
    ZQShareFuncCheckState grid({1});
    grid.setSubViewsCheckedStatusWithFuncSharePermissionStr("0;" + std::string(field) + ";0;0;0;0");
    EXPECT_EQ(grid.isChecked(0), set) << "'" << field << "'";
  }
}

TEST(ShareFuncCheckState, TapsChangeOnlyTheirOwnCellAndNeverLiveView) {
  ZQShareFuncCheckState grid({0, 1, 2});
  grid.setSubViewsCheckedStatusWithFuncSharePermissionStr("1;0;0;0;0;0");
  grid.tapCell(0);
  EXPECT_TRUE(grid.isChecked(0));
  EXPECT_FALSE(grid.hasCheckBox(0));
  grid.tapCell(1);
  EXPECT_EQ(grid.getFuncSharePermissionStrWithSubViewsCheckedStatus(), "1;1;0;0;0;0");
  grid.tapCell(1);
  EXPECT_EQ(grid.getFuncSharePermissionStrWithSubViewsCheckedStatus(), "1;0;0;0;0;0");
}

TEST(ShareFuncCheckState, GridFramesAt300Wide) {
  ZQShareFuncCheckState grid({0, 1, 2, 3, 4});
  const std::vector<ZQShareRect> want = {{0, 0, 100, 114},
                                         {100, 0, 100, 114},
                                         {200, 0, 100, 114},
                                         {0, 114, 100, 114},
                                         {100, 114, 100, 114}};
  EXPECT_EQ(grid.cellFrames(300), want);
  EXPECT_EQ(ZQShareFuncCheckState::sepLineFrame(300), (ZQShareRect{0, 114, 300, 1}));
  const auto cell = ZQShareFuncCheckState::cellSubviewFrames(100, 114);
  EXPECT_EQ(cell.icon, (ZQShareRect{18.5, 17.5, 63, 63}));
  EXPECT_EQ(cell.checkBox, (ZQShareRect{81.5, 17.5, 19, 19}));
  EXPECT_EQ(cell.cover, (ZQShareRect{0, 0, 100, 114}));
  EXPECT_EQ(cell.nameLabel, (ZQShareRect{0, 89.5, 100, 16}));
  EXPECT_EQ(ZQShareFuncCheckState::iconImageName(4), "share_func_paly_back");
  EXPECT_EQ(ZQShareFuncCheckState::nameKey(5), "");
  EXPECT_EQ(ZQShareFuncCheckState::iconImageName(6), "");
}

}  // namespace

#include "app/share/zq_share_users_panel_state.h"

namespace {

TEST(ShareUsersPanelState, HidesAndReports) {
  ZQShareUsersPanelState panel;  // no delegate
  panel.hidden = false;
  panel.sureButtonClicked();
  EXPECT_TRUE(panel.hidden);
  panel.hidden = false;
  panel.cancelButtonClicked();
  EXPECT_TRUE(panel.hidden);
  panel.hidden = false;
  panel.deleteAllButtonClicked();
  EXPECT_FALSE(panel.hidden);
  std::vector<std::pair<std::size_t, bool>> reports;
  panel.selectShareUsersForCell = [&](std::size_t row, bool on) { reports.emplace_back(row, on); };
  bool box = false;
  panel.selectButton(3, box);
  panel.selectButton(3, box);
  bool filledChosen = true;  // a row the owner filled as chosen
  panel.selectButton(1, filledChosen);
  EXPECT_EQ(reports,
            (std::vector<std::pair<std::size_t, bool>>{{3, true}, {3, false}, {1, false}}));
}

}  // namespace
