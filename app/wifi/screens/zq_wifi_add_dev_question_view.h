#pragma once
// The troubleshooting page's body: the four hints, one a line, in a
// read-only text view filling the screen under the step header.

#include <QTextEdit>

#include "app/wifi/screens/zq_wifi_add_dev_base_view.h"
#include "app/wifi/zq_wifi_setup_step_layouts.h"

class ZQWiFiAddDevQuestionView : public ZQWiFiAddDevBaseView {
  Q_OBJECT
 public:
  explicit ZQWiFiAddDevQuestionView(QWidget *parent = nullptr);
  static ZQWiFiAddDevQuestionView *wifiQuestionView();

  QTextEdit *remindTextView() const { return remindTextView_; }
  // The four hints joined by line feeds, none after the last.
  static QString questionAnswer();

 protected:
  void makeSubsViewsConstraints() override;
  void makeVerticalOffsetConstraints() override;

 private:
  QTextEdit *remindTextView_;
};
