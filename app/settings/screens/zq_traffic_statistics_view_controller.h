#pragma once
// The traffic statistics screen: what the app received over mobile data and
// over Wi-Fi today, this month and in all, and a button that clears the
// figures after a confirmation. Opened under "ZQTrafficStatisticsViewController".

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

#include "app/kit/screens/zq_base_view_controller.h"
#include "app/settings/zq_network_traffic_dao.h"

// The screen's insets from the window's edges in one orientation.
struct ZQTrafficStatisticsInsets {
  int navigationHeight = 64;
  int left = 0, right = 0, bottom = 0;
  bool operator==(const ZQTrafficStatisticsInsets &o) const {
    return navigationHeight == o.navigationHeight && left == o.left && right == o.right &&
           bottom == o.bottom;
  }
  // `modePixelSize` of the main screen (none when unknown: not notched);
  // `orientation` numbered as the screens do (1, 2 portrait; 3, 4
  // landscape). Nothing for another orientation.
  static std::optional<ZQTrafficStatisticsInsets> forScreen(std::optional<QSize> modePixelSize,
                                                            int orientation);
};

class ZQTrafficStatisticsViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQTrafficStatisticsViewController(QWidget *parent = nullptr);
  ~ZQTrafficStatisticsViewController() override;

  // The store the figures come from; null: the app's own.
  static void useStore(std::shared_ptr<zqsettings::ZQNetworkTrafficDao> store);

  QLabel *todayMobileTrafficLabel = nullptr;
  QLabel *monthMobileTrafficLabel = nullptr;
  QLabel *allMobileTrafficLabel = nullptr;
  QLabel *todayWifiTrafficLabel = nullptr;
  QLabel *monthWifiTrafficLabel = nullptr;
  QLabel *allWifiTrafficLabel = nullptr;
  QLabel *tipLabel = nullptr;
  QPushButton *clearDataButton = nullptr;
  // The confirmation while it is up.
  QPointer<QMessageBox> clearAlert;
  // The insets last laid out.
  ZQTrafficStatisticsInsets insets;

  void onClearDataButtonClick();
  // 1 clears the table; 0 (cancel) leaves it.
  void alertViewClickedButtonAtIndex(int index);
  void onTrafficChanged(const platform::Notification &notification);

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  struct Section {
    QLabel *heading = nullptr;
    std::vector<QLabel *> captions;
    std::vector<QLabel *> figures;
  };
  Section makeSection(const char *heading, const char *objectPrefix);
  std::shared_ptr<zqsettings::ZQNetworkTrafficDao> store() const;
  QWidget *content_ = nullptr;
  Section mobile_, wifi_;
  std::vector<platform::ObserverToken> trafficObservers_;
};
