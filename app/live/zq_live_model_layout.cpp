// The live model's layouts: the gathers between display order and channel
// order, a change of the pane count with the streams it stops and starts,
// and the landscape order of 6 and 12 panes.
#include <algorithm>

#include "app/foundation/zq_public_util.h"
#include "app/live/zq_live_model.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

using LiveLayoutIndexMap = int32_t (*)(int64_t, int32_t);

// Item i of the result is the list's item map(i). The maps permute within
// whole pages; a trailing page that is not whole keeps its order, so the
// result always holds every pane once.
ZQLiveModel::Cells liveLayoutGather(const ZQLiveModel::Cells &list, int32_t model,
                                    LiveLayoutIndexMap map, int times = 1) {
  if (model <= 0) return list;
  ZQLiveModel::Cells out = list;
  const size_t whole = list.size() / static_cast<size_t>(model) * static_cast<size_t>(model);
  for (int t = 0; t < times; ++t) {
    const ZQLiveModel::Cells in = out;
    for (size_t i = 0; i < whole; ++i) {
      const auto from = static_cast<size_t>(map(static_cast<int64_t>(i), model));
      out[i] = from < whole ? in[from] : in[i];
    }
  }
  return out;
}

bool liveLayoutTurns(int32_t model) { return model == 6 || model == 12; }

// Landscape order to portrait: L repeated four times is the identity for 6
// panes, five times for 12.
int liveLayoutBackTimes(int32_t model) { return model == 12 ? 3 : 2; }

std::string liveLayoutDescription(const ZQLiveModel::Cells &cells) {
  std::string text = "(";
  for (const auto &cell : cells) text += " " + cell->description();
  return text + " )";
}

}  // namespace

ZQLiveModel::Cells ZQLiveModel::sortLiveCellListWithModel(const Cells &list, int32_t model) {
  return liveLayoutGather(list, model, &ZQPublicUtil::sortLiveIndexWithScreenModel);
}

ZQLiveModel::Cells ZQLiveModel::sortLiveCellListWithNewModel(const Cells &list, int32_t model) {
  return liveLayoutGather(list, model, &ZQPublicUtil::sortLiveIndexWithScreenNewModel);
}

ZQLiveModel::Cells ZQLiveModel::sortLiveCellListWithlandModel(const Cells &list, int32_t model) {
  if (!liveLayoutTurns(model)) return list;
  return liveLayoutGather(list, model, &ZQPublicUtil::sortLiveIndexWithLandScreenModel);
}

ZQLiveModel::Cells ZQLiveModel::updateScreenWithNewModel(int32_t newModel, bool isLandScreen) {
  const int32_t oldModel = screenModel();
  if (newModel <= 0 || oldModel <= 0) return getLiveCellList();
  Cells cells = getLiveCellList();
  if (isLandScreen && liveLayoutTurns(oldModel))
    cells = liveLayoutGather(cells, oldModel, &ZQPublicUtil::sortLiveIndexWithLandScreenModel,
                             liveLayoutBackTimes(oldModel));
  APP_LOG_INFO("[Split screen] 1 oldScreenModel = %lu", static_cast<unsigned long>(oldModel));
  const Cells oldPage = getCurrentPageCellList();

  cells = sortLiveCellListWithModel(cells, oldModel);
  while (!cells.empty() && cells.back()->cellStatus.load() == 0) cells.pop_back();
  size_t total = static_cast<size_t>(newModel);
  if (cells.size() > total) total = (cells.size() + total - 1) / total * total;
  while (cells.size() < total) cells.push_back(std::make_shared<ZQLiveCellBean>());
  cells = sortLiveCellListWithNewModel(cells, newModel);
  if (isLandScreen && liveLayoutTurns(newModel))
    cells = liveLayoutGather(cells, newModel, &ZQPublicUtil::sortLiveIndexWithLandScreenModel, 2);

  setScreenModel(newModel);
  APP_LOG_INFO("[Split screen] 1 newScreenModel = %lu", static_cast<unsigned long>(newModel));
  liveCellList_.resetObjectsFromArray(cells);
  for (const auto &cell : cells) {
    cell->isPlayingTemp = cell->isPlaying.load();
    cell->isPlaying = false;
  }
  oldIndexPath.store(getSelectIndex());
  const Cell selected = selectLiveCell();
  const Cells newPage = getCurrentPageCellList();

  const Cells leaving = firstArray(oldPage, newPage);
  stopSoundAndRecordWithArray(leaving);
  requestStopLive(leaving);

  Cells starts = firstArray(newPage, oldPage);
  auto joinStarts = [&](const Cell &cell) {
    if (std::find(starts.begin(), starts.end(), cell) == starts.end()) starts.push_back(cell);
    livingCellList.removeObject(cell);
  };
  // Panes that stayed on the page but were not playing are started again.
  // Only panes of the new page: the smaller page is not always inside the
  // larger one, and a pane that just left the page stays stopped.
  const Cells &smaller = newPage.size() <= oldPage.size() ? newPage : oldPage;
  for (const auto &cell : smaller) {
    if (cell == selected || cell->cellStatus.load() != 1 || cell->isPlayingTemp.load()) continue;
    if (std::find(newPage.begin(), newPage.end(), cell) == newPage.end()) continue;
    joinStarts(cell);
  }
  if (selected && selected->cellStatus.load() == 1) {
    const Channel channel = selected->channelInfo;
    if (!selected->isPlayingTemp.load()) {
      joinStarts(selected);
    } else if ((oldModel == 1) != (newModel == 1) && channel) {
      const int32_t wanted = autoChangeLiveStreamWithScreenNum(newModel, channel);
      const Device device = selected->deviceInfo();
      if (device && device->liveStreamType() == 4 &&
          selected->streamChosenFor.load() != channel.get() &&
          channel->previewInfoBean()->liveStreamType() != wanted)
        joinStarts(selected);
    }
  }
  for (const auto &cell : starts) cell->isAutoChangeStream = true;
  requestStartLive(starts);
  clearCachePageCellList();
  APP_LOG_DEBUG("_liveCellList%s", liveLayoutDescription(cells).c_str());
  return getLiveCellList();
}

void ZQLiveModel::updateScreenWithLandScreen(bool landScreen, int32_t screenModel) {
  Cells cells = getLiveCellList();
  if (liveLayoutTurns(screenModel))
    cells = liveLayoutGather(cells, screenModel, &ZQPublicUtil::sortLiveIndexWithLandScreenModel,
                             landScreen ? 2 : liveLayoutBackTimes(screenModel));
  const Cell selected = selectLiveCell();
  const auto at = std::find(cells.begin(), cells.end(), selected);
  if (at != cells.end()) oldIndexPath.store(at - cells.begin());
  liveCellList_.resetObjectsFromArray(cells);
  clearCachePageCellList();
}

}  // namespace zq_live
