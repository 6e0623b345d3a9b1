// What the live screen opens on and what the channel picker hands it.
#include "app/live/screens/zq_live_entries_panel.h"

#include <QPushButton>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/screens/zq_live_view_controller.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_spine.h"
#include "platform/foundation/logger.h"

namespace {

using Cell = ZQLiveViewController::Cell;

uint64_t liveEntriesDefaultScreenNumber() {
  const QSize screen = zqkit::screenSize();
  return zq_live::zqLiveDefaultScreenNumber(screen.width(), screen.height());
}

bool liveEntriesIsLongScreen() {
  const QSize screen = zqkit::screenSize();
  return zq_live::zqLiveIsLongScreen(screen.width(), screen.height());
}

void liveEntriesSetSelected(QPushButton *button, bool selected) {
  if (!button) return;
  button->setCheckable(true);
  button->setChecked(selected);
}

}  // namespace

ZQLiveEntriesPanel::ZQLiveEntriesPanel(ZQLiveViewController &screen) : s_(screen) {}

bool ZQLiveEntriesPanel::entered() const {
  return initialListSet_ || alarmEventChannelsSet_ || playBackChannel || favorites;
}

void ZQLiveEntriesPanel::createLiveModel() {
  if (s_.liveModel) return;
  s_.liveModel =
      zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(s_.screenNumbersState));
  s_.liveModel->favorites().getFavoritesButtonStates();
  const int32_t stored = s_.liveModel->favorites().reloadHistoryCellList4AutoFavorites();
  s_.screenNumbersState = s_.oldNumberState =
      stored == -1 ? liveEntriesDefaultScreenNumber() : static_cast<uint64_t>(stored);
  // Back from another section, the pane the person had picked is picked.
  if (stored != -1) s_.liveModel->selectPaneOfStoredPick();
}

void ZQLiveEntriesPanel::openOnPlayBackChannel_() {
  const Channel channel = playBackChannel;
  s_.liveModel =
      zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(s_.screenNumbersState));
  s_.liveModel->addLiveCellListWithChannelInfoList({channel}, false);

  const bool portrait = !gIsLandScreen.load();
  const int32_t stored = s_.liveModel->favorites().reloadHistoryCellList4AutoFavorites();
  zq_live::ZQLivePlayBackTarget target{0, true};
  if (stored != -1) {
    s_.screenNumbersState = static_cast<uint64_t>(stored);
    std::vector<Cell> panes = s_.liveModel->getLiveCellList();
    if (portrait) panes = zq_live::ZQLiveModel::sortLiveCellListWithModel(panes, stored);
    target = zq_live::zqLivePlayBackTarget(panes, *channel);
    if (target.found) panes[static_cast<size_t>(target.index)]->channelInfo = channel;
  }
  if (s_.screenNumbersState != 1) ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  if (stored != -1 && portrait)
    target.index = ZQPublicUtil::sortLiveIndexWithScreenModel(target.index, stored);
  s_.screenNumbersState = 1;
  if (!target.found) s_.liveModel->bindLiveCellWithChannelInfo(channel, target.index);
  s_.liveModel->selectLiveCellWithIndex(target.index);
  s_.liveModel->updateScreenWithNewModel(1, gIsLandScreen.load());
}

void ZQLiveEntriesPanel::addChannelInfoList(const Channels &list) {
  if (!s_.liveModel) return;
  if (!addFavorites) {
    voiceChannel = s_.liveModel->favorites().clearCurrentCellListWithNewList(list);
    s_.liveModel->oldIndexPath = 0;
  }
  s_.liveModel->addLiveCellListWithChannelInfoList(list, !addFavorites);
  // Channels handed to a screen already on show (the add screen's and the
  // devices manager's live entries put it up first) find its page's start
  // gone by: they start here, or their panes would wait on "connecting".
  if (s_.pagePanel().isPlaying) {
    if (s_.pagePanel().pageStreamsForTests)
      s_.pagePanel().pageStreamsForTests(true);
    else
      s_.liveModel->startCurrentPageCell();
  }
  s_.liveModel->startLivePlayManage();
  s_.reloadAllView();
  ZQAppStorage &store = ZQPublicUtil::storage();
  store.maxLiveCounts = std::max<int32_t>(store.maxLiveCounts, static_cast<int32_t>(list.size()));
  s_.liveModel->favorites().favoritesCurrentCellList();
  store.writeLiveFavorites(nullptr);
}

void ZQLiveEntriesPanel::addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &group) {
  APP_LOG_INFO("addFavoritesBean %s", group ? group->favoritesName.c_str() : "(none)");
  if (!s_.liveModel) return;
  s_.liveModel->favorites().setCurrentFavorites(group);
  s_.liveModel->favorites().resetLiveCellWithFavorites(group);
  if (group && group->isLiveFavorites())
    s_.screenNumbersState = static_cast<uint64_t>(group->liveScreenNumber);
  s_.reloadAllView();
  liveEntriesSetSelected(s_.barsPanel().collectionButton, true);
  ZQPublicUtil::storage().writeLiveFavorites(s_.liveModel->currentFavorites().get());
  addFavorites = true;
}

void ZQLiveEntriesPanel::bindChannelInfo(const Channel &channel, int32_t index) {
  if (!s_.liveModel) return;
  s_.liveModel->selectLiveCellWithIndex(index);
  s_.liveModel->bindLiveCellWithChannelInfo(channel, index);
  s_.reloadAllView();
  s_.liveModel->favorites().favoritesCurrentCellList();
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
}

bool ZQLiveEntriesPanel::chooseThePanes() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  const auto newModel = [this](uint64_t panes) {
    s_.liveModel = zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(panes));
  };
  if (initialListSet_) {
    newModel(s_.screenNumbersState);
    s_.liveModel->addLiveCellListWithChannelInfoList(initialList, false);
    store.writeLiveFavorites(nullptr);
  } else if (alarmEventChannelsSet_) {
    s_.screenNumbersState =
        zq_live::zqLiveAlarmScreenNumber(alarmEventChannels.size(), liveEntriesIsLongScreen());
    newModel(s_.screenNumbersState);
    s_.liveModel->addLiveCellListWithChannelInfoList(alarmEventChannels, false);
    store.writeLiveFavorites(nullptr);
  } else if (playBackChannel) {
    openOnPlayBackChannel_();
  } else if (favorites) {
    s_.screenNumbersState = favorites->isLiveFavorites()
                                ? static_cast<uint64_t>(favorites->liveScreenNumber)
                                : liveEntriesDefaultScreenNumber();
    newModel(s_.screenNumbersState);
    s_.liveModel->favorites().setCurrentFavorites(favorites);
    s_.liveModel->favorites().resetLiveCellWithFavorites(favorites);
    store.writeLiveFavorites(favorites.get());
    addFavorites = true;
  }

  createLiveModel();
  // Panes restored from what live view left (not handed in by a screen).
  return !entered();
}
