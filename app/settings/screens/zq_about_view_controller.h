#pragma once
// The about page: the app's name and version over a column of rows (the
// version check, the guide video, the user-experience page, the privacy
// policy, the service agreement, the open-source licences), some of them
// hidden as the app ships. Five taps with one finger anywhere on the page
// ask whether to delete the app's log files.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

#include "app/kit/screens/zq_base_view_controller.h"

class ZQAboutViewController : public ZQBaseViewController {
  Q_OBJECT
 public:
  // The version text's build suffix.
  static constexpr const char *kBuildSuffix = " (Build 20210809)";
  // Taps further apart than this start the five over.
  static constexpr double kTapGapSeconds = 0.5;

  explicit ZQAboutViewController(QWidget *parent = nullptr);

  QScrollArea *scrollerview = nullptr;
  QLabel *appIcon = nullptr;
  QLabel *appNameLabel = nullptr;
  QLabel *banBenLabel = nullptr;
  QPushButton *versionUpgradeView = nullptr;
  QPushButton *guideVideoView = nullptr;
  QPushButton *experienceProgramView = nullptr;
  QPushButton *privacyView = nullptr;
  QPushButton *serviceView = nullptr;
  QPushButton *openSourceLicensesView = nullptr;
  QLabel *versionCheckRedPoint = nullptr;
  QLabel *versionCheckInfoLabel = nullptr;

  void onVersionUpgradeButtonClicked();
  void onUserGuideVideoButtonClicked();
  void onExperienceProgramButtonClicked();
  void onPrivacyButtonClicked();
  void onServiceButtonClicked();
  void onOpenSourceLicensesButtonClicked();
  void onClearFolderGestureRespond();
  void jumpWebViewControllerWithTitle(const QString &title, const QString &urlString);
  // The hidden gesture's counter: one tap at the clock's present time.
  void countTap();

  // "%@ %@%@" of the localised "版本", the version and the build suffix.
  static QString versionText(const std::string &version);

 protected:
  void initViews() override;
  void viewDidLayoutSubviews() override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  unsigned supportedInterfaceOrientations() const override {
    return platform::ui::kMaskAllButUpsideDown;
  }

 private:
  QPushButton *addRow(QWidget *column, const char *objectName, const char *titleKey, bool shown);
  QWidget *column_ = nullptr;
  int taps_ = 0;
  double lastTap_ = -1;
};
