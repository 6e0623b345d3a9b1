#include "app/account/screens/zq_account_form_screen.h"

#include "app/account/screens/zq_account_form_support.h"
#include "app/cloud/zq_account_storage.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/ui/text_change_filter.h"

namespace zqaccountpage {

QString text(const char *key) { return localizedText(key); }

ZQAppStorage &storage() { return zqAccountStorage(); }

void installInputToasts() {
  ZQVerifyInputUtil::setToastPresenter(
      [](const std::string &message, ZQVerifyInputUtil::ToastKind kind) {
        if (kind == ZQVerifyInputUtil::ToastKind::Warning)
          QMTKToast::showWarnWithText(message);
        else
          QMTKToast::showWithText(message);
      });
}

void styleSendButton(QPushButton *button) {
  zqStyleAccountButton(button);
  button->setMinimumHeight(40);
}

QLineEdit *makeField(QWidget *parent, const char *objectName, const char *placeholderKey) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(objectName);
  field->setClearButtonEnabled(true);
  if (placeholderKey) field->setPlaceholderText(text(placeholderKey));
  field->setMinimumHeight(40);
  field->setStyleSheet(
      ZQKitStyle::sheet("QLineEdit { border: none; border-bottom: 1px solid $line;"
                        " font-size: $bodySize; }"));
  return field;
}

void limitDigits(QLineEdit *field, int64_t limit) {
  platform::ui::TextChangeFilter::install(
      field, [field, limit](int position, int length, const QString &replacement) {
        for (QChar c : replacement)
          if (c < '0' || c > '9') return false;
        ZQTextInput state;
        state.text = field->text().toStdString();
        state.selectionLocation = position;
        state.selectionLength = length;
        const std::string before = state.text;
        const bool allowed = ZQVerifyInputUtil::limitInputTextField(
            &state, nullptr, {position, length}, replacement.toStdString(), limit);
        if (!allowed && state.text != before) {
          field->setText(QString::fromStdString(state.text));
          field->setCursorPosition(static_cast<int>(state.selectionLocation));
        }
        return allowed;
      });
}

int64_t nowSeconds() { return zqAccountNow(); }

}  // namespace zqaccountpage
