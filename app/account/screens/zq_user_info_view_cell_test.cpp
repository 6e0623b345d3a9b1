// The remembered account's row: its text, and taps that reach the delegate
// with the row, or nobody once the delegate is gone.
#include "app/account/screens/zq_user_info_view_cell.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Rows : public QObject, public ZQUserInfoViewCellDelegate {
 public:
  std::vector<std::pair<std::string, int>> taps;
  void deleteCellWithIndexPath(platform::ui::IndexPath p) override {
    taps.emplace_back("delete", p.row);
  }
  void selectCellWithIndexPath(platform::ui::IndexPath p) override {
    taps.emplace_back("select", p.row);
  }
};

}  // namespace

TEST(UserInfoViewCell, TapsReachTheDelegateWithTheRow) {
  ZQUserInfoViewCell cell;
  cell.resize(390, 44);
  auto rows = std::make_unique<Rows>();
  cell.setCellWithDelegate(rows.get(), {0, 3}, "ann@example.com");
  EXPECT_EQ(cell.accountLabel->text(), "ann@example.com");
  EXPECT_EQ(cell.reuseIdentifier(), "userInfoViewCellIdetifier");
  cell.selectButton->click();
  cell.deleteButton->click();
  EXPECT_EQ(rows->taps, (std::vector<std::pair<std::string, int>>{{"select", 3}, {"delete", 3}}));
  rows.reset();
  cell.selectButton->click();  // the delegate is gone: nothing happens
  cell.deleteButton->click();
}
