#pragma once
// Favourite groups and their channels, and the live and playback layouts the
// app keeps by itself (at most one group of each such kind in the table).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_bean.h"
#include "app/foundation/zq_favorites_channel_bean.h"

class ZQFavoritesDao {
 public:
  using Group = std::shared_ptr<ZQFavoritesBean>;
  static ZQFavoritesDao &sharedInstance();
  ZQFavoritesDao(ZQDataBase &db, std::function<std::string()> userId);

  std::vector<Group> queryAllFavoritesList();
  Group FavoritesByName(const std::string &name);
  bool existFavoritesName(const std::string &name) { return FavoritesByName(name) != nullptr; }
  bool insertFavorites(const Group &g);
  bool insertTempFavorites(const Group &g) { return replaceKind(g, 1); }
  bool insertAutoFavorites(const Group &g) { return replaceKind(g, 2); }
  bool insertRecordTempFavorites(const Group &g) { return replaceKind(g, 3); }
  bool insertRecordAutoFavorites(const Group &g) { return replaceKind(g, 4); }
  bool deleteTempFavorites() { return deleteKind(1); }
  bool deleteAutoFavorites() { return deleteKind(2); }
  bool deleteRecordTempFavorites() { return deleteKind(3); }
  bool deleteRecordAutoFavorites() { return deleteKind(4); }
  Group queryTempFavorites() { return queryKind(1); }
  Group queryAutoFavorites() { return queryKind(2); }
  Group queryRecordTempFavorites() { return queryKind(3); }
  Group queryRecordAutoFavorites() { return queryKind(4); }
  bool updateFavorites(const Group &g);
  // Deletes the group's row and its channel rows together.
  bool deleteFavorites(const Group &g);

  static const char *kindName(int temp);

 private:
  std::pair<std::string, ZQSqlParams> userCondition();
  bool replaceKind(const Group &g, int temp);
  bool deleteKind(int temp);
  Group queryKind(int temp);

  ZQDataBase &db_;
  std::function<std::string()> userId_;
};

class ZQFavoritesChannelDao {
 public:
  using Channel = std::shared_ptr<ZQFavoritesChannelBean>;
  static ZQFavoritesChannelDao &sharedInstance();
  explicit ZQFavoritesChannelDao(ZQDataBase &db);

  // The device manager's lookup by `deviceId`; until it is set no device is
  // known and rows are stored without a device name.
  std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &)> deviceInfoByDeviceId;

  bool insertFavoritesChannelList(const std::vector<Channel> &rows, const ZQFavoritesBean &group);
  bool insertFavoritesChannelList(const std::vector<Channel> &rows, const ZQFavoritesBean &group,
                                  const std::vector<Channel> &oldRows);
  static void setCellIndexOfFavoritesChannelList(const std::vector<Channel> &rows,
                                                 const std::vector<Channel> &oldRows);
  static int32_t nextCellInexWithCellIndex(int32_t candidate, const std::vector<Channel> &oldRows);
  std::vector<Channel> queryFavoritesChannelByFavoritesId(int32_t fid);
  bool deleteFavoritesChannel(const Channel &c);
  bool deleteFavoritesChannelWithFavoritesId(int32_t fid);
  bool deleteFavoritesChannelWithDeviceId(const std::string &deviceId);
  bool updateFavoritesChannel(const Channel &c);
  // A device was renamed: its rows in the user's own groups follow.
  void updateFavoritesChannelInfo(const ZQDeviceInfoBean &device, ZQFavoritesDao &groups);

 private:
  ZQDataBase &db_;
};
