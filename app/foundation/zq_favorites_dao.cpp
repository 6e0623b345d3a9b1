#include "app/foundation/zq_favorites_dao.h"

#include <algorithm>

#include "app/foundation/zq_app_storage.h"

namespace {
const ZQTableSpec &groups() { return zqTableSpec<ZQFavoritesBean>(); }
const ZQTableSpec &channels() { return zqTableSpec<ZQFavoritesChannelBean>(); }
}  // namespace

// ------------------------------------------------------------------ groups

ZQFavoritesDao &ZQFavoritesDao::sharedInstance() {
  static ZQFavoritesDao *dao = new ZQFavoritesDao(
      ZQDataBase::sharedInstance(), [] { return ZQAppStorage::sharedInstance().readUserId(); });
  return *dao;
}

ZQFavoritesDao::ZQFavoritesDao(ZQDataBase &db, std::function<std::string()> userId)
    : db_(db), userId_(std::move(userId)) {
  db_.prepareTable(groups());
  // Deleting a group clears its channel rows, so that table must exist too.
  db_.prepareTable(channels());
}

const char *ZQFavoritesDao::kindName(int temp) {
  switch (temp) {
    case 1: return "JQViewTemp";
    case 2: return "JQViewAuto";
    case 3: return "JQViewRecordTemp";
    case 4: return "JQViewRecordAuto";
    default: return "";
  }
}

std::pair<std::string, ZQSqlParams> ZQFavoritesDao::userCondition() {
  const std::string uid = userId_();
  if (uid == "DefaultUID") return {"uid = ?", {std::string("DefaultUID")}};
  return {"(uid = ? OR uid = ?)", {std::string("DefaultUID"), uid}};
}

std::vector<ZQFavoritesDao::Group> ZQFavoritesDao::queryAllFavoritesList() {
  auto [cond, params] = userCondition();
  return db_.queryRows<ZQFavoritesBean>("temp = 0 AND " + cond, params, "rowid ASC");
}

ZQFavoritesDao::Group ZQFavoritesDao::FavoritesByName(const std::string &name) {
  std::string where;
  ZQSqlParams params;
  if (userId_() == "DefaultUID") {
    where = "uid = ? AND favoritesName = ?";
    params = {std::string("DefaultUID"), name};
  } else {
    auto [cond, p] = userCondition();
    where = cond + " AND temp = 0 AND favoritesName = ?";
    params = p;
    params.push_back(name);
  }
  auto rows = db_.queryRows<ZQFavoritesBean>(where, params, "rowid ASC", 1);
  return rows.empty() ? nullptr : rows.front();
}

bool ZQFavoritesDao::insertFavorites(const Group &g) {
  if (!g) return false;
  g->uid = userId_();
  return db_.insert(groups(), *g);
}

bool ZQFavoritesDao::replaceKind(const Group &g, int temp) {
  if (!g) return false;
  deleteKind(temp);
  g->uid = userId_();
  g->temp = temp;
  g->favoritesName = kindName(temp);
  return db_.insert(groups(), *g);
}

bool ZQFavoritesDao::deleteKind(int temp) {
  return db_.deleteWhere(groups(), "temp = ?", {int64_t(temp)});
}

ZQFavoritesDao::Group ZQFavoritesDao::queryKind(int temp) {
  auto rows = db_.queryRows<ZQFavoritesBean>("temp = ?", {int64_t(temp)}, {}, 1);
  return rows.empty() ? nullptr : rows.front();
}

bool ZQFavoritesDao::updateFavorites(const Group &g) { return g && db_.update(groups(), *g); }

// The group's channel rows go with it: left behind they would be counted
// and restored as another group's once their `fid` meant nothing.
bool ZQFavoritesDao::deleteFavorites(const Group &g) {
  if (!g) return false;
  return db_.batch([&] {
    return db_.deleteWhere(channels(), "fid = ?", {int64_t(g->rowid)}) &&
           db_.deleteRecord(groups(), *g);
  });
}

// ---------------------------------------------------------------- channels

ZQFavoritesChannelDao &ZQFavoritesChannelDao::sharedInstance() {
  static ZQFavoritesChannelDao *dao = new ZQFavoritesChannelDao(ZQDataBase::sharedInstance());
  return *dao;
}

ZQFavoritesChannelDao::ZQFavoritesChannelDao(ZQDataBase &db) : db_(db) {
  db_.prepareTable(channels());
}

bool ZQFavoritesChannelDao::insertFavoritesChannelList(const std::vector<Channel> &rows,
                                                       const ZQFavoritesBean &group) {
  YYRecordList list;
  for (const auto &c : rows) {
    if (!c) continue;
    c->fid = group.rowid;
    auto device = deviceInfoByDeviceId ? deviceInfoByDeviceId(c->deviceId) : nullptr;
    c->deviceName = device ? device->getDeviceName() : std::string();
    list.push_back(c);
  }
  return db_.insertList(channels(), list);
}

bool ZQFavoritesChannelDao::insertFavoritesChannelList(const std::vector<Channel> &rows,
                                                       const ZQFavoritesBean &group,
                                                       const std::vector<Channel> &oldRows) {
  YYRecordList list;
  for (const auto &c : rows)
    if (c) {
      c->fid = group.rowid;
      list.push_back(c);
    }
  if (group.isLiveFavorites()) setCellIndexOfFavoritesChannelList(rows, oldRows);
  return db_.insertList(channels(), list);
}

int32_t ZQFavoritesChannelDao::nextCellInexWithCellIndex(int32_t candidate,
                                                         const std::vector<Channel> &oldRows) {
  auto taken = [&](int32_t i) {
    return std::any_of(oldRows.begin(), oldRows.end(),
                       [&](const Channel &c) { return c && c->cellIndex == i; });
  };
  while (taken(candidate)) ++candidate;
  return candidate;
}

void ZQFavoritesChannelDao::setCellIndexOfFavoritesChannelList(
    const std::vector<Channel> &rows, const std::vector<Channel> &oldRows) {
  int32_t candidate = 0;
  for (const auto &c : rows) {
    if (!c) continue;
    c->cellIndex = nextCellInexWithCellIndex(candidate, oldRows);
    candidate = c->cellIndex + 1;
  }
}

std::vector<ZQFavoritesChannelDao::Channel>
ZQFavoritesChannelDao::queryFavoritesChannelByFavoritesId(int32_t fid) {
  return db_.queryRows<ZQFavoritesChannelBean>("fid = ?", {int64_t(fid)}, "rowid ASC");
}

bool ZQFavoritesChannelDao::deleteFavoritesChannel(const Channel &c) {
  return c && db_.deleteRecord(channels(), *c);
}

bool ZQFavoritesChannelDao::deleteFavoritesChannelWithFavoritesId(int32_t fid) {
  return db_.deleteWhere(channels(), "fid = ?", {int64_t(fid)});
}

bool ZQFavoritesChannelDao::deleteFavoritesChannelWithDeviceId(const std::string &deviceId) {
  return db_.deleteWhere(channels(), "deviceId = ?", {deviceId});
}

bool ZQFavoritesChannelDao::updateFavoritesChannel(const Channel &c) {
  return c && db_.update(channels(), *c);
}

void ZQFavoritesChannelDao::updateFavoritesChannelInfo(const ZQDeviceInfoBean &device,
                                                       ZQFavoritesDao &groupDao) {
  const std::string name = device.getDeviceName();
  for (const auto &g : groupDao.queryAllFavoritesList())
    for (const auto &c : queryFavoritesChannelByFavoritesId(g->rowid)) {
      if (c->deviceId != device.deviceId()) continue;
      c->deviceName = name;
      if (device.DVRType() == 0) c->channelName = name;
      updateFavoritesChannel(c);
    }
}
