#pragma once
// The share QR code list's state without a screen: the fetched codes grouped
// by device (latest first), the search over device names, roles and expiry
// texts, the edit mode's selection, and what a fetch or a delete reply does
// to them. The screen draws what this holds and sends the requests.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cloud/zq_cloud_records.h"

struct QMTKHttpResponse;

namespace zqshare {

using ZQQRCodePtr = std::shared_ptr<ZQQRCodeInfoBean>;
using ZQQRCodeGroup = std::vector<ZQQRCodePtr>;

// What a reply asks the screen to show.
struct ZQQRListOutcome {
  bool applied = false;  // the lists changed: reload
  std::string toast;     // empty: none
};

// What a delete reply says: the qrids answered with "fr" 0, and the first
// refusal's code.
struct ZQQRDeleteAnswer {
  std::vector<std::string> deletedQrids;
  std::optional<int32_t> refusal;
  bool deleted(const std::string &qrid) const;
  // The error reporter's text for the refusal (a missing answer counts as
  // one the code table cannot name).
  std::string refusalText() const;
};

class ZQQRCodeListState {
 public:
  static constexpr const char *kNoNetwork = "网络不可用，请检查网络设置";
  static constexpr const char *kDeleted = "二维码删除成功";
  static constexpr const char *kNothingSelected = "您未选择任何项目！";
  static constexpr const char *kEmptyText = "暂无二维码记录";
  static constexpr const char *kNoResults = "未搜索到结果";

  // A fetch reply. A refresh that lands in edit mode is dropped so that it
  // never overtakes a selection; the first fetch is applied in either mode.
  // A failure keeps the list and toasts the error reporter's text.
  ZQQRListOutcome applyFetch(const QMTKHttpResponse &reply, bool succeeded, bool isRefresh);
  // The records of the last applied fetch, as the service sent them.
  void setRecords(std::vector<ZQQRCodePtr> records);

  // Groups by serial number, latest record first; the expiry becomes its
  // display text; then the search runs again.
  void regroup();
  // A nil keyword and one of blanks alone show every group.
  void search(const std::optional<std::string> &keyword);

  void enterEdit();
  void endEdit();
  void toggleRow(size_t section, size_t row);
  void toggleSection(size_t section);
  void toggleAll();

  // The qrids to delete, joined by ";" in selection order; nothing when none
  // is selected (the screen toasts kNothingSelected).
  std::optional<std::string> deleteRequest() const;
  // The delete reply: only the qrids the service answered with "fr" 0 leave
  // the list; the others stay (still selected) and the error text of the
  // first refusal is toasted.
  ZQQRListOutcome applyDeleteReply(const QMTKHttpResponse &reply);
  static ZQQRDeleteAnswer readDeleteReply(const QMTKHttpResponse &reply);
  // A code the detail screen deleted: every record with its qrid leaves.
  ZQQRListOutcome removeDeleted(const ZQQRCodeInfoBean &record);

  bool isEdit() const { return isEdit_; }
  bool selectAllSelected() const { return selectAll_; }
  const std::vector<ZQQRCodePtr> &dataArray() const { return dataArray_; }
  const std::vector<ZQQRCodeGroup> &sourceArray() const { return sourceArray_; }
  const std::vector<ZQQRCodeGroup> &qrCodeArray() const { return qrCodeArray_; }
  const std::vector<ZQQRCodePtr> &searchArray() const { return searchArray_; }
  const std::vector<ZQQRCodePtr> &cellSelectedArray() const { return cellSelected_; }
  const std::optional<std::string> &tempKeyword() const { return tempKeyword_; }

  // The views: the no-content picture and text with no records; the search
  // bar with records outside edit mode; the no-results label when a
  // non-empty keyword matched nothing of a non-empty list.
  bool showsNoContent() const { return dataArray_.empty(); }
  bool showsSearchBar() const { return searchBar_; }
  bool showsNoResults() const { return noResults_; }

 private:
  void removeQrids(const std::vector<std::string> &qrids);
  void updateSelectAll();

  bool isEdit_ = false;
  bool selectAll_ = false;
  bool searchBar_ = false;
  bool noResults_ = false;
  std::vector<ZQQRCodePtr> dataArray_;
  std::vector<ZQQRCodeGroup> sourceArray_;
  std::vector<ZQQRCodeGroup> qrCodeArray_;
  std::vector<ZQQRCodePtr> searchArray_;
  std::vector<ZQQRCodePtr> cellSelected_;
  std::optional<std::string> tempKeyword_;
};

}  // namespace zqshare
