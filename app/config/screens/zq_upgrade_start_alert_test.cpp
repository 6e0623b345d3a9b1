/*
 * Checks the start alert by clicking its real buttons: the first test covers both answers, the
 * second an empty handler. Both then flush the deferred deletion and expect the box to be gone.
 */
#include "app/config/screens/zq_upgrade_start_alert.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>

#include "platform/ui/view_controller.h"

namespace {

// Finds a button by its visible text, and returns null when no button carries it.
QAbstractButton *startAlertButton(QMessageBox *box, const QString &text) {
  for (QAbstractButton *b : box->buttons())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace

TEST(ZQUpgradeStartAlert, UpgradeRunsTheHandlerAndCancelOnlyCloses) {
  struct Case {
    const char *tap;
    int runs;
  };
  // Each answer gets a fresh target and box, so the count of one case cannot leak into the next.
  for (const Case &c : {Case{"升级", 1}, Case{"取消", 0}}) {
    SCOPED_TRACE(c.tap);
    platform::ui::ViewController target;
    target.resize(375, 667);
    target.show();
    int runs = 0;
    QPointer<QMessageBox> box =
        zqShowStarAlretWithTitle("提示", "是否升级设备?", &target, [&] { ++runs; });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), &target);
    EXPECT_EQ(box->windowTitle(), "提示");
    EXPECT_EQ(box->text(), "是否升级设备?");
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton(), startAlertButton(box, "升级"));
    EXPECT_EQ(box->buttonRole(startAlertButton(box, "取消")), QMessageBox::RejectRole);
    startAlertButton(box, c.tap)->click();
    // No event loop runs here, so the deletion that closing has scheduled is carried out by hand;
    // the QPointer turns null only after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(runs, c.runs);
    EXPECT_TRUE(box.isNull());  // closed either way
  }
}

TEST(ZQUpgradeStartAlert, NoHandlerIsHarmless) {
  platform::ui::ViewController target;
  QPointer<QMessageBox> box = zqShowStarAlretWithTitle("", "", &target, nullptr);
  startAlertButton(box, "升级")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(box.isNull());
}
