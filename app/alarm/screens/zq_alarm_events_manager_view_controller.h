#pragma once
// The alarm events screen, one of the side menu's home screens: the
// engine's newest events through the filters, newest first; edit mode for
// marking read, sharing and deleting several rows; the bar asking to allow
// notifications; the new-event notice; the entry to the push settings. Its
// decisions are ZQAlarmEventsListModel's (app/alarm).
//
// One class, one file per concern: the list, edit mode and actions here;
// the layout pass and the notice in zq_alarm_events_manager_layout.cpp.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/alarm/screens/zq_alarm_events_manager_table_view_cell.h"
#include "app/alarm/screens/zq_alarm_events_notice_panel.h"
#include "app/alarm/screens/zq_alarm_events_refresh_panel.h"
#include "app/alarm/screens/zq_alarm_events_remind_panel.h"
#include "app/alarm/screens/zq_alarm_filter_panel_view.h"
#include "app/alarm/zq_alarm_event_row_actions.h"
#include "app/alarm/zq_alarm_events_filter.h"
#include "app/alarm/zq_alarm_events_list_model.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/table_view.h"

class QMessageBox;

// What the screen reaches of the platform and the engine beyond the list;
// tests replace entries (unset entries fall back to the app's).
struct ZQAlarmEventsScreenServices {
  ZQAlarmEventsListServices list;
  // Whether the platform lets the app show some kind of notification; the
  // desktop always does, so the remind bar stays hidden there.
  std::function<bool()> notificationsAllowed;
  // Opens the app's page of the system settings (recorded on the desktop).
  std::function<void()> openSettings;
  // The manual query of every device; its end posts
  // "DEVICE_MANUAL_QUERY_HAS_NEW_ALARMEVENT".
  std::function<void()> manualQuery;
  // The cloud alarm settings fetch (logged in only); answers whether a
  // reply came.
  std::function<void(std::function<void(bool replied)>)> querySettings;
  std::function<bool()> isLogin;
  std::function<int()> networkStatus;
  // Shares one text (the system share sheet, anchored at `anchor`); the
  // desktop has none yet and records it.
  std::function<void(const std::string &text, QWidget *anchor)> share;
  // The device an event belongs to (null when it is gone).
  std::function<std::shared_ptr<ZQDeviceInfoBean>(const std::string &deviceId)> deviceByDeviceId;
  // A cloud event's device snapshots: looked up through the engine, then
  // downloaded; `done` on the main queue.
  std::function<void(const std::shared_ptr<ZQAlarmEventBean> &, std::function<void()> done)>
      prepareDevicePictures;

  static ZQAlarmEventsScreenServices app();
};

class ZQAlarmEventsManagerViewController : public ZQBaseHomeViewController,
                                           public ZQAlarmEventsManagerTableViewCellDelegate,
                                           public platform::ui::TableViewDataSource,
                                           public platform::ui::TableViewDelegate {
  Q_OBJECT
 public:
  static ZQAlarmEventsScreenServices &services();

  explicit ZQAlarmEventsManagerViewController(QWidget *parent = nullptr);
  ~ZQAlarmEventsManagerViewController() override;

  ZQAlarmEventsListModel &model() { return *model_; }
  // The filter bar's choices and search; its panels forward the user's
  // acts here, and a search's result becomes the shown list.
  ZQAlarmEventsFilter &filter() { return *filter_; }
  bool isEdit() const { return model_->isEdit(); }
  bool pushOneTime = true;

  platform::ui::TableView *tableView = nullptr;
  QWidget *contenView = nullptr;
  QPushButton *menuButton = nullptr;
  QPushButton *editButton = nullptr;
  QPushButton *shutDownButton = nullptr;
  QPushButton *alarmSetting = nullptr;
  QWidget *bottomView = nullptr;
  QPushButton *selectedAllButton = nullptr;
  QPushButton *readButton = nullptr;
  QPushButton *exportButton = nullptr;
  QPushButton *deleteButton = nullptr;
  QWidget *alarmFilterView = nullptr;
  QPushButton *deviceFilterButton = nullptr;
  QPushButton *alarmTypeFilterButton = nullptr;
  QPushButton *timeFilterButton = nullptr;
  // The open filter's overlay (a child of the screen over the list).
  ZQAlarmFilterPanelView *alarmFilterBgView = nullptr;
  void alarmInfoButtonClick();
  void deviceInfoButtonClick();
  void timeInfoButtonClick();
  // The bar buttons' looks from the filter.
  void updateFilterBar();
  QPointer<QMessageBox> deleteAlert;
  QPointer<QMessageBox> deleteAllAlert;

  // Layout values of the last pass.
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 0;
  int rightSpace = 0;
  int bottomSpace = 0;
  int tableViewbottomConstraint = 49;

  void loadAlarmEventsFormLastAlarmEvents();
  void updateAlarmStatus();
  void setBottomButtonImage();

  void onEditButtonClick(QObject *sender);
  void onSelectedAllButtonClick();
  void onRedButtonClick();
  void onExportButtonClick();
  void onDeleteButtonClick();
  void openAlarmSetting();

  void selectedCellWithIndexPath(const IndexPath &indexPath, bool isSelected) override;
  void deleteCellWithIndexPath(const IndexPath &indexPath) override;
  void tapSelectedWithIndexPath(const IndexPath &indexPath) override;
  // The row's actions mark its event read first.
  void startLiveWithIndexPath(const IndexPath &indexPath) override;
  void playbackWithIndexPath(const IndexPath &indexPath) override;
  void checkACSAlarmDetailWithIndexPath(const IndexPath &indexPath) override;
  void alarmImageWithIndexPath(const IndexPath &indexPath) override;
  // What the row actions reach (tests replace it; empty: the app's).
  static zqalarm::ZQAlarmRowActionCalls &rowActionCalls();

  // The panels the screen owns and lays out, made with it.
  ZQAlarmEventsRemindPanel &remind() { return *remind_; }
  ZQAlarmEventsNoticePanel &noticePanel() { return *notice_; }
  ZQAlarmEventsRefreshPanel &refresh() { return *refresh_; }
  // What the screen reaches, the test's entries over the app's.
  const ZQAlarmEventsScreenServices &screenServices() const { return s_; }

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  QMessageBox *confirmDelete();
  void answerDelete(QMessageBox *alert);
  void filterChanged();
  void initFilterBar();
  void layoutFilterBar();
  void startLinkage(int row, bool live);
  void openPager(const zqalarm::ZQRowPagerOpening &opening);
  // The gallery of the event's device snapshots, or the offline toast.
  void jumpToCatchImgListVCWithEventBean(const std::shared_ptr<ZQAlarmEventBean> &event);
  void syncFilterAfterDelete();
  void applyEditLook();
  void makePanels();

 public:
  // The layout pass over the panels, after any of them changed size.
  void layoutContent();

 private:
  ZQAlarmEventsScreenServices s_;
  std::unique_ptr<ZQAlarmEventsListModel> model_;
  std::unique_ptr<ZQAlarmEventsFilter> filter_;
  std::unique_ptr<ZQAlarmEventsRemindPanel> remind_;
  std::unique_ptr<ZQAlarmEventsNoticePanel> notice_;
  std::unique_ptr<ZQAlarmEventsRefreshPanel> refresh_;
  // Set while the list itself hands the filter new events, whose result it
  // takes itself.
  bool loadingFilter_ = false;
  std::vector<platform::ObserverToken> observers_;
};

void registerAlarmEventsScreens();
