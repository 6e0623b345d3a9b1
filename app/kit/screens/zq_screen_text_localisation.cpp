/*
 * Translates the texts of a freshly loaded screen in place, taking each text as its own
 * localisation key, and marks text inputs with the theme's keyboard appearance. The hook set by
 * installScreenTextLocalisation() passes the screen to localiseLoadedView(), which handles the
 * root and then walks down through its children. Each widget must be visited once, because a
 * translated text may itself be a key.
 */
#include "app/kit/screens/zq_screen_text_localisation.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include "app/kit/screens/kit_screens.h"
#include "app/kit/zq_theme_manager.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/view_controller.h"

const char *const ZQScreenTextLocalisation::kKeyboardAppearanceProperty = "keyboardAppearance";

namespace {

QString localized(const QString &key) {
  if (key.isEmpty()) return key;
  return QString::fromStdString(platform::Localizer::localizedString(key.toStdString()));
}

// The style is read at the time of the walk; a later theme change does not update the property
// from here.
void setKeyboardAppearance(QWidget *input) {
  input->setProperty(ZQScreenTextLocalisation::kKeyboardAppearanceProperty,
                     ZQThemeManager::sharedInstance().keyboardStyle());
}

}  // namespace

void ZQScreenTextLocalisation::localiseLoadedView(QWidget *root) {
  if (root == nullptr) return;
  replaceTextWithLocalizedText(root);
  replaceTextWithLocalizedTextInSubviewsForView(root);
}

void ZQScreenTextLocalisation::replaceTextWithLocalizedTextInSubviewsForView(QWidget *view) {
  // Direct children only: the recursion reaches the deeper ones. A search of the whole tree at
  // each level would visit nested widgets repeatedly, and a text turned into "Devices" would be
  // looked up again under that name.
  const QList<QWidget *> children =
      view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget *child : children) {
    if (!child->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
      replaceTextWithLocalizedTextInSubviewsForView(child);
    replaceTextWithLocalizedText(child);
  }
}

// The kinds are tested one after another and not as alternatives. Widgets of other kinds are left
// alone.
void ZQScreenTextLocalisation::replaceTextWithLocalizedText(QWidget *view) {
  // Texts are set only when they change: setting a label's text would drop
  // its picture, a line edit's would move its cursor.
  auto translate = [](const QString &text, auto set) {
    // A picture label has an empty text, which comes back unchanged, so setText() is not called
    // and the picture stays.
    const QString translated = localized(text);
    if (translated != text) set(translated);
  };
  if (auto *label = qobject_cast<QLabel *>(view))
    translate(label->text(), [label](const QString &t) { label->setText(t); });
  if (auto *field = qobject_cast<QLineEdit *>(view)) {
    translate(field->placeholderText(),
              [field](const QString &t) { field->setPlaceholderText(t); });
    setKeyboardAppearance(field);
  }
  // Multi-line inputs get only the keyboard appearance; their contents and placeholder are not
  // translated.
  if (qobject_cast<QPlainTextEdit *>(view) || qobject_cast<QTextEdit *>(view))
    setKeyboardAppearance(view);
  // A button has one title for all its states; a segment of a button group is
  // a button too.
  if (auto *button = qobject_cast<QAbstractButton *>(view))
    translate(button->text(), [button](const QString &t) { button->setText(t); });
  if (auto *tabs = qobject_cast<QTabBar *>(view)) {
    for (int i = 0; i < tabs->count(); ++i)
      translate(tabs->tabText(i), [tabs, i](const QString &t) { tabs->setTabText(i, t); });
  }
}

// Install it before the first screen loads, since the walk runs from the load hook.
void installScreenTextLocalisation() {
  platform::ui::ViewController::setDidLoadHook([](platform::ui::ViewController *screen) {
    if (screen->isViewLoaded()) ZQScreenTextLocalisation::localiseLoadedView(screen);
  });
}
