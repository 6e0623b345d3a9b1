#pragma once
// The live screen's alarm-output panel: the checks before the device is
// asked, the outputs of the selected pane's device (all of a camera's or an
// access-control device's, a recorder's of the pane's channel only), the
// sheet at the bottom of the screen with one switch row per output, and its
// re-layout on rotation. Main thread only.

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/live/zq_live_screen_state.h"
#include "app/alarm/screens/zq_alarm_out_table_view_cell.h"
#include "app/foundation/zq_alarm_out_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "platform/ui/table_view.h"
#include "app/live/screens/zq_live_panel_commands.h"

namespace zq_live {
class ZQLiveModel;
}

class ZQLiveAlarmOutPanel : public platform::ui::TableViewDataSource,
                            public platform::ui::TableViewDelegate,
                            public ZQLiveAlarmOutCommands {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using Outputs = std::vector<ZQAlarmOutBean>;
  using Query = std::function<void(const Device &, std::function<void(std::optional<Outputs>)>)>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the panel covers; the sheet is its child.
    virtual QWidget *panelParent() = 0;
    virtual zq_live::ZQLiveModel *liveModel() = 0;
    virtual void addPanelTapRecognizer(QWidget *background, std::function<void(QPoint)> action) = 0;
  };

  ZQLiveAlarmOutPanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                      const ZQLivePanelLinks &links);
  ~ZQLiveAlarmOutPanel() override;

  // The bar's alarm-output button.
  void onAlarmOutButtonClick() override;
  // Lays the open sheet out again for the screen's orientation now.
  void reloadRotationAlarmOutView() override;
  // A recorder's output switched in a row; false when the write failed.
  bool alarmOutButtonWithBean(const std::shared_ptr<ZQAlarmOutBean> &bean);
  void dismissAlarmOutSelectView();

  // Asks the device for its outputs (the device manager's query unless a
  // test puts another here); no list on failure.
  Query alarmOutQuery_;

  // The outputs listed and the sheet's views, null while it is closed.
  std::vector<std::shared_ptr<ZQAlarmOutBean>> chlAlarmOutList;
  QPointer<QWidget> alarmOutBgView, alarmOutView;
  QPointer<QLabel> alarmOutTitleLabel, imageViewSeparte, cancelSeparte;
  // Over the table when the device reports no output.
  QPointer<QLabel> noAlarmOutLabel;
  QPointer<QPushButton> cancelButton;
  QPointer<platform::ui::TableView> alarmOutTableView;

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *table,
                              platform::ui::IndexPath indexPath) override;

 private:
  // The bar's button is on: a press then closes rather than opens.
  bool alarmOutButtonOn_() const;
  void loadAlarmOutView();
  void layoutAlarmOutView_(bool animateIn);
  void removeAlarmOutViewAction(QPoint locationInBackground);

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  std::unique_ptr<ZQAlarmOutTableViewCellDelegate> rowDelegate_;
  // The query's answer finds a destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
