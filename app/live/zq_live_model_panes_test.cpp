// The live model's pane side: binding, layouts, rotation, pages, deletion
// and the subsets, over the app's device list in a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/foundation/qmtk_presenter.h"
#include "app/system/zq_channel_info_manger.h"
#include "app/foundation/zq_data_base.h"
#include "app/foundation/zq_favorites_dao.h"
#include "app/live/zq_live_favorites.h"
#include "app/live/zq_live_model_test_support.h"
#include "app/panes/zq_video_screen_modes.h"
#include "platform/foundation/dispatch.h"

namespace live_model_test {

// Device "pd" is a recorder: starting a camera's stream takes its channel
// index to 0 (a camera has one channel), and the streams the pane side asks
// for start on their own threads while a test reads the panes.
class LivePanes : public LiveModelTest {
 protected:
  // Channels 0..count-1 of device "pd", bound to items 0..count-1.
  void fill(zq_live::ZQLiveModel &m, int32_t count) {
    for (int32_t i = 0; i < count; ++i) m.bindLiveCellWithChannelInfo(channel("pd", i), i);
  }
  std::vector<Request> stops() const {
    std::vector<Request> out;
    for (const auto &r : requests_)
      if (!r.start) out.push_back(r);
    return out;
  }
  std::vector<Request> starts() const {
    std::vector<Request> out;
    for (const auto &r : requests_)
      if (r.start) out.push_back(r);
    return out;
  }
};

TEST_F(LivePanes, BindingTheNamedItemFillsExactlyThatPane) {
  addDevice("pd", 1);
  for (int32_t n : {1, 4, 6, 9, 12, 16}) {
    SCOPED_TRACE(n);
    auto &m = makeModel(n);
    for (bool land : {false, true}) {
      zq_live::ZQLiveModel::setLandScreen(land);
      m.initCellList();
      const int32_t item = n - 1;
      m.bindLiveCellWithChannelInfo(channel("pd", 40), item);
      const Cells cells = m.getLiveCellList();
      ASSERT_EQ(cells.size(), static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(cells[i]->cellStatus.load(), i == item ? 1u : 0u) << "land " << land << " " << i;
    }
    zq_live::ZQLiveModel::setLandScreen(false);
  }
}

TEST_F(LivePanes, FourToNineKeepsTheChannelOrder) {
  addDevice("pd", 1);
  auto &m = makeModel(4);
  fill(m, 4);  // A B C D = channels 0 1 2 3 in items 0 to 3
  ASSERT_EQ(shown(m.getLiveCellList()), (std::vector<int32_t>{0, 1, 2, 3}));
  const Cells before = m.getLiveCellList();
  const Cells after = m.updateScreenWithNewModel(9, false);
  EXPECT_EQ(shown(after), (std::vector<int32_t>{0, 3, -1, 2, -1, -1, 1, -1, -1}));
  EXPECT_EQ(m.screenModel(), 9);
  // Nothing left the page, so nothing stopped; every channel pane is asked
  // to start again, as none was playing.
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_TRUE(requests_[0].cells.empty());
  const Cells started = starts()[0].cells;
  for (const auto &cell : before) EXPECT_TRUE(contains(started, cell));
  for (const auto &cell : started) EXPECT_TRUE(cell->isAutoChangeStream.load());
}

TEST_F(LivePanes, FiveChannelsToOnePaneMakeFivePages) {
  addDevice("pd", 1);
  auto &m = makeModel(9);
  Channels five;
  for (int32_t i = 0; i < 5; ++i) five.push_back(channel("pd", i));
  m.addLiveCellListWithChannelInfoList(five, false);
  EXPECT_EQ(shown(m.getLiveCellList()), (std::vector<int32_t>{0, 3, -1, 1, 4, -1, 2, -1, -1}));
  ASSERT_TRUE(m.selectLiveCellWithIndex(6));  // channel 2
  const Cell selected = m.getSelectLiveCell();
  const Cells after = m.updateScreenWithNewModel(1, false);
  EXPECT_EQ(shown(after), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(m.getPageCount(), 5);
  EXPECT_EQ(m.getCurrentPageCellList(), Cells{selected});
  EXPECT_EQ(m.oldIndexPath.load(), 2);
  // The other panes left the page and were stopped; only the selected starts.
  ASSERT_EQ(stops().size(), 1u);
  EXPECT_EQ(stops()[0].cells.size(), 8u);
  EXPECT_FALSE(contains(stops()[0].cells, selected));
  ASSERT_EQ(starts().size(), 1u);
  EXPECT_EQ(starts()[0].cells, Cells{selected});
}

TEST_F(LivePanes, RestartsOnlyPanesOfTheNewPage) {
  addDevice("pd", 1);
  auto &m = makeModel(4);
  // Eight channels over two pages of 4, none playing; the selected pane is
  // the sixth channel. At 6 panes it is on page 0 with channels 0 to 5:
  // channels 6 and 7 leave the page and must stay stopped.
  Channels eight;
  for (int32_t i = 0; i < 8; ++i) eight.push_back(channel("pd", i));
  m.addLiveCellListWithChannelInfoList(eight, false);
  ASSERT_EQ(m.getStuffCellNum(), 8);
  ASSERT_TRUE(m.selectLiveCellWithIndex(6));
  ASSERT_EQ(m.getSelectLiveCell()->channelInfo->channelDetailInfo()->channelIndex(), 5);
  requests_.clear();
  m.updateScreenWithNewModel(6, false);
  const Cells newPage = m.getCurrentPageCellList();
  EXPECT_EQ(shown(newPage), (std::vector<int32_t>{0, 2, 4, 1, 3, 5}));
  ASSERT_EQ(stops().size(), 1u);
  EXPECT_EQ(shown(stops()[0].cells), (std::vector<int32_t>{6, 7}));
  ASSERT_EQ(starts().size(), 1u);
  const Cells started = starts()[0].cells;
  EXPECT_EQ(started.size(), 6u);
  for (const auto &cell : started) EXPECT_TRUE(contains(newPage, cell));
}

TEST_F(LivePanes, LandscapeRoundTripsRestoreThePortraitOrder) {
  struct Case {
    int32_t n;
    std::vector<size_t> landscape;  // portrait item shown by each landscape item
  } cases[] = {{6, {0, 4, 3, 2, 1, 5}}, {12, {0, 5, 10, 4, 9, 3, 8, 2, 7, 1, 6, 11}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.n);
    auto &m = makeModel(c.n);
    const Cells portrait = m.getLiveCellList();
    m.selectLiveCellWithIndex(1);
    m.updateScreenWithLandScreen(true, c.n);
    const Cells land = m.getLiveCellList();
    for (size_t i = 0; i < land.size(); ++i) EXPECT_EQ(land[i], portrait[c.landscape[i]]) << i;
    EXPECT_EQ(land[static_cast<size_t>(m.oldIndexPath.load())], portrait[1]);
    m.updateScreenWithLandScreen(false, c.n);
    EXPECT_EQ(m.getLiveCellList(), portrait);
    EXPECT_EQ(m.oldIndexPath.load(), 1);
  }
  // Other counts look the same in both orientations.
  auto &m = makeModel(9);
  const Cells nine = m.getLiveCellList();
  m.updateScreenWithLandScreen(true, 9);
  EXPECT_EQ(m.getLiveCellList(), nine);
  EXPECT_TRUE(requests_.empty());  // rotating starts and stops nothing
}

// Live view laid out in landscape, left (its panes saved as the temporary
// group), the window turned to portrait meanwhile: the screen turns by its
// landscape flag, and the reloaded group comes back in the portrait order.
TEST_F(LivePanes, PanesLeftInLandscapeComeBackInThePortraitOrderAfterATurn) {
  addDevice("pd", 1);
  ZQDataBase db{scratch_.folder.path()};
  ZQFavoritesDao groups{db, [] { return std::string("DefaultUID"); }};
  ZQFavoritesChannelDao rows{db};
  for (int32_t n : {6, 12}) {
    SCOPED_TRACE(n);
    auto &m = makeModel(n);
    ZQLiveFavorites favorites(m, zq_live::appLiveFavoritesDevices(), {groups, rows, store_});
    fill(m, 4);
    const auto portrait = shown(m.getLiveCellList());
    zq_live::ZQLiveModel::setLandScreen(true);  // the screen's first layout
    m.updateScreenWithLandScreen(true, n);
    favorites.favoritesCurrentCellList();
    zqSetVideoLandScreen(false);  // the turn, as the screen takes it
    m.updateScreenWithLandScreen(false, n);
    EXPECT_EQ(favorites.reloadHistoryCellList(), n);
    EXPECT_EQ(shown(m.getLiveCellList()), portrait);
    EXPECT_FALSE(m.isLandScreen());
  }
}

TEST_F(LivePanes, ChangingTheCountInLandscapeStartsFromThePortraitOrder) {
  addDevice("pd", 1);
  auto fresh = [&] {
    auto &m = makeModel(6);
    fill(m, 5);
    return shown(m.getLiveCellList());
  };
  const auto portraitSix = fresh();
  const auto portraitFour = shown(model_->updateScreenWithNewModel(4, false));
  fresh();
  model_->updateScreenWithLandScreen(true, 6);
  EXPECT_NE(shown(model_->getLiveCellList()), portraitSix);
  EXPECT_EQ(shown(model_->updateScreenWithNewModel(4, true)), portraitFour);
}

TEST_F(LivePanes, BindingIntoAFullListAppendsAPage) {
  addDevice("pd", 1);
  auto &m = makeModel(4);
  fill(m, 4);
  m.bindChannelInfo(channel("pd", 9), 2);
  const Cells cells = m.getLiveCellList();
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_EQ(shown(cells), (std::vector<int32_t>{0, 1, 2, 3, 9, -1, -1, -1}));
  EXPECT_EQ(cells[4]->liveIndex.load(), 4);
  // A start index past the end appends a page whose pane has that index.
  m.bindChannelInfo(channel("pd", 10), 20);
  ASSERT_EQ(m.getLiveCellList().size(), 12u);
  EXPECT_EQ(m.getLiveCellList()[8]->liveIndex.load(), 20);
  auto &one = makeModel(1);
  one.bindChannelInfo(channel("pd", 1), 0);
  one.bindChannelInfo(channel("pd", 2), 5);
  ASSERT_EQ(one.getLiveCellList().size(), 2u);
  EXPECT_EQ(one.getLiveCellList()[1]->liveIndex.load(), 5);
}

TEST_F(LivePanes, AChannelShownTwiceIsRefusedWithAToast) {
  addDevice("pd", 1);
  auto recorder = std::make_shared<QMTKRecordingPresenter>();
  setQMTKPresenter(recorder);
  auto &m = makeModel(4);
  m.bindLiveCellWithChannelInfo(channel("pd", 1), 0);
  m.bindLiveCellWithChannelInfo(channel("pd", 1), 2);
  EXPECT_EQ(m.getStuffCellNum(), 1);
  ASSERT_EQ(recorder->calls().size(), 1u);
  EXPECT_EQ(recorder->calls()[0].what, "toast");
  EXPECT_EQ(recorder->calls()[0].text, "此监控点已建立实况");
  // Adding a list: a channel already shown is skipped, also one the same
  // call bound a moment before (two panes would share one channel's stream).
  m.addLiveCellListWithChannelInfoList({channel("pd", 1), channel("pd", 2), channel("pd", 2)},
                                       false);
  EXPECT_EQ(shown(m.getLiveCellList()), (std::vector<int32_t>{1, -1, 2, -1}));
  EXPECT_EQ(recorder->calls().size(), 1u);  // logged only
  setQMTKPresenter(nullptr);
}

TEST_F(LivePanes, AddingWithClearOnOnePaneMakesAFreshPage) {
  addDevice("pd", 1);
  auto &m = makeModel(1);
  m.bindLiveCellWithChannelInfo(channel("pd", 1), 0);
  const Cell old = m.getLiveCellList()[0];
  m.addLiveCellListWithChannelInfoList({channel("pd", 7)}, true);
  const Cells cells = m.getLiveCellList();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_NE(cells[0], old);
  EXPECT_EQ(shown(cells), std::vector<int32_t>{7});
  EXPECT_EQ(cells[0]->liveIndex.load(), 0);
  m.addLiveCellListWithChannelInfoList({}, true);  // an empty list changes nothing
  EXPECT_EQ(m.getLiveCellList(), cells);
}

TEST_F(LivePanes, DeletingKeepsTheLengthAndAStopCopy) {
  addDevice("pd", 1);
  auto &m = makeModel(4);
  fill(m, 2);
  const Cell pane = m.getLiveCellList()[1];
  const Channel shownChannel = pane->channelInfo;
  auto preview = shownChannel->previewInfoBean();
  preview->setStreamHandle(7);
  preview->setStreamHandle1(reinterpret_cast<void *>(0x10));
  preview->setStreamHandle2(reinterpret_cast<void *>(0x20));
  preview->setLiveStreamType(2);
  ZQEncodeFormatBean format;
  format.streamType = 2;
  format.encodeType = 1;
  format.hasUesdMemmory = 27;
  shownChannel->channelDetailInfo()->addEncodeFormat(format);
  pane->isPlayAudio = true;
  pane->hasVideoData = true;
  requests_.clear();

  m.deleteVideoCellWithIndex(1);
  EXPECT_EQ(m.getLiveCellList().size(), 4u);
  EXPECT_EQ(m.getLiveCellList()[1], pane);
  EXPECT_EQ(pane->cellStatus.load(), 0u);
  EXPECT_EQ(pane->cellStatus2.load(), 2u);
  EXPECT_EQ(pane->channelInfo, nullptr);
  EXPECT_FALSE(pane->hasVideoData.load());
  EXPECT_FALSE(pane->isPlayAudio.load());
  const Channel copy = pane->channelInfo2;
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, shownChannel);
  EXPECT_EQ(copy->deviceId(), "pd");
  EXPECT_EQ(copy->channelDetailInfo()->channelIndex(), 1);
  EXPECT_EQ(copy->previewInfoBean()->streamHandle(), 7);
  EXPECT_EQ(copy->previewInfoBean()->streamHandle1(), reinterpret_cast<void *>(0x10));
  EXPECT_EQ(copy->previewInfoBean()->streamHandle2(), reinterpret_cast<void *>(0x20));
  EXPECT_EQ(copy->previewInfoBean()->liveStreamType(), 2);
  const auto formats = copy->channelDetailInfo()->encodeFormatInfoArray();
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0].hasUesdMemmory, 27);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_FALSE(requests_[0].start);
  EXPECT_EQ(requests_[0].cells, Cells{pane});

  // Refused: another page, out of range, an empty pane.
  m.bindChannelInfo(channel("pd", 8), 4);  // page 1 holds channel 8
  requests_.clear();
  const auto before = shown(m.getLiveCellList());
  for (int64_t item : {-1, 4, 1, 99}) m.deleteVideoCellWithIndex(item);
  EXPECT_EQ(shown(m.getLiveCellList()), before);
  EXPECT_TRUE(requests_.empty());
}

TEST_F(LivePanes, TurningThePage) {
  addDevice("pd", 1);
  auto &m = makeModel(4);
  fill(m, 4);
  m.bindChannelInfo(channel("pd", 4), 0);  // appends page 1
  const Cells all = m.getLiveCellList();
  const Cells page0(all.begin(), all.begin() + 4), page1(all.begin() + 4, all.end());
  for (const auto &cell : page0) {
    cell->isPlaying = true;
    cell->frameCount = 3;
  }
  requests_.clear();
  EXPECT_FALSE(m.jumpNextPage(0));  // the current page: nothing stops
  EXPECT_TRUE(requests_.empty());
  EXPECT_TRUE(page0[0]->isPlaying.load());

  for (int64_t illegal : {5, -1}) {
    requests_.clear();
    EXPECT_FALSE(m.jumpNextPage(illegal));
    ASSERT_EQ(requests_.size(), 1u);  // the old page stops, nothing starts
    EXPECT_FALSE(requests_[0].start);
    EXPECT_EQ(requests_[0].cells, page0);
    EXPECT_EQ(m.getCurrentPageNum(), 0);
  }
  for (const auto &cell : page0) {
    EXPECT_FALSE(cell->isPlaying.load());
    EXPECT_EQ(cell->frameCount.load(), 8);
  }

  requests_.clear();
  // The streams side clears the mark once it has started a pane: read it as
  // the start is asked for.
  std::vector<bool> autoChangeAtStart;
  m.paneStreamRequestsForTests = [&](bool start, const Cells &cells) {
    requests_.push_back({start, cells});
    if (start)
      for (const auto &cell : cells) autoChangeAtStart.push_back(cell->isAutoChangeStream.load());
  };
  EXPECT_TRUE(m.jumpNextPage(1));
  EXPECT_EQ(m.getSelectLiveCell(), page1[0]);
  EXPECT_EQ(m.oldIndexPath.load(), 4);
  EXPECT_EQ(m.getCachePageCellList(), page1);
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_EQ(requests_[0].cells, page0);
  EXPECT_TRUE(requests_[1].start);
  EXPECT_EQ(requests_[1].cells, page1);
  EXPECT_EQ(autoChangeAtStart, std::vector<bool>(page1.size(), true));
}

TEST_F(LivePanes, SelectionFallsBackToTheFirstPane) {
  auto &m = makeModel(4);
  ASSERT_TRUE(m.selectLiveCellWithIndex(2));
  EXPECT_EQ(m.getSelectIndex(), 2);
  EXPECT_FALSE(m.selectLiveCellWithIndex(4));
  EXPECT_FALSE(m.selectLiveCellWithIndex(-1));
  EXPECT_EQ(m.getSelectIndex(), 2);
  // The selected pane replaced: pane 0.
  Cells fresh;
  for (int i = 0; i < 4; ++i) fresh.push_back(std::make_shared<ZQLiveCellBean>());
  m.resetObjectsFromArray(fresh);
  EXPECT_EQ(m.getSelectIndex(), 0);
  EXPECT_EQ(m.selectLiveCell(), fresh[0]);
  // No panes at all: 0, and nothing selected.
  m.resetObjectsFromArray({});
  EXPECT_EQ(m.getSelectIndex(), 0);
  EXPECT_EQ(m.selectLiveCell(), nullptr);
  EXPECT_FALSE(m.selectLiveCellIsDemo());
  EXPECT_EQ(m.getSelectLiveCellDVRType(), 0);
  EXPECT_FALSE(m.saveSelectLiveCellLiveStream(1));
}

TEST_F(LivePanes, PageCacheAndExchange) {
  auto &m = makeModel(4);
  const Cells cells = m.getLiveCellList();
  EXPECT_EQ(m.getCachePageCellList(), cells);
  m.exchangeLiveCellAtIndex(0, 3);
  Cells swapped = cells;
  std::swap(swapped[0], swapped[3]);
  EXPECT_EQ(m.getLiveCellList(), swapped);
  EXPECT_EQ(m.getCachePageCellList(), swapped);  // marked stale, recomputed
  m.exchangeLiveCellAtIndex(0, 4);
  m.exchangeLiveCellAtIndex(-1, 2);
  EXPECT_EQ(m.getLiveCellList(), swapped);
  EXPECT_EQ(m.getCachePageCellList(), swapped);
  // Replacing the list (as binding does) leaves the cache as it was.
  m.resetObjectsFromArray(cells);
  EXPECT_EQ(m.getCachePageCellList(), swapped);
  m.clearCachePageCellList();
  EXPECT_EQ(m.getCachePageCellList(), cells);
}

TEST_F(LivePanes, Subsets) {
  addDevice("pd", 1);
  auto &m = makeModel(4);
  m.bindLiveCellWithChannelInfo(channel("pd", 5), 1);
  m.bindLiveCellWithChannelInfo(channel("pd", 6), 3);
  const Cells cells = m.getLiveCellList();
  EXPECT_EQ(m.getStuffCellNum(), 2);
  EXPECT_EQ(m.getAllStuffCell(), (Cells{cells[1], cells[3]}));
  const auto channels = zq_live::ZQLiveModel::channelListFromCellList(cells);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[1]->channelDetailInfo()->channelIndex(), 6);
  const auto flags = m.channelFlagListFromLiveCellList();
  ASSERT_EQ(flags.size(), 4u);
  EXPECT_EQ(flags[0]->deviceId(), "");
  EXPECT_EQ(flags[0]->channelDetailInfo()->channelIndex(), 0);
  EXPECT_EQ(flags[3]->deviceId(), "pd");
  EXPECT_EQ(flags[3]->channelDetailInfo()->channelIndex(), 6);
  EXPECT_NE(flags[3], cells[3]->channelInfo);
  EXPECT_EQ(zq_live::ZQLiveModel::firstArray(cells, {cells[2], cells[0]}),
            (Cells{cells[1], cells[3]}));
  cells[3]->hasStreamData = true;
  EXPECT_EQ(m.getPlayingCellList(), Cells{cells[3]});
}

TEST_F(LivePanes, TheSelectedPanesDeviceAndItsStreamType) {
  const Device camera = addDevice("cam");
  const Device nvr = addDevice("nvr", 1);
  const Device demo = addLanDevice(77, true);
  ASSERT_EQ(demo->deviceId(), "77");
  auto &m = makeModel(4);
  m.bindLiveCellWithChannelInfo(channel("cam", 1), 0);
  m.bindLiveCellWithChannelInfo(channel("nvr", 1), 1);
  m.bindLiveCellWithChannelInfo(channel("77", 1), 2);

  m.selectLiveCellWithIndex(2);
  EXPECT_TRUE(m.selectLiveCellIsDemo());
  EXPECT_FALSE(m.saveSelectLiveCellLiveStream(1));
  m.selectLiveCellWithIndex(1);
  EXPECT_FALSE(m.selectLiveCellIsDemo());
  EXPECT_EQ(m.getSelectLiveCellDVRType(), 1);
  EXPECT_TRUE(m.saveSelectLiveCellLiveStream(1));  // answers at once, stores nothing
  m.selectLiveCellWithIndex(0);
  store_.writeCloudDeviceLiveStreamType(2, *camera);  // a cloud device's choice lives there
  EXPECT_TRUE(m.saveSelectLiveCellLiveStream(1));
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(camera->liveStreamType(), 1);
  EXPECT_EQ(store_.readCloudDeviceLiveStreamWithDeviceInfo(*camera), 1);
  EXPECT_EQ(nvr->liveStreamType(), 4);

  // A LAN camera: its row holds the choice; the channel store's channels of
  // the device take it.
  const Device lan = addLanDevice(91);
  lan->localDeviceInfo()->liveStreamType = 2;
  auto stored = channel("91", 4);
  auto *channels = ZQChannelInfoManger::shareInstance();
  channels->addOrUpdateChannelInfo(stored);
  m.bindLiveCellWithChannelInfo(channel("91", 4), 3);
  m.selectLiveCellWithIndex(3);
  EXPECT_TRUE(m.saveSelectLiveCellLiveStream(3));
  platform::DispatchQueue::global()->waitUntilEmpty();
  EXPECT_EQ(lan->liveStreamType(), 3);
  EXPECT_EQ(stored->previewInfoBean()->liveStreamType(), 3);
  channels->deleteChannelInfoListByDeviceId("91");
}

TEST_F(LivePanes, CancellingTheFavouritesWithoutAGroup) {
  auto &m = makeModel(4);
  EXPECT_EQ(m.currentFavorites(), nullptr);
  EXPECT_TRUE(m.cancelCurrentFavorites());
}

}  // namespace live_model_test
