#pragma once
// The record screen's state without widgets: the groups of share records,
// their refresh from the cloud's two lists, the keyword search, the edit
// mode's selection, the withdrawal of the selected shares and what a tap on
// a row opens. Refreshes build the new group list on a background queue
// and swap it in on the main queue; withdrawals are issued through an
// operation queue of at most five at a time and counted by a dispatch
// group.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/zq_screen_inputs_share.h"
#include "app/share/zq_share_record_info.h"
#include "platform/foundation/task_queue.h"

// What the list reaches outside itself; the app fills it from the cloud
// client and the device manager (`cloud()`), tests with fakes.
struct ZQShareRecordServices {
  using Fail = std::function<void(const std::string &errorText)>;
  using FuncRecords = std::vector<ZQShareFuncTypeRecordInfoBean>;
  using RoleRecords = std::vector<ZQShareUserTypeRecordInfoBean>;
  std::function<void(std::function<void(FuncRecords)>, Fail)> fetchFuncRecords;
  std::function<void(std::function<void(RoleRecords)>, Fail)> fetchRoleRecords;
  // One withdrawal; the result says whether it was done, with the error text.
  std::function<void(const std::string &deviceJqName, const std::string &account, int32_t chlId,
                     unsigned type, std::function<void(bool ok, const std::string &errorText)>)>
      cancelShare;
  ZQShareRecordSectionInfoBean::ChannelNames channelNames;
  // Whether the app lists the owner's device of that cloud name.
  std::function<bool(const std::string &deviceJqName)> hasDevice;
  std::function<bool()> reachable;
  std::function<double()> now;
  std::shared_ptr<platform::TaskQueue> background, main;

  static ZQShareRecordServices cloud();
};

// What the share screen is opened with to change one share.
struct ZQShareRecordChange {
  ZQShareMode mode = ZQShareMode::Change;
  ZQShareTarget type = ZQShareTarget::RoleShare;  // or FunctionShare
  std::string deviceJqName;
  int32_t chlId = 0;
  std::string chlName;
  std::string currentRecordAccount, currentRecordPermission, currentRecordExpired;
  double currentRecordDate = 0;
  std::string currentRecordSecName;
};

class ZQShareRecordListModel {
 public:
  using Group = std::shared_ptr<ZQShareRecordSectionInfoBean>;
  using Row = ZQShareRecordSectionInfoBean::Row;
  using Toast = std::function<void(const std::string &text, bool error)>;

  explicit ZQShareRecordListModel(ZQShareRecordServices services);

  // Runs both fetches and the clean-up; `done` on the main queue with the
  // error texts of the fetches that failed ("当前网络不可用" at once
  // without network, the list kept).
  void refresh(std::function<void(std::vector<std::string> errors)> done);
  double currentDate() const { return currentDate_; }

  const std::vector<Group> &groups() const { return groups_; }
  const std::vector<Group> &shownGroups() const;
  std::vector<Row> shownRows(std::size_t section) const;
  bool isSearchState() const { return !searchKeyWord_.empty(); }
  const std::string &searchKeyWord() const { return searchKeyWord_; }
  void filterKeyWord(const std::string &keyword);
  void clearSearch();
  bool showsNoRecord() const { return shownGroups().empty(); }

  bool isEdit = false;
  bool hasCellSelected = false, hasAllCellSelected = false;
  void selectRow(std::size_t section, std::size_t row, bool selected);
  void selectSection(std::size_t section, bool selected);
  void setAllRecordInfosSelected(bool selected);
  void checkCellSelectState();

  // Withdraws every shown selected row; `toast` on the main queue per
  // result, `done` there once all have answered and the list is cleaned.
  // Answers false, doing nothing, without a selected row.
  bool deleteAllSelectedShareRecordInfo(Toast toast, std::function<void()> done);

  // The share screen's inputs for a tap on a row, or the error text.
  std::optional<ZQShareRecordChange> changeFor(std::size_t section, std::size_t row,
                                               std::string &errorText) const;

 private:
  struct Refresh;
  void finishRefresh(const std::shared_ptr<Refresh> &r);
  void filterSearchResultSecInfoList();

  std::shared_ptr<const ZQShareRecordServices> services_;
  std::shared_ptr<int> life_;  // tasks still queued when the model goes see it expired
  std::vector<Group> groups_, searchResult_;
  std::string searchKeyWord_;
  double currentDate_ = 0;
};
