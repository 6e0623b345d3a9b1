// The QR tab against a host of its own over a model on recorded cloud
// calls: a code asked for with the typed password and the role picked from
// the sheet, and a device without roles, whose role row is inert and which
// asks for no code; the typed password leaves the field with the panel.
#include "app/share/screens/zq_share_qr_code_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <memory>

#include "app/share/screens/zq_share_panel_test_support.h"
#include "app/share/zq_share_device_model.h"

namespace zq_share_qr_code_panel_test {

using namespace share_screen_test;

struct FakeHost : CountingHost<ZQShareQRCodePanel::Host> {
  FakeHost(int *c, int *p) : CountingHost(c), pickers(p) {}
  int *pickers;
  void openExpiryPicker() override { ++*pickers; }
};

class ShareQRCodePanel : public SharePanelTest {
 protected:
  ZQShareQRCodePanel &make(const std::string &roles) {
    ZQShareDeviceModel::Presenter shown;
    shown.toast = [this](const std::string &key) { toasts.push_back(key); };
    makeModel(ZQShareMode::New, ZQShareTarget::Device, roles, shown);
    panel = std::make_unique<ZQShareQRCodePanel>(screen.get(), *model,
                                                 std::make_unique<FakeHost>(&changed, &pickers));
    panel->layout(QRect(0, 100, 375, 500), QRect(0, 618, 375, 49), 0);
    panel->refresh(true);
    screen->show();
    return *panel;
  }
  QAction *sheetAction(const QString &title) {
    auto *sheet = screen->findChild<QMenu *>("QRPermissionChooseSheet");
    if (!sheet) return nullptr;
    for (QAction *a : sheet->actions())
      if (a->text() == title) return a;
    return nullptr;
  }

  std::unique_ptr<ZQShareQRCodePanel> panel;
  std::vector<std::string> toasts;
  int pickers = 0;
};

TEST_F(ShareQRCodePanel, ACodeIsAskedForWithTheTypedPasswordAndThePickedRole) {
  ZQShareQRCodePanel &p = make("admin;guest");
  EXPECT_EQ(p.QRPermissionTextField->text(), "admin");
  EXPECT_EQ(p.QRExpirationTimeTextField->text(), "2026-03-31 10:00:05");
  EXPECT_TRUE(p.QRPermissionGuideImage->isVisible());
  QTest::mouseClick(p.QRExpirationTimeCoverBtn, Qt::LeftButton);
  EXPECT_EQ(pickers, 1);

  QTest::mouseClick(p.QRPermissionCoverBtn, Qt::LeftButton);
  QAction *guest = sheetAction("guest");
  ASSERT_TRUE(guest);
  guest->trigger();
  EXPECT_EQ(changed, 1);
  p.refresh(true);
  EXPECT_EQ(p.QRPermissionTextField->text(), "guest");

  QTest::mouseClick(p.QRCodeShowPwdBtn, Qt::LeftButton);
  p.refresh(true);
  EXPECT_EQ(p.QRCodeConfirmPwdTextField->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(p.QRCodeShowPwdBtn->text(), "隐藏");
  QTest::keyClicks(p.QRCodeConfirmPwdTextField, "abc123");
  EXPECT_EQ(model->qrPassword(), "abc123");
  QTest::mouseClick(p.QRGenerateBtn, Qt::LeftButton);
  EXPECT_EQ(calls.sent, (std::vector<std::string>{
                            "qr JQ-1001 guest 2592000 e99a18c428cb38d5f260853678922e03 false"}));
  // A refresh with the tab away hides the tab and its bar.
  p.refresh(false);
  EXPECT_FALSE(p.QRCodeBgView->isVisible());
  EXPECT_FALSE(p.QRGenerateBtnBgView->isVisible());
}

TEST_F(ShareQRCodePanel, WithoutRolesNoRoleIsOfferedNoCodeAskedForAndThePasswordGoesWithIt) {
  ZQShareQRCodePanel &p = make("");
  EXPECT_TRUE(p.QRPermissionTextField->text().isEmpty());
  EXPECT_TRUE(p.QRPermissionCoverBtn->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(p.QRPermissionGuideImage->isVisible());
  p.onChangePermissionButtonClick();
  EXPECT_EQ(screen->findChild<QMenu *>("QRPermissionChooseSheet"), nullptr);
  QTest::mouseClick(p.QRGenerateBtn, Qt::LeftButton);
  QTest::keyClicks(p.QRCodeConfirmPwdTextField, "abc123");
  QTest::mouseClick(p.QRGenerateBtn, Qt::LeftButton);
  EXPECT_TRUE(calls.sent.empty());
  EXPECT_EQ(toasts, (std::vector<std::string>{"输入项不能为空", "通用错误"}));
  QLineEdit *field = p.QRCodeConfirmPwdTextField;
  panel.reset();
  EXPECT_TRUE(field->text().isEmpty());
}

}  // namespace zq_share_qr_code_panel_test
