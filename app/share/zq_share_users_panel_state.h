#pragma once
// The recent share users panel and its rows without widgets: the panel
// hides itself on OK and cancel before telling its delegate, clear-all only
// tells it, and a row's box flips and reports its new state. The list, the
// choice and the store belong to the share screen's targets model.

#include <cstddef>
#include <functional>
#include <string>

struct ZQShareUsersPanelState {
  static constexpr double kWidth = 290, kHeight = 320, kCornerRadius = 12, kRowHeight = 44;
  static constexpr const char *kTitleKey = "最近分享";
  static constexpr const char *kCancelKey = "取消";
  static constexpr const char *kSureKey = "确认";
  static constexpr const char *kRowCellId = "shareUsersListCellId";

  // Any of these may be unset (no delegate).
  std::function<void()> sureShareUser, cancelShareUser, deleteAllShareUser;
  std::function<void(std::size_t row, bool isSave)> selectShareUsersForCell;
  std::function<void(std::size_t row)> deleteShareUsersForCell;

  bool hidden = true;

  void sureButtonClicked() {
    hidden = true;
    if (sureShareUser) sureShareUser();
  }
  void cancelButtonClicked() {
    hidden = true;
    if (cancelShareUser) cancelShareUser();
  }
  void deleteAllButtonClicked() {
    if (deleteAllShareUser) deleteAllShareUser();
  }
  // A row's box: flips `selected` and reports the new state.
  void selectButton(std::size_t row, bool &selected) {
    selected = !selected;
    if (selectShareUsersForCell) selectShareUsersForCell(row, selected);
  }
  void deleteButton(std::size_t row) {
    if (deleteShareUsersForCell) deleteShareUsersForCell(row);
  }
};
