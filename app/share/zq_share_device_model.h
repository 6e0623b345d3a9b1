#pragma once
// The share screen without widgets: its five modes and the controls each
// sets, the kind of share (role or function), the role list, the rights
// grid and the offered rights, the expiry and its picker, change detection,
// the share and withdrawal requests with their replies, and the QR tab.
// Results that need the screen (toasts, loading, closing, the QR screens)
// go out through Presenter; the cloud calls through Calls, which default to
// the cloud client and which tests replace.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cloud/zq_cloud_records.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "app/net/qmtk_http_util.h"
#include "app/share/zq_share_func_check_state.h"
#include "app/share/zq_share_targets_model.h"
#include "app/share/zq_share_users_store.h"

class ZQShareDeviceModel {
 public:
  using Handler = QMTKHttpUtil::Handler;
  enum class Kind { Role, Function };
  enum class Tab { Share, QRCode };

  // The cloud operations, as ZQHttpApi takes them (error block first).
  struct Calls {
    std::function<void(const std::string &jqName, const nlohmann::json &dest, int64_t expired,
                       const std::string &role, const std::string &description, Handler error,
                       Handler success)>
        shareRole;
    std::function<void(const std::string &jqName, const nlohmann::json &dest, int64_t expired,
                       const std::string &description, const std::string &permission,
                       int32_t channel, const std::string &channelName, Handler error,
                       Handler success)>
        shareFunction;
    std::function<void(bool owner, const std::string &jqName, const std::string &dest,
                       Handler error, Handler success)>
        cancelRole;
    std::function<void(bool owner, const std::string &jqName, int32_t channel,
                       const std::string &dest, Handler error, Handler success)>
        cancelFunction;
    std::function<void(const std::string &jqName, const std::string &role,
                       const std::string &validity, const std::string &passwordMd5,
                       const std::string &coverFlag, Handler error, Handler success)>
        generateQRCode;
    // The cloud client's operations.
    static Calls cloud();
  };

  struct Presenter {
    std::function<void(const std::string &key)> toast;       // plain toast
    std::function<void(const std::string &key)> errorToast;  // error toast
    std::function<void(const std::string &text)> toastText;  // already localised
    std::function<void()> showLoading, dismissLoading;
    std::function<void()> close;  // pop, animated
    // A failed request: the screen's progress error handler.
    std::function<void(const QMTKHttpResponse &)> requestFailed;
    // A code was created: push the list and the detail of `record`, then the
    // toast "二维码生成成功".
    std::function<void(const ZQQRCodeInfoBean &record)> openQRCode;
  };

  struct Services {
    Calls calls = Calls::cloud();
    ZQShareUsersStore *store = nullptr;
    std::string uid;              // the logged-in account
    int64_t appModel = 0;         // the service area
    std::function<double()> now;  // seconds since 1970; the platform clock
    // The app's: the cloud client, the store in the documents folder, the
    // logged-in account and service area of the shared settings.
    static Services app();
  };

  // What a mode sets on the controls.
  struct Controls {
    std::string shareTitle;                        // empty: as laid out
    std::optional<std::uint32_t> shareTitleColor;  // unset: the lists' text colour
    bool entryEnabled = true, addButtonShown = true, cancelShareShown = false;
    bool tabBarShown = false, tabButtonsEnabled = false;
    double tabBarHeight = 0;
    bool kindRowShown = false;
    double kindRowHeight = 0;
    std::optional<std::uint32_t> kindButtonHighlight;
    bool qrTabPrepared = false, roleListBuilt = false, gridBuilt = false;
  };

  struct RecordInfo {
    std::string account, permission, expired, secName;
    double date = 0;
  };

  ZQShareDeviceModel(Services services, Presenter presenter);

  // ---- opening
  void setShareVCModle(ZQShareMode modle, ZQShareTarget type,
                       std::shared_ptr<ZQDeviceInfoBean> device,
                       std::shared_ptr<ZQChannelInfoBean> channel);
  void setRecord(const RecordInfo &record) { record_ = record; }
  // initViews' mode step, then loadData (name and expiry).
  void load();
  ZQShareMode shareVCModle() const { return modle_; }
  ZQShareTarget shareVCType() const { return type_; }
  bool changeMode() const { return modle_ == ZQShareMode::Change; }
  const Controls &controls() const { return controls_; }
  const std::string &deviceName() const { return deviceName_; }

  // ---- kind, roles and rights
  Kind kind() const { return kind_; }
  std::string kindTitleKey() const;  // "角色权限" / "功能权限"
  // The kind chooser is an alert on an iPad-class device, else a sheet.
  static bool kindChooserIsAlert(const std::string &deviceModel) { return deviceModel == "iPad"; }
  bool noticeShown() const { return kind_ == Kind::Function; }
  void chooseShareUserPerType();
  void chooseShareFuncPerType();
  const std::vector<std::string> &roleNames() const { return roles_; }
  std::optional<std::size_t> chosenRole() const { return chosenRole_; }
  void selectRole(std::size_t row);
  // One row of the role list for a cell `width` wide.
  struct RoleRow {
    std::string name;
    bool checked = false;          // the check image (tag 10000)
    bool separatorHidden = false;  // the line (tag 10002): hidden on the last row
    bool roundedBottom = false;    // the last row's bottom corners, radius 10
    ZQShareRect check, label, separator;
  };
  static constexpr double kRoleRowHeight = 44;
  RoleRow roleRow(std::size_t row, double width) const;
  ZQShareFuncCheckState &grid() { return grid_; }
  const ZQShareFuncCheckState &grid() const { return grid_; }
  // The role names of `deviceUserName`: non-empty fields, in order.
  static std::vector<std::string> roleNamesOf(const std::string &deviceUserName);
  // Positions 0-4 less PTZ without it and less alarm for a channel.
  static std::vector<int> offeredRights(const ZQDeviceInfoBean &device,
                                        const ZQChannelInfoBean *channel,
                                        const std::string &recordPermission);
  static bool isCurrentPermissionHasPTZ(const ZQDeviceInfoBean &device,
                                        const ZQChannelInfoBean *channel,
                                        const std::string &recordPermission);

  // ---- targets
  ZQShareTargetsModel &targets() { return *targets_; }

  // ---- expiry
  const std::string &expiryText() const { return expiry_; }
  const std::string &currentRecordExpiredDateStr() const { return proposedExpiry_; }
  bool pickerShown() const { return pickerShown_; }
  void openDatePicker();
  void cancelDatePicker();
  void tureDatePickerWithTime(const std::string &text);

  // ---- tabs
  Tab tab() const { return tab_; }
  void showShareTypeBgView() { tab_ = Tab::Share; }
  void showQRCodeBgView() { tab_ = Tab::QRCode; }

  // ---- share, back, withdrawal
  bool hasChangeShareRecordConfig() const;
  void onShareButtonClick();
  // True when back must ask "是否保存修改？" first; false: closed already.
  bool onNavBackBtnClicked();
  void saveFromBackAlert() { shareDevice(); }
  void discardFromBackAlert() {
    if (presenter_.close) presenter_.close();
  }
  void shareDevice();
  void cancelShareDevice();
  // The toast for a "POk" reply: a line per unserved target.
  static std::string partialReplyText(const std::vector<ZQShareSetResultBean> &unserved);
  static std::string reasonKey(int32_t errorCode);

  // ---- QR tab
  const std::string &qrPassword() const { return qrPassword_; }
  void setQRPassword(const std::string &password) { qrPassword_ = password; }
  static constexpr int64_t kQRPasswordLimit = 20;
  bool qrPasswordSecure() const { return qrSecure_; }
  bool qrShowPasswordSelected() const { return !qrSecure_; }
  void onShowPasswordButtonClick() { qrSecure_ = !qrSecure_; }
  const std::string &qrPermission() const { return qrPermission_; }
  bool qrPermissionEnabled() const { return !roles_.empty(); }
  // The sheet's button index (0 cancel, then the roles in order).
  void chooseQRPermission(std::size_t buttonIndex);
  void onGenerateButtonClick();
  const std::string &QRCodeId() const { return qrId_; }
  // The screen is going: the typed password is dropped.
  void screenWillGo();

 private:
  double now() const;
  std::string currentPermission() const;
  void applyMode();
  void buildRoleList(std::optional<std::size_t> chosen);
  void buildGrid(const std::string &flags);
  void onShareReply(const QMTKHttpResponse &reply, const std::string &targets);
  Handler failure();

  Services services_;
  Presenter presenter_;
  ZQShareMode modle_ = ZQShareMode::New;
  ZQShareTarget type_ = ZQShareTarget::Device;
  std::shared_ptr<ZQDeviceInfoBean> device_;
  std::shared_ptr<ZQChannelInfoBean> channel_;
  RecordInfo record_;
  Controls controls_;
  std::string deviceName_;
  Kind kind_ = Kind::Function;
  Tab tab_ = Tab::Share;
  std::vector<std::string> roles_;
  std::optional<std::size_t> chosenRole_;
  ZQShareFuncCheckState grid_;
  std::unique_ptr<ZQShareTargetsModel> targets_;
  std::string expiry_, proposedExpiry_;
  bool pickerShown_ = false;
  std::string qrPassword_, qrPermission_, qrId_;
  bool qrSecure_ = true;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
