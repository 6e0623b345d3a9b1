// The keyboard as a desktop user expects it in the program: a form's first
// field has the focus when it opens, Enter submits the form, Esc closes the
// topmost screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "app/flows/flow_app.h"
#include "app/flows/flow_support.h"

namespace {

using appflow::FlowApp;
using appflow::FlowOptions;

}  // namespace

TEST(KeysFlow, TheAddressFormTakesTheKeyboardEnterSubmitsEscLeaves) {
  FlowOptions options;
  options.consented = true;
  FlowApp app("the address form takes the keyboard", options);
  ASSERT_TRUE(appflow::openAddressForm(app));
  // Typing at once goes into the form's first field.
  auto *focused = qobject_cast<QLineEdit *>(QApplication::focusWidget());
  ASSERT_TRUE(focused) << "no text field has the keyboard";
  app.key(Qt::Key_A, Qt::ControlModifier);
  app.type("Gate");
  EXPECT_TRUE(app.waitFor("Gate", 10)) << app.screenText();
  app.shot("typed into the first field");
  // Enter submits: the address is still empty, and the form says so.
  app.key(Qt::Key_Return);
  EXPECT_TRUE(app.waitFor("地址不能为空", 5)) << app.screenText();
  app.shot("enter submitted");
  // Esc leaves the form for the add page.
  app.key(Qt::Key_Escape);
  EXPECT_TRUE(app.waitGone("请输入IP地址/域名", 5)) << app.screenText();
  EXPECT_TRUE(app.waitFor("IP/域名添加", 5)) << app.screenText();
  app.shot("esc left the form");
}
