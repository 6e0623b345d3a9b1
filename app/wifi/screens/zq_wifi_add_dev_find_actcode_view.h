#pragma once
// Where the camera's registration code is: a line of text and a picture of
// the label, above one another in portrait and side by side in landscape.
// No buttons, no delegate, no model.

#include <QLabel>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/zq_wifi_setup_step_layouts.h"

class ZQWiFiAddDevFindActcodeView : public ZQWiFiAddDevBaseView {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevFindActcodeView(QWidget *parent = nullptr);
  static ZQWiFiAddDevFindActcodeView *wifiFindActcodeView();

  QLabel *remindLab() const { return remindLab_; }
  QLabel *remindImg() const { return remindImg_; }
  static QString remindImgName() { return QStringLiteral("actCode_example"); }

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  ZQWiFiFindActcodeLayout layoutNow() const;

  QLabel *remindLab_;
  QLabel *remindImg_;
};
