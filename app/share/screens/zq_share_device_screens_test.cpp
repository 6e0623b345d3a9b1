// The share screen read back offscreen on recorded cloud calls: what each
// mode shows, the share of one channel as sent, the recent users panel
// picked by name, the rights grid over the model, the QR tab without roles
// and the layout of a notched phone in both orientations.
#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_base_navigation_controller.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/share/screens/share_device_parts.h"
#include "app/share/screens/share_screens.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "app/share/screens/zq_device_share_record_view_controller.h"
#include "app/kit/screens/zq_text_view.h"
#include "app/share/screens/zq_share_device_test_support.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/screen_metrics.h"

namespace {

using namespace share_screen_test;
using platform::ui::Orientation;
using platform::ui::ScreenMetrics;

// The alert the screen shows now: its text and the button titled `title`.
QAbstractButton *alertButton(QWidget *screen, const QString &text, const QString &title) {
  // Needs a visible box whose text matches exactly and returns null when there is none. Visibility
  // depends on the window, so the navigation must have been shown before an alert can be found.
  for (QMessageBox *box : screen->findChildren<QMessageBox *>()) {
    if (!box->isVisible() || box->text() != text) continue;
    for (QAbstractButton *b : box->buttons())
      if (b->text() == title) return b;
  }
  return nullptr;
}

// Each test gets its own store file, toast recorder and call recorder. Nothing reaches a cloud:
// calls.sent holds what would have been sent, and a test plays the answer itself with
// calls.lastSuccess.
class ShareDeviceScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = std::make_unique<ZQShareUsersStore>(dir.filePath("shareUsersList.plist").toStdString());
    presenter = std::make_shared<QMTKRecordingPresenter>();
    setQMTKPresenter(presenter);
  }
  void TearDown() override {
    // The screens go before the services and the store they use. A test that deletes nav itself
    // must set it to null, or this would delete it twice.
    delete nav;
    ZQShareDeviceViewController::testServices().reset();
    // Screen metrics outlive the fixture, so a notched or landscape setting would otherwise leak
    // into the next test.
    ScreenMetrics::clearModePixelSize();
    ScreenMetrics::setStatusBarOrientation(std::nullopt);
    setQMTKPresenter(nullptr);
  }
  // Builds the screen in the order the tests rely on: services first, then mode and target, then
  // the record for change mode, then push, load and show. With `channel` set, the device must have
  // at least one channel, because the front one is taken.
  ZQShareDeviceViewController *open(ZQShareMode modle, ZQShareTarget type,
                                    std::shared_ptr<ZQDeviceInfoBean> device, bool channel = false,
                                    QSize size = {375, 667}) {
    ZQShareDeviceViewController::testServices() = shareServices(calls, store.get());
    nav = new ZQBaseNavigationController;
    nav->resize(size);
    // Gives the share screen something to return to, so closing it shows up as a change of the top
    // screen.
    nav->pushViewController(new ZQBaseViewController, false);
    auto *screen = new ZQShareDeviceViewController;
    screen->setShareVCModle(modle, type, device, channel ? device->channelList().front() : nullptr);
    if (modle == ZQShareMode::Change) {
      ZQShareDeviceModel::RecordInfo record;
      record.account = "13800001111(alice)";
      // A role share records a role name, a function share a tick string with one field for each
      // right.
      record.permission = type == ZQShareTarget::RoleShare ? "guest" : "1;0;1;0;1;0";
      // Seconds counted from the record's date: 10:00:05 plus 3600.75 shows as 11:00:05, the
      // fraction dropped.
      record.expired = "3600.75";
      record.date = kShareNow;
      record.secName = "Garden camera";
      screen->setRecord(record);
    }
    nav->pushViewController(screen, false);
    screen->loadViewIfNeeded();
    nav->show();
    // Lays the panels out at once, so geometry can be read without running the event loop.
    screen->updateSubviewsFrame();
    return screen;
  }
  std::vector<std::string> toasts() const {
    std::vector<std::string> out;
    for (const auto &c : presenter->calls())
      if (c.what == "toast") out.push_back(c.text);
    return out;
  }

  // Declared before the store, so the folder is removed only after the store that writes into it
  // is gone.
  QTemporaryDir dir;
  std::unique_ptr<ZQShareUsersStore> store;
  std::shared_ptr<QMTKRecordingPresenter> presenter;
  RecordedShareCalls calls;
  // Owned by the test through a plain pointer; open() overwrites it without deleting the old one,
  // so delete it before opening again.
  ZQBaseNavigationController *nav = nullptr;
};

TEST_F(ShareDeviceScreen, EachModeShowsItsControls) {
  // One row for each mode and target: `kindRow` is the choice between roles and single rights,
  // `roleList` and `grid` are the two editors, and `entry` tells whether accounts can still be
  // typed.
  struct Case {
    ZQShareMode modle;
    ZQShareTarget type;
    bool tabs, kindRow, cancel, roleList, grid, entry;
    const char *shareTitle;
  };
  // Where the kind row shows, the grid is the editor to start with. Change mode has no tabs and
  // locks the account entry, because the record already names its user.
  const std::vector<Case> cases = {
      {ZQShareMode::New, ZQShareTarget::Device, true, true, false, false, true, true, "共享"},
      {ZQShareMode::New, ZQShareTarget::Channel, false, false, false, false, true, true, "共享"},
      {ZQShareMode::New, ZQShareTarget::Platform, true, false, false, true, false, true, "共享"},
      {ZQShareMode::Change, ZQShareTarget::RoleShare, false, false, true, true, false, false,
       "保存"},
      {ZQShareMode::Change, ZQShareTarget::FunctionShare, false, false, true, false, true, false,
       "保存"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    auto *screen =
        open(c.modle, c.type, shareDevice(c.type == ZQShareTarget::Channel ? 1 : 0, "admin;guest"),
             c.type == ZQShareTarget::Channel);
    EXPECT_EQ(screen->topChooseTypeBgView->isVisible(), c.tabs);
    EXPECT_EQ(screen->rightsPanel().shareChoosePerTypeBgView->isVisible(), c.kindRow);
    EXPECT_EQ(screen->sendPanel().cancelShareBtn->isVisible(), c.cancel);
    EXPECT_EQ(screen->rightsPanel().userShareTypePerTableBgView->isVisible(), c.roleList);
    EXPECT_EQ(screen->rightsPanel().funcSharePerTypeCheckBgView->isVisible(), c.grid);
    EXPECT_EQ(screen->targetsPanel().inputCloudAccountsCoverBtn->isEnabled(), c.entry);
    EXPECT_EQ(screen->targetsPanel().inputCloudAccountRightBtn->isVisible(), c.entry);
    EXPECT_EQ(screen->sendPanel().shareButton->text(), c.shareTitle);
    // A channel share is titled with the channel's name, the others with the device's name or the
    // record's.
    EXPECT_EQ(screen->deviceNameLabel->text(),
              c.type == ZQShareTarget::Channel ? "Cam<1>" : "Garden camera");
    // Change mode shows the record's own end; a new share starts at 30 days, from 2026-03-01
    // 10:00:05 to 2026-03-31 10:00:05.
    EXPECT_EQ(screen->expiryPanel().shareExpirationTimeTextField->text(),
              c.modle == ZQShareMode::Change ? "2026-03-01 11:00:05" : "2026-03-31 10:00:05");
    // The share tab and the QR tab show one common expiry.
    EXPECT_EQ(screen->qrCodePanel().QRExpirationTimeTextField->text(),
              screen->expiryPanel().shareExpirationTimeTextField->text());
    if (c.modle == ZQShareMode::Change) {
      EXPECT_EQ(screen->targetsPanel().inputCloudAccountsLabel->text(), "13800001111(alice)");
    }
    delete nav;
    nav = nullptr;
  }
}

TEST_F(ShareDeviceScreen, TheDevicesManagerOpensItWithItsInput) {
  ZQShareDeviceViewController::testServices() = shareServices(calls, store.get());
  nav = new ZQBaseNavigationController;
  nav->resize(375, 667);
  // Must run before ZQOpen, which finds the screen by the type of its input.
  registerShareDeviceViewController();
  ZQShareDeviceInput input;
  input.target = ZQShareTarget::Platform;
  input.device = shareDevice(2, "admin;guest");
  platform::ui::ViewController *opened = ZQOpen(input);
  auto *screen = dynamic_cast<ZQShareDeviceViewController *>(opened);
  ASSERT_TRUE(screen);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  EXPECT_EQ(screen->model()->shareVCType(), ZQShareTarget::Platform);
  EXPECT_EQ(screen->deviceNameLabel->text(), "Garden camera");
  // A Platform share goes by role, never by single rights, so the model settles on Role without a
  // choice being made.
  EXPECT_EQ(screen->model()->kind(), ZQShareDeviceModel::Kind::Role);
}

TEST_F(ShareDeviceScreen, TheRecordListOpensItForADeviceByItsCloudName) {
  auto device = shareDevice(1, "admin");
  // The input below names the device only by its cloud name, so the manager's list must hold it
  // when openWith runs.
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.addObject(device);
  ZQShareDeviceViewController::testServices() = shareServices(calls, store.get());
  nav = new ZQBaseNavigationController;
  nav->resize(375, 667);
  auto *screen = new ZQShareDeviceViewController;
  ZQShareDeviceInput input;
  input.mode = ZQShareMode::Change;
  input.target = ZQShareTarget::FunctionShare;
  input.deviceJqName = "JQ-1001";
  input.channelIndex = 1;
  input.channelName = "Cam<1>";
  // Account, rights, validity, title and start, in that order; the title is what the screen shows
  // in place of the device name.
  input.record = {"138(bob)", "1;0;1;0;0;0", "3600.5", "Front recorder@Cam<1>", kShareNow};
  screen->openWith(input);
  nav->pushViewController(screen, false);
  nav->show();  // the kit's alerts show in the window of the screen asking
  screen->loadViewIfNeeded();
  // Taken out of the shared list before the first ASSERT that could end the test early, so no
  // later test finds it. The screen works on without the list entry: the cancel below still names
  // JQ-1001.
  ZQDeviceInfoManager::sharedInstance().deviceInfoList.removeObject(device);
  EXPECT_EQ(screen->deviceNameLabel->text(), "Front recorder@Cam<1>");
  EXPECT_EQ(screen->targetsPanel().inputCloudAccountsLabel->text(), "138(bob)");
  EXPECT_EQ(screen->expiryPanel().shareExpirationTimeTextField->text(), "2026-03-01 11:00:05");
  ASSERT_TRUE(screen->rightsPanel().funcSharePerTypeCheckView);
  // The grid must give back the record's ticks unchanged.
  EXPECT_EQ(screen->rightsPanel()
                .funcSharePerTypeCheckView->getFuncSharePermissionStrWithSubViewsCheckedStatus(),
            "1;0;1;0;0;0");
  QTest::mouseClick(screen->sendPanel().cancelShareBtn, Qt::LeftButton);
  // The cancel button only asks; the call goes out once the alert is answered with yes.
  QAbstractButton *yes = alertButton(screen, "确定取消共享吗", "是");
  ASSERT_TRUE(yes);
  yes->click();
  // 138(bob) is sent as 138: the name in brackets is for display only. The 1 before it is the
  // channel.
  EXPECT_EQ(calls.sent, (std::vector<std::string>{"cancelFunc JQ-1001 1 138"}));
}

TEST_F(ShareDeviceScreen, AChannelShareSendsTheTypedTargetsTicksAndChannel) {
  auto *screen = open(ZQShareMode::New, ZQShareTarget::Channel, shareDevice(1, "admin"), true);
  ASSERT_TRUE(screen->rightsPanel().funcSharePerTypeCheckView);
  // A recorder channel with PTZ offers live view, PTZ, intercom, playback.
  std::vector<int> offered;
  for (auto *cell : screen->rightsPanel().funcSharePerTypeCheckView->funcShareCheckViewCells)
    offered.push_back(cell->permissionType);
  // A cell's place in the grid is not its permission number: right 3 is not offered, so the cell
  // at index 3 carries right 4.
  EXPECT_EQ(offered, (std::vector<int>{0, 1, 2, 4}));
  QTest::mouseClick(screen->rightsPanel()
                        .funcSharePerTypeCheckView->funcShareCheckViewCells[3]
                        ->cellCheckCoverBtn,
                    Qt::LeftButton);
  EXPECT_TRUE(screen->rightsPanel()
                  .funcSharePerTypeCheckView->funcShareCheckViewCells[3]
                  ->cellCheckStateBtn->isChecked());

  QTest::mouseClick(screen->targetsPanel().inputCloudAccountsCoverBtn, Qt::LeftButton);
  EXPECT_TRUE(screen->targetsPanel().inputCloudAccountsCoverView->isVisible());
  // The label keeps the text as typed, while the call carries alice;bob with the spaces around the
  // separator removed.
  screen->targetsPanel().inputCloudAccountsTextView->setPlainText("alice ; bob");
  QTest::mouseClick(screen->targetsPanel().inputCloudAccountsSubmitButton, Qt::LeftButton);
  EXPECT_FALSE(screen->targetsPanel().inputCloudAccountsCoverView->isVisible());
  EXPECT_EQ(screen->targetsPanel().inputCloudAccountsLabel->text(), "alice ; bob");

  QTest::mouseClick(screen->sendPanel().shareButton, Qt::LeftButton);
  ASSERT_EQ(calls.sent.size(), 1u);
  EXPECT_NE(calls.sent[0].find("alice;bob"), std::string::npos) << calls.sent[0];
  // Ticks, channel, name, seconds. Field 0 was ticked from the start and the click set field 4;
  // the angle brackets of Cam<1> went out as spaces, and 2592000 is the default 30 days.
  EXPECT_NE(calls.sent[0].find(" 1;0;0;0;1;0 1 [Cam 1 ] 2592000"), std::string::npos)
      << calls.sent[0];
}

TEST_F(ShareDeviceScreen, AServedRoleShareClosesTheScreenAndAPartialOneStays) {
  for (const char *info : {"Ok", "POk"}) {
    SCOPED_TRACE(info);
    // Both recorders live as long as the test, so the second round would otherwise count the first
    // round's call and toasts.
    calls.sent.clear();
    presenter->clear();
    auto *screen = open(ZQShareMode::New, ZQShareTarget::Platform, shareDevice(2, "admin;guest"));
    QPointer<ZQShareDeviceViewController> alive(screen);
    // Sets the text without opening the entry view; the submit button is what hands it to the
    // model.
    screen->targetsPanel().inputCloudAccountsTextView->setPlainText("a;b");
    QTest::mouseClick(screen->targetsPanel().inputCloudAccountsSubmitButton, Qt::LeftButton);
    QTest::mouseClick(screen->sendPanel().shareButton, Qt::LeftButton);
    ASSERT_EQ(calls.sent.size(), 1u);
    EXPECT_EQ(calls.sent[0].rfind("role JQ-1001 ", 0), 0u) << calls.sent[0];
    // Nobody picked a role, so the first of admin;guest is sent.
    EXPECT_NE(calls.sent[0].find(" admin 2592000"), std::string::npos) << calls.sent[0];
    QMTKHttpResponse reply;
    reply.info = info;
    // A partial answer lists the targets that failed. Only b is listed, so a counts as shared, and
    // code 15 becomes the not-registered text in the toast.
    if (std::string(info) == "POk") {
      auto entry = std::make_shared<ZQShareSetResultBean>();
      entry->dest = "b";
      entry->errorCode = 15;
      reply.data = ZQPublicUtil::ModelResult(YYRecordList{entry});
    }
    calls.lastSuccess(reply);
    const bool ok = std::string(info) == "Ok";
    // Compares the pointer without following it, because a full success has already closed the
    // screen.
    EXPECT_EQ(nav->topViewController() == screen, !ok);
    const std::vector<std::string> shown = toasts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), ok ? "共享成功" : "分享至b 失败:该用户名未注册\n");
    // Only served targets are remembered, the last one sent first: a;b is stored as b, a, and with
    // b refused only a remains.
    const std::vector<std::string> stored =
        ok ? std::vector<std::string>{"b", "a"} : std::vector<std::string>{"a"};
    EXPECT_EQ(store->readShareUsers("owner-uid"), stored);
    delete nav;
    nav = nullptr;
    std::vector<std::string> none;
    // The store is shared by both rounds; left in place, b from the first round would still be
    // there when the second expects only a.
    store->clearShareUsers("owner-uid", none);
  }
}

TEST_F(ShareDeviceScreen, ChangeModeBackAsksOnlyAfterAChange) {
  auto *screen = open(ZQShareMode::Change, ZQShareTarget::RoleShare, shareDevice(0, "admin;guest"));
  QTest::mouseClick(screen->navigationBar()->backButton, Qt::LeftButton);
  // With no edit the back button must not ask, so the screen is gone as soon as the click returns.
  EXPECT_NE(nav->topViewController(), screen);  // nothing changed: closed at once
  delete nav;
  nav = nullptr;

  // A fresh screen is needed, since the first one was closed by the click.
  screen = open(ZQShareMode::Change, ZQShareTarget::RoleShare, shareDevice(0, "admin;guest"));
  QTest::mouseClick(screen->expiryPanel().shareExpirationTimeCoverBtn, Qt::LeftButton);
  EXPECT_TRUE(screen->expiryPanel().datePickerView->isVisible());
  // Stands in for confirming the picker: it closes the picker and writes the new end to both tabs,
  // which counts as a change.
  screen->expiryPanel().tureDatePickerWithTime("2027-01-02 03:04:00");
  EXPECT_FALSE(screen->expiryPanel().datePickerView->isVisible());
  EXPECT_EQ(screen->expiryPanel().shareExpirationTimeTextField->text(), "2027-01-02 03:04:00");
  EXPECT_EQ(screen->qrCodePanel().QRExpirationTimeTextField->text(), "2027-01-02 03:04:00");
  QTest::mouseClick(screen->navigationBar()->backButton, Qt::LeftButton);
  QAbstractButton *save = alertButton(screen, "是否保存修改？", "保存");
  ASSERT_TRUE(save);
  // The screen stays on the stack while the question is open; leaving depends on the answer.
  EXPECT_EQ(nav->topViewController(), screen);
  // Saving sends the role share again with the user and role of the record, although only the date
  // was edited. The account goes out from 13800001111(alice).
  save->click();
  ASSERT_EQ(calls.sent.size(), 1u);
  EXPECT_EQ(calls.sent[0].rfind("role JQ-1001 ", 0), 0u) << calls.sent[0];
  EXPECT_NE(calls.sent[0].find("13800001111"), std::string::npos) << calls.sent[0];
  EXPECT_NE(calls.sent[0].find(" guest "), std::string::npos) << calls.sent[0];
}

TEST_F(ShareDeviceScreen, TheRecentPanelPicksByNameAndMergesWithTheTyped) {
  auto *screen = open(ZQShareMode::New, ZQShareTarget::Device, shareDevice(0, "admin"));
  // With an empty history the panel stays closed and a toast says why.
  QTest::mouseClick(screen->targetsPanel().selectSharedUsersBtn, Qt::LeftButton);
  EXPECT_FALSE(screen->recentUsersPanel().shareUsersView->isVisible());
  EXPECT_EQ(toasts(), (std::vector<std::string>{"暂无历史分享用户"}));

  // Saved while the screen is open, so the next click must read the store again and not reuse the
  // empty list.
  ASSERT_TRUE(store->saveShareUsers("owner-uid", "b;a", "Ok", {}));
  QTest::mouseClick(screen->targetsPanel().selectSharedUsersBtn, Qt::LeftButton);
  ASSERT_TRUE(screen->recentUsersPanel().shareUsersView->isVisible());
  // The recent users panel uses the same backdrop as the date picker, so closing the panel must
  // hide it too.
  EXPECT_TRUE(screen->datePickerBgView->isVisible());
  auto *table = screen->recentUsersPanel().shareUsersView->shareUsersTableView;
  ASSERT_EQ(table->numberOfRowsInSection(0), 2);
  auto *first = static_cast<ZQShareUsersTableViewCell *>(table->cellForRowAtIndexPath({0, 0}));
  auto *second = static_cast<ZQShareUsersTableViewCell *>(table->cellForRowAtIndexPath({0, 1}));
  // Rows outside the visible part may have no cell, so both pointers are checked before use.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->shareUsersLabel->text(), "a");  // newest first
  // Picks b before a on purpose: the result below reads a;b, the order of the list and not of the
  // clicks.
  QTest::mouseClick(second->selectButton, Qt::LeftButton);
  QTest::mouseClick(first->selectButton, Qt::LeftButton);
  QTest::mouseClick(screen->recentUsersPanel().shareUsersView->suerButton, Qt::LeftButton);
  EXPECT_FALSE(screen->recentUsersPanel().shareUsersView->isVisible());
  EXPECT_FALSE(screen->datePickerBgView->isVisible());
  EXPECT_EQ(screen->targetsPanel().inputCloudAccountsLabel->text(), "a;b");
  // The label and the model must agree, since the label is only what the user sees.
  EXPECT_EQ(screen->model()->targets().inPutCloudAccounts(), "a;b");
}

TEST_F(ShareDeviceScreen, TheKindChooserSwitchesEditorsAndKeepsTheTicks) {
  auto *screen =
      open(ZQShareMode::New, ZQShareTarget::Device, shareDevice(0, "admin;guest;viewer"));
  // Points at the grid's own cells, so the last check shows that switching editors left them and
  // their ticks in place.
  auto *cells = &screen->rightsPanel().funcSharePerTypeCheckView->funcShareCheckViewCells;
  QTest::mouseClick((*cells)[1]->cellCheckCoverBtn, Qt::LeftButton);
  // Makes the choice on the model in place of the chooser's menu; refresh is then needed for the
  // widgets to follow.
  screen->model()->chooseShareUserPerType();
  screen->refresh();
  EXPECT_TRUE(screen->rightsPanel().userShareTypePerTableBgView->isVisible());
  EXPECT_FALSE(screen->rightsPanel().funcSharePerTypeNoticeLab->isVisible());
  EXPECT_EQ(screen->rightsPanel().sharePerTypeTitleLab->text(), "角色权限");
  // Row 2 is viewer, the last of the three roles, so the tick and the missing line are both tested
  // on one row.
  screen->rightsPanel().userSharePerTypeCheckedTableView->selectRowAtIndexPath({0, 2});
  auto *table = screen->rightsPanel().userSharePerTypeCheckedTableView;
  // Redraws the cells after the selection, before they are fetched by row.
  table->reloadData();
  for (int row = 0; row < 3; ++row) {
    QWidget *cell = table->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    // Tag 10000 is the tick, shown only on the chosen row. isVisibleTo asks about the cell alone,
    // so the answer does not depend on what the window shows.
    EXPECT_EQ(ZQShareRightsPanel::getSubViewWithTag(10000, cell)->isVisibleTo(cell), row == 2);
    EXPECT_EQ(ZQShareRightsPanel::getSubViewWithTag(10002, cell)->isVisibleTo(cell),
              row != 2);  // no line under the last row
    // A 22-pixel square that ends 10 pixels short of the table's right edge.
    EXPECT_EQ(ZQShareRightsPanel::getSubViewWithTag(10000, cell)->geometry(),
              QRect(table->width() - 32, 11, 22, 22));
    EXPECT_EQ(ZQShareRightsPanel::getSubViewWithTag(10003, cell), nullptr);
  }
  screen->model()->chooseShareFuncPerType();
  screen->refresh();
  // Cell 1 carries right 2 on this device, so its tick fills the third field. Field 0 was ticked
  // from the start, and the detour through the roles changed neither.
  EXPECT_EQ(screen->rightsPanel()
                .funcSharePerTypeCheckView->getFuncSharePermissionStrWithSubViewsCheckedStatus(),
            "1;0;1;0;0;0");
  EXPECT_TRUE((*cells)[1]->cellCheckStateBtn->isChecked());
}

TEST_F(ShareDeviceScreen, TheQRTabOfADeviceWithoutRolesOffersNoRole) {
  // An empty role string means the device offers no roles at all.
  auto *screen = open(ZQShareMode::New, ZQShareTarget::Device, shareDevice(0, ""));
  QTest::mouseClick(screen->topQRCodeButton, Qt::LeftButton);
  EXPECT_TRUE(screen->qrCodePanel().QRCodeBgView->isVisible());
  EXPECT_FALSE(screen->shareTypeBgView->isVisible());
  EXPECT_TRUE(screen->QRCodeLine->isVisible());
  EXPECT_TRUE(screen->qrCodePanel().QRPermissionTextField->text().isEmpty());
  // The cover lets clicks through, so a tap on the empty role field cannot open a chooser with
  // nothing in it.
  EXPECT_TRUE(
      screen->qrCodePanel().QRPermissionCoverBtn->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(screen->qrCodePanel().QRPermissionGuideImage->isVisible());
  EXPECT_EQ(screen->qrCodePanel().QRCodeConfirmPwdTextField->echoMode(), QLineEdit::Password);
  // Each click flips between hidden and plain text; the second one must also leave the button
  // unchecked.
  QTest::mouseClick(screen->qrCodePanel().QRCodeShowPwdBtn, Qt::LeftButton);
  EXPECT_EQ(screen->qrCodePanel().QRCodeConfirmPwdTextField->echoMode(), QLineEdit::Normal);
  QTest::mouseClick(screen->qrCodePanel().QRCodeShowPwdBtn, Qt::LeftButton);
  EXPECT_EQ(screen->qrCodePanel().QRCodeConfirmPwdTextField->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(screen->qrCodePanel().QRCodeShowPwdBtn->isChecked());
  // The password is held to 20 characters.
  QTest::keyClicks(screen->qrCodePanel().QRCodeConfirmPwdTextField, "abcdefghij0123456789X");
  EXPECT_EQ(screen->qrCodePanel().QRCodeConfirmPwdTextField->text(), "abcdefghij0123456789");
  QTest::mouseClick(screen->qrCodePanel().QRGenerateBtn, Qt::LeftButton);
  // A password has been typed, so the missing role alone is what holds the call back.
  EXPECT_TRUE(calls.sent.empty());  // no role: no code
  QTest::mouseClick(screen->topShareViewButton, Qt::LeftButton);
  EXPECT_TRUE(screen->shareTypeBgView->isVisible());
  // Changing tabs hides the QR panel without clearing what was typed in it.
  EXPECT_EQ(screen->qrCodePanel().QRCodeConfirmPwdTextField->text(), "abcdefghij0123456789");
}

TEST_F(ShareDeviceScreen, ACreatedCodeLeavesTheListAndItsDetailOverTheScreen) {
  // Registers the list and detail screens before the created code makes the share screen open
  // them.
  registerShareQrScreens();
  auto *screen = open(ZQShareMode::New, ZQShareTarget::Device, shareDevice(0, "admin;guest"));
  QTest::mouseClick(screen->topQRCodeButton, Qt::LeftButton);
  // The first role is chosen beforehand.
  EXPECT_EQ(screen->qrCodePanel().QRPermissionTextField->text(), "admin");
  // With admin;guest, 2 picks guest, the second role.
  screen->model()->chooseQRPermission(2);
  screen->refresh();
  EXPECT_EQ(screen->qrCodePanel().QRPermissionTextField->text(), "guest");
  QTest::keyClicks(screen->qrCodePanel().QRCodeConfirmPwdTextField, "abc123");
  QTest::mouseClick(screen->qrCodePanel().QRGenerateBtn, Qt::LeftButton);
  ASSERT_EQ(calls.sent.size(), 1u);
  // The validity to 2026-03-31 10:00:05 and the MD5 of the password.
  EXPECT_EQ(calls.sent[0], "qr JQ-1001 guest 2592000 e99a18c428cb38d5f260853678922e03 false");
  QMTKHttpResponse reply;
  auto created = std::make_shared<ZQCreateQRCodeBean>();
  // The reply brings only the id, so the role and device name checked on the detail's bean must
  // have been filled in by the share screen.
  created->qrid = "AB12CD34";
  // A single record here, unlike the record list that a partial share answers with.
  reply.data = ZQPublicUtil::ModelResult(YYRecordPtr(created));
  calls.lastSuccess(reply);
  const auto stack = nav->viewControllers();
  // Root, share screen, code list, detail: going back from the detail leads to the list, not
  // straight to the share screen.
  ASSERT_EQ(stack.size(), 4);
  EXPECT_EQ(stack[1], screen);
  auto *list = dynamic_cast<ZQDeviceQRCodeRecordViewController *>(stack[2]);
  auto *detail = dynamic_cast<ZQDeviceQRCodeDetailViewController *>(stack[3]);
  ASSERT_TRUE(list && detail);
  EXPECT_TRUE(detail->calledByShareDevice);
  // The detail reports to the list beneath it, as if it had been opened from there.
  EXPECT_EQ(detail->delegate, list);
  ASSERT_TRUE(detail->qrCodeBean);
  EXPECT_EQ(detail->qrCodeBean->shareQRid, "AB12CD34");
  EXPECT_EQ(detail->qrCodeBean->sharePermission, "guest");
  EXPECT_EQ(detail->qrCodeBean->shareDeviceOtherName, "Garden camera");
  EXPECT_EQ(screen->model()->QRCodeId(), "AB12CD34");
}

TEST_F(ShareDeviceScreen, ANotchedPhoneLaysOutItsBarsForTheOrientation) {
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  struct Case {
    bool landscape;
    int nav, bottom, accountLeft;
  };
  // The account title moves from 15 to 59 in landscape, which is the 44 pixels of side space added
  // to the margin.
  for (const Case &c : {Case{false, 88, 78, 15}, Case{true, 64, 65, 59}}) {
    // Set before open(), because the first layout already reads the orientation.
    ScreenMetrics::setStatusBarOrientation(c.landscape ? Orientation::LandscapeRight
                                                       : Orientation::Portrait);
    // The pixel size above divided by three, turned for landscape.
    const QSize size = c.landscape ? QSize(844, 390) : QSize(390, 844);
    auto *screen = open(ZQShareMode::Change, ZQShareTarget::RoleShare,
                        shareDevice(0, "admin;guest"), false, size);
    EXPECT_EQ(screen->navigationBar()->height(), c.nav);
    EXPECT_EQ(screen->sendPanel().shareBtnBgView->height(), c.bottom);
    EXPECT_EQ(screen->targetsPanel().inputCloudAccountTitleLabel->x(), c.accountLeft);
    // The cancel button takes the other half: 195 of 390 in portrait, 422 of 844 in landscape.
    EXPECT_EQ(screen->sendPanel().shareButton->width(), size.width() / 2);  // change mode: half
    delete nav;
    nav = nullptr;
  }
}

}  // namespace

TEST_F(ShareDeviceScreen, ItsBarOpensTheSharesMadeSoFarExceptWhileOneIsChanged) {
  registerShareRecordScreens();
  // Fakes for the record screen behind the button: both lists answer at once and empty, cancelling
  // fails, and the clock stands still.
  ZQShareRecordServices s;
  s.fetchFuncRecords = [](auto ok, auto) { ok({}); };
  s.fetchRoleRecords = [](auto ok, auto) { ok({}); };
  s.cancelShare = [](const std::string &, const std::string &, int32_t, unsigned, auto result) {
    result(false, "");
  };
  s.channelNames = [](const std::string &, int32_t) { return std::string(); };
  s.hasDevice = [](const std::string &) { return true; };
  s.reachable = [] { return true; };
  s.now = [] { return 1700000000.0; };
  s.background = platform::DispatchQueue::global();
  s.main = platform::mainQueue();
  // Must be in place before the click below, which creates the record screen.
  ZQDeviceShareRecordViewController::setServicesForTests(s);
  auto *screen = open(ZQShareMode::New, ZQShareTarget::Device, shareDevice(0, "admin;guest"));
  ASSERT_TRUE(screen->shareRecordButton->isVisible());
  EXPECT_EQ(screen->shareRecordButton->text(), "共享记录");
  // Beside the title, inside the bar.
  const QRect bar = screen->navigationBar()->geometry();
  // Mapped to the screen's coordinates, because the button's own position is relative to its
  // parent.
  const QRect button(screen->shareRecordButton->mapTo(screen, QPoint(0, 0)),
                     screen->shareRecordButton->size());
  EXPECT_TRUE(bar.contains(button)) << button.x() << "," << button.y();
  // Uses the size the title's text asks for, not the label's full width, which may reach under the
  // button.
  EXPECT_FALSE(button.intersects(QRect(screen->navigationTitleLabel->mapTo(screen, QPoint(0, 0)),
                                       screen->navigationTitleLabel->sizeHint())));
  screen->shareRecordButton->click();
  EXPECT_NE(dynamic_cast<ZQDeviceShareRecordViewController *>(nav->topViewController()), nullptr);
  // The record screen goes before its services are withdrawn, and the drain then runs whatever it
  // left on the main queue, so that nothing fires in the next test.
  delete nav;
  nav = nullptr;
  ZQDeviceShareRecordViewController::setServicesForTests(std::nullopt);
  platform::mainQueue()->drain();

  auto *change =
      open(ZQShareMode::Change, ZQShareTarget::FunctionShare, shareDevice(0, "admin;guest"));
  // Changing one share must not lead away to the list of shares, so the button is hidden.
  EXPECT_FALSE(change->shareRecordButton->isVisible());
}

// The first layout comes before the window shows the screen: what is laid
// out by what the screen will show, not by what is on screen yet.
TEST_F(ShareDeviceScreen, ALayoutBeforeTheWindowShowsPlacesTheRowsAndTheNotice) {
  // Repeats the steps of open() up to the load but never shows the window, which open() would do.
  ZQShareDeviceViewController::testServices() = shareServices(calls, store.get());
  nav = new ZQBaseNavigationController;
  nav->resize(375, 667);
  nav->pushViewController(new ZQBaseViewController, false);
  auto *screen = new ZQShareDeviceViewController;
  screen->setShareVCModle(ZQShareMode::New, ZQShareTarget::Device, shareDevice(0, "admin;guest"),
                          nullptr);
  nav->pushViewController(screen, false);
  screen->loadViewIfNeeded();
  // With no window shown, nothing else has given the screen its size yet.
  screen->resize(375, 667);
  // Guards the premise: if the screen were already visible, the checks below would prove nothing
  // about the first layout.
  ASSERT_FALSE(screen->isVisible());
  screen->updateSubviewsFrame();
  // The widgets sit in different parents, so their rectangles compare only after being mapped to
  // the screen.
  auto in = [screen](QWidget *w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
  const QRect label = in(screen->targetsPanel().inputCloudAccountsLabel);
  const QRect recent = in(screen->targetsPanel().selectSharedUsersBtn),
              add = in(screen->targetsPanel().inputCloudAccountRightBtn);
  // From left to right the row holds the prompt, the recent users button and the add button, none
  // running into the next.
  EXPECT_LE(label.right(), recent.left()) << "the prompt runs under 最近";
  EXPECT_LE(recent.right(), add.left());
  // isVisible would be false for every widget at this point; isHidden tells whether the notice
  // itself was switched off.
  ASSERT_FALSE(screen->rightsPanel().funcSharePerTypeNoticeLab->isHidden());
  const QRect notice = in(screen->rightsPanel().funcSharePerTypeNoticeLab);
  // A notice that was never placed would sit at the top left corner; it must lie below the expiry
  // field and away from the left edge.
  EXPECT_GT(notice.top(), in(screen->expiryPanel().shareExpirationTimeTextField).bottom())
      << "the notice at " << notice.x() << "," << notice.y();
  EXPECT_GT(notice.left(), 0);
}
