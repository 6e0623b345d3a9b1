#pragma once
// The alarm events screen, one of the side menu's home screens: the
// engine's newest events through the filters, newest first; edit mode for
// marking read, sharing and deleting several rows; the bar asking to allow
// notifications; the new-event notice; the entry to the push settings. Its
// decisions are ZQAlarmEventsListModel's (app/alarm).
//
// The screen owns and lays out its panels, one per concern: the list
// (zq_alarm_events_list_panel.h), the rows' actions into other screens
// (_row_actions_panel.h), edit mode (_edit_panel.h), deleting
// (_delete_panel.h), the filter bar (_filter_bar_panel.h), the new-event
// notice (_notice_panel.h), refreshing (_refresh_panel.h) and the bar
// asking to allow notifications (_remind_panel.h). Their hosts are in
// zq_alarm_events_manager_view_controller_panels.cpp, the layout pass in
// _view_controller_layout.cpp; the screen keeps the list model, its life
// cycle and the push settings entry.

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/alarm/screens/zq_alarm_events_delete_panel.h"
#include "app/alarm/screens/zq_alarm_events_edit_panel.h"
#include "app/alarm/screens/zq_alarm_events_filter_bar_panel.h"
#include "app/alarm/screens/zq_alarm_events_list_panel.h"
#include "app/alarm/screens/zq_alarm_events_notice_panel.h"
#include "app/alarm/screens/zq_alarm_events_refresh_panel.h"
#include "app/alarm/screens/zq_alarm_events_remind_panel.h"
#include "app/alarm/screens/zq_alarm_events_row_actions_panel.h"
#include "app/alarm/screens/zq_alarm_events_screen_services.h"
#include "app/alarm/zq_alarm_events_list_model.h"
#include "app/kit/screens/zq_base_home_view_controller.h"
#include "platform/foundation/notification_center.h"

class ZQAlarmEventsManagerViewController : public ZQBaseHomeViewController {
  Q_OBJECT
 public:
  static ZQAlarmEventsScreenServices &services();

  explicit ZQAlarmEventsManagerViewController(QWidget *parent = nullptr);
  ~ZQAlarmEventsManagerViewController() override;

  ZQAlarmEventsListModel &model() { return *model_; }
  bool isEdit() const { return model_->isEdit(); }
  // What the screen reaches, the test's entries over the app's.
  const ZQAlarmEventsScreenServices &screenServices() const { return s_; }

  // The panels the screen owns and lays out, made with it.
  ZQAlarmEventsListPanel &list() { return *list_; }
  ZQAlarmEventsRowActionsPanel &rowActions() { return *rowActions_; }
  ZQAlarmEventsEditPanel &edit() { return *edit_; }
  ZQAlarmEventsDeletePanel &deletes() { return *deletes_; }
  ZQAlarmEventsFilterBarPanel &filterBar() { return *filterBar_; }
  ZQAlarmEventsNoticePanel &noticePanel() { return *notice_; }
  ZQAlarmEventsRefreshPanel &refresh() { return *refresh_; }
  ZQAlarmEventsRemindPanel &remind() { return *remind_; }

  // The engine's list again through the filters, the bar and the list.
  void loadAlarmEventsFormLastAlarmEvents();
  // The title, the side menu's mark and the empty state.
  void updateAlarmStatus();
  // The layout pass over the panels, after any of them changed size.
  void layoutContent();

  // The push settings entry, under the list outside edit mode; one push
  // per appearance however often it is pressed.
  QPushButton *alarmSetting = nullptr;
  bool pushOneTime = true;
  void openAlarmSetting();

  QWidget *contenView = nullptr;
  // Layout values of the last pass.
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 0;
  int rightSpace = 0;
  int bottomSpace = 0;
  int tableViewbottomConstraint = 49;

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void makePanels();

  ZQAlarmEventsScreenServices s_;
  std::unique_ptr<ZQAlarmEventsListModel> model_;
  std::unique_ptr<ZQAlarmEventsRemindPanel> remind_;
  std::unique_ptr<ZQAlarmEventsFilterBarPanel> filterBar_;
  std::unique_ptr<ZQAlarmEventsNoticePanel> notice_;
  std::unique_ptr<ZQAlarmEventsRefreshPanel> refresh_;
  std::unique_ptr<ZQAlarmEventsListPanel> list_;
  std::unique_ptr<ZQAlarmEventsRowActionsPanel> rowActions_;
  std::unique_ptr<ZQAlarmEventsEditPanel> edit_;
  std::unique_ptr<ZQAlarmEventsDeletePanel> deletes_;
  std::vector<platform::ObserverToken> observers_;
};

void registerAlarmEventsScreens();
