/*
 * Turns fetch replies, delete replies and taps into the lists a screen draws. A fetch fills
 * dataArray_, regroup() derives sourceArray_ from it, and search() derives the visible
 * qrCodeArray_ and its flat twin searchArray_, so a change to the records has to run through that
 * chain in this order. The lists share the same record objects: isSelected set through one list is
 * seen through the others. cellSelected_ stands outside the chain and has to be kept in step with
 * those flags by hand.
 */
#include "app/share/zq_qr_code_list_state.h"

#include <algorithm>
#include <map>
#include <utility>

#include "app/kit/zq_base_screen_rules.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/text/zq_string_ext.h"

namespace zqshare {

namespace {

// A reply may carry a list, a single record or nothing. No data gives an empty result, which
// applyFetch applies like any other successful fetch.
std::vector<ZQQRCodePtr> zqQRListRecords(const QMTKHttpResponse &reply) {
  std::vector<ZQQRCodePtr> out;
  if (!reply.data) return out;
  auto add = [&out](const YYRecordPtr &r) {
    // The cast gives null for a null pointer and for a record of another type, so no null gets
    // into the lists, which later code dereferences unchecked.
    if (auto one = std::dynamic_pointer_cast<ZQQRCodeInfoBean>(r)) out.push_back(one);
  };
  if (const auto *list = std::get_if<YYRecordList>(&*reply.data)) {
    for (const YYRecordPtr &r : *list) add(r);
  } else if (const auto *one = std::get_if<YYRecordPtr>(&*reply.data)) {
    add(*one);
  }
  return out;
}

// Compares pointers, not qrids: two records with the same qrid count as different.
bool zqQRContains(const ZQQRCodeGroup &group, const ZQQRCodePtr &record) {
  return std::find(group.begin(), group.end(), record) != group.end();
}

}  // namespace

ZQQRListOutcome ZQQRCodeListState::applyFetch(const QMTKHttpResponse &reply, bool succeeded,
                                              bool isRefresh) {
  // Comes before the failure check, so a failed refresh in edit mode is silent too: {} means not
  // applied and no toast.
  if (isRefresh && isEdit_) return {};
  if (!succeeded)
    return {false, ZQHttpErrorText::textForResponse(reply, ZQHttpErrorReporter::ProgressHud)};
  setRecords(zqQRListRecords(reply));
  return {true, ""};
}

void ZQQRCodeListState::setRecords(std::vector<ZQQRCodePtr> records) {
  dataArray_ = std::move(records);
  regroup();
}

void ZQQRCodeListState::regroup() {
  // In edit mode a non-empty list leaves the flag alone, so a deletion there does not bring the
  // search bar back.
  if (dataArray_.empty())
    searchBar_ = false;
  else if (!isEdit_)
    searchBar_ = true;
  std::vector<ZQQRCodeGroup> groups;
  std::map<std::string, size_t> place;
  // Walking from the back puts the last record sent first and ranks a device by its last record:
  // A1, B1, A2 gives {A2, A1}, {B1}.
  for (auto it = dataArray_.rbegin(); it != dataArray_.rend(); ++it) {
    ZQQRCodePtr record = *it;
    // Rewrites the shared record in place. The next regroup() feeds the result in again, so the
    // conversion has to leave its own output unchanged.
    record->shareExpirationTime = record->transFormShareExpirationTime();
    // groups.size() is the index a new group is about to get. For A2, B1, A1 the serials get 0 and
    // 1, and A1 then finds 0 again.
    auto [at, added] = place.try_emplace(record->shareSerialNumber, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(record);
  }
  sourceArray_ = std::move(groups);
  qrCodeArray_ = sourceArray_;
  search(tempKeyword_);
}

void ZQQRCodeListState::search(const std::optional<std::string> &keyword) {
  // regroup() passes tempKeyword_ itself, so keyword may refer to the very member assigned here.
  tempKeyword_ = keyword;
  const std::string k = keyword.value_or("");
  qrCodeArray_.clear();
  searchArray_.clear();
  for (const ZQQRCodeGroup &group : sourceArray_) {
    // The front record's name stands for the whole device, and a match shows the whole group.
    // Otherwise only records whose own role or expiry matches are shown. Groups are never empty,
    // so front() is valid.
    if (ZQStringExt::containsString(group.front()->shareDeviceOtherName, k, false, true)) {
      qrCodeArray_.push_back(group);
      searchArray_.insert(searchArray_.end(), group.begin(), group.end());
      continue;
    }
    ZQQRCodeGroup hits;
    for (const ZQQRCodePtr &record : group) {
      if (ZQStringExt::containsString(record->sharePermission, k, false) ||
          ZQStringExt::containsString(record->shareExpirationTime, k, false, true)) {
        hits.push_back(record);
        searchArray_.push_back(record);
      }
    }
    if (!hits.empty()) qrCodeArray_.push_back(std::move(hits));
  }
  noResults_ = !k.empty() && searchArray_.empty() && !dataArray_.empty();
}

void ZQQRCodeListState::enterEdit() {
  isEdit_ = true;
  searchBar_ = false;
  // endEdit() leaves the selection in place, so it is dropped here. The flags go first, while
  // cellSelected_ still names the records that carry them.
  for (const ZQQRCodePtr &record : cellSelected_) record->isSelected = false;
  cellSelected_.clear();
  selectAll_ = false;
}

void ZQQRCodeListState::endEdit() {
  isEdit_ = false;
  searchBar_ = !dataArray_.empty();
}

void ZQQRCodeListState::toggleRow(size_t section, size_t row) {
  if (section >= qrCodeArray_.size() || row >= qrCodeArray_[section].size()) return;
  ZQQRCodePtr record = qrCodeArray_[section][row];
  if (record->isSelected) {
    record->isSelected = false;
    selectAll_ = false;
    std::erase(cellSelected_, record);
    return;
  }
  record->isSelected = true;
  cellSelected_.push_back(record);
  // Asks the records the search shows; selected ones hidden by the keyword play no part.
  selectAll_ = std::all_of(searchArray_.begin(), searchArray_.end(),
                           [](const ZQQRCodePtr &r) { return r->isSelected; });
}

void ZQQRCodeListState::toggleSection(size_t section) {
  if (section >= qrCodeArray_.size()) return;
  const ZQQRCodeGroup &group = qrCodeArray_[section];
  // Taken before the loop changes the flags. With A2 selected and A1 not, it is false: A2 keeps
  // its place and A1 is appended.
  const bool all =
      std::all_of(group.begin(), group.end(), [](const ZQQRCodePtr &r) { return r->isSelected; });
  for (const ZQQRCodePtr &record : group) {
    record->isSelected = !all;
    if (all)
      std::erase(cellSelected_, record);
    else if (!zqQRContains(cellSelected_, record))
      cellSelected_.push_back(record);
  }
  updateSelectAll();
}

void ZQQRCodeListState::updateSelectAll() {
  // Without the first test, nothing selected and nothing shown would count as all selected (0 ==
  // 0).
  selectAll_ = !cellSelected_.empty() && cellSelected_.size() == searchArray_.size();
}

void ZQQRCodeListState::toggleAll() {
  if (searchArray_.empty()) return;
  if (selectAll_) {
    for (const ZQQRCodePtr &record : searchArray_) record->isSelected = false;
    cellSelected_.clear();
  } else {
    for (const ZQQRCodePtr &record : searchArray_) {
      // Skipping selected records avoids double entries and keeps the order deleteRequest() joins
      // them in.
      if (record->isSelected) continue;
      record->isSelected = true;
      cellSelected_.push_back(record);
    }
  }
  selectAll_ = !selectAll_;
}

std::optional<std::string> ZQQRCodeListState::deleteRequest() const {
  if (cellSelected_.empty()) return std::nullopt;
  std::string joined;
  for (const ZQQRCodePtr &record : cellSelected_) {
    if (!joined.empty()) joined += ';';
    joined += record->shareQRid;
  }
  return joined;
}

void ZQQRCodeListState::removeQrids(const std::vector<std::string> &qrids) {
  auto gone = [&qrids](const ZQQRCodePtr &r) {
    return std::find(qrids.begin(), qrids.end(), r->shareQRid) != qrids.end();
  };
  std::erase_if(dataArray_, gone);
  // The selection is not derived from dataArray_, so regroup() would not drop these. selectAll_ is
  // left to the callers, which run updateSelectAll() afterwards.
  std::erase_if(cellSelected_, gone);
  regroup();
}

bool ZQQRDeleteAnswer::deleted(const std::string &qrid) const {
  return std::find(deletedQrids.begin(), deletedQrids.end(), qrid) != deletedQrids.end();
}

std::string ZQQRDeleteAnswer::refusalText() const {
  QMTKHttpResponse failed;
  failed.status = 1;
  failed.apiErrorCode = refusal.value_or(-1);
  return ZQHttpErrorText::textForResponse(failed, ZQHttpErrorReporter::ProgressHud);
}

ZQQRDeleteAnswer ZQQRCodeListState::readDeleteReply(const QMTKHttpResponse &reply) {
  ZQQRDeleteAnswer answer;
  std::vector<YYRecordPtr> records;
  if (reply.data) {
    if (const auto *list = std::get_if<YYRecordList>(&*reply.data))
      records = *list;
    else if (const auto *one = std::get_if<YYRecordPtr>(&*reply.data))
      records.push_back(*one);
  }
  // Answers 0, 9, 12 for B1, A1, A2 give deletedQrids {B1} and refusal 9; the later 12 is ignored.
  for (const YYRecordPtr &r : records) {
    auto a = std::dynamic_pointer_cast<ZQDeleteQRCodeBean>(r);
    if (!a) continue;
    if (a->errorCode == 0)
      answer.deletedQrids.push_back(a->qrid);
    else if (!answer.refusal)
      answer.refusal = a->errorCode;
  }
  return answer;
}

ZQQRListOutcome ZQQRCodeListState::applyDeleteReply(const QMTKHttpResponse &reply) {
  const ZQQRDeleteAnswer answer = readDeleteReply(reply);
  removeQrids(answer.deletedQrids);
  updateSelectAll();
  // Success is judged by the selection left over, not by a refusal, so a selected code the reply
  // leaves out also leads to the error text.
  if (cellSelected_.empty()) return {true, kDeleted};
  // Selected codes the service did not answer with 0 stay selected.
  return {true, answer.refusalText()};
}

ZQQRListOutcome ZQQRCodeListState::removeDeleted(const ZQQRCodeInfoBean &record) {
  // The braces copy the qrid first, so record may itself be one of the records being removed.
  removeQrids({record.shareQRid});
  updateSelectAll();
  return {true, kDeleted};
}

}  // namespace zqshare
