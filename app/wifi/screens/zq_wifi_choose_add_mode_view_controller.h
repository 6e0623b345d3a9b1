#pragma once
// The page that starts the older set-up flow: the camera scans a code on
// the screen, or the computer goes through the camera's access point. Each
// tap starts a new record with that add mode and opens the add-type page.
// No menu opens this page; it is reached by its identifier.

#include <QLabel>
#include <QPushButton>

#include "app/wifi/screens/zq_wifi_older_flow_page.h"
#include "app/wifi/zq_wifi_qr_code_page.h"

class ZQWiFiChooseAddModeViewController : public ZQWiFiOlderFlowPage {
  Q_OBJECT

 public:
  explicit ZQWiFiChooseAddModeViewController(QWidget *parent = nullptr);

  bool isLandSpace = false;

  struct Row {
    QWidget *bgView = nullptr;
    QLabel *img = nullptr, *title = nullptr, *subTitle = nullptr, *rightImg = nullptr;
    QPushButton *btn = nullptr;
  };
  Row devScan, apHotspot;

  void onDeviceScanAddClicked();
  void onApHotspotAddClicked();
  void jumpToAddTypeVCWithWiFiAddInfo(const ZQWiFiAddInfo &info);
  void setFrameWithIsLand(bool landscape);

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void onBack() override;

 private:
  void makeElements();
  Row makeRow(const char *prefix, const char *image, const char *titleKey, const char *subKey);
  void placeRow(const Row &row, const ZQWiFiChooseAddModeRowFrames &frames);
};

void registerWifiChooseAddModeScreen();
