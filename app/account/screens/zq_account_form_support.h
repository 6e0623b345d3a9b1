#pragma once
// The pieces the sign-up and password-recovery screens share: their rows
// and buttons, the phone field's typing rule, the settings store and clock
// they read, and the fresh login screen both flows end on.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "app/account/zq_account_kind.h"

class ZQAppStorage;
namespace platform::ui {
class NavigationController;
class ViewController;
}  // namespace platform::ui

// The flows' Next, check and OK buttons: theme colour, grey when disabled,
// round ends; they start disabled.
void zqStyleAccountButton(QPushButton *button);
// A field on a white row with the app's placeholder key.
QLineEdit *zqAccountField(QWidget *parent, const char *placeholderKey);
// Places `w` as a row of `height` points at `top`, 15 points from either side.
void zqPlaceRow(QWidget *w, int top, int height = 50);

ZQAppStorage &zqAccountScreensStorage();
// Whole seconds since 1970 on the platform clock.
int64_t zqAccountNow();
// The kind for the app model read afresh.
ZQAccountKind zqCurrentAccountKind(bool isEmailType);

std::string zqText(const QLineEdit *field);
std::string zqText(const QLabel *label);

// The phone field of the first steps: only the digits 0 to 9 may be typed,
// at most 13 characters on the China service (11 digits and two blanks) and
// 14 elsewhere; on the China service each edit regroups the number 3-4-4.
// `edited` runs after each accepted edit.
void zqInstallPhoneField(QLineEdit *field, std::function<void()> edited);

// The code field: digits only, at most 6.
void zqInstallCodeField(QLineEdit *field, std::function<void()> edited);

// A new login screen ("CloudLoginViewController") carrying the follow-ups of
// the login screens in `nav` (the topmost wins), to log in at once with
// `account` and `password`; pushed over the flow's screens.
void zqPushLoginRightNow(platform::ui::NavigationController *nav, const std::string &account,
                         const std::string &password, bool isSignUpSucceed);
