#pragma once
// The app lock's choice screen: no lock, a numeric code or a gesture
// pattern, and the row that resets the secret of the kind in use. The
// settings screen has asked for the secret before this screen opens.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/kit/screens/zq_app_lock_screen.h"

class ZQPasswordProtectionViewController : public ZQAppLockScreen {
  Q_OBJECT

 public:
  explicit ZQPasswordProtectionViewController(QWidget *parent = nullptr);

  QPushButton *noPsdButton = nullptr;
  QPushButton *textPsdButton = nullptr;
  QPushButton *geustPsdButton = nullptr;
  QWidget *reSetPsdView = nullptr;
  QLabel *reSetPsdLable = nullptr;
  QPushButton *reSetPsdButton = nullptr;

  void refreshView();
  void onClickNoneBtn();
  void onTextPsdClick();
  void onGuestPsdClick();
  void reSetPsdClick();
  // Back to the settings screen below, wherever it is in the stack.
  void onNavigationBackButtonClick();

 protected:
  void initViews() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

 private:
  QPushButton *addKindRow(const char *objectName, const char *titleKey, int index);
  template <class Input>
  void push(const Input &input);
  QWidget *rows_ = nullptr;
};
