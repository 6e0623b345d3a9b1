// The share tab's bar against a host of its own over a model on recorded
// cloud calls: a role share sent to the committed targets, a share without
// targets refused with its toast, and a changed share's withdrawal, sent
// only once its question is answered "是".
#include "app/share/screens/zq_share_send_panel.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "app/share/screens/zq_share_panel_test_support.h"

namespace zq_share_send_panel_test {

using namespace share_screen_test;

using FakeHost = CountingHost<ZQShareSendPanel::Host>;

class ShareSendPanel : public SharePanelTest {
 protected:
  ZQShareSendPanel &make(ZQShareMode modle, ZQShareTarget type) {
    ZQShareDeviceModel::Presenter shown;
    shown.errorToast = [this](const std::string &key) { toasts.push_back(key); };
    makeModel(modle, type, "admin;guest", shown);
    panel = std::make_unique<ZQShareSendPanel>(screen.get(), *model,
                                               std::make_unique<FakeHost>(&changed));
    panel->refresh(true, "#123456");
    screen->show();
    panel->layout(QRect(0, 618, 375, 49), modle == ZQShareMode::Change ? 187 : 375);
    return *panel;
  }
  QAbstractButton *alertButton(const QString &title) {
    return SharePanelTest::alertButton("确定取消共享吗", title);
  }

  std::unique_ptr<ZQShareSendPanel> panel;
  std::vector<std::string> toasts;
};

TEST_F(ShareSendPanel, ARoleShareGoesToTheCommittedTargetsAndNoneIsRefused) {
  ZQShareSendPanel &p = make(ZQShareMode::New, ZQShareTarget::Platform);
  EXPECT_EQ(p.shareButton->text(), "共享");
  EXPECT_FALSE(p.cancelShareBtn->isVisible());
  EXPECT_TRUE(p.shareButton->styleSheet().contains("#123456"));
  QTest::mouseClick(p.shareButton, Qt::LeftButton);
  EXPECT_TRUE(calls.sent.empty());
  EXPECT_EQ(toasts, (std::vector<std::string>{"请添加共享用户"}));
  EXPECT_EQ(changed, 1);

  model->targets().setTextViewText("a;b");
  model->targets().submitEntry();
  QTest::mouseClick(p.shareButton, Qt::LeftButton);
  ASSERT_EQ(calls.sent.size(), 1u);
  EXPECT_EQ(calls.sent[0].rfind("role JQ-1001 ", 0), 0u) << calls.sent[0];
  EXPECT_NE(calls.sent[0].find(" admin 2592000"), std::string::npos) << calls.sent[0];
  p.refresh(false, "#123456");
  EXPECT_FALSE(p.shareBtnBgView->isVisible());
}

TEST_F(ShareSendPanel, AChangedSharesWithdrawalWaitsForItsQuestion) {
  ZQShareSendPanel &p = make(ZQShareMode::Change, ZQShareTarget::RoleShare);
  EXPECT_EQ(p.shareButton->text(), "保存");
  ASSERT_TRUE(p.cancelShareBtn->isVisible());
  EXPECT_EQ(p.cancelShareBtn->geometry(), QRect(187, 0, 188, 44));
  QTest::mouseClick(p.cancelShareBtn, Qt::LeftButton);
  QAbstractButton *no = alertButton("否");
  ASSERT_TRUE(no);
  no->click();
  EXPECT_TRUE(calls.sent.empty());
  EXPECT_EQ(changed, 0);

  QTest::mouseClick(p.cancelShareBtn, Qt::LeftButton);
  QAbstractButton *yes = alertButton("是");
  ASSERT_TRUE(yes);
  yes->click();
  EXPECT_EQ(calls.sent, (std::vector<std::string>{"cancelRole JQ-1001 13800001111"}));
  EXPECT_EQ(changed, 1);
}

}  // namespace zq_share_send_panel_test
