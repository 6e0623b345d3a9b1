/*
 * Builds the bars' back and menu buttons, flat, 44 by 44 and with white text, from one template;
 * they differ only in class, glyph and object name. As with other Qt widgets, the parent owns the
 * button.
 */
#include "app/kit/screens/zq_base_neighbours.h"

#include <QHBoxLayout>

#include "app/kit/zq_kit_palette.h"

namespace {

// Button needs a constructor taking a parent widget, which both button classes inherit from their
// base.
template <class Button>
Button *barButton(QWidget *parent, const QString &text, const char *name) {
  auto *button = new Button(parent);
  button->setText(text);
  button->setObjectName(name);
  button->setFlat(true);
  button->setFixedSize(44, 44);
  QFont font = button->font();
  font.setPixelSize(ZQKitPalette::kGlyphSize);
  button->setFont(font);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::white);
  button->setPalette(palette);
  return button;
}

}  // namespace

ZQBaseNavigationBackButton *makeNavigationBackButton(QWidget *parent) {
  return barButton<ZQBaseNavigationBackButton>(parent, QStringLiteral("‹"), "navigationBackButton");
}

ZQBaseNavigationMenuButton *makeNavigationMenuButton(QWidget *parent) {
  return barButton<ZQBaseNavigationMenuButton>(parent, QStringLiteral("≡"), "navigationMenuButton");
}
