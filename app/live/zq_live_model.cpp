/*
 * Creates and hands out the live view's models and keeps their pane list, selected pane and page
 * arithmetic. Two process-wide references, one for the current live model and one for the preview
 * model, are guarded by a single lock and handed out as shared pointers. Within a model, the page
 * is not stored: it is worked out from the selected pane's position in the list and the number of
 * panes per page. The selection is a pane reference, so it can go stale when the list changes, and
 * getSelectIndex repairs it.
 */
#include "app/live/zq_live_model.h"

#include "app/device_manager/zq_device_info_manager.h"
#include "app/panes/zq_video_screen_modes.h"
#include "platform/foundation/logger.h"

namespace zq_live {

namespace {

std::mutex g_modelsLock;
std::shared_ptr<ZQLiveModel> g_currentLiveModel;
std::shared_ptr<ZQLiveModel> g_previewModel;

// Both references are replaced under one lock; the callbacks read them with
// a copy, so a model lives while a callback still works on it.
template <class Make>
std::shared_ptr<ZQLiveModel> previewModelLocked(Make make) {
  // Runs with g_modelsLock held. The mutex is not recursive, so `make` must not ask for the shared
  // or current model.
  if (!g_previewModel) g_previewModel = make();
  return g_previewModel;
}

}  // namespace

ZQLiveModel::ZQLiveModel(bool preview, int32_t screenModel) : isPreview_(preview) {
  // Set before initCellList, which reads it to decide how many panes to create.
  screenModelValue.store(screenModel);
  if (!preview) player = std::make_unique<PCMDataPlayer>();
  initCellList();
  favorites_ = std::make_unique<ZQLiveFavorites>(*this, appLiveFavoritesDevices(),
                                                 ZQLiveFavorites::Stores::shared());
}

// Gives stream work still in flight up to 30 seconds to end before the members it uses are
// destroyed.
ZQLiveModel::~ZQLiveModel() { waitUntilIdle(30); }

std::shared_ptr<ZQLiveModel> ZQLiveModel::initWithScreenModel(int32_t screenModel) {
  std::shared_ptr<ZQLiveModel> model(new ZQLiveModel(false, screenModel));
  std::lock_guard<std::mutex> g(g_modelsLock);
  previewModelLocked([] { return std::shared_ptr<ZQLiveModel>(new ZQLiveModel(true, 1)); });
  g_currentLiveModel = model;
  return model;
}

std::shared_ptr<ZQLiveModel> ZQLiveModel::sharedInstance() {
  std::lock_guard<std::mutex> g(g_modelsLock);
  return previewModelLocked([] { return std::shared_ptr<ZQLiveModel>(new ZQLiveModel(true, 1)); });
}

std::shared_ptr<ZQLiveModel> ZQLiveModel::currentLiveModel() {
  std::lock_guard<std::mutex> g(g_modelsLock);
  return g_currentLiveModel;
}

void ZQLiveModel::resetForTests() {
  // Declared outside the locked block so that the last references drop after the lock is released.
  // A model's destructor may wait for stream work, which could itself need this lock.
  std::shared_ptr<ZQLiveModel> current, preview;
  {
    std::lock_guard<std::mutex> g(g_modelsLock);
    current.swap(g_currentLiveModel);
    preview.swap(g_previewModel);
  }
  zqSetVideoLandScreen(false);
}

// The screen's own flag, which its turns set: a copy of it would keep the
// orientation of the screen's first layout, and a group saved in one
// orientation and reloaded after a turn would keep the other's order.
bool ZQLiveModel::landScreen() { return zqVideoLandScreen(); }
void ZQLiveModel::setLandScreen(bool landScreen) { zqSetVideoLandScreen(landScreen); }

// Leaves the selection alone: a pane selected earlier is no longer in the new list, and the next
// getSelectIndex moves to the first pane.
void ZQLiveModel::initCellList() {
  Cells cells;
  const int32_t n = screenModel();
  for (int32_t i = 0; i < n; ++i) cells.push_back(std::make_shared<ZQLiveCellBean>());
  liveCellList_.resetObjectsFromArray(cells);
}

std::string ZQLiveModel::isFishEyeBowlModel() const {
  std::lock_guard<std::mutex> g(fieldsLock_);
  return isFishEyeBowlModel_;
}
void ZQLiveModel::setIsFishEyeBowlModel(const std::string &value) {
  std::lock_guard<std::mutex> g(fieldsLock_);
  isFishEyeBowlModel_ = value;
}
ZQLiveModel::Cell ZQLiveModel::soundCellBean() const {
  std::lock_guard<std::mutex> g(fieldsLock_);
  return soundCellBean_;
}
void ZQLiveModel::setSoundCellBean(Cell cell) {
  std::lock_guard<std::mutex> g(fieldsLock_);
  soundCellBean_ = std::move(cell);
}
ZQLiveModel::Cell ZQLiveModel::selectLiveCell() const {
  std::lock_guard<std::mutex> g(fieldsLock_);
  return selectLiveCell_;
}
void ZQLiveModel::setSelectLiveCell(Cell cell) {
  std::lock_guard<std::mutex> g(fieldsLock_);
  selectLiveCell_ = std::move(cell);
}

ZQLiveModel::Cells ZQLiveModel::getLiveCellList() const { return liveCellList_.snapshot(); }

void ZQLiveModel::resetObjectsFromArray(std::vector<Cell> cells) {
  liveCellList_.resetObjectsFromArray(cells);
}

// Counts full pages only: 10 panes at 4 per page give 2.
int64_t ZQLiveModel::getPageCount() const {
  const int32_t n = screenModel();
  return n > 0 ? liveCellList_.count() / n : 0;
}

ZQLiveModel::Cells ZQLiveModel::getCurrentPageCellList() const {
  Cells out;
  getCurrentPageCellListWithArray(out);
  return out;
}

// Pages count from 0: index 5 at 4 panes per page is page 1. Unlike the page list getters, this
// may change the selection through getSelectIndex.
int64_t ZQLiveModel::getCurrentPageNum() {
  const int32_t n = screenModel();
  return n > 0 ? getSelectIndex() / n : 0;
}

void ZQLiveModel::getCurrentPageCellListWithArray(Cells &out) const {
  const int32_t n = screenModel();
  if (n <= 0) return;
  // The page of the selected pane, read without changing the selection.
  const int32_t index = liveCellList_.indexOfObject(selectLiveCell());
  // With index 6 and 4 panes per page, the page is 1 and the range starts at item 4. A selection
  // missing from the list falls back to page 0.
  const int64_t page = index < 0 ? 0 : index / n;
  liveCellList_.objectsInRange(static_cast<std::size_t>(page * n), static_cast<std::size_t>(n),
                               out);
}

bool ZQLiveModel::selectLiveCellWithIndex(int64_t item) {
  Cell cell;
  if (item >= 0 && item < liveCellList_.count())
    cell = liveCellList_.objectAtIndex(static_cast<unsigned long>(item));
  // Also catches an empty entry in the list; either way the previous selection stays.
  if (!cell) {
    APP_LOG_INFO("Start Actual=>Subscript (%i) Out of bounds", static_cast<int>(item));
    return false;
  }
  setSelectLiveCell(cell);
  return true;
}

// An empty list also returns 0, with the selection cleared, so 0 alone does not prove that a pane
// exists.
int64_t ZQLiveModel::getSelectIndex() {
  const int32_t index = liveCellList_.indexOfObject(selectLiveCell());
  if (index >= 0) return index;
  // The selected pane left the list (or none was chosen yet): the first pane.
  setSelectLiveCell(liveCellList_.count() > 0 ? liveCellList_.objectAtIndex(0) : nullptr);
  return 0;
}

ZQLiveModel::Cell ZQLiveModel::getSelectLiveCell() {
  // Called for its repair of the selection; the index itself is not needed.
  getSelectIndex();
  return selectLiveCell();
}

ZQLiveModel::Cells ZQLiveModel::getPlayingCellList() const {
  Cells out;
  for (const auto &cell : getCurrentPageCellList())
    if (cell->hasStreamData.load() && cell->cellStatus.load() == 1) out.push_back(cell);
  return out;
}

ZQLiveFavorites &ZQLiveModel::favorites() { return *favorites_; }

}  // namespace zq_live
