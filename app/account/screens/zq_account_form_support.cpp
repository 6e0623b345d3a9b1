#include "app/account/screens/zq_account_form_support.h"

#include "app/account/screens/zq_cloud_login_view_controller.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_account.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/clock.h"
#include "platform/ui/text_change_filter.h"

namespace {

bool zqDigitsOnly(const QString &text) {
  for (QChar c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void zqStyleAccountButton(QPushButton *button) {
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: %1; color: $white; border: none;"
                        " border-radius: $buttonRadius; font-size: $buttonSize; }"
                        "QPushButton:disabled { background: $line; color: $faint; }")
          .arg(theme));
  button->setEnabled(false);
}

QLineEdit *zqAccountField(QWidget *parent, const char *placeholderKey) {
  auto *field = new QLineEdit(parent);
  field->setPlaceholderText(localizedText(placeholderKey));
  field->setClearButtonEnabled(true);
  zqSetRole(field, "formField");
  return field;
}

void zqPlaceRow(QWidget *w, int top, int height) {
  if (!w || !w->parentWidget()) return;
  w->setGeometry(15, top, std::max(0, w->parentWidget()->width() - 30), height);
}

ZQAppStorage &zqAccountScreensStorage() { return ZQPublicUtil::storage(); }

int64_t zqAccountNow() { return static_cast<int64_t>(platform::Clock::current()->wallNow()); }

ZQAccountKind zqCurrentAccountKind(bool isEmailType) {
  return zqAccountKindOf(zqAccountScreensStorage().readAppModel(), isEmailType);
}

std::string zqText(const QLineEdit *field) { return field ? field->text().toStdString() : ""; }
std::string zqText(const QLabel *label) { return label ? label->text().toStdString() : ""; }

void zqInstallPhoneField(QLineEdit *field, std::function<void()> edited) {
  auto previous = std::make_shared<std::pair<QString, int>>();
  platform::ui::TextChangeFilter::install(
      field, [field, previous](int, int length, const QString &replacement) {
        previous->first = field->text();
        previous->second = field->cursorPosition();
        if (!zqDigitsOnly(replacement)) return false;
        const int limit = zqAccountScreensStorage().readAppModel() == 1 ? 13 : 14;
        return field->text().size() - length + replacement.size() <= limit;
      });
  QObject::connect(field, &QLineEdit::textEdited, field, [field, previous, edited] {
    if (zqAccountScreensStorage().readAppModel() == 1) {
      ZQTextInput input{field->text().toStdString(), false, field->cursorPosition(), 0};
      ZQVerifyInputUtil::LimitPhoneNumberForMatWithTextFieldContent(previous->first.toStdString(),
                                                                    {previous->second, 0}, input);
      const QString grouped = QString::fromStdString(input.text);
      if (grouped != field->text()) {
        field->setText(grouped);
        field->setCursorPosition(static_cast<int>(input.selectionLocation));
      }
    }
    if (edited) edited();
  });
}

void zqInstallCodeField(QLineEdit *field, std::function<void()> edited) {
  platform::ui::TextChangeFilter::install(
      field, [field](int, int length, const QString &replacement) {
        return zqDigitsOnly(replacement) && field->text().size() - length + replacement.size() <= 6;
      });
  QObject::connect(field, &QLineEdit::textChanged, field, [edited] {
    if (edited) edited();
  });
}

void zqPushLoginRightNow(platform::ui::NavigationController *nav, const std::string &account,
                         const std::string &password, bool isSignUpSucceed) {
  auto *stack = dynamic_cast<ZQBaseNavigationController *>(nav);
  if (!stack) return;
  ZQCloudLoginInput input;
  for (platform::ui::ViewController *screen : stack->viewControllers()) {
    if (screen->identifier() != ZQCloudLoginInput::kIdentifier) continue;
    if (auto *login = dynamic_cast<const ZQCloudLoginViewController *>(screen)) {
      input = login->followUps();
    } else if (const ZQCloudLoginInput *kept = zqInputOf<ZQCloudLoginInput>(screen)) {
      input.findNewDevice = kept->findNewDevice;
      input.jumpToDaylight = kept->jumpToDaylight;
      input.bindToCloud = kept->bindToCloud;
    }
  }
  input.atOnce = ZQCloudLoginAtOnce{account, ZQHandedPassword(password), isSignUpSucceed};
  platform::ui::ViewController *login = ZQOpen(input);
  if (!login) return;
  stack->jumpToNextViewController(login);
}
