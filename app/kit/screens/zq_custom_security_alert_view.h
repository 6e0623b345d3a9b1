#pragma once
// The privacy consent dialog: a white panel centred over the dimmed screen
// with the title, the explanatory text, links to the service agreement and
// the privacy policy, and the buttons cancel and agree. Agree stores the
// consent, cancel ends the app; the links open their pages only with a
// network. The welcome screen and the first section screen show it.

#include <QSize>
#include <functional>

#include "app/kit/screens/zq_kit_alert_frame.h"

class QLabel;
class QPushButton;
class QTextEdit;

class ZQCustomSecurityAlertView : public ZQKitAlertFrame {
  Q_OBJECT

 public:
  // A new dialog sized to the screen (the key window) and centred on it.
  static ZQCustomSecurityAlertView *instanceView();
  // The frame is taken over by the screen's bounds; the panel is built.
  explicit ZQCustomSecurityAlertView(const QRect &frame, QWidget *parent = nullptr);

  // Called by agree, by the privacy-policy link and by the
  // service-agreement link, each with YES.
  std::function<void(bool)> rightButtonClickedBlock;
  std::function<void(bool)> policyButtonClickedBlock;
  std::function<void(bool)> serviceButtonClickedBlock;

  // The white panel holding the content.
  QWidget *view = nullptr;

  // Cancel: the consent is left as missing on the welcome section, and the
  // app ends.
  void onleftButtonClick();
  // Agree: the handler, then the consent is stored.
  void onRightButtonClick();
  void onServiceButtonClick();
  void onPolicyButtonClick();

  // The panel's width on a screen of `size`: the shorter side, at most 375,
  // less 50.
  static int panelWidthForScreen(QSize size);
  // The consent text for the interface language: traditional Chinese,
  // English or simplified Chinese.
  static QString consentText();
  static QString consentText(bool traditionalChinese, bool english);

  QLabel *titleLabel() const { return titleLabel_; }
  QTextEdit *textView() const { return textView_; }
  QPushButton *serviceButton() const { return serviceButton_; }
  QPushButton *policyButton() const { return policyButton_; }
  QPushButton *cancelButton() const { return cancelButton_; }
  QPushButton *agreeButton() const { return agreeButton_; }
  QWidget *separatorLine() const { return separator_; }

 protected:
  void initSubviews();
  QPushButton *createButtonWithTitle(const QString &title, int fontSize);
  static QSize getButtonTitleLengthWithButton(const QPushButton *button);
  // Re-centres the panel for the present size.
  void layoutSubviews();

  void fitPanel() override;
  void paintEvent(QPaintEvent *event) override;
  // Tab and Shift+Tab go round the dialog's four buttons, never to the
  // screen under it; shown, the dialog gives 同意 the focus.
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent *event) override;

 private:
  QPushButton *makeLinkButton(const QString &title, int x);
  QLabel *titleLabel_ = nullptr;
  QTextEdit *textView_ = nullptr;
  QPushButton *serviceButton_ = nullptr;
  QPushButton *policyButton_ = nullptr;
  QWidget *separator_ = nullptr;
  QPushButton *cancelButton_ = nullptr;
  QPushButton *agreeButton_ = nullptr;
};
