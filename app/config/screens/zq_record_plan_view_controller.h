#pragma once
// The record plan editor of one recorder channel (or camera), or of chosen
// channels of a recorder: the type and days (and channels) rows with their
// summaries, each opening a choice sheet from the bottom, and the save
// after the overwrite confirmation. The choices live in ZQRecordPlanModel;
// the save writes every chosen channel through zqWriteRecordPlan on a
// global queue and fails when any channel's write failed. The opener sets
// `data`, `timeCheckArray` and `recordType` (and `channelBean` for a
// camera's row without channel children) before the view loads, with
// ZQOpen(ZQRecordPlanInput).

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <memory>
#include <vector>

#include "app/config/zq_record_plan_model.h"
#include "app/config/zq_remote_config_rules.h"
#include "app/devices/ra_data_object.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"

class ZQRecordPlanViewController : public ZQBaseViewController,
                                   public ZQOpensWith<ZQRecordPlanInput> {
  Q_OBJECT

 public:
  explicit ZQRecordPlanViewController(QWidget *parent = nullptr);

  RADataObject::Node data;
  std::vector<int32_t> timeCheckArray = std::vector<int32_t>(7, 0);
  int32_t recordType = -1;
  std::shared_ptr<ZQDeviceInfoBean> deviceInfo;
  std::shared_ptr<ZQChannelInfoBean> channelBean;
  void openWith(const ZQRecordPlanInput &input) override {
    data = input.node;
    timeCheckArray = input.days;
    recordType = input.recordType;
    channelBean = input.channel;
    daysDiffer = input.daysDiffer;
    typesDiffer = input.typesDiffer;
  }
  bool daysDiffer = false, typesDiffer = false;
  ZQRecordPlanModel model;
  uint64_t type = 0;  // the open menu
  bool isChinese = false;

  QWidget *channelView = nullptr;
  QWidget *recordTypeView = nullptr;
  QWidget *recordTimeView = nullptr;
  QLabel *channelDetailLabel = nullptr;
  QLabel *recordTypeDetailLabel = nullptr;
  QLabel *recordTimeDetailLabel = nullptr;
  QPushButton *saveButton = nullptr;
  QWidget *menuListBgView = nullptr;
  QWidget *menuListView = nullptr;
  QLabel *menuListTitleLabel = nullptr;
  QScrollArea *menuListTableView = nullptr;
  QPushButton *confirmButton = nullptr;
  // The sheet's rows as shown: each row's check button.
  std::vector<QPushButton *> menuRowButtons;

  // A node of a channel (or a camera given its channel) edits one channel.
  bool editsOneChannel() const;
  void openMenu(uint64_t menu);
  void dismissMenuListSelectView();
  void seletedButton(size_t row);
  void refreshView();
  void saveConfigButtonOnClick();
  // The overwrite confirmation's answer (1: "继续").
  void alertViewClickedButtonAtIndex(int index);

 protected:
  void loadData() override;
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  QWidget *makeRow(const char *key, QLabel *&detail, uint64_t menu);
  // A failed save's toast: the code and, when only some channels refused,
  // their names.
  QString failureText(const ZQRecordPlanWrite &write, size_t written) const;
  void refreshMenuListView();
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
