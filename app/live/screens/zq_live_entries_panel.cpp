// What the live screen opens on and what the channel picker hands it.
#include "app/live/screens/zq_live_entries_panel.h"

#include <QPushButton>

#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_screen_views.h"
#include "app/live/zq_live_model.h"
#include "app/live/zq_live_screen_spine.h"
#include "platform/foundation/logger.h"

namespace {

using Cell = std::shared_ptr<ZQLiveCellBean>;

// The fallback number of panes, for when no history is stored or the group handed in is not a live
// one.
uint64_t liveEntriesDefaultScreenNumber() {
  const QSize screen = zqkit::screenSize();
  return zq_live::zqLiveDefaultScreenNumber(screen.width(), screen.height());
}

bool liveEntriesIsLongScreen() {
  const QSize screen = zqkit::screenSize();
  return zq_live::zqLiveIsLongScreen(screen.width(), screen.height());
}

// The button is made checkable first because Qt ignores setChecked on a button that is not.
void liveEntriesSetSelected(QPushButton *button, bool selected) {
  if (!button) return;
  button->setCheckable(true);
  button->setChecked(selected);
}

}  // namespace

// The model is not kept here. s_.model() is the screen's own slot, which this panel fills and
// replaces, so each step asks for it again rather than holding on to an earlier one.
ZQLiveEntriesPanel::ZQLiveEntriesPanel(ZQLiveScreenPanels &screen, const ZQLivePanelLinks &links)
    : s_(screen), links_(links) {}

// The two lists count by their flags, the channel and the group by their pointers being set.
bool ZQLiveEntriesPanel::entered() const {
  return initialListSet_ || alarmEventChannelsSet_ || playBackChannel || favorites;
}

// This also ends chooseThePanes, where the early return keeps a model that one of the entries has
// already made.
void ZQLiveEntriesPanel::createLiveModel() {
  if (s_.model()) return;
  // The model comes first, with the count the screen has now, because only the model can read the
  // history that gives the real count.
  s_.model() =
      zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(s_.screenState().paneCount()));
  s_.model()->favorites().getFavoritesButtonStates();
  const int32_t stored = s_.model()->favorites().reloadHistoryCellList4AutoFavorites();
  // -1 means there is no history and must be caught before the cast, which would turn it into a
  // huge unsigned count. A stored 4 gives four panes.
  s_.screenState().setPaneCount(stored == -1 ? liveEntriesDefaultScreenNumber()
                                             : static_cast<uint64_t>(stored));
  s_.screenState().setPreviousPaneCount(s_.screenState().paneCount());
  // Back from another section, the pane the person had picked is picked.
  if (stored != -1) s_.model()->selectPaneOfStoredPick();
}

// There are two outcomes. Either the channel joins the restored layout and is picked there, with
// an early return, or the screen goes down to a single pane showing it.
void ZQLiveEntriesPanel::openOnPlayBackChannel_() {
  const Channel channel = playBackChannel;
  s_.model() =
      zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(s_.screenState().paneCount()));
  s_.model()->addLiveCellListWithChannelInfoList({channel}, false);

  const bool portrait = !s_.screenState().landscape();
  const int32_t stored = s_.model()->favorites().reloadHistoryCellList4AutoFavorites();
  // Without a history the channel added above counts as already placed in pane 0, so nothing is
  // bound later.
  zq_live::ZQLivePlayBackTarget target{0, true};
  if (stored != -1) {
    s_.screenState().setPaneCount(static_cast<uint64_t>(stored));
    s_.screenState().setPreviousPaneCount(static_cast<uint64_t>(stored));
    std::vector<Cell> panes = s_.model()->getLiveCellList();
    if (portrait) panes = zq_live::ZQLiveModel::sortLiveCellListWithModel(panes, stored);
    // Live view's own layout stays as it was: playback's pane count is
    // playback's.
    const zq_live::ZQLivePlayBackOpening opening =
        zq_live::zqLivePlayBackOpening(panes, *channel, stored);
    if (opening.ownLayout) {
      if (opening.bind)
        s_.model()->bindLiveCellWithChannelInfo(channel, opening.index);
      else
        panes[static_cast<size_t>(opening.index)]->channelInfo = channel;
      // The pane is looked up by its channel rather than by the opening's index, because that
      // index was counted in a list that may have been sorted for portrait.
      selectPaneOf_(*channel);
      return;
    }
    // A channel that still needs binding is recorded as not found: bind true gives found false,
    // and the model binds it further down.
    target = {opening.index, !opening.bind};
    if (target.found) panes[static_cast<size_t>(target.index)]->channelInfo = channel;
  }
  // This must run before the count is set to 1 below, since it tests the count the screen had
  // until now. A restored 4 clears the record, a restored 1 leaves it alone.
  if (s_.screenState().paneCount() != 1) ZQPublicUtil::storage().writeLiveFavorites(nullptr);
  // The index was counted in the portrait-sorted list, so it is mapped before the model gets it.
  // In landscape, or without a history, nothing was sorted and it is used as it is.
  if (stored != -1 && portrait)
    target.index = ZQPublicUtil::sortLiveIndexWithScreenModel(target.index, stored);
  s_.screenState().setPaneCount(1);
  if (!target.found) s_.model()->bindLiveCellWithChannelInfo(channel, target.index);
  s_.model()->selectLiveCellWithIndex(target.index);
  s_.model()->updateScreenWithNewModel(1, s_.screenState().landscape());
}

// The first pane with the same channel wins, and panes without a channel are passed over.
// oldIndexPath follows only if the model accepted the pick; without a match the selection stays as
// it was.
void ZQLiveEntriesPanel::selectPaneOf_(const ZQChannelInfoBean &channel) {
  const std::vector<Cell> cells = s_.model()->getLiveCellList();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i] || !cells[i]->channelInfo || !cells[i]->channelInfo->isSame(channel)) continue;
    const auto item = static_cast<int64_t>(i);
    if (s_.model()->selectLiveCellWithIndex(item)) s_.model()->oldIndexPath.store(item);
    return;
  }
}

void ZQLiveEntriesPanel::addChannelInfoList(const Channels &list) {
  if (!s_.model()) return;
  // With no group on show the list replaces the panes, the talk's channel is kept aside and the
  // old index returns to 0. With a group on show nothing is cleared.
  if (!addFavorites) {
    voiceChannel = s_.model()->favorites().clearCurrentCellListWithNewList(list);
    s_.model()->oldIndexPath = 0;
  }
  s_.model()->addLiveCellListWithChannelInfoList(list, !addFavorites);
  // Channels handed to a screen already on show (the add screen's and the
  // devices manager's live entries put it up first) find its page's start
  // gone by: they start here, or their panes would wait on "connecting".
  if (links_.page->pageIsPlaying()) links_.page->startPageStreamsNow();
  s_.model()->startLivePlayManage();
  s_.reloadAllView();
  ZQAppStorage &store = ZQPublicUtil::storage();
  // The maximum only grows: with 4 stored, a list of 6 makes it 6 and a list of 3 leaves it at 4.
  store.maxLiveCounts = std::max<int32_t>(store.maxLiveCounts, static_cast<int32_t>(list.size()));
  s_.model()->favorites().favoritesCurrentCellList();
  store.writeLiveFavorites(nullptr);
}

void ZQLiveEntriesPanel::addFavoritesBean(const std::shared_ptr<ZQFavoritesBean> &group) {
  APP_LOG_INFO("addFavoritesBean %s", group ? group->favoritesName.c_str() : "(none)");
  if (!s_.model()) return;
  s_.model()->favorites().setCurrentFavorites(group);
  s_.model()->favorites().resetLiveCellWithFavorites(group);
  // Only a live group brings its own pane count; with another group, or none, the screen keeps the
  // count it has.
  if (group && group->isLiveFavorites())
    s_.screenState().setPaneCount(static_cast<uint64_t>(group->liveScreenNumber));
  s_.reloadAllView();
  liveEntriesSetSelected(links_.views->collectionButton, true);
  ZQPublicUtil::storage().writeLiveFavorites(s_.model()->currentFavorites().get());
  // From here on addChannelInfoList adds to the panes instead of replacing them.
  addFavorites = true;
}

void ZQLiveEntriesPanel::bindChannelInfo(const Channel &channel, int32_t index) {
  if (!s_.model()) return;
  s_.model()->selectLiveCellWithIndex(index);
  s_.model()->bindLiveCellWithChannelInfo(channel, index);
  s_.reloadAllView();
  s_.model()->favorites().favoritesCurrentCellList();
  ZQPublicUtil::storage().writeLiveFavorites(nullptr);
}

// The entries are tried in a fixed order and the first one given wins: initial list, alarm
// channels, playback channel, favourites group.
bool ZQLiveEntriesPanel::chooseThePanes() {
  ZQAppStorage &store = ZQPublicUtil::storage();
  const auto newModel = [this](uint64_t panes) {
    s_.model() = zq_live::ZQLiveModel::initWithScreenModel(static_cast<int32_t>(panes));
  };
  if (initialListSet_) {
    newModel(s_.screenState().paneCount());
    s_.model()->addLiveCellListWithChannelInfoList(initialList, false);
    store.writeLiveFavorites(nullptr);
  } else if (alarmEventChannelsSet_) {
    // The count is set before newModel because the model is built from it.
    s_.screenState().setPaneCount(
        zq_live::zqLiveAlarmScreenNumber(alarmEventChannels.size(), liveEntriesIsLongScreen()));
    newModel(s_.screenState().paneCount());
    s_.model()->addLiveCellListWithChannelInfoList(alarmEventChannels, false);
    store.writeLiveFavorites(nullptr);
  } else if (playBackChannel) {
    openOnPlayBackChannel_();
  } else if (favorites) {
    s_.screenState().setPaneCount(favorites->isLiveFavorites()
                                      ? static_cast<uint64_t>(favorites->liveScreenNumber)
                                      : liveEntriesDefaultScreenNumber());
    newModel(s_.screenState().paneCount());
    s_.model()->favorites().setCurrentFavorites(favorites);
    s_.model()->favorites().resetLiveCellWithFavorites(favorites);
    store.writeLiveFavorites(favorites.get());
    addFavorites = true;
  }

  // This does its work only when no entry applied, since every branch above leaves a model behind.
  createLiveModel();
  // Panes restored from what live view left (not handed in by a screen).
  return !entered();
}
