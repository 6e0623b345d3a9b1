// The share QR list and detail screens offscreen, on fake cloud calls,
// inside the device management section: their widgets read back.

#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "app/devices/screens/zq_devices_manager_test_support.h"
#include "app/net/zq_afnet_work_manager.h"
#include "app/share/screens/share_screens.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "app/share/shots/zq_qr_code_shots.h"
#include "app/share/zq_share_qr_code.h"
#include "platform/ui/share_sheet.h"
#include "platform/foundation/foundation_test_support.h"

namespace {

using List = ZQDeviceQRCodeRecordViewController;
using Detail = ZQDeviceQRCodeDetailViewController;

// The vector is copied but its elements are shared pointers, so the screen works on the very
// records held in the fixture's list.
QMTKHttpResponse qrListReply(const std::vector<std::shared_ptr<ZQQRCodeInfoBean>> &codes) {
  QMTKHttpResponse reply;
  YYRecordList list(codes.begin(), codes.end());
  reply.data = ZQPublicUtil::ModelResult{list};
  return reply;
}

// Permission and expiry are the same for each code and the creation date stays unset, so tests
// tell codes apart by id, serial number and name.
std::shared_ptr<ZQQRCodeInfoBean> qrCode(const char *qrid, const char *sn, const char *name) {
  auto b = std::make_shared<ZQQRCodeInfoBean>();
  b->shareQRid = qrid;
  b->shareSerialNumber = sn;
  b->shareDeviceOtherName = name;
  b->sharePermission = "viewer";
  b->shareExpirationTime = "2031-05-01 08:00:00";
  return b;
}

// The fakes answer inside the call, so a test can check the result on the next line. Tests steer
// them through network, fetchFails, failure, refused and codes, and read back what happened from
// fetches, deletes, shared, alerts and album.
class QRCodeScreensTest : public devices_manager_test::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    registerShareScreens();
    ZQQRCodeScreenServices s;
    // Reads the field at call time, so a test can go offline after the screen is open.
    s.networkStatus = [this] { return network; };
    s.getQRCode = [this](ZQQRCodeScreenServices::Handler e, ZQQRCodeScreenServices::Handler ok) {
      // Counted before the outcome is chosen, so failed fetches count too. A refresh that leaves
      // the number unchanged never got as far as the call.
      ++fetches;
      if (fetchFails)
        e(failure);
      else
        ok(qrListReply(codes));
    };
    // A refusal is not sent through the failure handler: the call succeeds and each id gets its
    // own error code in the reply.
    s.deleteQRCode = [this](const std::string &qrids, ZQQRCodeScreenServices::Handler,
                            ZQQRCodeScreenServices::Handler ok) {
      deletes.push_back(qrids);
      QMTKHttpResponse reply;
      YYRecordList answers;
      size_t start = 0;
      // Splits the ids at ';'. For "B1BBBBBB;A1AAAAAA" (17 characters) the first end is 8 and
      // start becomes 9; then find returns npos, min turns that into 17, and start becomes 18,
      // which ends the loop.
      while (start <= qrids.size()) {
        const size_t end = std::min(qrids.find(';', start), qrids.size());
        auto a = std::make_shared<ZQDeleteQRCodeBean>();
        a->qrid = qrids.substr(start, end - start);
        a->errorCode = a->qrid == refused ? 9 : 0;
        answers.push_back(a);
        start = end + 1;
      }
      reply.data = ZQPublicUtil::ModelResult{answers};
      ok(reply);
    };
    ZQQRCodeScreenServices::install(s);
    ZQQRDetailPlatform p;
    p.requestPhotoAccess = [](std::function<void(bool)> answer) { answer(true); };
    // Standing in for the share sheet, this just counts pictures; the detail test clears it later
    // to reach the real sheet.
    p.sharePictures = [this](const auto &pictures) { shared += pictures.size(); };
    p.modelHooks = [this](QWidget *) {
      zqshare::ZQQRCodeModelHooks h;
      // With mail reported as unavailable, share choice 0 ends in an alert and not in a composer.
      h.canSendMail = [] { return false; };
      h.alert = [this](const std::string &m) { alerts.push_back(m); };
      h.documentsPath = docs.path();
      h.writeToAlbum = [this](const std::string &jpeg, const std::string &name) {
        album.push_back(name);
        // An empty picture counts as a failed write, so the export's success toast also shows that
        // the card was encoded.
        return !jpeg.empty();
      };
      return h;
    };
    ZQQRDetailPlatform::install(p);
  }
  void TearDown() override {
    // The installed lambdas hold this fixture's address, so they are replaced before the fixture
    // is destroyed.
    ZQQRCodeScreenServices::install({});
    ZQQRDetailPlatform::install({});
    ManagerTest::TearDown();
  }

  // Creates the list by its registered name, which needs registerShareScreens from SetUp. The
  // first fetch has been answered by the time this returns.
  List &openList() {
    open();
    auto *list = dynamic_cast<List *>(ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
        "ZQDeviceQRCodeRecordViewController"));
    nav->pushViewController(list, false);
    pump();
    return *list;
  }
  // Asks the list for its header views directly instead of searching the table. The caller owns
  // each view, hence the unique_ptr, and the title is found by the object name "label".
  std::vector<QString> headers(List &list) {
    std::vector<QString> out;
    for (int s = 0; s < list.numberOfSectionsInTableView(nullptr); ++s) {
      std::unique_ptr<QWidget> view(list.viewForHeaderInSection(nullptr, s));
      out.push_back(view->findChild<QLabel *>("label")->text());
    }
    return out;
  }
  // Null when the table has no such cell there, so tests assert the result before reading through
  // it.
  ZQQRCodeTableViewCell *row(List &list, int section, int r) {
    return dynamic_cast<ZQQRCodeTableViewCell *>(
        list.QRCodeTableView->cellForRowAtIndexPath({section, r}));
  }

  int network = 1;
  int fetches = 0;
  bool fetchFails = false;
  // Handed to the failure handler as it stands; a test fills in the status and the text it expects
  // to see.
  QMTKHttpResponse failure;
  // The one id that the fake delete answers with an error.
  std::string refused;
  // Two codes share the serial number SA and are not adjacent, so getting two sections shows that
  // grouping does not depend on neighbouring records.
  std::vector<std::shared_ptr<ZQQRCodeInfoBean>> codes = {qrCode("A1AAAAAA", "SA", "Front Door"),
                                                          qrCode("B1BBBBBB", "SB", "Garage"),
                                                          qrCode("A2AAAAAA", "SA", "Front Door")};
  // deletes gets one entry per call, holding all of that call's ids joined by ';'.
  std::vector<std::string> deletes, alerts, album;
  size_t shared = 0;
  foundation_test::ScratchFolder docs;
};

TEST_F(QRCodeScreensTest, ListGroupsSearchesAndShowsStates) {
  List &list = openList();
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(headers(list), (std::vector<QString>{"Front Door", "Garage"}));
  ASSERT_TRUE(row(list, 0, 0));
  // A2 comes after A1 in the reply but leads the section.
  EXPECT_EQ(row(list, 0, 0)->qrCodeBean->shareQRid, "A2AAAAAA");
  EXPECT_TRUE(row(list, 0, 0)->qrCodeImageView->isVisibleTo(row(list, 0, 0)));
  EXPECT_FALSE(row(list, 0, 0)->selectButton->isVisibleTo(row(list, 0, 0)));
  EXPECT_TRUE(list.searchUtilBgView->isVisibleTo(&list));
  EXPECT_FALSE(list.noContentLabel()->isVisibleTo(&list));

  // Setting the text reaches the list through the field's change signal. Lower-case "garage" must
  // still find "Garage".
  list.searchUtilView->textField->setText("garage");
  EXPECT_EQ(headers(list), (std::vector<QString>{"Garage"}));
  list.searchUtilView->textField->setText("nothing");
  EXPECT_TRUE(list.noDataLabel->isVisibleTo(&list));
  EXPECT_EQ(list.noDataLabel->text(), "未搜索到结果");
  // Spaces alone count as no search, so both sections return.
  list.searchUtilView->textField->setText("  ");
  EXPECT_EQ(headers(list).size(), 2u);
  EXPECT_FALSE(list.noDataLabel->isVisibleTo(&list));

  // A refused refresh keeps the list and toasts the reporter's text.
  fetchFails = true;
  failure.status = 2;
  failure.info = "网络连接超时";
  list.headerRereshingWithTimer();
  EXPECT_EQ(toasts().back(), "网络连接超时");
  EXPECT_EQ(headers(list).size(), 2u);
  EXPECT_FALSE(list.isRefreshing());
  network = 0;
  list.headerRereshingWithTimer();
  EXPECT_EQ(toasts().back(), "网络不可用，请检查网络设置");
  // One fetch on opening and one refused; the offline refresh stopped before the call.
  EXPECT_EQ(fetches, 2);
}

TEST_F(QRCodeScreensTest, EmptyListShowsItsText) {
  codes.clear();
  List &list = openList();
  EXPECT_TRUE(list.noContentLabel()->isVisibleTo(&list));
  EXPECT_EQ(list.noContentLabel()->text(), "暂无二维码记录");
  // Over it a picture, though the app ships no picture files.
  EXPECT_TRUE(list.noContentImage()->isVisibleTo(&list));
  EXPECT_FALSE(list.noContentImage()->pixmap().isNull());
  // With no codes at all, the search field and the no-match text are both hidden; the latter
  // belongs to a search that finds nothing.
  EXPECT_FALSE(list.searchUtilBgView->isVisibleTo(&list));
  EXPECT_FALSE(list.noDataLabel->isVisibleTo(&list));
}

TEST_F(QRCodeScreensTest, EditModeDeletesAndKeepsWhatWasRefused) {
  List &list = openList();
  list.onRightBarButtonClick();
  EXPECT_TRUE(list.bottomView->isVisibleTo(&list));
  // Pull-to-refresh is absent while editing and comes back with endEditClick.
  EXPECT_FALSE(list.hasRefreshHeader());
  list.onDeleteButton();
  EXPECT_EQ(toasts().back(), "您未选择任何项目！");
  // The taps run against table order on purpose of the later check: the ids sent must follow the
  // order of selection, B1 and then A1.
  list.didSelectRowAtIndexPath(nullptr, {1, 0});  // B1 (X)
  list.didSelectRowAtIndexPath(nullptr, {0, 1});  // A1 (Y)
  ASSERT_TRUE(row(list, 0, 1));
  EXPECT_TRUE(row(list, 0, 1)->selectButton->isChecked());
  // One of the section's two codes is selected, so the box must show the partial mark.
  std::unique_ptr<QWidget> header(list.viewForHeaderInSection(nullptr, 0));
  EXPECT_EQ(static_cast<ZQQRCodeTableVIewHeaderFooterView *>(header.get())->mark(),
            ZQQRCodeTableVIewHeaderFooterView::Mark::Some);
  refused = "A1AAAAAA";
  list.onDeleteButton();
  ASSERT_TRUE(list.deleteAlert);
  EXPECT_EQ(list.deleteAlert->text(), "删除后二维码立即失效，确认删除？");
  EXPECT_EQ(list.deleteAlert->buttons().size(), 2);
  // Runs the deletion directly instead of clicking the alert's button.
  list.removeFileList();
  ASSERT_EQ(deletes, std::vector<std::string>{"B1BBBBBB;A1AAAAAA"});
  // B1 was the only Garage code, so its header goes with it. The refused A1 stays listed and
  // selected, and edit mode stays on.
  EXPECT_EQ(headers(list), std::vector<QString>{"Front Door"});
  ASSERT_EQ(list.state().cellSelectedArray().size(), 1u);
  EXPECT_EQ(list.state().cellSelectedArray()[0]->shareQRid, "A1AAAAAA");
  // The exact text is left open; a partly refused delete must just not report success.
  EXPECT_NE(toasts().back(), "二维码删除成功");
  EXPECT_TRUE(list.isEdit());
  list.endEditClick();
  EXPECT_TRUE(list.hasRefreshHeader());
  EXPECT_FALSE(list.bottomView->isVisibleTo(&list));
}

TEST_F(QRCodeScreensTest, DetailCardDecodesAndDeletesBackToTheManager) {
  List &list = openList();
  list.didSelectRowAtIndexPath(nullptr, {1, 0});
  auto *detail = dynamic_cast<Detail *>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->delegate, &list);
  EXPECT_EQ(detail->nameLabel->text(), "Garage");
  EXPECT_EQ(detail->permissionTitleLabel->text(), "共享权限：");
  ASSERT_TRUE(detail->qrCodeBean->qrcodeImage);
  // The phone card is 280 by 360; the tablet test expects 420 by 540, the same 7:9 shape.
  EXPECT_EQ(detail->qrCodeBean->qrcodeImage->width(), 280);
  EXPECT_EQ(detail->qrCodeBean->qrcodeImage->height(), 360);
  // The card's picture carries the share payload.
  const std::string png = docs / "card.png";
  {
    std::optional<std::string> bytes = detail->qrCodeBean->qrcodeImage->encodePNG();
    ASSERT_TRUE(bytes);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // decoder opens it.
    std::ofstream(png, std::ios::binary) << *bytes;
  }
  int status = 0;
  // Needs zbarimg on the machine. With --raw it prints the bare payload and a line break, hence
  // the \n in the expected text.
  const std::string decoded =
      foundation_test::ScratchFolder::run("zbarimg -q --raw '" + png + "'", &status);
  EXPECT_EQ(decoded, "{\"type\":\"share\",\"qrid\":\"B1BBBBBB\"}\n");

  detail->onShareButtonClick();
  EXPECT_EQ(shared, 1u);
  // The app's own share: the desktop's share sheet over the card.
  {
    // Changes a copy of the installed hooks and puts it back, so the photo and model fakes stay in
    // force for the export below.
    ZQQRDetailPlatform p = ZQQRDetailPlatform::current();
    p.sharePictures = nullptr;
    ZQQRDetailPlatform::install(p);
    detail->onShareButtonClick();
    auto *sheet = dynamic_cast<platform::ui::ShareSheet *>(detail->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->activities().empty());
    // The sheet is taken down first, so the export alert does not open on a screen that is still
    // presenting it.
    detail->dismissViewControllerAnimated(false);
    pump();
  }
  detail->onExportButton();
  pump();
  ASSERT_TRUE(detail->exportAlert);
  detail->exportQRCodeWithQRCodeBean();
  EXPECT_EQ(toasts().back(), "二维码导出成功");
  EXPECT_EQ(album.size(), 1u);
  detail->shareSheetChosen(0);
  EXPECT_EQ(alerts.back(), "用户没有设置邮件账户");
  detail->shareSheetChosen(1);
  EXPECT_EQ(alerts.back(), "设备不支持短信功能");

  // Opened by the share screen: a delete returns to the devices manager.
  detail->calledByShareDevice = true;
  EXPECT_TRUE(detail->takesEverySwipe());
  detail->deleteCode();
  pump();
  EXPECT_EQ(deletes.back(), "B1BBBBBB");
  // The list that opened this detail is still on the stack, yet the flag sends the user past it to
  // the manager.
  EXPECT_EQ(top(), manager);
  EXPECT_EQ(toasts().back(), "二维码删除成功");
}

TEST_F(QRCodeScreensTest, CreatedCodeOpensListAndDetailAndBackSkipsThem) {
  open();
  auto *share =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQShareDeviceViewController");
  ASSERT_TRUE(share);
  nav->pushViewController(share, false);
  ZQQRCodeInfoBean made = zqshare::zqShareQRRecordFromCreate(
      {"Garage", "viewer", "2031-05-01 08:00:00", "SB", "N1NNNNNN"}, 1767225600);
  // Pushes the list and the detail together and returns the detail.
  Detail *detail = List::openCreatedCode(nav, std::make_shared<ZQQRCodeInfoBean>(made));
  ASSERT_TRUE(detail);
  pump();
  // The stack is manager, share screen, list, detail, so the list is at index 2.
  ASSERT_EQ(nav->viewControllers().size(), 4);
  EXPECT_TRUE(dynamic_cast<List *>(nav->viewControllers()[2]));
  EXPECT_EQ(top(), detail);
  EXPECT_TRUE(detail->calledByShareDevice);
  // Laid out as it is pushed, before its scroll area has a viewport of its
  // own size, the card still stands in the middle of the screen.
  QWidget *card = detail->findChild<QWidget *>("qrBgCardView");
  ASSERT_TRUE(card);
  // The card sits inside other widgets, so its own geometry is relative to its parent; mapTo gives
  // the place in the detail's coordinates.
  const QRect shown(card->mapTo(detail, QPoint(0, 0)), card->size());
  EXPECT_EQ(shown.center().x(), detail->rect().center().x())
      << shown.x() << " in " << detail->width();
  EXPECT_TRUE(detail->rect().contains(shown));
  detail->onLeftBarButtonClick();
  pump();
  EXPECT_EQ(top(), manager);
}

TEST_F(QRCodeScreensTest, DetailOnATabletAndARefusedDelete) {
  open({1024, 1366});
  auto *detail = new Detail;
  detail->qrCodeBean = qrCode("C1CCCCCC", "SC", "Yard");
  nav->pushViewController(detail, false);
  pump();
  EXPECT_EQ(detail->cardLayout().width, 420);
  ASSERT_TRUE(detail->qrCodeBean->qrcodeImage);
  EXPECT_EQ(detail->qrCodeBean->qrcodeImage->width(), 420);
  EXPECT_EQ(detail->qrCodeBean->qrcodeImage->height(), 540);
  refused = "C1CCCCCC";
  detail->deleteCode();
  pump();
  EXPECT_EQ(top(), detail);
  EXPECT_NE(toasts().back(), "二维码删除成功");
  network = 0;
  detail->deleteCode();
  EXPECT_EQ(toasts().back(), "网络不可用，请检查网络设置");
  // Only the refused delete reached the fake; the offline one stopped at the network check.
  EXPECT_EQ(deletes.size(), 1u);
}

TEST_F(QRCodeScreensTest, SearchFieldIconAndReports) {
  // Declared before the view, so it is destroyed after it; the view keeps a plain pointer to its
  // delegate.
  struct Probe : ZQSearchUtilDelegate {
    std::vector<std::string> texts;
    void searchResultWithTextChange(const std::string &t) override { texts.push_back(t); }
  } probe;
  ZQSearchUtilView view;
  view.delegate = &probe;
  EXPECT_EQ(view.iconLeft(), 18);  // a zero frame
  view.show();
  view.resize(300, ZQSearchUtilView::kHeight);
  // Truncated to whole pixels, as the icon's position is an int. The value belongs to the
  // 300-pixel width and is compared again after editing ends.
  const int centred = static_cast<int>(view.leftConstraint());
  EXPECT_EQ(view.iconLeft(), centred);
  view.textFieldDidBeginEditing();
  EXPECT_EQ(view.iconLeft(), 11);
  view.textField->setText("ab");
  // Setting the same text twice must produce one report, as the list of texts below shows.
  view.textField->setText("ab");
  view.textFieldDidEndEditing();
  EXPECT_EQ(view.iconLeft(), 11);  // text left: the icon stays
  // Blank text lets the icon return to the centre, yet it is still reported to the delegate.
  view.textField->setText("   ");
  view.textFieldDidEndEditing();
  EXPECT_EQ(view.iconLeft(), centred);
  EXPECT_EQ(probe.texts, (std::vector<std::string>{"ab", "   "}));
  view.resize(40, ZQSearchUtilView::kHeight);  // the placeholder no longer fits
  EXPECT_EQ(view.iconLeft(), 18);
}

}  // namespace
