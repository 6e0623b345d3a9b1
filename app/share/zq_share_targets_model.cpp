#include "app/share/zq_share_targets_model.h"

#include <algorithm>

#include "platform/foundation/localizer.h"

namespace {

std::vector<std::string> splitShareTargets(const std::string &text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(';', start);
    fields.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return fields;
}

std::string joinShareTargets(const std::vector<std::string> &fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? ";" : "") + fields[i];
  return out;
}

bool blankShareText(const std::string &text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

ZQShareTargetsModel::ZQShareTargetsModel(ZQShareUsersStore *store, std::string uid,
                                         int64_t appModel)
    : store_(store), uid_(std::move(uid)), appModel_(appModel) {
  showPrompt();
}

std::string ZQShareTargetsModel::prompt() const {
  return platform::Localizer::localizedString(appModel_ == 1 ? "登录账号国内提示信息" : "用户");
}

void ZQShareTargetsModel::showPrompt() {
  rowText_ = prompt();
  rowColor_ = kPromptColor;
}

void ZQShareTargetsModel::showText(const std::string &text) {
  rowText_ = text;
  rowColor_ = kTextColor;
}

void ZQShareTargetsModel::setRecordAccount(const std::string &recordAccount) {
  showText(recordAccount);
  committed_ = recordAccount.substr(0, recordAccount.find('('));
  textViewText_ = committed_;
}

void ZQShareTargetsModel::openEntry() {
  entryShown_ = true;
  darkBackground_ = false;
}

void ZQShareTargetsModel::cancelEntry() {
  textViewText_ = committed_;
  entryShown_ = false;
}

void ZQShareTargetsModel::submitEntry() {
  if (blankShareText(textViewText_))
    showPrompt();
  else
    showText(textViewText_);
  committed_ = textViewText_;
  entryShown_ = false;
}

bool ZQShareTargetsModel::openRecentList() {
  shown_ = store_ ? store_->readShareUsers(uid_).value_or(std::vector<std::string>{})
                  : std::vector<std::string>{};
  if (!blankShareText(textViewText_)) {
    for (const auto &field : splitShareTargets(textViewText_))
      if (std::find(shown_.begin(), shown_.end(), field) != shown_.end()) chosen_.insert(field);
  }
  if (shown_.empty()) {
    if (toast) toast("暂无历史分享用户");
    return false;
  }
  darkBackground_ = true;
  recentShown_ = true;
  return true;
}

bool ZQShareTargetsModel::rowChosen(std::size_t row) const {
  return row < shown_.size() && isChosen(shown_[row]);
}

void ZQShareTargetsModel::selectShareUsersForRow(std::size_t row, bool isSave) {
  if (row >= shown_.size()) return;
  if (isSave)
    chosen_.insert(shown_[row]);
  else
    chosen_.erase(shown_[row]);
}

void ZQShareTargetsModel::deleteShareUsersForRow(std::size_t row) {
  if (row >= shown_.size()) return;
  const std::string name = shown_[row];
  chosen_.erase(name);
  if (store_)
    store_->removeShareUser(uid_, name, shown_);
  else
    std::erase(shown_, name);
  if (shown_.empty()) {
    recentShown_ = false;
    darkBackground_ = false;
  }
}

void ZQShareTargetsModel::deleteAllShareUser() {
  if (store_)
    store_->clearShareUsers(uid_, shown_);
  else
    shown_.clear();
  // No row is left to carry a choice.
  chosen_.clear();
  recentShown_ = false;
  darkBackground_ = false;
}

void ZQShareTargetsModel::cancelShareUser() {
  recentShown_ = false;
  darkBackground_ = false;
  chosen_.clear();
}

void ZQShareTargetsModel::sureShareUser() {
  recentShown_ = false;
  const std::vector<std::string> typed = splitShareTargets(textViewText_);
  std::vector<std::string> kept = typed;
  std::vector<std::string> chosen(chosen_.begin(), chosen_.end());  // ascending
  for (const auto &field : typed) {
    if (std::find(chosen.begin(), chosen.end(), field) != chosen.end())
      std::erase(chosen, field);
    else if (std::find(shown_.begin(), shown_.end(), field) != shown_.end())
      std::erase(kept, field);
  }
  const std::string typedPart = joinShareTargets(kept);
  const std::string chosenPart = joinShareTargets(chosen);
  chosen_.clear();
  darkBackground_ = false;
  if (typedPart.empty() && chosenPart.empty()) {
    showPrompt();
    textViewText_.clear();
  } else {
    const std::string user = platform::Localizer::localizedString("用户");
    std::string text;
    if (!typedPart.empty() && !chosenPart.empty() && typedPart.find(user) == std::string::npos)
      text = typedPart + ";" + chosenPart;
    else if (!chosenPart.empty())
      text = chosenPart;
    else
      text = typedPart;
    showText(text);
    textViewText_ = text;
  }
  committed_ = textViewText_;
}
