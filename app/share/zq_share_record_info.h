#pragma once
// The share records the owner's record screen lists: one row per share
// target (`ZQShareRecordCellInfoBean`) in one group per shared device or
// shared channel (`ZQShareRecordSectionInfoBean`), built from the cloud's
// role-share records and the entries of its function-share records. Rows
// keep their identity, and so their selection, across refreshes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/cloud/zq_cloud_records.h"
#include "app/device_manager/zq_device_channel_services.h"
#include "app/foundation/qmtk_save_mutable_array.h"

class ZQShareRecordCellInfoBean {
 public:
  // 0: role share, 1: function share.
  static constexpr unsigned kRoleShare = 0;
  static constexpr unsigned kFuncShare = 1;

  std::string desCloudAccount, desMobile, desEmail;
  std::string funcShareOrgPerStr;  // function shares only
  std::string permission;          // role name, or the granted rights' names
  std::string expired;             // seconds left, as received
  std::string expiredTime;         // the end as local "yyyy-MM-dd HH:mm:ss"
  double recordCreatTime = 0;
  bool isValid = false, isSelected = false, isDeleted = false;
  unsigned shareRecordType = kRoleShare;

  // `currentDate`: seconds since 1970 at which the list was asked for.
  static std::shared_ptr<ZQShareRecordCellInfoBean> shareRecordCellInfoWithUserTypeRecordInfo(
      const ZQShareUserTypeRecordInfoBean &record, double currentDate);
  static std::shared_ptr<ZQShareRecordCellInfoBean> shareRecordCellInfoWithFuncTypeRecordDetailInfo(
      const ZQShareFuncTypeRecordDetailInfoBean &entry, double currentDate);
  static std::string resolvExpiredTime(const std::string &expired, double currentDate);
  static std::string resolvPermissionStr(const std::string &permissionStr);
  static bool isValidStr(const std::string &text) { return !text.empty(); }
  // The leading integer of a text: white space skipped, a sign, digits; 0
  // without digits.
  static long long leadingInteger(const std::string &text);

  // "mobile(account)", or "email(account)" when the mobile is blank.
  std::string cloudAccountDetail() const;
  bool isSameCellInfo(const ZQShareRecordCellInfoBean &other) const;
  void updateCellInfo(const ZQShareRecordCellInfoBean &other);
  bool isCellInfoContainsKeyWords(const std::string &keyword) const;
};

class ZQShareRecordSectionInfoBean {
 public:
  using Rows = QMTKSaveMutableArray<ZQShareRecordCellInfoBean>;
  using Row = std::shared_ptr<ZQShareRecordCellInfoBean>;
  // The app's own name of a channel (device cloud name, channel index), if
  // it has one.
  using ChannelNames = std::function<std::optional<std::string>(const std::string &, int32_t)>;

  std::string deviceJqName;
  int32_t shareChlId = 0;  // 0: the whole device
  std::string devName;
  std::optional<std::string> chlName;  // channel groups only
  double newestRecordCreatTime = 0;
  Rows shareRecordCellInfos;
  Rows searchResultCellInfos;

  static std::shared_ptr<ZQShareRecordSectionInfoBean> shareRecordSectionInfoWithUserTypeRecordInfo(
      const ZQShareUserTypeRecordInfoBean &record);
  static std::shared_ptr<ZQShareRecordSectionInfoBean> shareRecordSectionInfoWithFuncTypeRecordInfo(
      const ZQShareFuncTypeRecordInfoBean &record, const ZQShareFuncTypeRecordDetailInfoBean &entry,
      const ChannelNames &channelNames = {});

  // "channel@device" for a channel group, else the device's name; fixed at
  // its first read.
  const std::string &sectionName();
  // A copy of a group keeps the heading its original fixed.
  void adoptSectionName(std::string name) { sectionName_ = std::move(name); }
  Rows &cellInfoListWithSearchStatus(bool searching);
  // 2: all selected (or none there), 1: some, 0: none.
  unsigned secInfoSelectedStatusWithSearchStatus(bool searching);
  void setSecInfoSelected(bool selected);
  void clearCellInfosValidState();
  void updateShareRecordCellInfosWithCellInfo(const Row &fresh);
  void removeInValidCellInfos();
  void removeDeletedCellInfos();
  void sortCellInfosWithRecordCreatTime();
  bool isSecInfoContainsKeyWords(const std::string &keyword);

 private:
  std::optional<std::string> sectionName_;
};
