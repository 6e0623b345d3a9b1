/*
 * Runs the channel list of one favourite group: loads its rows, formats them for cells, and adds
 * or deletes channels. `favorites` must be set before loadData, which fills the title and
 * `dataList`. An add leaves through the picker route and comes back as a notification, so
 * initListener must have run for that result to reach getCheckBox. A delete is spread over three
 * calls that share `favoritesChannel`: the tap stores the row, the delete button asks, and the
 * alert's answer carries it out.
 */
#include "app/live/zq_favorites_channel_presenter.h"

#include <algorithm>
#include <filesystem>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notification_names.h"
#include "app/live/zq_favorites_camera_list_presenter.h"
#include "app/live/zq_favorites_presenter.h"
#include "app/system/qmtk_file_util.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

ZQFavoritesChannelPresenter::ZQFavoritesChannelPresenter(ZQFavoritesDao &groups,
                                                         ZQFavoritesChannelDao &channels,
                                                         ZQAppStorage &settings, Routes routes,
                                                         platform::NotificationCenter &center)
    : groups_(groups),
      channels_(channels),
      settings_(settings),
      routes_(std::move(routes)),
      center_(center) {}

void ZQFavoritesChannelPresenter::initListener() {
  observer_ = center_.addObserver(zqnotice::kGetFavroites, [this](const auto &notification) {
    const auto result = ZQFavoritesCameraListPresenter::Result::fromNotification(notification);
    // The size of the full selection goes along with the ticked channels because the pane count
    // follows the total, not the number just ticked.
    getCheckBox(result.checkBoxArray, result.allFavoritesArray.size());
  });
}

void ZQFavoritesChannelPresenter::loadData() {
  if (!favorites) {
    APP_LOG_INFO("Data is empty");
    return;
  }
  navigationTitle = favorites->favoritesName;
  dataList = channels_.queryFavoritesChannelByFavoritesId(favorites->rowid);
}

std::string ZQFavoritesChannelPresenter::thumbnailPath(const ZQFavoritesChannelBean &row) {
  return QMTKFileUtil::channelThumFilePathWithDeviceId(row.deviceId, row.channelIndex);
}

ZQFavoritesChannelPresenter::Cell ZQFavoritesChannelPresenter::cellForRow(int64_t row) const {
  Cell cell;
  // A row out of range or a null entry gives a default Cell with empty texts, so `dataList` is not
  // indexed until the range check has passed.
  if (row < 0 || row >= numberOfRows() || !dataList[static_cast<size_t>(row)]) return cell;
  const auto &channel = *dataList[static_cast<size_t>(row)];
  cell.nameText = channel.channelName;
  cell.deviceText = platform::Localizer::localizedString("设备") + ":" + channel.deviceName;
  cell.thumbnailPath = thumbnailPath(channel);
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable file from throwing. On failure file_size
  // returns the largest uintmax_t, which passes "> 0", so the final !ec is what rejects it.
  if (!cell.thumbnailPath.empty() && std::filesystem::is_regular_file(cell.thumbnailPath, ec) &&
      std::filesystem::file_size(cell.thumbnailPath, ec) > 0 && !ec)
    cell.iconImagePath = cell.thumbnailPath;
  return cell;
}

// ------------------------------------------------------------ deleting

void ZQFavoritesChannelPresenter::seletedCellWithIndexPath(int64_t row) {
  if (row < 0 || row >= numberOfRows()) return;
  favoritesChannel = dataList[static_cast<size_t>(row)];
  if (favorites) favorites->isChannelFavorites = true;
}

void ZQFavoritesChannelPresenter::onDeleteButtonClickWithDeviceInfo() {
  if (routes_.removeDeviceManagerListView) routes_.removeDeviceManagerListView();
  if (routes_.showAlertView) routes_.showAlertView(Alert{"确认删除？", "", "取消", {"删除"}});
}

void ZQFavoritesChannelPresenter::alertViewClickedButtonAtIndex(int64_t index) {
  // Buttons count from 0 with cancel first, so 1 is the single other button, 删除.
  if (index != 1) return;
  if (!favoritesChannel || !channels_.deleteFavoritesChannel(favoritesChannel)) {
    QMTKToast::showErrorWithText("删除失败");
    return;
  }
  // The stored row goes first and the list entry after it, so a failed delete leaves the list
  // unchanged. Entries are matched by pointer, which works because the tap took its row from this
  // same list.
  dataList.erase(std::remove(dataList.begin(), dataList.end(), favoritesChannel), dataList.end());
  favoritesChannel = nullptr;
  if (routes_.reloadData) routes_.reloadData();
  // The shown-group mark goes whichever group it names, this one or another.
  settings_.writeLiveFavorites(nullptr);
}

// ------------------------------------------------------------- adding

std::vector<ZQFavoritesChannelPresenter::Channel>
ZQFavoritesChannelPresenter::channelInfoListFromFavoritesChannelList(const std::vector<Row> &rows) {
  std::vector<Channel> channels;
  for (const auto &row : rows) {
    if (!row) continue;
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->setDeviceId(row->deviceId);
    // Just the device id and channel index are filled in; the channel name is left unset.
    channel->channelDetailInfo()->setChannelIndex(row->channelIndex);
    channels.push_back(std::move(channel));
  }
  return channels;
}

void ZQFavoritesChannelPresenter::onEditButtonClick() {
  APP_LOG_INFO("");
  if (routes_.pushCameraPicker)
    routes_.pushCameraPicker(channelInfoListFromFavoritesChannelList(dataList));
}

void ZQFavoritesChannelPresenter::getCheckBox(const std::vector<Channel> &checkBoxArray,
                                              size_t allFavoritesCount) {
  if (favorites && favorites->rowid != 0) {
    auto shown = settings_.readLiveFavorites();
    // This runs before the add is tried, so the mark for this group is gone even when the add then
    // fails.
    if (shown && shown->rowid == favorites->rowid) settings_.writeLiveFavorites(nullptr);
  }
  // Without a route the ratio is 0, which counts as not tall: a total of 5 then gives 9 panes
  // instead of 6.
  const double ratio = routes_.screenRatio ? routes_.screenRatio() : 0;
  if (!ZQFavoritesPresenter::addFavoritesChannelList(groups_, channels_, checkBoxArray,
                                                     allFavoritesCount, ratio, favorites, dataList))
    return;
  // `favorites` can't be null here, since the add returns false for a null group. The rows are
  // read again so that the list holds what was stored.
  dataList = channels_.queryFavoritesChannelByFavoritesId(favorites->rowid);
  if (routes_.reloadData) routes_.reloadData();
}

std::optional<double> ZQFavoritesChannelPresenter::rightSpace(int orientation,
                                                              double barSideInset) {
  switch (orientation) {
    case 1:
    case 2: return 10.0;
    case 3:
    case 4: return barSideInset;
    default: return std::nullopt;
  }
}
