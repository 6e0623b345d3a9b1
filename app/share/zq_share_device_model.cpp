/*
 * Drives the sharing screen: it prepares the controls, checks the input, sends share, cancel and
 * QR code requests, and reports through the presenter's callbacks. setShareVCModle comes first,
 * then load, whose applyMode step fills the roles, grid and kind that later actions read. kind_
 * decides whether the role list or the rights grid supplies the permission, and which request goes
 * out. Requests pass through the functions in services_.calls, and the reply handlers test a weak
 * copy of alive_ before they touch the model.
 */
#include "app/share/zq_share_device_model.h"

#include <algorithm>

#include "app/cloud/zq_cloud_service_api.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/zq_kit_palette.h"
#include "app/share/zq_share_expiry.h"
#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

namespace {

// Empty text counts as blank too, because all_of is true for an empty range. The range from \t to
// \r takes in the line breaks.
bool blankShareInput(const std::string &text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The targets as sent: blanks removed and empty names (";;") dropped.
std::string sentShareTargets(const std::string &text) {
  // " a; ;b c;" becomes "a;bc": spaces go even from inside a name, and a field left empty adds no
  // separator. Other white space is kept.
  std::string out, field;
  auto flush = [&] {
    if (!field.empty()) out += (out.empty() ? "" : ";") + field;
    field.clear();
  };
  for (char c : text) {
    if (c == ' ') continue;
    if (c == ';')
      flush();
    else
      field += c;
  }
  // The last name has no ';' after it, so it is written out here.
  flush();
  return out;
}

// The reply may carry a list, a single record or nothing, and all three end up as a vector. A null
// entry or one of another type fails the cast and is skipped, so an empty result can also mean
// that nothing matched. Records are copied out and do not depend on the reply afterwards.
template <class Record>
std::vector<Record> shareReplyRecords(const QMTKHttpResponse &reply) {
  std::vector<Record> out;
  if (!reply.data) return out;
  auto take = [&](const YYRecordPtr &p) {
    if (auto r = std::dynamic_pointer_cast<Record>(p)) out.push_back(*r);
  };
  if (auto *list = std::get_if<YYRecordList>(&*reply.data))
    for (const auto &p : *list) take(p);
  if (auto *one = std::get_if<YYRecordPtr>(&*reply.data)) take(*one);
  return out;
}

std::string tr(const std::string &key) { return platform::Localizer::localizedString(key); }

}  // namespace

// Binds each call to the cloud API. The failure handler comes before the success handler in all of
// them; both have the same type, so swapping them would still compile.
ZQShareDeviceModel::Calls ZQShareDeviceModel::Calls::cloud() {
  using zqcloud::ZQHttpApi;
  Calls c;
  c.shareRole = [](const std::string &jq, const nlohmann::json &dest, int64_t expired,
                   const std::string &role, const std::string &description, Handler e, Handler s) {
    ZQHttpApi::shareDeviceUserPermissionTypeWithDeviceJqName(jq, dest, expired, role, description,
                                                             std::move(e), std::move(s));
  };
  c.shareFunction = [](const std::string &jq, const nlohmann::json &dest, int64_t expired,
                       const std::string &description, const std::string &permission,
                       int32_t channel, const std::string &channelName, Handler e, Handler s) {
    ZQHttpApi::shareDeviceFuncPermissionTypeWithDeviceJqName(jq, dest, expired, description,
                                                             permission, channel, channelName,
                                                             std::move(e), std::move(s));
  };
  c.cancelRole = [](bool owner, const std::string &jq, const std::string &dest, Handler e,
                    Handler s) {
    ZQHttpApi::cancelShareDeviceUserPermissionTypeWithOwnerFlag(owner, jq, nlohmann::json(dest),
                                                                std::move(e), std::move(s));
  };
  c.cancelFunction = [](bool owner, const std::string &jq, int32_t channel, const std::string &dest,
                        Handler e, Handler s) {
    ZQHttpApi::cancelShareDeviceFuncPermissionTypeWithOwnerFlag(
        owner, jq, channel, nlohmann::json(dest), std::move(e), std::move(s));
  };
  c.generateQRCode = [](const std::string &jq, const std::string &role, const std::string &validity,
                        const std::string &md5, const std::string &cover, Handler e, Handler s) {
    ZQHttpApi::generateQRCodeWithDeviceName(jq, role, validity, md5, cover, std::move(e),
                                            std::move(s));
  };
  return c;
}

ZQShareDeviceModel::Services ZQShareDeviceModel::Services::app() {
  // One store for the process: every share screen reads and writes the
  // same file, one whole-file write at a time on the main thread.
  static ZQShareUsersStore store(ZQShareUsersStore::getPlistPath());
  // The store pointer refers to the static above, so the services do not own it. Without a stored
  // user, uid keeps its default. The clock is left unset, which makes now() use the platform's.
  Services s;
  s.store = &store;
  ZQAppStorage &settings = ZQAppStorage::sharedInstance();
  if (auto user = settings.readUserInfo()) s.uid = user->uid;
  s.appModel = settings.readAppModel();
  return s;
}

ZQShareDeviceModel::ZQShareDeviceModel(Services services, Presenter presenter)
    : services_(std::move(services)), presenter_(std::move(presenter)) {
  // Reads services_ and not the parameter, which has already been moved from. The toast lambda
  // captures this, so the model must stay at one address while targets_ lives.
  targets_ =
      std::make_unique<ZQShareTargetsModel>(services_.store, services_.uid, services_.appModel);
  targets_->toast = [this](const std::string &key) {
    if (presenter_.toast) presenter_.toast(key);
  };
}

double ZQShareDeviceModel::now() const {
  return services_.now ? services_.now() : platform::Clock::current()->wallNow();
}

// Only stores the values; the controls and texts follow when load runs.
void ZQShareDeviceModel::setShareVCModle(ZQShareMode modle, ZQShareTarget type,
                                         std::shared_ptr<ZQDeviceInfoBean> device,
                                         std::shared_ptr<ZQChannelInfoBean> channel) {
  modle_ = modle;
  type_ = type;
  device_ = std::move(device);
  channel_ = std::move(channel);
}

std::vector<std::string> ZQShareDeviceModel::roleNamesOf(const std::string &deviceUserName) {
  std::vector<std::string> roles;
  size_t start = 0;
  while (!deviceUserName.empty()) {
    const size_t end = deviceUserName.find(';', start);
    // With no further ';' the count is far too large and substr cuts it to the rest of the text.
    // After a trailing ';' start equals the length, which substr allows and answers with an empty
    // field. "a;;b;" gives a and b.
    std::string field = deviceUserName.substr(start, end - start);
    if (!field.empty()) roles.push_back(std::move(field));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return roles;
}

// A whole device of a type other than 0 has PTZ without a look at its channels. Type 0 is judged
// by its first channel, even when a channel is passed in, and gives false if there is none. Other
// types use the channel passed in.
bool ZQShareDeviceModel::isCurrentPermissionHasPTZ(const ZQDeviceInfoBean &device,
                                                   const ZQChannelInfoBean *channel,
                                                   const std::string &recordPermission) {
  const int32_t dvrType = device.DVRType();
  if (!channel && dvrType != 0) return true;
  std::shared_ptr<ZQChannelDetailInfoBean> detail;
  if (dvrType == 0) {
    const auto list = device.channelList();
    if (list.empty() || !list.front()) return false;
    detail = list.front()->channelDetailInfo();
  } else if (channel) {
    detail = channel->channelDetailInfo();
  }
  if (detail && detail->isSupportPTZ()) return true;
  // The record's own flags are asked only when the channel detail reports no PTZ. Position 1 is
  // the one offeredRights removes.
  if (!recordPermission.empty()) return ZQSharePermission::flagAt(recordPermission, 1);
  return false;
}

// Erasing goes by value and not by index, so the two removals do not affect each other. A channel
// without PTZ is left with {0, 2, 4}, while a type 1 recorder as a whole keeps all five.
std::vector<int> ZQShareDeviceModel::offeredRights(const ZQDeviceInfoBean &device,
                                                   const ZQChannelInfoBean *channel,
                                                   const std::string &recordPermission) {
  std::vector<int> positions = {0, 1, 2, 3, 4};
  if (!isCurrentPermissionHasPTZ(device, channel, recordPermission)) std::erase(positions, 1);
  if (channel) std::erase(positions, 3);
  return positions;
}

std::string ZQShareDeviceModel::kindTitleKey() const {
  return kind_ == Kind::Role ? "角色权限" : "功能权限";
}

void ZQShareDeviceModel::chooseShareUserPerType() { kind_ = Kind::Role; }
void ZQShareDeviceModel::chooseShareFuncPerType() { kind_ = Kind::Function; }

void ZQShareDeviceModel::selectRole(std::size_t row) {
  // A row outside the list leaves the earlier choice in place.
  if (row < roles_.size()) chosenRole_ = row;
}

// At width 320 the check mark starts at 288, which leaves 10 to its right. The last row loses its
// separator and gets the rounded bottom. Comparing row + 1 with the size avoids subtracting from
// an unsigned zero when there are no roles.
ZQShareDeviceModel::RoleRow ZQShareDeviceModel::roleRow(std::size_t row, double width) const {
  RoleRow r;
  if (row < roles_.size()) r.name = roles_[row];
  r.checked = chosenRole_ && *chosenRole_ == row;
  r.separatorHidden = r.roundedBottom = row + 1 == roles_.size();
  r.check = {width - 22 - 10, 11, 22, 22};
  r.label = {22, 0, width - 22, kRoleRowHeight};
  r.separator = {0, 43, width, 1};
  return r;
}

// With no chosen row nothing is drawn as checked, yet currentPermission still falls back to the
// first role.
void ZQShareDeviceModel::buildRoleList(std::optional<std::size_t> chosen) {
  controls_.roleListBuilt = true;
  chosenRole_ = chosen;
}

void ZQShareDeviceModel::buildGrid(const std::string &flags) {
  controls_.gridBuilt = true;
  const std::string recordPermission = changeMode() ? record_.permission : std::string();
  // The grid is replaced before the flags are applied, since flags set earlier would be lost with
  // the old grid. Without a device the positions are those of a channel that has no PTZ.
  grid_ = ZQShareFuncCheckState(device_ ? offeredRights(*device_, channel_.get(), recordPermission)
                                        : std::vector<int>{0, 2, 4});
  grid_.setSubViewsCheckedStatusWithFuncSharePermissionStr(flags);
}

// Sets the controls in layers: values common to new shares or to existing ones, then those of the
// single type, then the row height that follows from them. The order matters because the switch
// overrides parts of the first layer.
void ZQShareDeviceModel::applyMode() {
  auto cloud = device_ ? device_->cloudDeviceInfo() : nullptr;
  roles_ = cloud ? roleNamesOf(cloud->deviceUserName) : std::vector<std::string>{};
  if (roles_.empty()) APP_LOG_INFO("User rights do not exist");
  // The QR code starts with the first role, or with an empty text that onGenerateButtonClick
  // refuses.
  qrPermission_ = roles_.empty() ? std::string() : roles_.front();
  // Relies on the enumerators' order: a type after FunctionShare gets its roles but leaves the
  // controls untouched.
  if (type_ > ZQShareTarget::FunctionShare) return;
  Controls &c = controls_;
  if (type_ == ZQShareTarget::Device || type_ == ZQShareTarget::Channel ||
      type_ == ZQShareTarget::Platform) {
    c.shareTitle = "共享";
    c.shareTitleColor = ZQKitPalette::kListText;
    c.entryEnabled = true;
    c.addButtonShown = true;
    c.cancelShareShown = false;
  } else {
    c.tabBarShown = false;
    c.tabBarHeight = 0;
    // An existing share is tied to its recorded account, so the account is filled in and the entry
    // is locked.
    targets_->setRecordAccount(record_.account);
    c.entryEnabled = false;
    c.addButtonShown = false;
    c.kindRowShown = false;
    c.cancelShareShown = true;
    c.shareTitleColor = ZQKitPalette::kAccent;
  }
  switch (type_) {
    case ZQShareTarget::Device:
      c.tabBarShown = c.tabButtonsEnabled = true;
      c.tabBarHeight = 38;
      c.kindRowShown = true;
      c.kindButtonHighlight = ZQKitPalette::kBorder;
      c.qrTabPrepared = true;
      // Both the list and the grid are built because the kind row lets the user switch between
      // them; the rights grid is the one shown first.
      buildRoleList(0);
      buildGrid(ZQSharePermission::kDefault);
      chooseShareFuncPerType();
      break;
    case ZQShareTarget::Channel:
      c.tabBarShown = c.tabButtonsEnabled = false;
      c.tabBarHeight = 0;
      c.kindRowShown = false;
      buildGrid(ZQSharePermission::kDefault);
      chooseShareFuncPerType();
      break;
    case ZQShareTarget::Platform:
      c.tabBarShown = c.tabButtonsEnabled = true;
      c.tabBarHeight = 38;
      c.kindRowShown = false;
      c.qrTabPrepared = true;
      buildRoleList(0);
      chooseShareUserPerType();
      break;
    case ZQShareTarget::RoleShare: {
      // Stays empty when the recorded role is no longer among the device's roles, so no row is
      // checked.
      std::optional<std::size_t> chosen;
      for (std::size_t i = 0; i < roles_.size(); ++i)
        if (roles_[i] == record_.permission) chosen = i;
      buildRoleList(chosen);
      chooseShareUserPerType();
      break;
    }
    case ZQShareTarget::FunctionShare:
      buildGrid(record_.permission);
      chooseShareFuncPerType();
      break;
  }
  // Comes after the switch because the cases decide kindRowShown.
  c.kindRowHeight = c.kindRowShown ? 44 : 0;
  showShareTypeBgView();
}

void ZQShareDeviceModel::load() {
  applyMode();
  auto cloud = device_ ? device_->cloudDeviceInfo() : nullptr;
  // Without cloud details the controls are already set up, but the name and the expiry keep their
  // earlier values.
  if (!cloud) {
    APP_LOG_INFO("Illegal data format");
    return;
  }
  auto detail = channel_ ? channel_->channelDetailInfo() : nullptr;
  // A record being edited keeps the name saved with it; a new share takes the channel's name, or
  // else the device's.
  if (changeMode())
    deviceName_ = record_.secName;
  else
    deviceName_ = detail ? detail->channelName() : cloud->deviceName;
  expiry_ = zqshare::proposeExpiry(
      now(), changeMode() ? std::optional<std::string>(record_.expired) : std::nullopt,
      changeMode() ? std::optional<double>(record_.date) : std::nullopt);
  // This copy is the baseline by which hasChangeShareRecordConfig sees whether the user picked
  // another time.
  proposedExpiry_ = expiry_;
}

void ZQShareDeviceModel::openDatePicker() {
  pickerShown_ = true;
  // The dark background goes up and down with the picker, while the entry panel is hidden here and
  // cancelDatePicker does not bring it back.
  targets_->setDarkBackgroundShown(true);
  targets_->hideEntryPanel();
}

void ZQShareDeviceModel::cancelDatePicker() {
  pickerShown_ = false;
  targets_->setDarkBackgroundShown(false);
}

void ZQShareDeviceModel::tureDatePickerWithTime(const std::string &text) {
  // The text is stored unchecked; shareDevice and onGenerateButtonClick test it when a request is
  // about to go out.
  expiry_ = text;
  cancelDatePicker();
}

// The value to send for the present kind. With roles present, no choice or a row out of range
// means the first role; without any roles the result is empty.
std::string ZQShareDeviceModel::currentPermission() const {
  if (kind_ == Kind::Function) return grid_.getFuncSharePermissionStrWithSubViewsCheckedStatus();
  if (roles_.empty()) return {};
  const std::size_t row = chosenRole_.value_or(0);
  return roles_[row < roles_.size() ? row : 0];
}

bool ZQShareDeviceModel::hasChangeShareRecordConfig() const {
  if (expiry_ != proposedExpiry_) return true;
  // With no roles there is nothing to compare, so this counts as a change. The share button then
  // reaches shareDevice, which shows the error, where an unchanged record would just close the
  // screen.
  if (kind_ == Kind::Role && roles_.empty()) return true;
  return currentPermission() != record_.permission;
}

void ZQShareDeviceModel::onShareButtonClick() {
  // A new share is always sent; an edited record that did not change closes without a request.
  if (!changeMode() || hasChangeShareRecordConfig()) {
    shareDevice();
    return;
  }
  if (presenter_.close) presenter_.close();
}

// True means there are unsent changes and the screen has been left open, so the caller has to deal
// with them. False means the close callback, if set, has run.
bool ZQShareDeviceModel::onNavBackBtnClicked() {
  if (changeMode() && hasChangeShareRecordConfig()) return true;
  if (presenter_.close) presenter_.close();
  return false;
}

ZQShareDeviceModel::Handler ZQShareDeviceModel::failure() {
  // The reply can arrive after the model is gone. The weak pointer is captured beside this and
  // tested first, since reading any member of a destroyed model would be undefined. The test holds
  // only if replies run on the thread that destroys the model.
  std::weak_ptr<bool> alive = alive_;
  return [this, alive](const QMTKHttpResponse &reply) {
    if (alive.expired()) return;
    if (presenter_.dismissLoading) presenter_.dismissLoading();
    if (presenter_.requestFailed) presenter_.requestFailed(reply);
  };
}

// Checks run from the input to the device, and the loading sign goes up only once they have
// passed. From then on each path must take it down: the reply handlers do so, and so does the
// branch without roles.
void ZQShareDeviceModel::shareDevice() {
  // The cleaned text is checked, so input such as " ; " counts as no user at all.
  const std::string targets = sentShareTargets(targets_->inPutCloudAccounts());
  if (targets.empty()) {
    if (presenter_.errorToast) presenter_.errorToast("请添加共享用户");
    return;
  }
  // The clock is read once so that the validity and the comparison below refer to the same moment.
  const double at = now();
  // A text naming no real day is refused here too: it must never go out as
  // a validity of 0 s.
  auto validity = zqshare::validitySeconds(expiry_, at);
  if (!validity || zqshare::earlierThanCurrentDate(expiry_, at)) {
    if (presenter_.toast) presenter_.toast("有效期须晚于当前时间");
    return;
  }
  auto cloud = device_ ? device_->cloudDeviceInfo() : nullptr;
  // Past this point device_ is not null, which the getDeviceName call below relies on.
  if (!cloud) return;
  if (presenter_.showLoading) presenter_.showLoading();
  std::weak_ptr<bool> alive = alive_;
  // The targets are captured by value, so the store records the accounts that were sent even if
  // the field changes before the reply.
  auto success = [this, alive, targets](const QMTKHttpResponse &reply) {
    if (!alive.expired()) onShareReply(reply, targets);
  };
  if (kind_ == Kind::Function) {
    auto detail = channel_ ? channel_->channelDetailInfo() : nullptr;
    // Without channel details the request carries index 0 and the device's name.
    const int32_t index = detail ? detail->channelIndex() : 0;
    std::string name = detail ? detail->channelName() : device_->getDeviceName();
    // Angle brackets become spaces, so "Cam<1>" is sent as "Cam 1 ".
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '<' || c == '>'; }, ' ');
    services_.calls.shareFunction(cloud->deviceJqName, targets, *validity, "",
                                  grid_.getFuncSharePermissionStrWithSubViewsCheckedStatus(), index,
                                  name, failure(), success);
    return;
  }
  if (roles_.empty()) {
    if (presenter_.dismissLoading) presenter_.dismissLoading();
    if (presenter_.toast) presenter_.toast("通用错误");
    if (presenter_.close) presenter_.close();
    return;
  }
  services_.calls.shareRole(cloud->deviceJqName, targets, *validity, currentPermission(), "",
                            failure(), success);
}

// Returns a localisation key and not finished text; partialReplyText translates it. Codes without
// a case of their own share the general failure text.
std::string ZQShareDeviceModel::reasonKey(int32_t errorCode) {
  switch (errorCode) {
    case 15: return "该用户名未注册";
    case 24: return "共享对象和设备所有者不能相同";
    case 42: return "只能共享给同一地区的用户";
    default: return "共享失败";
  }
}

std::string ZQShareDeviceModel::partialReplyText(
    const std::vector<ZQShareSetResultBean> &unserved) {
  // Each entry adds one line ending in a line break. No entries give an empty text, which
  // onShareReply takes as the sign to show the general failure message.
  std::string text;
  for (const auto &entry : unserved)
    text +=
        tr("分享至") + entry.dest + " " + tr("失败") + ":" + tr(reasonKey(entry.errorCode)) + "\n";
  return text;
}

// "Ok" means everyone was served, and "POk" that some targets were left out, listed in the reply's
// records. Only these two are written to the store.
void ZQShareDeviceModel::onShareReply(const QMTKHttpResponse &reply, const std::string &targets) {
  if (presenter_.dismissLoading) presenter_.dismissLoading();
  const auto unserved = shareReplyRecords<ZQShareSetResultBean>(reply);
  if (reply.info == "Ok") {
    // Saving comes before closing, and close is the last step, so nothing here uses the model
    // after the screen has been told to go.
    if (services_.store) services_.store->saveShareUsers(services_.uid, targets, reply.info, {});
    if (presenter_.toast) presenter_.toast("共享成功");
    if (presenter_.close) presenter_.close();
  } else {
    // The store gets the full target list together with the entries that failed, and the screen
    // stays open.
    if (reply.info == "POk" && services_.store)
      services_.store->saveShareUsers(services_.uid, targets, reply.info, unserved);
    if (!presenter_.toastText) return;
    // Any other reply served no one, and one that names no target it left
    // out says nothing either: the user is told it did not go through, and
    // the screen stays as it was for another try.
    const std::string listed = reply.info == "POk" ? partialReplyText(unserved) : "";
    presenter_.toastText(!listed.empty()
                             ? listed
                             : platform::stringWithFormat(tr("%@，请稍后再试"), tr("共享失败")));
  }
}

// Sends the account text as the targets model holds it, without the clean-up shareDevice applies.
// The present kind picks the request, and a function share also names its channel index, or 0
// without channel details.
void ZQShareDeviceModel::cancelShareDevice() {
  const std::string &targets = targets_->inPutCloudAccounts();
  auto cloud = device_ ? device_->cloudDeviceInfo() : nullptr;
  if (blankShareInput(targets)) {
    if (presenter_.errorToast) presenter_.errorToast("请添加共享用户");
    return;
  }
  if (!cloud) return;
  if (presenter_.showLoading) presenter_.showLoading();
  std::weak_ptr<bool> alive = alive_;
  // The reply's content is not read: reaching this handler counts as success.
  auto success = [this, alive](const QMTKHttpResponse &) {
    if (alive.expired()) return;
    if (presenter_.toast) presenter_.toast("取消共享成功！");
    if (presenter_.dismissLoading) presenter_.dismissLoading();
    if (presenter_.close) presenter_.close();
  };
  if (kind_ == Kind::Function) {
    auto detail = channel_ ? channel_->channelDetailInfo() : nullptr;
    services_.calls.cancelFunction(true, cloud->deviceJqName, detail ? detail->channelIndex() : 0,
                                   targets, failure(), success);
  } else {
    services_.calls.cancelRole(true, cloud->deviceJqName, targets, failure(), success);
  }
}

void ZQShareDeviceModel::chooseQRPermission(std::size_t buttonIndex) {
  // Button 0 stands for no choice and the roles follow from 1, so with three roles buttons 1 to 3
  // are valid and anything else keeps the current one.
  if (buttonIndex == 0 || buttonIndex > roles_.size()) return;
  qrPermission_ = roles_[buttonIndex - 1];
}

// Nothing is sent until the password, the expiry and the role have each passed, in that order; the
// first failure ends the attempt with no loading sign shown.
void ZQShareDeviceModel::onGenerateButtonClick() {
  if (blankShareInput(qrPassword_)) {
    if (presenter_.toast) presenter_.toast("输入项不能为空");
    return;
  }
  // A refused password ends the attempt here without a toast from this method.
  if (!ZQVerifyInputUtil::verifyNewPassword(qrPassword_, "")) return;
  const double at = now();
  auto validity = zqshare::validityText32(expiry_, at);
  if (!validity || zqshare::earlierThanCurrentDate(expiry_, at)) {
    if (presenter_.toast) presenter_.toast("有效期须晚于当前时间");
    return;
  }
  auto cloud = device_ ? device_->cloudDeviceInfo() : nullptr;
  // A code without a role would let its scanner in with nothing defined;
  // the service is not asked for one.
  if (!cloud || roles_.empty() || qrPermission_.empty()) {
    if (presenter_.toast) presenter_.toast("通用错误");
    return;
  }
  if (presenter_.showLoading) presenter_.showLoading();
  std::weak_ptr<bool> alive = alive_;
  // Copied out because the reply handler runs later, when device_ may already be another device.
  const std::string serial = cloud->serialNumber;
  // The request carries the MD5 digest of the password; the typed text itself stays in
  // qrPassword_.
  services_.calls.generateQRCode(
      cloud->deviceJqName, qrPermission_, *validity, ZQStringExt::md5String32(qrPassword_), "false",
      failure(), [this, alive, serial](const QMTKHttpResponse &reply) {
        if (alive.expired()) return;
        if (presenter_.dismissLoading) presenter_.dismissLoading();
        const auto created = shareReplyRecords<ZQCreateQRCodeBean>(reply);
        // Only the first matching record counts, and without one the id is empty.
        qrId_ = created.empty() ? std::string() : created.front().qrid;
        ZQQRCodeInfoBean record;
        record.shareDeviceOtherName = deviceName_;
        record.sharePermission = qrPermission_;
        record.shareExpirationTime = expiry_;
        record.shareSerialNumber = serial;
        record.creationDate = ZQPublicUtil::getDateStringWithDate(now());
        record.shareQRid = qrId_;
        if (presenter_.openQRCode) presenter_.openQRCode(record);
      });
}

// The characters are overwritten before clear, because clear only resets the length and can leave
// them in the buffer. In the reverse order the fill would cover an empty range and do nothing.
void ZQShareDeviceModel::screenWillGo() {
  // The share password lives only while its screen does.
  std::fill(qrPassword_.begin(), qrPassword_.end(), '\0');
  qrPassword_.clear();
}
