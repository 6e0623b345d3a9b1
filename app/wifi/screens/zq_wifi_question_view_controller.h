#pragma once
// The troubleshooting page of the older set-up flow, presented modally with
// a question type: the causes and remedies of that type as one block of
// text, and for the camera-state question a button saying the camera has
// been reset. Both that button and the close button only dismiss the page.

#include <QPushButton>
#include <QTextEdit>

#include "app/wifi/screens/zq_wifi_older_flow_page.h"
#include "app/wifi/zq_wifi_question_page.h"

class ZQWifiQuestionViewController : public ZQWiFiOlderFlowPage {
  Q_OBJECT
  Q_PROPERTY(qulonglong questionViewType READ questionViewType WRITE setQuestionViewType)

 public:
  explicit ZQWifiQuestionViewController(QWidget *parent = nullptr);

  // Read once, when the text is made (the first layout pass).
  void setQuestionViewType(qulonglong type) { questionViewType_ = type; }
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
