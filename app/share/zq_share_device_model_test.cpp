/*
 * Drives ZQShareDeviceModel without a screen, cloud or real time, and checks what it asks of each.
 * The fixture's model() swaps the cloud calls for recorders that append to sent_, and the
 * presenter for counters and lists. A test opens a model, edits targets, expiry, rights or role,
 * triggers an action and then reads the last captured call. It plays the server by invoking the
 * handlers kept in that entry, so a reply arrives exactly when the test wants it. The users store
 * is a real one on a temporary file, which lets tests check who is remembered after a reply.
 */
#include "app/share/zq_share_device_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/foundation/zq_cloud_device_info_bean.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/dates.h"

namespace {

// 2026-03-01 10:00:05 in Shanghai.
constexpr double kNow = 1772330405;

// One captured cloud call, whichever of the five operations it was. The recorders fill it by
// position, so the member order here must match their brace lists: in "func", for instance, the
// permission comes before the channel name. Fields an operation does not carry stay empty, and
// channel stays -1, which no test can confuse with channel 0 for a whole device.
struct Sent {
  std::string op, jq, dest, role, permission, channelName, validity, md5;
  int64_t expired = 0;
  int32_t channel = -1;
  ZQShareDeviceModel::Handler error, success;
};

class ShareDeviceModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Expiry texts are local wall-clock times, so the expected strings below hold in this zone
    // alone.
    ASSERT_TRUE(platform::TimeZone::setSystem("Asia/Shanghai"));
    // The process id keeps test processes running side by side from sharing one store file.
    path_ = (std::filesystem::temp_directory_path() /
             ("share_model_" + std::to_string(::getpid()) + ".plist"))
                .string();
    // A file left by an earlier run with the same process id would add names to the exact lists
    // compared below.
    std::filesystem::remove(path_);
    store_ = std::make_unique<ZQShareUsersStore>(path_);
  }
  void TearDown() override {
    platform::TimeZone::setSystem("");
    std::filesystem::remove(path_);
  }

  static std::shared_ptr<ZQDeviceInfoBean> device(int32_t dvrType, const std::string &roles,
                                                  bool ptz = false) {
    // The roles text goes in as the device's user name field, which is where the model reads its
    // role list. The PTZ flag sits on the one listed channel, not on the device, so offeredRights
    // has to look into the channel list to find it.
    auto d = std::make_shared<ZQDeviceInfoBean>();
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->deviceJqName = "JQ1";
    cloud->deviceName = "Front";
    cloud->serialNumber = "SN1";
    cloud->deviceUserName = roles;
    d->setCloudDeviceInfo(cloud);
    d->setDVRType(dvrType);
    auto ch = std::make_shared<ZQChannelInfoBean>();
    ch->channelDetailInfo()->setIsSupportPTZ(ptz);
    d->setChannelList({ch});
    return d;
  }
  // Builds the channel being shared. It is separate from the one in the device's own list, so the
  // two can disagree about PTZ.
  static std::shared_ptr<ZQChannelInfoBean> channel(int32_t index, const std::string &name,
                                                    bool ptz = false) {
    auto ch = std::make_shared<ZQChannelInfoBean>();
    ch->channelDetailInfo()->setChannelIndex(index);
    ch->channelDetailInfo()->setChannelName(name);
    ch->channelDetailInfo()->setIsSupportPTZ(ptz);
    return ch;
  }

  // Opens a model the way the screen does. The order matters: mode, target and record must be in
  // place before load(), which sets up the controls, name, role and expiry from them.
  std::unique_ptr<ZQShareDeviceModel> model(ZQShareMode modle, ZQShareTarget type,
                                            std::shared_ptr<ZQDeviceInfoBean> d,
                                            std::shared_ptr<ZQChannelInfoBean> ch = nullptr,
                                            ZQShareDeviceModel::RecordInfo record = {}) {
    ZQShareDeviceModel::Services s;
    // The recorder holds the fixture, not the model, so captured handlers and arguments stay
    // readable in sent_ for the whole test.
    auto keep = [this](Sent x) { sent_.push_back(std::move(x)); };
    // The destination arrives as JSON. Reading it as a string throws for an array or object, so
    // each captured share also proves that the targets were sent as one joined text. The
    // description is dropped.
    s.calls.shareRole = [keep](auto jq, auto dest, auto expired, auto role, auto, auto e, auto ok) {
      keep(
          {"role", jq, dest.template get<std::string>(), role, "", "", "", "", expired, -1, e, ok});
    };
    s.calls.shareFunction = [keep](auto jq, auto dest, auto expired, auto, auto perm, auto chl,
                                   auto name, auto e, auto ok) {
      keep({"func", jq, dest.template get<std::string>(), "", perm, name, "", "", expired, chl, e,
            ok});
    };
    // The owner flag is not recorded by either withdrawal call, so nothing here checks it.
    s.calls.cancelRole = [keep](bool, auto jq, auto dest, auto e, auto ok) {
      keep({"cancelRole", jq, dest, "", "", "", "", "", 0, -1, e, ok});
    };
    s.calls.cancelFunction = [keep](bool, auto jq, auto chl, auto dest, auto e, auto ok) {
      keep({"cancelFunc", jq, dest, "", "", "", "", "", 0, chl, e, ok});
    };
    s.calls.generateQRCode = [keep](auto jq, auto role, auto validity, auto md5, auto, auto e,
                                    auto ok) {
      keep({"qr", jq, "", role, "", "", validity, md5, 0, -1, e, ok});
    };
    s.store = store_.get();
    s.uid = "u1";
    // now_ is read afresh on each call, so a test can move time after the model is built. With
    // useClock_ set the source stays unset and the model has to find the time itself.
    if (!useClock_) s.now = [this] { return now_; };
    ZQShareDeviceModel::Presenter p;
    // Plain, error and already localised toasts share one list. Tests can check the text and
    // order, but not which kind was raised.
    p.toast = p.errorToast = p.toastText = [this](const std::string &t) { toasts_.push_back(t); };
    p.showLoading = p.dismissLoading = [] {};
    p.close = [this] { ++closed_; };
    p.requestFailed = [this](const QMTKHttpResponse &) { ++failed_; };
    p.openQRCode = [this](const ZQQRCodeInfoBean &r) { opened_.push_back(r); };
    auto m = std::make_unique<ZQShareDeviceModel>(s, p);
    m->setShareVCModle(modle, type, std::move(d), std::move(ch));
    m->setRecord(record);
    m->load();
    return m;
  }
  static QMTKHttpResponse reply(const std::string &info, YYRecordList data = {}) {
    QMTKHttpResponse r;
    r.info = info;
    r.data = std::move(data);
    return r;
  }
  // One row of a "POk" reply: a target that was not served and the code saying why.
  static YYRecordPtr unserved(const std::string &dest, int32_t code) {
    auto b = std::make_shared<ZQShareSetResultBean>();
    b->dest = dest;
    b->errorCode = code;
    return b;
  }

  double now_ = kNow;
  bool useClock_ = false;
  std::string path_;
  std::unique_ptr<ZQShareUsersStore> store_;
  std::vector<Sent> sent_;
  std::vector<std::string> toasts_;
  std::vector<ZQQRCodeInfoBean> opened_;
  int closed_ = 0, failed_ = 0;
};

TEST_F(ShareDeviceModelTest, ModesSetTheirControls) {
  struct Case {
    ZQShareMode modle;
    ZQShareTarget type;
    bool tabs, kindRow, cancel, roles, grid;
    ZQShareDeviceModel::Kind kind;
  };
  using K = ZQShareDeviceModel::Kind;
  // The columns are tabs, kind row, withdrawal button, role list, rights grid and kind. A new
  // device share builds both the role list and the grid because its kind can be switched; the
  // other rows build just one of them.
  const Case cases[] = {
      {ZQShareMode::New, ZQShareTarget::Device, true, true, false, true, true, K::Function},
      {ZQShareMode::New, ZQShareTarget::Channel, false, false, false, false, true, K::Function},
      {ZQShareMode::New, ZQShareTarget::Platform, true, false, false, true, false, K::Role},
      {ZQShareMode::Change, ZQShareTarget::RoleShare, false, false, true, true, false, K::Role},
      {ZQShareMode::Change, ZQShareTarget::FunctionShare, false, false, true, false, true,
       K::Function}};
  for (const auto &c : cases) {
    // Every row gets the record, the new shares too. That makes the name check below meaningful: a
    // new share must ignore "Gate" and show the device's "Front".
    auto m = model(c.modle, c.type, device(1, "admin;guest"), nullptr,
                   {"alice(Alice)", "guest", "3600", "Gate", kNow});
    const auto &ctl = m->controls();
    EXPECT_EQ(ctl.tabBarShown, c.tabs) << static_cast<int>(c.type);
    EXPECT_EQ(ctl.tabBarHeight, c.tabs ? 38 : 0) << static_cast<int>(c.type);
    EXPECT_EQ(ctl.kindRowShown, c.kindRow) << static_cast<int>(c.type);
    EXPECT_EQ(ctl.kindRowHeight, c.kindRow ? 44 : 0) << static_cast<int>(c.type);
    EXPECT_EQ(ctl.cancelShareShown, c.cancel) << static_cast<int>(c.type);
    // The entry is locked exactly where withdrawal is offered: an existing share keeps its
    // recipient.
    EXPECT_EQ(ctl.entryEnabled, !c.cancel) << static_cast<int>(c.type);
    EXPECT_EQ(ctl.roleListBuilt, c.roles) << static_cast<int>(c.type);
    EXPECT_EQ(ctl.gridBuilt, c.grid) << static_cast<int>(c.type);
    EXPECT_EQ(m->kind(), c.kind) << static_cast<int>(c.type);
    EXPECT_EQ(m->tab(), ZQShareDeviceModel::Tab::Share);
    EXPECT_EQ(m->deviceName(), c.modle == ZQShareMode::Change ? "Gate" : "Front");
    if (c.modle == ZQShareMode::Change) {
      // The record's account is "alice(Alice)"; the part from the bracket on is cut before it
      // becomes a target.
      EXPECT_EQ(m->targets().inPutCloudAccounts(), "alice");
    }
  }
}

TEST_F(ShareDeviceModelTest, RolesAndOfferedRights) {
  using V = std::vector<std::string>;
  // Splitting "a;;b;" gives a, an empty field, b and another empty field; the empty ones are
  // dropped.
  EXPECT_EQ(ZQShareDeviceModel::roleNamesOf("a;;b;"), (V{"a", "b"}));
  EXPECT_EQ(ZQShareDeviceModel::roleNamesOf(""), V{});
  using P = std::vector<int>;
  auto camera = device(0, "");
  EXPECT_EQ(ZQShareDeviceModel::offeredRights(*camera, nullptr, ""), (P{0, 2, 3, 4}));
  // The record's second field is 1, so position 1 is offered although the camera's channel has no
  // PTZ. Otherwise a right already granted could not be shown.
  EXPECT_EQ(ZQShareDeviceModel::offeredRights(*camera, nullptr, "1;1;0;0;0;0"), (P{0, 1, 2, 3, 4}));
  EXPECT_EQ(ZQShareDeviceModel::offeredRights(*device(0, "", true), nullptr, ""),
            (P{0, 1, 2, 3, 4}));
  auto recorder = device(1, "");
  // A recorder shared as a whole offers PTZ even though its listed channel lacks it; the camera
  // above, in the same state, does not.
  EXPECT_EQ(ZQShareDeviceModel::offeredRights(*recorder, nullptr, ""), (P{0, 1, 2, 3, 4}));
  // A single channel loses position 3, the alarm, and here position 1 as well, leaving 0, 2 and 4.
  EXPECT_EQ(ZQShareDeviceModel::offeredRights(*recorder, channel(2, "c").get(), ""), (P{0, 2, 4}));
  EXPECT_EQ(ZQShareDeviceModel::offeredRights(*recorder, channel(2, "c", true).get(), "1"),
            (P{0, 1, 2, 4}));
  // The record "1" has no second field. That counts as no PTZ granted and must not be read past
  // its end.
  EXPECT_EQ(ZQShareDeviceModel::offeredRights(*recorder, channel(2, "c").get(), "1"), (P{0, 2, 4}));
  // Switching kinds keeps the rights that were set.
  auto m = model(ZQShareMode::New, ZQShareTarget::Device, device(1, "admin"));
  // All five rights are offered here, so cell 2 is position 2. Position 0 is on from the start,
  // which gives "1;0;1;0;0;0" after the round trip through the role kind.
  m->grid().tapCell(2);
  m->chooseShareUserPerType();
  m->chooseShareFuncPerType();
  EXPECT_EQ(m->grid().getFuncSharePermissionStrWithSubViewsCheckedStatus(), "1;0;1;0;0;0");
}

TEST_F(ShareDeviceModelTest, ShareRequests) {
  auto m =
      model(ZQShareMode::New, ZQShareTarget::Channel, device(1, "admin"), channel(3, "Cam<1>"));
  // Names are trimmed and blank ones dropped, so five separators' worth of text comes down to
  // "alice;bob".
  m->targets().setTextViewText(" alice ; ;bob;; ");
  m->targets().submitEntry();
  m->shareDevice();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].op, "func");
  EXPECT_EQ(sent_[0].dest, "alice;bob");
  // Each angle bracket in the channel name becomes a space, hence the trailing one.
  EXPECT_EQ(sent_[0].channelName, "Cam 1 ");
  EXPECT_EQ(sent_[0].channel, 3);
  EXPECT_EQ(sent_[0].permission, "1;0;0;0;0;0");
  // The proposed end is 30 days after opening: 30 * 86400 = 2592000 seconds.
  EXPECT_EQ(sent_[0].expired, 2592000);
  // Whole device: channel 0 and the device's name.
  auto whole = model(ZQShareMode::New, ZQShareTarget::Device, device(1, "admin"));
  whole->targets().setTextViewText("carol");
  whole->targets().submitEntry();
  // The end was fixed at load, so a quarter second later 2591999.75 seconds remain. The request
  // carries whole seconds, cut and not rounded.
  now_ = kNow + 0.25;
  whole->shareDevice();
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1].channel, 0);
  EXPECT_EQ(sent_[1].channelName, "Front");
  EXPECT_EQ(sent_[1].expired, 2591999);  // truncated
  sent_[1].success(reply("Ok"));
  EXPECT_EQ(toasts_.back(), "共享成功");
  EXPECT_EQ(closed_, 1);
  // alice and bob are absent because their share was never answered: names are stored when the
  // reply comes, not when the request goes out.
  EXPECT_EQ(store_->readShareUsers("u1"), std::vector<std::string>{"carol"});
}

TEST_F(ShareDeviceModelTest, RefusedShares) {
  auto m = model(ZQShareMode::New, ZQShareTarget::Platform, device(1, "admin"));
  // Separators and blanks alone make no target, so the first refusal is about the missing user.
  m->targets().setTextViewText(" ; ");
  m->targets().submitEntry();
  m->shareDevice();
  EXPECT_EQ(toasts_.back(), "请添加共享用户");
  m->targets().setTextViewText("alice");
  m->targets().submitEntry();
  // The first text is one minute before now_. The second names a day April does not have, and must
  // be refused, not rolled over to 1 May.
  for (const char *expiry : {"2026-03-01 09:59:05", "2026-04-31 10:00:00"}) {
    m->tureDatePickerWithTime(expiry);
    m->shareDevice();
    EXPECT_EQ(toasts_.back(), "有效期须晚于当前时间") << expiry;
  }
  EXPECT_TRUE(sent_.empty());
  // A role share of a device without roles: general error, closed.
  auto none = model(ZQShareMode::New, ZQShareTarget::Platform, device(1, ""));
  none->targets().setTextViewText("alice");
  none->targets().submitEntry();
  none->shareDevice();
  EXPECT_EQ(toasts_.back(), "通用错误");
  EXPECT_EQ(closed_, 1);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(ShareDeviceModelTest, PartialReply) {
  // "b" is stored beforehand to show that a later share adds to the list and keeps its order.
  store_->saveShareUsers("u1", "b", "Ok", {});
  auto m = model(ZQShareMode::New, ZQShareTarget::Platform, device(1, "admin"));
  m->targets().setTextViewText("a;x;y");
  m->targets().submitEntry();
  m->shareDevice();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].role, "admin");
  // Of a, x and y the reply names x and y as unserved, so a alone is remembered. Code 15 has a
  // reason of its own, while 99 falls back to the general text.
  sent_[0].success(reply("POk", {unserved("x", 15), unserved("y", 99)}));
  EXPECT_EQ(toasts_.back(), "分享至x 失败:该用户名未注册\n分享至y 失败:共享失败\n");
  EXPECT_EQ(closed_, 0);
  EXPECT_EQ(store_->readAll().at("u1"), (std::vector<std::string>{"b", "a"}));
  // A reply that serves no one in words only, or names no one it left out,
  // still says the share did not go through.
  for (const char *other : {"Other", "POk"}) {
    // The same captured handler is invoked again for each reply. Clearing first lets the
    // comparison prove that exactly one toast follows.
    toasts_.clear();
    sent_[0].success(reply(other));
    EXPECT_EQ(toasts_, (std::vector<std::string>{"共享失败，请稍后再试"})) << other;
  }
  EXPECT_EQ(closed_, 0);
  sent_[0].error(reply(""));
  EXPECT_EQ(failed_, 1);
}

TEST_F(ShareDeviceModelTest, ChangeModes) {
  const ZQShareDeviceModel::RecordInfo roleRecord{"alice(Alice)", "guest", "3600.9", "Gate", kNow};
  auto same = model(ZQShareMode::Change, ZQShareTarget::RoleShare, device(1, "admin;guest"),
                    nullptr, roleRecord);
  EXPECT_EQ(same->chosenRole(), 1u);
  // The end is the record's date plus its duration: 10:00:05 plus 3600.9 seconds, shown as
  // 11:00:05 without the fraction.
  EXPECT_EQ(same->expiryText(), "2026-03-01 11:00:05");
  EXPECT_FALSE(same->hasChangeShareRecordConfig());
  EXPECT_FALSE(same->onNavBackBtnClicked());
  same->onShareButtonClick();
  // Two closes without a request: back closes at once when nothing changed, and so does the share
  // button.
  EXPECT_EQ(closed_, 2);
  EXPECT_TRUE(sent_.empty());
  // Only the expiry altered: back asks, save sends for alice.
  same->tureDatePickerWithTime("2026-03-05 10:00:00");
  EXPECT_TRUE(same->onNavBackBtnClicked());
  same->saveFromBackAlert();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].dest, "alice");
  EXPECT_EQ(sent_[0].role, "guest");
  // A record role the device no longer has: no row chosen, the first compared and sent.
  auto gone = model(ZQShareMode::Change, ZQShareTarget::RoleShare, device(1, "admin;guest"),
                    nullptr, {"bob(Bob)", "owner", "3600", "Gate", kNow});
  EXPECT_EQ(gone->chosenRole(), std::nullopt);
  EXPECT_TRUE(gone->hasChangeShareRecordConfig());
  gone->onShareButtonClick();
  EXPECT_EQ(sent_.back().role, "admin");
  // A function record granting a right the grid does not offer.
  auto func = model(ZQShareMode::Change, ZQShareTarget::FunctionShare, device(1, "admin"),
                    channel(2, "Yard"), {"carol(C)", "1;0;0;1;0;1", "3600", "Yard", kNow});
  // Nothing was touched, yet this counts as changed. The record grants positions 3 and 5, the
  // channel's grid offers neither, and so the grid's text "1;0;0;0;0;0" differs from the record's.
  EXPECT_TRUE(func->hasChangeShareRecordConfig());
  func->onShareButtonClick();
  EXPECT_EQ(sent_.back().permission, "1;0;0;0;0;0");
  EXPECT_EQ(sent_.back().channel, 2);
  // Withdrawal of the function share goes for carol on channel 2.
  func->cancelShareDevice();
  EXPECT_EQ(sent_.back().op, "cancelFunc");
  EXPECT_EQ(sent_.back().dest, "carol");
  EXPECT_EQ(sent_.back().channel, 2);
  sent_.back().success(reply(""));
  EXPECT_EQ(toasts_.back(), "取消共享成功！");
}

TEST_F(ShareDeviceModelTest, QRCodeTab) {
  auto m = model(ZQShareMode::New, ZQShareTarget::Device, device(1, "admin;guest"));
  EXPECT_EQ(m->qrPermission(), "admin");
  // Button 0 is cancel, so button 2 is the second role. Cancelling afterwards keeps that choice.
  m->chooseQRPermission(2);
  EXPECT_EQ(m->qrPermission(), "guest");
  m->chooseQRPermission(0);
  EXPECT_EQ(m->qrPermission(), "guest");
  EXPECT_TRUE(m->qrPasswordSecure());
  m->onShowPasswordButtonClick();
  m->onShowPasswordButtonClick();
  EXPECT_TRUE(m->qrPasswordSecure());
  m->onGenerateButtonClick();
  EXPECT_EQ(toasts_.back(), "输入项不能为空");
  m->setQRPassword("123456");
  m->onGenerateButtonClick();  // digits only: the verifier refuses
  EXPECT_TRUE(sent_.empty());
  m->setQRPassword("abc123");
  // The expiry is shared with the share tab, and the code request applies the same check to it.
  m->tureDatePickerWithTime("2026-04-31 10:00:00");
  m->onGenerateButtonClick();
  EXPECT_EQ(toasts_.back(), "有效期须晚于当前时间");
  m->tureDatePickerWithTime("2026-03-01 11:00:05");
  m->onGenerateButtonClick();
  ASSERT_EQ(sent_.size(), 1u);
  // From 10:00:05 to 11:00:05 is 3600 seconds, passed as text.
  EXPECT_EQ(sent_[0].validity, "3600");
  EXPECT_EQ(sent_[0].role, "guest");
  // The password goes out as its MD5 in lowercase hex, not as typed.
  EXPECT_EQ(sent_[0].md5, "e99a18c428cb38d5f260853678922e03");
  auto created = std::make_shared<ZQCreateQRCodeBean>();
  created->qrid = "AB12CD34";
  // The reply supplies just the code's id. Name and serial number come from the device, and the
  // creation date from the model's time.
  sent_[0].success(reply("", {created}));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].shareQRid, "AB12CD34");
  EXPECT_EQ(opened_[0].shareDeviceOtherName, "Front");
  EXPECT_EQ(opened_[0].shareSerialNumber, "SN1");
  EXPECT_EQ(opened_[0].creationDate, "2026-03-01 10:00:05");
  EXPECT_EQ(m->QRCodeId(), "AB12CD34");
  m->screenWillGo();
  EXPECT_EQ(m->qrPassword(), "");
  // No roles: no code.
  auto none = model(ZQShareMode::New, ZQShareTarget::Device, device(1, ""));
  EXPECT_FALSE(none->qrPermissionEnabled());
  none->setQRPassword("abc123");
  none->onGenerateButtonClick();
  EXPECT_EQ(toasts_.back(), "通用错误");
  // Still the one request from the first model; the device without roles added none.
  EXPECT_EQ(sent_.size(), 1u);
}

}  // namespace

namespace {

TEST_F(ShareDeviceModelTest, RoleRowsAndPicker) {
  auto m = model(ZQShareMode::New, ZQShareTarget::Device, device(1, "a;b;c"));
  const double w = 300;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto row = m->roleRow(i, w);
    EXPECT_EQ(row.checked, i == 0);
    EXPECT_EQ(row.separatorHidden, i == 2);
    EXPECT_EQ(row.roundedBottom, i == 2);
  }
  // For a 300 wide cell the check ends 10 short of the right edge (268 + 22 = 290) and is centred
  // in the 44 high row (11 + 22 + 11). The label runs from 22 to the edge, and the line takes the
  // last point, 43 to 44.
  EXPECT_EQ(m->roleRow(0, w).check, (ZQShareRect{268, 11, 22, 22}));
  EXPECT_EQ(m->roleRow(0, w).label, (ZQShareRect{22, 0, 278, 44}));
  EXPECT_EQ(m->roleRow(0, w).separator, (ZQShareRect{0, 43, 300, 1}));
  // A tap in the recent users list does not reach the role list.
  m->targets().selectShareUsersForRow(2, true);
  EXPECT_EQ(m->chosenRole(), 0u);
  m->selectRole(2);
  EXPECT_EQ(m->chosenRole(), 2u);
  // The picker: opening hides the entry panel; cancel keeps the expiry.
  m->targets().openEntry();
  m->openDatePicker();
  EXPECT_TRUE(m->pickerShown());
  EXPECT_TRUE(m->targets().darkBackgroundShown());
  EXPECT_FALSE(m->targets().entryPanelShown());
  const std::string before = m->expiryText();
  m->cancelDatePicker();
  EXPECT_EQ(m->expiryText(), before);
  EXPECT_FALSE(m->pickerShown());
  EXPECT_FALSE(m->targets().darkBackgroundShown());
  m->openDatePicker();
  m->tureDatePickerWithTime("2027-01-02 03:04:00");
  EXPECT_EQ(m->expiryText(), "2027-01-02 03:04:00");
  // Confirming a date moves the chosen expiry only; the proposal made at load stays as it was.
  EXPECT_EQ(m->currentRecordExpiredDateStr(), "2026-03-31 10:00:05");
  // No cloud record: name and expiry stay empty.
  auto bare = std::make_shared<ZQDeviceInfoBean>();
  auto empty = model(ZQShareMode::New, ZQShareTarget::Device, bare);
  EXPECT_EQ(empty->deviceName(), "");
  EXPECT_EQ(empty->expiryText(), "");
}

}  // namespace

namespace {

// Without a time source of its own the model reads the platform clock.
TEST_F(ShareDeviceModelTest, ReadsThePlatformClock) {
  auto clock = std::make_shared<platform::ManualClock>(kNow);
  platform::Clock::install(clock);
  // Has to be set before model(), which decides there whether to hand over a time source.
  useClock_ = true;
  auto m = model(ZQShareMode::New, ZQShareTarget::Device, device(1, "admin"));
  EXPECT_EQ(m->expiryText(), "2026-03-31 10:00:05");
  m->targets().setTextViewText("alice");
  m->targets().submitEntry();
  // One day past the 30 proposed, so the untouched expiry is now in the past.
  clock->advance(31 * 86400);  // the proposed end has passed
  m->shareDevice();
  EXPECT_EQ(toasts_.back(), "有效期须晚于当前时间");
  EXPECT_TRUE(sent_.empty());
  // The installed clock is process-wide and would otherwise carry over into later tests.
  platform::Clock::install(nullptr);
}

}  // namespace
