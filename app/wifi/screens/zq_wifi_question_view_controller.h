#pragma once
// The troubleshooting page of the older set-up flow, presented modally with
// a question type: the causes and remedies of that type as one block of
// text, and for the camera-state question a button saying the camera has
// been reset. Both that button and the close button only dismiss the page.

#include <QPushButton>
#include <QTextEdit>

#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_wifi.h"
#include "app/wifi/screens/zq_wifi_older_flow_page.h"
#include "app/wifi/zq_wifi_question_page.h"

class ZQWifiQuestionViewController : public ZQWiFiOlderFlowPage,
                                     public ZQOpensWith<ZQWifiQuestionInput> {
  Q_OBJECT

 public:
  explicit ZQWifiQuestionViewController(QWidget *parent = nullptr);

  // Read once, when the text is made (the first layout pass).
  void openWith(const ZQWifiQuestionInput &input) override {
    questionViewType_ = static_cast<qulonglong>(input.question);
  }
  qulonglong questionViewType() const { return questionViewType_; }
  bool isLandSpace = false;

  QTextEdit *questionAnwserView = nullptr;
  QPushButton *recoverButton = nullptr;

  void onCloseVC();
  void onRecoverBtnClick();
  static QString devAbnormalAnwser();
  static QString unfindWiFiAnwser();
  static QString scanFailedAnwser();
  static QString autoAddFailedAnwser();
  void setFrameWithIsLand(bool landscape);

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void onBack() override { onCloseVC(); }

 private:
  void makeElements();
  qulonglong questionViewType_ = 0;
};
