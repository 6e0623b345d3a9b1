#include "app/foundation/zq_temp_info_dao.h"

#include "app/foundation/zq_app_storage.h"

#include <map>
#include <utility>

namespace {
const ZQTableSpec &devices() { return zqTableSpec<ZQTempDeviceInfoBean>(); }
const ZQTableSpec &channelRows() { return zqTableSpec<ZQTempChannelInfoBean>(); }
const ZQTableSpec &fastAdd() { return zqTableSpec<ZQCloudDeviceInfoBean>(); }

// The condition that names a device's cached rows.
std::pair<std::string, ZQSqlParams> deviceCondition(const ZQDeviceInfoBean &d,
                                                    const std::string &uid) {
  if (d.isFuncShareDevice()) return {"deviceId = ?", {d.deviceId()}};
  return {"uid = ? AND deviceJqName = ?", {uid, d.cloudDeviceInfo()->deviceJqName}};
}
}  // namespace

ZQTempInfoDao &ZQTempInfoDao::sharedInstance() {
  static ZQTempInfoDao *dao = new ZQTempInfoDao(
      ZQDataBase::sharedInstance(),
      [] {
        auto u = ZQAppStorage::sharedInstance().readUserInfo();
        return u ? u->uid : std::string();
      },
      [] { return ZQAppStorage::sharedInstance().networkStatus; });
  return *dao;
}

ZQTempInfoDao::ZQTempInfoDao(ZQDataBase &db, std::function<std::string()> currentUid,
                             std::function<int64_t()> networkStatus)
    : dbHelper(db), currentUid_(std::move(currentUid)), networkStatus_(std::move(networkStatus)) {
  dbHelper.prepareTable(devices());
  dbHelper.prepareTable(channelRows());
}

YYRecordList ZQTempInfoDao::searchClass(const ZQTableSpec &t, const std::string &where,
                                        const ZQSqlParams &params) {
  return dbHelper.query(t, where, params);
}

std::shared_ptr<ZQTempDeviceInfoBean> ZQTempInfoDao::searchTempDeviceInfoWithDeviceInfo(
    const ZQDeviceInfoBean &d) {
  if (!d.cloudDeviceInfo()) return nullptr;
  auto [where, params] = deviceCondition(d, currentUid_());
  auto rows = dbHelper.queryRows<ZQTempDeviceInfoBean>(where, params, {}, 1);
  return rows.empty() ? nullptr : rows.front();
}

std::vector<std::shared_ptr<ZQDeviceInfoBean>> ZQTempInfoDao::allDeviceInfoList() {
  std::vector<std::shared_ptr<ZQDeviceInfoBean>> out;
  for (const auto &r : dbHelper.queryRows<ZQTempDeviceInfoBean>({}, {}, "listOrder ASC"))
    out.push_back(ZQTempDeviceInfoBean::deviceInfoWithTempDeviceInfo(*r));
  return out;
}

bool ZQTempInfoDao::saveDeviceInfo(const ZQDeviceInfoBean &d) {
  if (d.isShareDevice() && d.shareDeviceInfo()->deviceShareType == 1) return false;
  if (!d.cloudDeviceInfo() || d.cloudDeviceInfo()->uid.empty()) return false;
  bool ok = false;
  dbHelper.job([&] {
    if (auto row = searchTempDeviceInfoWithDeviceInfo(d)) {
      row->setValuesWithDeviceInfo(d, networkStatus_());
      ok = dbHelper.update(devices(), *row);
    } else if (auto fresh = ZQTempDeviceInfoBean::tempDeviceWithDeviceInfo(d, networkStatus_())) {
      ok = dbHelper.insert(devices(), *fresh);
    }
  });
  return ok;
}

bool ZQTempInfoDao::saveDeviceInfoList(const std::vector<std::shared_ptr<ZQDeviceInfoBean>> &list) {
  using Row = std::shared_ptr<ZQTempDeviceInfoBean>;
  return dbHelper.batch([&] {
    const std::string uid = currentUid_();
    const int64_t network = networkStatus_();
    // One read of the cache instead of one search of the table per device:
    // the rows by each condition a device is looked up with, lowest row
    // number first, as the search's first match is.
    using NameKey = std::pair<std::string, std::string>;
    std::map<NameKey, std::map<int64_t, Row>> byName;
    std::map<std::string, std::map<int64_t, Row>> byId;
    std::map<int64_t, std::pair<NameKey, std::string>> keysOf;
    auto index = [&](const Row &r) {
      if (auto old = keysOf.find(r->rowid); old != keysOf.end()) {
        byName[old->second.first].erase(r->rowid);
        byId[old->second.second].erase(r->rowid);
      }
      NameKey name{r->uid, r->deviceJqName};
      byName[name][r->rowid] = r;
      byId[r->deviceId][r->rowid] = r;
      keysOf[r->rowid] = {std::move(name), r->deviceId};
    };
    // Each row found takes the device's values, its dynamic password too,
    // before it is written back: the passwords need not be read.
    for (const auto &r : dbHelper.queryWithoutSecrets(devices()))
      if (auto row = std::dynamic_pointer_cast<ZQTempDeviceInfoBean>(r)) index(row);
    auto first = [](auto &rows, const auto &key) -> Row {
      auto it = rows.find(key);
      return it == rows.end() || it->second.empty() ? nullptr : it->second.begin()->second;
    };
    for (const auto &p : list) {
      if (!p) continue;
      const ZQDeviceInfoBean &d = *p;
      if (d.isShareDevice() && d.shareDeviceInfo()->deviceShareType == 1) continue;
      if (!d.cloudDeviceInfo() || d.cloudDeviceInfo()->uid.empty()) continue;
      Row row = d.isFuncShareDevice()
                    ? first(byId, d.deviceId())
                    : first(byName, NameKey{uid, d.cloudDeviceInfo()->deviceJqName});
      if (row) {
        row->setValuesWithDeviceInfo(d, network);
        if (!dbHelper.update(devices(), *row)) return false;
      } else {
        row = ZQTempDeviceInfoBean::tempDeviceWithDeviceInfo(d, network);
        if (!row) continue;
        if (!dbHelper.insert(devices(), *row)) return false;
      }
      index(row);
    }
    return true;
  });
}

bool ZQTempInfoDao::removeDeviceInfo(const ZQDeviceInfoBean &d) {
  if (!d.cloudDeviceInfo()) return false;
  bool ok = false;
  dbHelper.job([&] {
    auto [where, params] = deviceCondition(d, d.cloudDeviceInfo()->uid);
    ok = dbHelper.deleteWhere(devices(), where, params);
    const std::string parent = d.getTempChannelParentDeviceId();
    for (const auto &c : allChannelInfoList())
      if (c->channelDetailInfo()->parentDeviceId() == parent) removeChannelInfo(*c);
  });
  return ok;
}

std::shared_ptr<ZQTempChannelInfoBean> ZQTempInfoDao::searchTempChannelInfoWithChannelInfo(
    const ZQChannelInfoBean &c) {
  auto rows = dbHelper.queryRows<ZQTempChannelInfoBean>(
      "parentDeviceId = ? AND channelIndex = ?",
      {c.channelDetailInfo()->parentDeviceId(), int64_t(c.channelDetailInfo()->channelIndex())}, {},
      1);
  return rows.empty() ? nullptr : rows.front();
}

std::vector<std::shared_ptr<ZQChannelInfoBean>> ZQTempInfoDao::allChannelInfoList() {
  std::vector<std::shared_ptr<ZQChannelInfoBean>> out;
  for (const auto &r : dbHelper.queryRows<ZQTempChannelInfoBean>())
    out.push_back(ZQTempChannelInfoBean::channelInfoWithTempChannelInfo(*r));
  return out;
}

bool ZQTempInfoDao::saveChannelInfo(const ZQChannelInfoBean &c) {
  bool ok = false;
  dbHelper.job([&] {
    if (auto row = searchTempChannelInfoWithChannelInfo(c)) {
      row->setValuesWithChannelInfo(c);
      ok = dbHelper.update(channelRows(), *row);
    } else {
      ok = dbHelper.insert(channelRows(), *ZQTempChannelInfoBean::tempChannelWithChannelInfo(c));
    }
  });
  return ok;
}

bool ZQTempInfoDao::saveChannelInfoList(
    const std::vector<std::shared_ptr<ZQChannelInfoBean>> &list) {
  return dbHelper.batch([&] {
    for (const auto &c : list)
      if (c && !saveChannelInfo(*c)) return false;
    return true;
  });
}

bool ZQTempInfoDao::removeChannelInfo(const ZQChannelInfoBean &c) {
  return dbHelper.deleteWhere(
      channelRows(), "parentDeviceId = ? AND channelIndex = ?",
      {c.channelDetailInfo()->parentDeviceId(), int64_t(c.channelDetailInfo()->channelIndex())});
}

// ------------------------------------------------------------ quick add

ZQLocalFastAddDeviceDao &ZQLocalFastAddDeviceDao::sharedInstance() {
  static ZQLocalFastAddDeviceDao *dao = new ZQLocalFastAddDeviceDao(ZQDataBase::sharedInstance());
  return *dao;
}

ZQLocalFastAddDeviceDao::ZQLocalFastAddDeviceDao(ZQDataBase &db) : db_(db) {
  db_.prepareTable(fastAdd());
}

bool ZQLocalFastAddDeviceDao::insertFastAddDeviceInfo(const Device &d) {
  return d && db_.insert(fastAdd(), *d);
}

std::vector<ZQLocalFastAddDeviceDao::Device> ZQLocalFastAddDeviceDao::allFastAddDeviceInfoList() {
  return db_.queryRows<ZQCloudDeviceInfoBean>();
}

bool ZQLocalFastAddDeviceDao::updateFastAddDeviceInfo(const Device &d) {
  return d && db_.update(fastAdd(), *d);
}

bool ZQLocalFastAddDeviceDao::deleteFastAddDeviceInfo(const Device &d) {
  return d && db_.deleteRecord(fastAdd(), *d);
}
