#pragma once
// The linked-channel chooser: the channels an alarm input is linked to, one
// ticked row each, and the start of live view or playback of the ticked ones
// together (playback of at most 4). The ticks are
// ZQAlarmSelectedChannelsModel's (app/alarm/zq_alarm_selected_channels_model.h).
// Inputs, set before the view loads: `channelsArray`, `alarmTime`,
// `viewTypeMode` (what the ticked channels start), or ZQOpen's
// ZQAlarmSelectedChannelsInput.

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "app/alarm/zq_alarm_selected_channels_model.h"
#include "app/devices/screens/zq_selecte_channel_table_view_cell.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_alarm.h"

using ZQAlarmLinkedChannels = std::vector<std::shared_ptr<ZQChannelInfoBean>>;

class ZQAlarmSelectedChannelsViewController : public ZQBaseViewController,
                                              public platform::ui::TableViewDataSource,
                                              public platform::ui::TableViewDelegate,
                                              public ZQSelecteChannelTableViewCellDelegate,
                                              public ZQOpensWith<ZQAlarmSelectedChannelsInput> {
  Q_OBJECT

 public:
  using Channels = ZQAlarmLinkedChannels;
  // Hands the chosen channels to the live screen just made (the program
  // installs it: this library does not know the live screen's class).
  using LiveChannelsHandOff = std::function<void(platform::ui::ViewController *, const Channels &)>;
  static void setLiveChannelsHandOff(LiveChannelsHandOff handOff);
  // Opens live view or the recordings (from `time`) of the channels on
  // `nav`: what the play button does, and what the events list does for an
  // alarm with one linked channel.
  static void startChannelsOn(platform::ui::NavigationController *nav, const Channels &chosen,
                              bool playback, const QString &time, QSize bounds);

  explicit ZQAlarmSelectedChannelsViewController(QWidget *parent = nullptr);

  QString alarmTime;
  QLabel *navTitleLabel = nullptr;
  platform::ui::TableView *channelsTableView = nullptr;
  QPushButton *startPlayBtn = nullptr;
  int navViewHeight = 64;
  int tableViewLeft = 0;
  int tableViewRight = 0;
  // The limit alert while it is up.
  QPointer<QMessageBox> limitAlert;

  const Channels &channelsArray() const { return model_.channelsArray; }
  void setChannelsArray(const Channels &channels);
  ZQAlarmChannelsStart viewTypeMode() const { return model_.viewTypeMode; }
  void setViewTypeMode(ZQAlarmChannelsStart mode) { model_.viewTypeMode = mode; }
  void openWith(const ZQAlarmSelectedChannelsInput &input) override;
  const ZQAlarmSelectedChannelsModel &model() const { return model_; }

  void initNavTitleLabel();
  void initTableView();
  void updateStartPlayBtnState();
  void setCellSelectedBtn(QPushButton *button, int row);
  bool checkSelectedChannelCounts(bool adding);
  void onBackBtnClicked();
  void onPlayBtnClicked();

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;
  void onSelecteChannelSelectedBtnClicked(QPushButton *button,
                                          platform::ui::IndexPath indexPath) override;

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  void startChannels(const Channels &chosen);
  ZQAlarmSelectedChannelsModel model_;
  bool tableLoaded_ = false;
};

void registerAlarmSelectedChannelsScreens();
