#include "app/share/zq_share_record_info.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/text/zq_string_ext.h"
#include "platform/foundation/dates.h"
#include "platform/foundation/localizer.h"

namespace {

bool shareRecordBlank(const std::string &text) {
  for (unsigned char c : text)
    if (!std::isspace(c)) return false;
  return true;
}

bool shareRecordContains(const std::string &text, const std::string &keyword) {
  return ZQStringExt::containsString(text, keyword, false);
}

}  // namespace

long long ZQShareRecordCellInfoBean::leadingInteger(const std::string &text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (n > (1LL << 50)) break;  // far past any date; keeps the sum finite
    n = n * 10 + (text[i] - '0');
  }
  return negative ? -n : n;
}

std::string ZQShareRecordCellInfoBean::resolvExpiredTime(const std::string &expired,
                                                         double currentDate) {
  const std::string whole = expired.substr(0, expired.find('.'));
  const double t = std::trunc(currentDate + static_cast<double>(leadingInteger(whole)));
  const platform::DateComponents c = platform::Calendar().components(t);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second);
  return text;
}

std::string ZQShareRecordCellInfoBean::resolvPermissionStr(const std::string &permissionStr) {
  static const char *const kNames[] = {"实况", "云台控制", "语音对讲", "告警通知", "回放"};
  std::string out;
  std::size_t start = 0;
  for (std::size_t position = 0;; ++position) {
    const std::size_t end = permissionStr.find(';', start);
    const std::string field = permissionStr.substr(start, end - start);
    if (leadingInteger(field) != 0) {
      if (position > 0) out += ",";
      if (position < std::size(kNames))
        out += platform::Localizer::localizedString(kNames[position]);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

std::shared_ptr<ZQShareRecordCellInfoBean>
ZQShareRecordCellInfoBean::shareRecordCellInfoWithUserTypeRecordInfo(
    const ZQShareUserTypeRecordInfoBean &record, double currentDate) {
  auto row = std::make_shared<ZQShareRecordCellInfoBean>();
  row->desCloudAccount = record.sharedUsername;
  row->desMobile = record.sharedMobile;
  row->desEmail = record.sharedEmail;
  row->permission = record.userPermissName;
  row->expired = record.expired;
  row->expiredTime = resolvExpiredTime(record.expired, currentDate);
  row->recordCreatTime = std::strtod(record.shareRecordCreatTime.c_str(), nullptr);
  if (!std::isfinite(row->recordCreatTime)) row->recordCreatTime = 0;
  row->shareRecordType = kRoleShare;
  return row;
}

std::shared_ptr<ZQShareRecordCellInfoBean>
ZQShareRecordCellInfoBean::shareRecordCellInfoWithFuncTypeRecordDetailInfo(
    const ZQShareFuncTypeRecordDetailInfoBean &entry, double currentDate) {
  auto row = std::make_shared<ZQShareRecordCellInfoBean>();
  row->desCloudAccount = entry.sharedUsername;
  row->desMobile = entry.sharedMobile;
  row->desEmail = entry.sharedEmail;
  row->funcShareOrgPerStr = entry.permissionStr;
  row->permission = resolvPermissionStr(entry.permissionStr);
  row->expired = entry.expired;
  row->expiredTime = resolvExpiredTime(entry.expired, currentDate);
  row->recordCreatTime = std::strtod(entry.shareRecordCreatTime.c_str(), nullptr);
  if (!std::isfinite(row->recordCreatTime)) row->recordCreatTime = 0;
  row->shareRecordType = kFuncShare;
  return row;
}

std::string ZQShareRecordCellInfoBean::cloudAccountDetail() const {
  return (shareRecordBlank(desMobile) ? desEmail : desMobile) + "(" + desCloudAccount + ")";
}

bool ZQShareRecordCellInfoBean::isSameCellInfo(const ZQShareRecordCellInfoBean &other) const {
  if (shareRecordType != other.shareRecordType) return false;
  if (isValidStr(desMobile) && isValidStr(other.desMobile)) return desMobile == other.desMobile;
  return isValidStr(desEmail) && isValidStr(other.desEmail) && desEmail == other.desEmail;
}

void ZQShareRecordCellInfoBean::updateCellInfo(const ZQShareRecordCellInfoBean &other) {
  desCloudAccount = other.desCloudAccount;
  desMobile = other.desMobile;
  desEmail = other.desEmail;
  funcShareOrgPerStr = other.funcShareOrgPerStr;
  permission = other.permission;
  expired = other.expired;
  expiredTime = other.expiredTime;
  recordCreatTime = other.recordCreatTime;
}

bool ZQShareRecordCellInfoBean::isCellInfoContainsKeyWords(const std::string &keyword) const {
  for (const std::string *text :
       {&desCloudAccount, &desEmail, &desMobile, &permission, &expiredTime})
    if (shareRecordContains(*text, keyword)) return true;
  return false;
}

std::shared_ptr<ZQShareRecordSectionInfoBean>
ZQShareRecordSectionInfoBean::shareRecordSectionInfoWithUserTypeRecordInfo(
    const ZQShareUserTypeRecordInfoBean &record) {
  auto group = std::make_shared<ZQShareRecordSectionInfoBean>();
  group->deviceJqName = record.deviceJqName;
  group->devName = record.deviceName;
  return group;
}

std::shared_ptr<ZQShareRecordSectionInfoBean>
ZQShareRecordSectionInfoBean::shareRecordSectionInfoWithFuncTypeRecordInfo(
    const ZQShareFuncTypeRecordInfoBean &record, const ZQShareFuncTypeRecordDetailInfoBean &entry,
    const ChannelNames &channelNames) {
  auto group = std::make_shared<ZQShareRecordSectionInfoBean>();
  group->deviceJqName = record.deviceJqName;
  group->shareChlId = entry.channelIndex;
  group->devName = record.deviceName;
  if (group->shareChlId > 0) {
    std::optional<std::string> own;
    if (channelNames) own = channelNames(record.deviceJqName, entry.channelIndex);
    group->chlName = own && !own->empty() ? *own : entry.channelName;
  }
  return group;
}

const std::string &ZQShareRecordSectionInfoBean::sectionName() {
  if (!sectionName_) sectionName_ = chlName ? *chlName + "@" + devName : devName;
  return *sectionName_;
}

ZQShareRecordSectionInfoBean::Rows &ZQShareRecordSectionInfoBean::cellInfoListWithSearchStatus(
    bool searching) {
  return searching ? searchResultCellInfos : shareRecordCellInfos;
}

unsigned ZQShareRecordSectionInfoBean::secInfoSelectedStatusWithSearchStatus(bool searching) {
  const auto rows = cellInfoListWithSearchStatus(searching).snapshot();
  std::size_t selected = 0;
  for (const auto &row : rows) selected += row->isSelected ? 1 : 0;
  if (selected == rows.size()) return 2;
  return selected > 0 ? 1 : 0;
}

void ZQShareRecordSectionInfoBean::setSecInfoSelected(bool selected) {
  for (const auto &row : shareRecordCellInfos.snapshot()) row->isSelected = selected;
}

void ZQShareRecordSectionInfoBean::clearCellInfosValidState() {
  for (const auto &row : shareRecordCellInfos.snapshot()) row->isValid = false;
}

void ZQShareRecordSectionInfoBean::updateShareRecordCellInfosWithCellInfo(const Row &fresh) {
  if (!fresh) return;
  for (const auto &row : shareRecordCellInfos.snapshot()) {
    if (row->isSameCellInfo(*fresh)) {
      row->updateCellInfo(*fresh);
      row->isValid = true;
      return;
    }
  }
  fresh->isValid = true;
  shareRecordCellInfos.addObject(fresh);
}

void ZQShareRecordSectionInfoBean::removeInValidCellInfos() {
  Rows::List keep;
  for (const auto &row : shareRecordCellInfos.snapshot())
    if (row->isValid) keep.push_back(row);
  shareRecordCellInfos.resetObjectsFromArray(keep);
}

void ZQShareRecordSectionInfoBean::removeDeletedCellInfos() {
  Rows::List keep;
  for (const auto &row : shareRecordCellInfos.snapshot())
    if (!row->isDeleted) keep.push_back(row);
  shareRecordCellInfos.resetObjectsFromArray(keep);
}

void ZQShareRecordSectionInfoBean::sortCellInfosWithRecordCreatTime() {
  shareRecordCellInfos.sortUsingComparator(
      [](const ZQShareRecordCellInfoBean &a, const ZQShareRecordCellInfoBean &b) {
        return a.recordCreatTime > b.recordCreatTime;
      });
  newestRecordCreatTime = 0;
  for (const auto &row : shareRecordCellInfos.snapshot())
    if (row->recordCreatTime > newestRecordCreatTime) newestRecordCreatTime = row->recordCreatTime;
}

bool ZQShareRecordSectionInfoBean::isSecInfoContainsKeyWords(const std::string &keyword) {
  searchResultCellInfos.removeAllObjects();
  if (shareRecordContains(sectionName(), keyword)) {
    searchResultCellInfos.addObjectsFromArray(shareRecordCellInfos.snapshot());
    return true;
  }
  bool any = false;
  for (const auto &row : shareRecordCellInfos.snapshot()) {
    if (row->isCellInfoContainsKeyWords(keyword)) {
      searchResultCellInfos.addObject(row);
      any = true;
    }
  }
  return any;
}
