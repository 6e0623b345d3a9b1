#pragma once
// Long-press copy of a label's text: a label marked copyable takes focus
// when held and offers one menu item, "复制", which puts its text on the
// clipboard (the plain text of rich text).

#include <QLabel>

class QMenu;

class ZQLabelCopy {
 public:
  static void setIsCopyable(QLabel *label, bool copyable);
  static bool isCopyable(const QLabel *label);
  // Only copyable labels take focus.
  static bool canBecomeFirstResponder(const QLabel *label) { return isCopyable(label); }
  // Watches the label for a long press (the press-and-hold interval).
  static void attachTapHandler(QLabel *label);
  // `began`: the press has lasted long enough. Makes the label the focus and,
  // when began, shows the copy menu under it; answers that menu (null when
  // not began). The menu deletes itself when closed.
  static QMenu *handleTap(QLabel *label, bool began);
  static void copyText(const QLabel *label);
};
