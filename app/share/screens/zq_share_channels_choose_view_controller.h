/*
 * Lists a recorder and its channels in a table that the screen feeds and listens to itself. The
 * device reaches the model through openWith, row contents come from the model, and channel lists
 * and cloud refreshes go through Services, so a test can swap both out.
 */
#pragma once
// "ZQShareChannelsChooseViewController": a recorder and its channels; a
// tap opens the share screen for the whole recorder or for that channel.

#include <QLabel>
#include <functional>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/share/zq_share_channels_choose.h"
#include "platform/ui/table_view.h"

class ZQShareChannelsChooseViewController : public ZQBaseViewController,
                                            public platform::ui::TableViewDataSource,
                                            public platform::ui::TableViewDelegate,
                                            public ZQOpensWith<ZQShareChannelsChooseInput> {
  Q_OBJECT

 public:
  using Channels = std::vector<ZQShareChannelsChooseModel::Channel>;
  struct Services {
    std::function<Channels(const std::string &deviceId)> channelList;
    // Refreshes the device and its channels from the cloud; `done` on any
    // thread, whatever the result.
    std::function<void(const ZQShareChannelsChooseModel::Device &, std::function<void()> done)>
        refreshDevice;
    static Services app();
  };
  // A value supplies replacement services and nullopt withdraws them; the setting is static, so
  // whoever sets it must clear it again.
  static void setServicesForTests(std::optional<Services> services);

  explicit ZQShareChannelsChooseViewController(QWidget *parent = nullptr);
  // Replaces the device in the model and nothing else: no row is rebuilt and the table is not
  // reloaded here.
  void setShareDeviceInfo(ZQShareChannelsChooseModel::Device device) {
    model_.shareDeviceInfo = std::move(device);
  }
  void openWith(const ZQShareChannelsChooseInput &input) override {
    setShareDeviceInfo(input.device);
  }
  const ZQShareChannelsChooseModel &model() const { return model_; }

  QWidget *channelsChooseBgView = nullptr;
  platform::ui::TableView *channelsChooseTable = nullptr;
  int landScreenSideSpace = 0;
  // Reads false again once a refresh has ended, which is what a caller can wait on.
  bool isRefreshing = false;

  void headerRereshing();
  void onNavBackBtnClicked();

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath path) override;
  // Recorder and channel rows share one height, so 17 rows take 986 pixels and scroll on a
  // 667-high screen.
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return 58;
  }
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath path) override;

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;

 private:
  ZQShareChannelsChooseModel model_;
  Services services_;
  int navHight_ = 64, bgviewBottom_ = 0;
};

void registerShareChannelsChooseScreens();
