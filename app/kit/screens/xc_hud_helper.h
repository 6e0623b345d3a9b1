#pragma once
// Short-lived progress and message boxes over a window or a view. The
// instance operations manage one HUD (`hud`); the class operations each make
// their own.

#include <QPixmap>
#include <QPointer>
#include <QString>

#include "app/kit/screens/zq_hud_view.h"

class XCHudHelper {
 public:
  static XCHudHelper *sharedInstance();

  QPointer<ZQHudView> hud;  // the HUD the instance operations manage

  void showHudOnWindow(const QString &caption, const QPixmap &image, bool acitivity,
                       double autoHideTime);
  void showHudAcitivityOnWindow();
  void showHudOnView(QWidget *view, const QString &caption, const QPixmap &image, bool acitivity,
                     double autoHideTime);
  void setCaption(const QString &caption);
  void hideHud();
  void hideHudAfter(double seconds);

  // Each answers the HUD it made (null without a window to show it on).
  static ZQHudView *show(const QString &text, const std::string &icon, QWidget *view);
  static ZQHudView *showSuccess(const QString &text, QWidget *view = nullptr);
  static ZQHudView *showError(const QString &text, QWidget *view = nullptr);
  static ZQHudView *showMessage(const QString &text);
  static ZQHudView *showMessage(const QString &text, QWidget *view);
  static void hideHUD();

 private:
  void showOn(QWidget *target, bool removeOnHide, const QString &caption, const QPixmap &image,
              double autoHideTime);
};
