#pragma once
// The help page (a home screen, root of "HelpNavigationController") and the
// function-introduction page: rows that open the app's help pages (the
// theme's copy first) in the web screen, the device manual on the web and
// the feedback screen.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <string>

#include "app/kit/screens/zq_base_home_view_controller.h"
#include "app/kit/screens/zq_base_view_controller.h"

// Pushes the web screen with the help page `pageName` titled by the key
// `titleKey`; a page found nowhere only logs. False when nothing opened.
bool zqJumpHelpWebPage(platform::ui::ViewController *from, const char *titleKey,
                       const std::string &pageName);

// One tappable row: a title and an arrow on the right.
class ZQHelpEntryRow : public QPushButton {
  Q_OBJECT

 public:
  ZQHelpEntryRow(const QString &title, QWidget *parent);
  QLabel *titleLabel = nullptr;
  QLabel *arrowImageView = nullptr;
  // The arrow's right margin (10, or 54 in landscape on a notched phone).
  void setArrowRightMargin(int margin);
  static constexpr int kHeight = 49;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  int arrowRight_ = 10;
};

class ZQHelpViewController : public ZQBaseHomeViewController {
  Q_OBJECT

 public:
  explicit ZQHelpViewController(QWidget *parent = nullptr);

  QLabel *versionImage = nullptr;
  QScrollArea *scrollView = nullptr;
  ZQHelpEntryRow *faqView = nullptr;
  ZQHelpEntryRow *functionIntroduction = nullptr;
  ZQHelpEntryRow *customService = nullptr;
  ZQHelpEntryRow *deviceIntroduction = nullptr;
  ZQHelpEntryRow *feedbackView = nullptr;
  // 1000 puts the feedback entry right under the entries above the hidden
  // ones; lower leaves it under them.
  int feedbackViewTopPriority = 250;

  void jumpWebViewControllerWithTitle(const char *titleKey, const std::string &fileName);
  void onFaqButtonClick();
  void onFunctionIntroduceButtonClick();
  void onCustomServiceButtonClick();
  void onDeviceIntroduceButtonClick();
  void onFeedbackButtonClick();
  // The scroll content's height for the current screen and orientation.
  int scrollContentHeight() const;

 protected:
  void initViews() override;
  void initListener() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
};

class ZQFunctionIntroduceViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  explicit ZQFunctionIntroduceViewController(QWidget *parent = nullptr);

  // One row per topic, in the topics' order.
  std::vector<ZQHelpEntryRow *> rows;
  QScrollArea *scrollView = nullptr;

  void jumpWebViewControllerWithTitle(const char *titleKey, const std::string &fileName);
  // Runs the topic of that operation ("onLiveHelpButtonClick:").
  void onTopicButtonClick(const std::string &operation);

 protected:
  void initViews() override;
  void initListener() override;
  void viewDidLayoutSubviews() override;
};
