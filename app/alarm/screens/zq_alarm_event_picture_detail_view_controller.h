#pragma once
// The full-screen pager of alarm pictures: one page per event (or per
// snapshot item of one event), paged by drag (QScroller) or the arrow keys,
// each page zoomable; a top bar with back, a bottom bar with share, export
// to the album, the event's playback and its device snapshots, the two tabs
// of a two-picture event, and the one-time guide. The decisions are in
// app/alarm/zq_alarm_picture_pager_model.h.
//
// The screen owns and lays out its panels, one per concern: the pages and
// their pictures (zq_alarm_picture_detail_page_set_panel.h), the strip of
// page cells (_pages_panel.h), share and export (_share_panel.h), the two
// tabs (_tabs_panel.h), the playback button (_playback_panel.h) and the
// snapshots button (_snapshots_panel.h); their hosts are in the screen's
// source. The screen keeps what the opener hands it, the current page and
// picture, the bars and their layout in both orientations, the guide and
// the cells' delegate.

#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

#include "app/alarm/screens/zq_alarm_image_guide_view.h"
#include "app/alarm/screens/zq_alarm_picture_detail_page_set_panel.h"
#include "app/alarm/screens/zq_alarm_picture_detail_pages_panel.h"
#include "app/alarm/screens/zq_alarm_picture_detail_playback_panel.h"
#include "app/alarm/screens/zq_alarm_picture_detail_share_panel.h"
#include "app/alarm/screens/zq_alarm_picture_detail_snapshots_panel.h"
#include "app/alarm/screens/zq_alarm_picture_detail_tabs_panel.h"
#include "app/alarm/screens/zq_picture_collection_view_cell.h"
#include "app/alarm/zq_alarm_picture_fetch.h"
#include "app/alarm/zq_alarm_picture_pager_model.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_alarm.h"

namespace zq_alarm_picture_detail_hosts {
class PageSetHost;
class PagesHost;
}  // namespace zq_alarm_picture_detail_hosts

class ZQAlarmEventPictureDetailViewController : public ZQBaseViewController,
                                                public ZQPictureCollectionViewCellDelegate,
                                                public ZQOpensWith<ZQAlarmEventPictureDetailInput> {
  Q_OBJECT

 public:
  using Event = std::shared_ptr<ZQAlarmEventBean>;
  explicit ZQAlarmEventPictureDetailViewController(QWidget *parent = nullptr);
  ~ZQAlarmEventPictureDetailViewController() override;

  // ---- what the opener hands it (directly, or with ZQOpen's input)
  void openWith(const ZQAlarmEventPictureDetailInput &input) override;
  Event eventBean;
  zqalarm::ZQPagerItems alarmImageArray;
  int64_t currentIndex = 0;
  ZQPagerMode pictureModel = ZQPagerMode::Snapshots;
  std::vector<Event> sourceDataList;

  // ---- state
  bool isFirstEnter = false;
  QPointer<ZQAlarmImageGuideView> guideView;
  bool isLandSpace() const { return isLandSpace_; }
  const zqalarm::ZQPagerItem &currentImage() const { return currentImage_; }

  // ---- views
  QWidget *topNavigationView = nullptr;
  QWidget *gradientView = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *backButton = nullptr;

  // ---- the panels the screen owns and lays out, made with its views
  ZQAlarmPictureDetailPageSetPanel &pageSet() { return *pageSet_; }
  ZQAlarmPictureDetailPagesPanel &pages() { return *pages_; }
  ZQAlarmPictureDetailSharePanel &shareExport() { return *share_; }
  ZQAlarmPictureDetailTabsPanel &tabs() { return *tabs_; }
  ZQAlarmPictureDetailPlaybackPanel &playback() { return *playback_; }
  ZQAlarmPictureDetailSnapshotsPanel &snapshots() { return *snapshots_; }

  // ---- actions
  void onBackVC();
  // A tab's picture (null without pictures) is the current one, shown.
  void tabChosen(const zqalarm::ZQPagerItem *picture);

  // The fetch's calls (the app's unless a test replaces them).
  static zqalarm::ZQAlarmPictureFetchCalls &fetchCalls();

  // ---- the cells' delegate
  void tapCellForCell(ZQPictureCollectionViewCell *cell) override;
  void scrollViewBeginZoom() override;
  void collectionViewCellFinishDownloadImage(ZQPictureCollectionViewCell *cell,
                                             const QImage &picture) override;
  void onFacePictureButtonClick(int pictureIndex, const zqalarm::ZQPagerItems &pictures) override;

  bool gestureRecognizerShouldBegin(platform::ui::InteractivePopGesture *) override {
    return false;
  }
  bool takesEverySwipe() const override { return true; }

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  friend class zq_alarm_picture_detail_hosts::PageSetHost;
  friend class zq_alarm_picture_detail_hosts::PagesHost;

  void initMainWinthModel(ZQPagerMode mode);
  void updateCurrentPageDataWithIndex(int64_t index);
  void setFrame();
  void setLandFrame();
  void setBottomSubViewFrame();
  // What page `row` shows, into its cell.
  void configureCell(ZQPictureCollectionViewCell *cell, int64_t row);
  // The page a drag or a key settled on becomes the current one.
  void pageSettled(int64_t page);

  bool isLandSpace_ = false;
  zqalarm::ZQPagerItem currentImage_;
  std::unique_ptr<ZQAlarmPictureDetailPageSetPanel> pageSet_;
  std::unique_ptr<ZQAlarmPictureDetailPagesPanel> pages_;
  std::unique_ptr<ZQAlarmPictureDetailSharePanel> share_;
  std::unique_ptr<ZQAlarmPictureDetailTabsPanel> tabs_;
  std::unique_ptr<ZQAlarmPictureDetailPlaybackPanel> playback_;
  std::unique_ptr<ZQAlarmPictureDetailSnapshotsPanel> snapshots_;
};

void registerAlarmPictureDetailScreens();
