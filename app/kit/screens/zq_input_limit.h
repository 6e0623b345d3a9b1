#pragma once
// The typing limit of the app's text inputs on Qt: every edit of the field
// is vetted by ZQVerifyInputUtil::limitInputTextField (a paste that does not
// fit is cut to the limit; deletions always pass; an input method's marked
// text is left alone until it is committed, and the commit is cut).

#include <cstdint>

class QLineEdit;
class QPlainTextEdit;

class ZQInputLimit {
 public:
  // `limitLength` in UTF-16 units.
  static void limitTextField(QLineEdit *field, int64_t limitLength);
  static void limitTextView(QPlainTextEdit *view, int64_t limitLength);
};
