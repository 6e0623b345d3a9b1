#include "app/kit/screens/zq_notice_alert_view.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/kit/screens/zq_kit_alert_test_support.h"

namespace {

QString lines(int n) {
  QStringList l;
  for (int i = 0; i < n; ++i) l << QString("第%1行").arg(i + 1);
  return l.join('\n');
}

double cap() {
  QFont f;
  f.setPixelSize(15);
  return 10 * QFontMetricsF(f).boundingRect("CORVANE").height() + 30;
}

}  // namespace

TEST(ZQNoticeAlertView, ShortMessageShowsWholeWithoutABar) {
  KitPromptHost host;
  ZQNoticeAlertView notice("公告", lines(3), "确定", "取消");
  ASSERT_TRUE(notice.scrollView);
  EXPECT_EQ(notice.scrollView->height(), notice.msgLbl->height());
  EXPECT_LT(notice.scrollView->height(), cap());
  EXPECT_FALSE(notice.verticalScrollIndicator->isVisibleTo(&notice));
  EXPECT_EQ(notice.msgLbl->width(), notice.messageWidth);
  EXPECT_EQ(notice.panel->width(), 280);
  EXPECT_EQ(notice.cancleBtn->geometry(),
            QRect(0, notice.lineView->geometry().bottom() + 1, 139, 40));
  EXPECT_EQ(notice.sureBtn->geometry().x(), 140);
  EXPECT_EQ(notice.panel->height(), notice.cancleBtn->geometry().bottom() + 1);
}

TEST(ZQNoticeAlertView, LongMessageIsCappedAndItsBarTravelsTheView) {
  KitPromptHost host;
  ZQNoticeAlertView notice("公告", lines(30), "确定", "取消");
  notice.showAlertView();
  QScrollArea *scroll = notice.scrollView;
  ASSERT_TRUE(scroll);
  EXPECT_NEAR(scroll->height(), cap(), 1.0);
  EXPECT_GT(notice.msgLbl->height(), scroll->height());
  QLabel *bar = notice.verticalScrollIndicator;
  EXPECT_TRUE(bar->isVisibleTo(&notice));
  EXPECT_EQ(bar->parentWidget(), scroll->widget());
  EXPECT_EQ(notice.msgLbl->width(), int(notice.messageWidth - 2.5));
  EXPECT_EQ(bar->geometry().top(), 0);
  QScrollBar *v = scroll->verticalScrollBar();
  v->setValue(v->maximum());
  // At the end the bar's bottom meets the view's bottom.
  EXPECT_NEAR(bar->geometry().bottom() + 1, v->value() + scroll->height(), 1.0);
}

// Content no taller than its view must not move the bar: the ratio's
// divisor is then zero.
TEST(ZQNoticeAlertView, ScrollingShortContentLeavesTheBarAtTheTop) {
  KitPromptHost host;
  ZQNoticeAlertView notice("", lines(2), "确定", "");
  ASSERT_TRUE(notice.scrollView);
  EXPECT_EQ(notice.scrollView->height(), notice.scrollView->widget()->height());
  notice.scrollViewDidScroll();
  EXPECT_EQ(notice.verticalScrollIndicator->geometry(),
            QRectF(notice.messageWidth - 2.5, 0, 2.5, notice.indicatorHeight).toRect());
  EXPECT_EQ(notice.scrollView->y(), 20);  // no title
}

TEST(ZQNoticeAlertView, ConfirmReportsItsTagAndEitherButtonCloses) {
  struct Case {
    const char *sure, *cancel;
    bool tapSure;
    std::vector<int> reported;
  } cases[] = {
      {"确定", "取消", true, {2}},
      {"确定", "取消", false, {}},
      {"知道了", "", true, {2}},
      {"", "关闭", false, {}},
  };
  for (const Case &c : cases) {
    KitPromptHost host;
    QPointer<ZQNoticeAlertView> notice = new ZQNoticeAlertView("公告", "内容", c.sure, c.cancel);
    std::vector<int> reported;
    notice->resultIndex = [&](int tag) { reported.push_back(tag); };
    notice->showAlertView();
    EXPECT_EQ(notice->parentWidget(), host.window.get());
    QPushButton *b = c.tapSure ? notice->sureBtn : notice->cancleBtn;
    ASSERT_TRUE(b);
    if (!*c.sure || !*c.cancel) {
      EXPECT_EQ(b->geometry().width(), 280);
    }
    EXPECT_EQ(b->property("tag").toInt(), c.tapSure ? 2 : 1);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(reported, c.reported);
    KitPromptHost::flushDeletes();
    EXPECT_FALSE(notice);
  }
}

TEST(ZQNoticeAlertView, TitleIsCentredAndFitted) {
  KitPromptHost host;
  ZQNoticeAlertView notice("系统公告", "", "确定", "");
  ASSERT_TRUE(notice.titleLbl);
  EXPECT_FALSE(notice.scrollView);
  EXPECT_EQ(notice.titleLbl->y(), 20);
  EXPECT_LE(std::abs(notice.titleLbl->geometry().center().x() - 140), 1);
  EXPECT_LT(notice.titleLbl->width(), 240);
  EXPECT_EQ(notice.lineView->y(), notice.titleLbl->geometry().bottom() + 1 + 20);
}
