#pragma once
// The push settings screen: one row per device whose alarm notification the
// user may switch, each switch showing the stored state, the limit alert
// when too many older devices of a large list would be on, and the button
// to the advanced alarm settings. Its decisions are ZQPushSettingModel's
// (app/alarm/zq_push_setting_model.h).

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "app/alarm/screens/zq_alarm_setting_cells.h"
#include "app/alarm/zq_push_setting_model.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_home_view_controller.h"

class ZQPushSettingViewController : public ZQBaseHomeViewController,
                                    public ZQVideoRowTableViewCellDelegate,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate {
  Q_OBJECT
 public:
  using Device = ZQPushSettingModel::Device;
  // What every new screen reaches; tests replace it (empty: the app's).
  static ZQPushSettingServices &services();

  explicit ZQPushSettingViewController(QWidget *parent = nullptr);

  platform::ui::TableView *pushTableView = nullptr;
  QLabel *noPushDevicesView = nullptr;
  QLabel *noPushDevicesLabel = nullptr;
  QPushButton *advanceSettingButtong = nullptr;
  QPushButton *backButton = nullptr;
  QWidget *contentView = nullptr;
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 0;
  int bottomSpace = 0;
  // The limit alert while it is up.
  QPointer<QMessageBox> limitAlert;

  ZQPushSettingModel &model() { return *model_; }
  bool pushOneTime() const { return model_->pushOneTime; }

  void loadDeviceList();
  bool isPushStateWithIndex(int row) const { return model_->isPushStateWithIndex(row); }
  void setPushStateWithIndex(int row);
  void showCloseUnsupportCloudAlarmDeviceAlartWithPreCloseDevice(const Device &preClose,
                                                                 const Device &preOpen);
  void switchButtonChangeWithIndexPath(platform::ui::IndexPath indexPath) override;
  void popBack();
  void advanceSetting();

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;

 protected:
  void initViews() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  void flipDevice(const Device &device);
  void showEmptyState();
  std::unique_ptr<ZQPushSettingModel> model_;
};

// The space the bottom bars leave: 34 portrait or 21 landscape on a notched
// phone, 20 on a large tablet, else 0.
int zqAlarmBottomSpace(const QWidget *widget);
// An alert whose long lines wrap to a phone's width instead of widening it.
class ZQWrappedMessageBox : public ZQAlertController {
 public:
  static constexpr int kTextWidth = 270;
  ZQWrappedMessageBox(const QString &message, QWidget *parent);

 protected:
  bool event(QEvent *event) override;

 private:
  void wrap();
  QPointer<QLabel> label_;
  bool wrapping_ = false;
};

void registerPushSettingScreens();
