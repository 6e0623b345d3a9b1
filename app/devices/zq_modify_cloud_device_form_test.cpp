/*
 * Pins down the decisions of the cloud device edit screen as plain calls on
 * ZQModifyCloudDeviceRules, with no network, login or screen involved. Devices come from one
 * builder, go through a rule, and the returned form, layout, step or outcome is compared with a
 * table row or a direct expectation. The last tests cover the rules the saver relies on after an
 * edit: what a login result tells the user, and whether a protocol change needs another login. A
 * changed expectation here therefore also changes what the saver does.
 */
#include "app/devices/zq_modify_cloud_device_form.h"

#include <gtest/gtest.h>

#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_share_device_info_bean.h"
#include "app/net/zq_afnet_work_manager.h"

namespace {

using Device = std::shared_ptr<ZQDeviceInfoBean>;
using Rules = ZQModifyCloudDeviceRules;

enum class Kind { Own, UserShare, FuncShare, QuickAdd };

// Builds a device that differs between kinds only in the flags the rules look at. With QuickAdd
// the cloud record gets isFastAddDevice; both share kinds get a share record, told apart by
// deviceShareType, 1 for FuncShare and 0 for UserShare. An Own device has neither.
Device cloudDevice(Kind kind, int32_t dvrType, const std::string &protocol = "SDK3") {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
  cloud->uid = "ann";
  cloud->serialNumber = "SN0001";
  cloud->deviceJqName = "jq-SN0001";
  cloud->deviceName = "Gate";
  cloud->DVRType = dvrType;
  cloud->sdkTypeProtocol = protocol;
  cloud->isFastAddDevice = kind == Kind::QuickAdd;
  cloud->deviceUserName = "admin";
  cloud->dynamicPassword = "Secret2026";
  device->setCloudDeviceInfo(cloud);
  if (kind == Kind::UserShare || kind == Kind::FuncShare) {
    auto share = std::make_shared<ZQShareDeviceInfoBean>();
    share->shareSourceShowName = "Shared gate";
    share->deviceShareType = kind == Kind::FuncShare ? 1 : 0;
    device->setShareDeviceInfo(share);
  }
  // The running protocol is fixed apart from the stored one in the cloud record, so a test can
  // pass an empty `protocol` and still have a device with an sdkType.
  device->setSdkType("SDK3");
  return device;
}

// formOf also writes to the device it reads: an empty sdkTypeProtocol is filled in the record. The
// record and the form can differ afterwards, as for DVRType 10, where the record gets "SDK3" while
// the form offers "Default". The account is filled for the quick-add row and stays empty for the
// own ones.
TEST(CloudEditForm, FormOfFillsTheChoicesAndAProtocolForARecordWithout) {
  struct Case {
    const char *name;
    Kind kind;
    int32_t dvrType;
    const char *stored;
    const char *wantRecord;
    const char *wantChoice;
    const char *wantAccount;
  } cases[] = {
      {"own, none stored", Kind::Own, 0, "", "Default", "Default", ""},
      {"access control, none stored", Kind::Own, 10, "", "SDK3", "Default", ""},
      {"own, stored", Kind::Own, 1, "SDK2", "SDK2", "SDK2", ""},
      {"quick add", Kind::QuickAdd, 0, "SDK3", "SDK3", "SDK3", "admin"},
  };
  for (const Case &c : cases) {
    Device d = cloudDevice(c.kind, c.dvrType, c.stored);
    d->setRecordingStreamType(1);
    const ZQModifyCloudDeviceForm form = Rules::formOf(*d);
    EXPECT_EQ(d->cloudDeviceInfo()->sdkTypeProtocol, c.wantRecord) << c.name;
    EXPECT_EQ(form.sdkTypeProtocol, c.wantChoice) << c.name;
    EXPECT_EQ(form.account, c.wantAccount) << c.name;
    EXPECT_EQ(form.name, "Gate") << c.name;
    EXPECT_EQ(form.registrationCode, "SN0001") << c.name;
    // A cloud device's live stream is the settings store's (none here).
    EXPECT_EQ(form.liveStreamType, 4) << c.name;
    EXPECT_EQ(form.recordingStreamType, 1) << c.name;
  }
  // A shared device shows the name from its share record, not the "Gate" of its cloud record.
  EXPECT_EQ(Rules::formOf(*cloudDevice(Kind::UserShare, 0)).name, "Shared gate");
}

// Both the kind and the DVRType decide the rows. DVRType 1 brings the channel version row for an
// own device, but not for a shared or quick-add one, and quick-add swaps the protocol row for its
// own rows.
TEST(CloudEditForm, RowsByKind) {
  struct Case {
    const char *name;
    Kind kind;
    int32_t dvrType;
    bool protocol, quick, channels, playback, addType;
  } cases[] = {
      {"own camera", Kind::Own, 0, true, false, false, true, true},
      {"own recorder", Kind::Own, 1, true, false, true, true, true},
      {"shared recorder", Kind::UserShare, 1, true, false, false, true, true},
      {"quick-add recorder", Kind::QuickAdd, 1, false, true, false, true, true},
      {"platform", Kind::Own, 2, false, false, false, false, false},
      {"access control", Kind::Own, 10, false, false, false, true, true},
  };
  for (const Case &c : cases) {
    const ZQModifyCloudDeviceLayout l = Rules::layoutOf(*cloudDevice(c.kind, c.dvrType));
    EXPECT_EQ(l.protocolRowShown, c.protocol) << c.name;
    EXPECT_EQ(l.quickAddRowsShown, c.quick) << c.name;
    EXPECT_EQ(l.channelVersionRowShown, c.channels) << c.name;
    EXPECT_EQ(l.playbackRowShown, c.playback) << c.name;
    EXPECT_EQ(l.addTypeRowShown, c.addType) << c.name;
    EXPECT_FALSE(l.deviceVersionRowShown) << c.name;
  }
}

TEST(CloudEditForm, RenameKinds) {
  EXPECT_EQ(Rules::renameKindOf(*cloudDevice(Kind::Own, 0)), ZQCloudRenameKind::Own);
  EXPECT_EQ(Rules::renameKindOf(*cloudDevice(Kind::UserShare, 0)), ZQCloudRenameKind::UserShare);
  EXPECT_EQ(Rules::renameKindOf(*cloudDevice(Kind::FuncShare, 1)), ZQCloudRenameKind::FuncShare);
  EXPECT_EQ(Rules::renameKindOf(*cloudDevice(Kind::QuickAdd, 0)), ZQCloudRenameKind::QuickAdd);
}

TEST(CloudEditForm, BackAsksOnlyWhenSomethingChanged) {
  // Quick-add is the kind whose account and password count as changes, so all six edits below can
  // be tried on one device.
  Device d = cloudDevice(Kind::QuickAdd, 0);
  const ZQModifyCloudDeviceForm same = Rules::formOf(*d);
  EXPECT_FALSE(Rules::isFormChanged(same, *d));
  std::vector<std::function<void(ZQModifyCloudDeviceForm &)>> edits = {
      [](ZQModifyCloudDeviceForm &f) { f.name = "Porch"; },
      [](ZQModifyCloudDeviceForm &f) { f.liveStreamType = 1; },
      [](ZQModifyCloudDeviceForm &f) { f.recordingStreamType = 1; },
      [](ZQModifyCloudDeviceForm &f) { f.sdkTypeProtocol = "SDK2"; },
      [](ZQModifyCloudDeviceForm &f) { f.account = "root"; },
      [](ZQModifyCloudDeviceForm &f) { f.password = "Other2026"; },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    // Each edit starts from a fresh copy of the unchanged form, so one field differs at a time and
    // the printed index names the edit that went unnoticed.
    ZQModifyCloudDeviceForm f = same;
    edits[i](f);
    EXPECT_TRUE(Rules::isFormChanged(f, *d)) << i;
  }
  // The account fields of another kind are not compared.
  Device own = cloudDevice(Kind::Own, 0);
  ZQModifyCloudDeviceForm f = Rules::formOf(*own);
  f.account = "whatever";
  EXPECT_FALSE(Rules::isFormChanged(f, *own));
}

// Code 34 replaces the device's own message with a fixed text, so "wrong" must not come through,
// while -1000 and 7 pass their message on.
TEST(CloudEditForm, OnlyASucceededLoginSaysSaved) {
  Device d = cloudDevice(Kind::QuickAdd, 0);
  struct Case {
    int32_t code;
    const char *message;
    const char *want;
    bool isError;
  } cases[] = {
      {0, "", "保存成功！", false},
      {34, "wrong", "用户名、密码不匹配", true},
      {-1000, "连接设备失败", "连接设备失败", true},
      {7, "设备离线", "设备离线", true},
  };
  for (const Case &c : cases) {
    const auto out = Rules::credentialsLoginOutcome(*d, ZQError{c.code, c.message});
    EXPECT_EQ(out.text, c.want) << c.code;
    EXPECT_EQ(out.isError, c.isError) << c.code;
  }
  // A refusal without a message still is no success.
  const auto silent = Rules::credentialsLoginOutcome(*d, ZQError{-1000, ""});
  EXPECT_TRUE(silent.isError);
  EXPECT_NE(silent.text, "保存成功！");
}

// Detection runs only when the choice is "Default". The second row shows that its result counts
// and not the sdkType from before: "SDK3" equals the stored protocol, but the device detects as
// "SDK2", so a new login is needed. The last row logs in again although the device runs "SDK2"
// already, because the stored value was not "Default".
TEST(CloudEditForm, ProtocolTable) {
  struct Case {
    const char *choice, *oldStored, *sdkType, *detected;
    ZQCloudProtocolStep want;
    bool detects;
  } cases[] = {
      // Back to "Default" where the device detects as what was stored.
      {"Default", "SDK3", "SDK2", "SDK3", ZQCloudProtocolStep::KeepDetectedDefault, true},
      {"Default", "SDK3", "SDK3", "SDK2", ZQCloudProtocolStep::Relogin, true},
      // "Default" stored and the device runs the choice anyway.
      {"SDK3", "Default", "SDK3", "", ZQCloudProtocolStep::KeepStoredDefault, false},
      {"SDK2", "Default", "SDK3", "", ZQCloudProtocolStep::Relogin, false},
      {"SDK2", "SDK3", "SDK2", "", ZQCloudProtocolStep::Relogin, false},
  };
  for (const Case &c : cases) {
    // Reset for each row, so a detection in one case cannot hide a missing one in the next.
    bool detected = false;
    const ZQCloudProtocolStep step = Rules::protocolStep(c.choice, c.oldStored, c.sdkType, [&] {
      detected = true;
      return std::string(c.detected);
    });
    EXPECT_EQ(step, c.want) << c.choice << " " << c.oldStored;
    EXPECT_EQ(detected, c.detects) << c.choice << " " << c.oldStored;
  }
}

// The arguments are the protocol just logged in with, the one stored now and the one the device
// runs. Equal first two end the loop whatever the device runs, which is why the first line is Done
// with "SDK3" running.
TEST(CloudEditForm, ReloadTable) {
  EXPECT_EQ(Rules::reloadStep("SDK2", "SDK2", "SDK3"), ZQCloudReloadStep::Done);
  EXPECT_EQ(Rules::reloadStep("Default", "SDK3", "SDK3"), ZQCloudReloadStep::StopDetectedDefault);
  EXPECT_EQ(Rules::reloadStep("SDK3", "Default", "SDK3"), ZQCloudReloadStep::StopStoredDefault);
  EXPECT_EQ(Rules::reloadStep("SDK2", "SDK3", "SDK2"), ZQCloudReloadStep::Again);
}

}  // namespace
