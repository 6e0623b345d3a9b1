#pragma once
// The share screen's target accounts without widgets: the typed text and
// the committed targets, the target row's text, the entry panel, and the
// recent users panel with its rows. The rows chosen in the recent list are
// kept by name, so a deleted or unticked row leaves no name chosen and row
// numbers never go stale.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/kit/zq_kit_palette.h"
#include "app/share/zq_share_users_store.h"

class ZQShareTargetsModel {
 public:
  // The target row's colours: the prompt's and a typed account's.
  static constexpr std::uint32_t kPromptColor = ZQKitPalette::kUnchecked;
  static constexpr std::uint32_t kTextColor = ZQKitPalette::kListText;
  static constexpr const char *kPlaceholderKey = "请输入要共享的用户账号";

  // `uid` of the logged-in account; `appModel` the service area (1: China).
  ZQShareTargetsModel(ZQShareUsersStore *store, std::string uid, int64_t appModel);

  // The row's prompt: the localised account prompt of area 1, else "用户".
  std::string prompt() const;

  // ---- committed targets and the target row
  const std::string &inPutCloudAccounts() const { return committed_; }
  // Change mode: the record's account; the targets are the part before "(".
  void setRecordAccount(const std::string &recordAccount);
  const std::string &rowText() const { return rowText_; }
  std::uint32_t rowColor() const { return rowColor_; }

  // ---- entry panel
  bool entryPanelShown() const { return entryShown_; }
  const std::string &textViewText() const { return textViewText_; }
  void setTextViewText(const std::string &text) { textViewText_ = text; }
  void openEntry();
  void hideEntryPanel() { entryShown_ = false; }
  // A lone return ends the editing and is not inserted.
  static bool shouldChangeText(const std::string &replacement) { return replacement != "\n"; }
  void cancelEntry();
  void submitEntry();

  // ---- recent users panel
  bool recentPanelShown() const { return recentShown_; }
  bool darkBackgroundShown() const { return darkBackground_; }
  void setDarkBackgroundShown(bool shown) { darkBackground_ = shown; }
  // Reads the store and pre-selects the typed names it holds. False (and
  // the toast "暂无历史分享用户") when there is no recent name.
  bool openRecentList();
  const std::vector<std::string> &shareUsers() const { return shown_; }
  bool isChosen(const std::string &name) const { return chosen_.count(name) > 0; }
  bool rowChosen(std::size_t row) const;
  // A row's box: YES chooses its name, NO unchooses it.
  void selectShareUsersForRow(std::size_t row, bool isSave);
  // A row's delete button: the name leaves the list, the store and the
  // selection; the panel hides when no name remains.
  void deleteShareUsersForRow(std::size_t row);
  // "删除" in the clear-all alert.
  void deleteAllShareUser();
  void cancelShareUser();
  // The panel's OK: merges the typed text with the chosen names.
  void sureShareUser();
  std::vector<std::string> chosenNames() const { return {chosen_.begin(), chosen_.end()}; }

  // Toasts the model asks for (keys of the string table).
  std::function<void(const std::string &key)> toast;

 private:
  void showPrompt();
  void showText(const std::string &text);

  ZQShareUsersStore *store_;
  std::string uid_;
  int64_t appModel_;
  std::string committed_, textViewText_, rowText_;
  std::uint32_t rowColor_ = kPromptColor;
  bool entryShown_ = false, recentShown_ = false, darkBackground_ = false;
  std::vector<std::string> shown_;
  std::set<std::string> chosen_;
};
