#pragma once
// The live model's favourites: naming the panes as a user group, the
// temporary group behind close-all / restore, the automatic group that brings
// back the last visit's panes, turning any group back into panes, and the
// state of the favourites button. The panes and the device list are reached
// through the two small interfaces below, which the live model and the
// device manager implement.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/panes/zq_live_cell_bean.h"
#include "app/system/zq_in_vms_beans.h"

// The live model's panes as the favourites read and replace them.
class ZQLiveFavoritesPanes {
 public:
  using Cell = std::shared_ptr<ZQLiveCellBean>;
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  virtual ~ZQLiveFavoritesPanes() = default;
  virtual int32_t screenModel() const = 0;  // panes per page
  virtual void setScreenModel(int32_t panes) = 0;
  virtual std::vector<Cell> liveCellList() const = 0;  // every page
  virtual void resetObjectsFromArray(std::vector<Cell> cells) = 0;
  // The live screen's landscape flag.
  virtual bool isLandScreen() const = 0;
  virtual void updateScreenWithLandScreen(bool landScreen, int32_t screenModel) = 0;
  virtual std::vector<Cell> getCurrentPageCellList() const = 0;
  virtual void stopCurrentPageCell() = 0;
  virtual void stopAudio() = 0;
  // Leaves `screenModel` empty panes.
  virtual void initCellList() = 0;
  // The channel that takes over talk or sound, or nothing.
  virtual Channel stopOrNoVoiceIntercomWithArray(const std::vector<Cell> &current,
                                                 const std::vector<Channel> &newList) = 0;
};

// The device list and channel lists the favourites look channels up in.
class ZQLiveFavoritesDevices {
 public:
  virtual ~ZQLiveFavoritesDevices() = default;
  virtual std::shared_ptr<ZQDeviceInfoBean> deviceInfoByDeviceId(const std::string &deviceId) = 0;
  virtual std::shared_ptr<ZQChannelInfoBean> channelInfoWithDeviceId(const std::string &deviceId,
                                                                     int32_t channelIndex) = 0;
  virtual std::shared_ptr<ZQInVmsChannelInfoBean> inVmsChannelInfoBeanByVmsDeviceId(
      const std::string &vmsDeviceId, int32_t channelId) = 0;
};

class ZQLiveFavorites {
 public:
  using Group = ZQFavoritesDao::Group;
  using Cell = ZQLiveFavoritesPanes::Cell;
  using Channel = ZQLiveFavoritesPanes::Channel;
  struct Stores {
    ZQFavoritesDao &groups;
    ZQFavoritesChannelDao &channels;
    ZQAppStorage &settings;
    static Stores shared();  // the app's stores
  };

  ZQLiveFavorites(ZQLiveFavoritesPanes &panes, ZQLiveFavoritesDevices &devices, Stores stores);

  // The group applied to the panes.
  Group currentFavorites() const;
  void setCurrentFavorites(Group group);

  // Stores the panes as a new user group named `name`; NO, with a toast,
  // when the user has a group of that name or the insert fails.
  bool favoritesWithName(const std::string &name);
  // Replaces the panes by the group's channels; starts and stops nothing.
  void resetLiveCellWithFavorites(const Group &group);
  bool isStuffCellList() const;  // some pane holds a channel
  void clearCellList();          // saves the temporary group, then empties
  void clearNoFavoritesCellList();
  Channel clearCurrentCellListWithNewList(const std::vector<Channel> &newList);
  // The restored group's panes per page, or -1 when there is none.
  int32_t reloadHistoryCellList();
  int32_t reloadHistoryCellList4AutoFavorites();
  // The restored panes start on the stream each played (the one the user
  // chose among them), not on the pane count's.
  void keepStreamsPlayed();
  int32_t tempFavoritesChannelNum();
  void favoritesCurrentCellList();
  void favoritesCurrentCellList2AutoFavorites();
  // Writes the channel rows of the non-empty panes for a stored group.
  void saveChannelListWithFavorites(const Group &group);
  bool getFavoritesButtonStates();

  static void updateHistoryCellListLiveStreamType2AutoFavorites(int32_t liveStreamType,
                                                                const std::string &deviceId);
  static void updateHistoryCellListLiveStreamType2AutoFavorites(int32_t liveStreamType,
                                                                const std::string &deviceId,
                                                                Stores stores);
  static void clearTempFavorites();
  static void clearAutoFavorites();
  static void clearTempFavorites(Stores stores);
  static void clearAutoFavorites(Stores stores);

 private:
  using Row = ZQFavoritesChannelDao::Channel;
  Row rowForCell(const ZQLiveCellBean &cell, int32_t position, int32_t screenModel,
                 int32_t shownRowid);
  Channel channelForRow(const ZQFavoritesChannelBean &row, const Group &current);
  void saveKind(int kind);
  int32_t reloadGroup(const Group &group);

  ZQLiveFavoritesPanes &panes_;
  ZQLiveFavoritesDevices &devices_;
  Stores stores_;
  mutable std::mutex currentLock_;
  Group currentFavorites_;
};
