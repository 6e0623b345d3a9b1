#pragma once
// The firmware versions of a recorder's channels: each channel's name and
// version, a red dot and an arrow on those with newer firmware, and a tap on
// such a row opens the channel's firmware version page. The opener sets
// `channelArray` (setChannelArray(), or opens the screen with
// ZQOpen(ZQUpgradeChannelVersionInput)) before the view loads; the list is not changed afterwards,
// but each row is filled from its channel's record whenever it is shown.

#include <QLabel>
#include <memory>
#include <vector>

#include "app/config/zq_firmware_version_page.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_config.h"
#include "platform/ui/table_view.h"

class ZQUpGardeManager;

class ZQUpgradeChannelVersionTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "upgradeChannelVersionTableViewCell";
  explicit ZQUpgradeChannelVersionTableViewCell(QWidget *parent = nullptr);

  void setChannelInfo(std::shared_ptr<ZQChannelInfoBean> channel);
  const std::shared_ptr<ZQChannelInfoBean> &channelInfo() const { return channelInfo_; }

  QLabel *channelImageView = nullptr;
  QLabel *redPoint = nullptr;
  QLabel *channelName = nullptr;
  QLabel *channelVersion = nullptr;
  QLabel *nextPage = nullptr;

 private:
  std::shared_ptr<ZQChannelInfoBean> channelInfo_;
};

class ZQUpgradeChannelVersionViewController : public ZQBaseViewController,
                                              public platform::ui::TableViewDataSource,
                                              public platform::ui::TableViewDelegate,
                                              public ZQOpensWith<ZQUpgradeChannelVersionInput> {
  Q_OBJECT

 public:
  using Channel = std::shared_ptr<ZQChannelInfoBean>;
  static constexpr int kRowHeight = 67;

  explicit ZQUpgradeChannelVersionViewController(QWidget *parent = nullptr);

  void setChannelArray(std::vector<Channel> channels) { channelArray = std::move(channels); }
  void openWith(const ZQUpgradeChannelVersionInput &input) override {
    setChannelArray(input.channels);
  }
  // The manager handed to the version pages it opens (the shared one when unset).
  void setUpgradeManager(ZQUpGardeManager *manager) { upgradeManager_ = manager; }

  std::vector<Channel> channelArray;
  platform::ui::TableView *deviceTableView = nullptr;

  void onNavgationBackClick();

  int numberOfRowsInSection(platform::ui::TableView *, int) override {
    return static_cast<int>(channelArray.size());
  }
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath path) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return kRowHeight;
  }
  int heightForHeaderInSection(platform::ui::TableView *, int) override { return 1; }
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath path) override;

 protected:
  void initViews() override;
  void loadData() override;
  void viewDidLayoutSubviews() override;

 private:
  ZQUpGardeManager *upgradeManager_ = nullptr;
};
