#include "app/foundation/zq_temp_info_dao.h"

#include "app/foundation/zq_app_storage.h"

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
