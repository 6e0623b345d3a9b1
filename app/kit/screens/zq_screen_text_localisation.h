#pragma once
// The texts the screens' layouts give their labels, buttons, placeholders
// and tabs are localisation keys: every screen translates them right after
// its view has loaded (installScreenTextLocalisation(), kit_screens.h), and
// gives its text inputs the theme's keyboard appearance. A text without a
// translation stays as it is.

class QWidget;

class ZQScreenTextLocalisation {
 public:
  // The name of the property holding a text input's keyboard appearance
  // (0 default, 1 dark, 2 light); there is no on-screen keyboard to give it to.
  static const char *const kKeyboardAppearanceProperty;  // "keyboardAppearance"

  // What the hook does for one loaded screen: the root, then its descendants.
  static void localiseLoadedView(QWidget *root);
  // The descendants of `view`, deepest first; `view` itself is not touched.
  static void replaceTextWithLocalizedTextInSubviewsForView(QWidget *view);
  // One widget, by each kind it is of.
  static void replaceTextWithLocalizedText(QWidget *view);
};
