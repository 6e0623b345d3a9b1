/*
 * Builds the widgets of the device forms and carries their shared behaviour: rows, typing limits,
 * toasts, the save question and the way out. Fields and values are created without a parent and
 * gain one when zqFormRow places them in a form, whose layout must already exist. Placing a screen
 * takes two steps: zqFitFormBar sizes the bar first, because zqPlaceFormSaveAndScroll then
 * measures the Save button from it.
 */
#include "app/devices/screens/zq_device_form_common.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariant>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/text_change_filter.h"
#include "platform/ui/view_controller.h"

namespace {

// An empty text passes, which lets deletions through the address filter. The ranges are ASCII, so
// full-width digits and accented letters fail.
bool zqFormIsAddressText(const QString &inserted) {
  for (QChar c : inserted) {
    const char16_t u = c.unicode();
    const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                    u == '-' || u == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

QLineEdit *zqFormField(const char *objectName, const char *placeholderKey, bool greyWhenDisabled) {
  auto *field = new QLineEdit;
  field->setObjectName(objectName);
  field->setPlaceholderText(localizedText(placeholderKey));
  if (greyWhenDisabled)
    field->setStyleSheet(ZQKitStyle::sheet(
        "QLineEdit { border: none; font-size: $bodySize; background: transparent; }"
        "QLineEdit:disabled { color: $hint; }"));
  else
    zqSetRole(field, "clearBodyField");
  return field;
}

QLabel *zqFormValue(const char *objectName) {
  auto *label = new QLabel;
  label->setObjectName(objectName);
  label->setStyleSheet(ZQKitStyle::sheet("font-size: $bodySize; color: $secondaryText;"));
  return label;
}

QLabel *zqFactoryPasswordHint(QWidget *parent, const QString &objectName) {
  auto *hint = new QLabel(localizedText("已填入设备出厂密码，如已修改请重新输入"), parent);
  hint->setObjectName(objectName);
  hint->setWordWrap(true);
  zqSetRole(hint, "hint");
  return hint;
}

// An empty factory password is ruled out first, because an empty field would equal it and show the
// note. The note follows the text only when this is called again after a change.
void zqShowFactoryPasswordHint(QLabel *hint, const QLineEdit *field, const QString &factory) {
  if (hint && field) hint->setVisible(!factory.isEmpty() && field->text() == factory);
}

QPushButton *zqFormChooser(QPushButton *button) {
  if (!button) button = new QPushButton;
  button->setFlat(true);
  button->setText(QString::fromUtf8("›"));
  button->setFixedWidth(28);
  zqSetRole(button, "rowChevron");
  return button;
}

QWidget *zqFormColumn(const char *objectName, QWidget *parent) {
  auto *form = new QWidget(parent);
  form->setObjectName(objectName);
  auto *column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return form;
}

// The content is made without a parent and is not handed to the scroll area here; the caller
// reaches it as the column's parentWidget(). deviceName is written unconditionally and must not be
// null.
QVBoxLayout *zqMakeEditContent(QScrollArea *scroll, const char *contentName, const QString &sheet,
                               QLabel **deviceName) {
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto *content = new QWidget;
  content->setObjectName(contentName);
  content->setStyleSheet(sheet);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *name = new QLabel(content);
  name->setObjectName("deviceName");
  name->setAlignment(Qt::AlignCenter);
  name->setFixedHeight(56);
  name->setStyleSheet(ZQKitStyle::sheet("font-size: $titleSize; color: $text;"));
  column->addWidget(name);
  *deviceName = name;
  return column;
}

// Appends to the form's layout, so rows stand in the order of the calls. The control and the
// trailing button become the row's children and are deleted with it.
QWidget *zqFormRow(QWidget *form, const QString &objectName, const char *captionKey,
                   int captionWidth, QWidget *control, QPushButton *trailing) {
  auto *row = new QWidget(form);
  row->setFixedHeight(48);
  row->setObjectName(objectName);
  // The selector names this row alone, since a bare border rule would also reach the caption and
  // the field and underline them. The object name therefore has to be usable as a style sheet id.
  row->setStyleSheet(
      ZQKitStyle::sheet("QWidget#%1 { border-bottom: 1px solid $line; background: $white; }")
          .arg(objectName));
  row->setAttribute(Qt::WA_StyledBackground);
  auto *h = new QHBoxLayout(row);
  h->setContentsMargins(16, 0, 12, 0);
  auto *caption = new QLabel(localizedText(captionKey), row);
  caption->setFixedWidth(captionWidth);
  zqSetRole(caption, "body");
  h->addWidget(caption);
  if (control) {
    control->setParent(row);
    h->addWidget(control, 1);
  } else {
    h->addStretch(1);
  }
  if (trailing) {
    trailing->setParent(row);
    h->addWidget(trailing);
  }
  form->layout()->addWidget(row);
  return row;
}

void zqLimitNameField(QLineEdit *field, int64_t limit) {
  ZQInputLimit::limitTextField(field, limit);
  // With a limit of 32, a text of 40 is cut to 32; setText fires this signal again, but 32 is not
  // above 32, so the nesting ends there. Lengths count UTF-16 units.
  QObject::connect(field, &QLineEdit::textChanged, field, [field, limit](const QString &text) {
    if (text.size() > limit) field->setText(text.left(static_cast<int>(limit)));
  });
}

void zqLimitAddressField(QLineEdit *field, int64_t limit) {
  platform::ui::TextChangeFilter::install(
      field, [field, limit](int position, int length, const QString &replacement) {
        if (!zqFormIsAddressText(replacement)) return false;
        ZQTextInput state;
        // Characters the check above admits take one byte each in UTF-8, so positions counted in
        // the field also fit the std::string.
        state.text = field->text().toStdString();
        state.selectionLocation = position;
        state.selectionLength = length;
        const std::string before = state.text;
        const bool allowed = ZQVerifyInputUtil::limitInputTextField(
            &state, nullptr, {position, length}, replacement.toStdString(), limit);
        // A refusal that changed the state leaves the fitted text and cursor there, and the field
        // takes them here. The result stays false, as letting the original change through would
        // insert the paste on top.
        if (!allowed && state.text != before) {
          field->setText(QString::fromStdString(state.text));
          field->setCursorPosition(static_cast<int>(state.selectionLocation));
        }
        return allowed;
      });
}

void zqInstallFormToasts() {
  ZQVerifyInputUtil::setToastPresenter(
      [](const std::string &message, ZQVerifyInputUtil::ToastKind kind) {
        if (kind == ZQVerifyInputUtil::ToastKind::Warning)
          QMTKToast::showWarnWithText(message);
        else
          QMTKToast::showWithText(message);
      });
}

QPushButton *zqMakeEditSaveButton(QWidget *bar) {
  auto *save = new QPushButton(localizedText("保存"), bar);
  save->setObjectName("saveButton");
  save->setFlat(true);
  save->setStyleSheet(ZQKitStyle::sheet("color: $white; font-size: $buttonSize; border: none;"));
  return save;
}

QMessageBox *zqAskSavingChanges(QWidget *owner, std::function<void()> discard,
                                std::function<void()> save) {
  // Neither function is tested before its call, so both must be set: an empty std::function
  // throws.
  QPointer<QWidget> alive(owner);
  return ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("配置已更改，是否保存？"), 1, owner, localizedText("不保存"),
      [alive, discard = std::move(discard)] {
        if (alive) discard();
      },
      localizedText("保存"),
      [alive, save = std::move(save)] {
        if (alive) save();
      });
}

// With a stop, the update runs when the stop calls it, possibly after this returns, so it must not
// refer to the caller's locals. Without one it runs before this returns.
void zqAfterStoppingPlay(const ZQFormStopPlay &stop,
                         const std::shared_ptr<ZQDeviceInfoBean> &device,
                         std::function<void()> update) {
  if (stop)
    stop(device, std::move(update));
  else
    update();
}

void zqCloseFormScreen(platform::ui::ViewController *screen) {
  if (platform::ui::NavigationController *nav = screen->navigationController())
    nav->popViewControllerAnimated(true);
}

std::shared_ptr<ZQDeviceInfoBean> zqDeviceOfId(const std::string &deviceId) {
  if (deviceId.empty()) return nullptr;
  return ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(deviceId);
}

ZQBaseNavigationBar *zqFitFormBar(ZQBaseViewController *screen) {
  ZQBaseNavigationBar *bar = screen->navigationBar();
  if (bar) {
    // Metrics may be absent, and the bar then keeps those it has. One side inset serves both ends,
    // and the right one also shifts the Save button.
    if (auto metrics = ZQBaseViewController::currentNavigationBarMetrics(screen))
      bar->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
  }
  return bar;
}

void zqPlaceFormSaveAndScroll(QWidget *screen, ZQBaseNavigationBar *bar, QPushButton *save,
                              QScrollArea *scroll, int top) {
  // In the bar's coordinates, as Save is its child. A bar 375 wide and 64 high with no right inset
  // gives x 375 - 0 - 68 = 307 and y 64 - 44 = 20, so the button ends 8 short of the edge and
  // rests on the bar's bottom. A null result of zqFitFormBar must not be passed here.
  save->setGeometry(bar->width() - bar->rightInset() - 68, bar->barHeight() - 44, 60, 44);
  save->raise();
  scroll->setGeometry(0, top, screen->width(), screen->height() - top);
}
