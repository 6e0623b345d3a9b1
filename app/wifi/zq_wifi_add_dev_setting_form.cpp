/*
 * Keeps the settings step's four rows in a shared set-up model and computes the frames of its
 * view. Edits and network reads go straight into that model, and the button state, the checks and
 * the password to remember are read back from it, so the form holds no second copy of the values.
 * The network name is the key to the remembered password, so a change of name is followed by a new
 * lookup. The layout function uses none of this state: it works from the metrics, the superview's
 * size and a text measure.
 */
#include "app/wifi/zq_wifi_add_dev_setting_form.h"

#include <utility>

#include "app/text/zq_string_ext.h"
#include "app/text/zq_verify_input_util.h"

const ZQWiFiAddDevSettingForm::Row ZQWiFiAddDevSettingForm::kRows[kRowCount] = {
    {"设备名称", "请输入设备名称"},
    {"Wi-Fi", "请输入Wi-Fi名称"},
    {"Wi-Fi密码", "请输入Wi-Fi密码"},
    {"注册码", "扫一扫或手动输入"},
};

ZQWiFiAddDevSettingForm::ZQWiFiAddDevSettingForm(ZQWiFiAddDevModelRef model,
                                                 ZQWifiSettingServices services)
    : model_(std::move(model)), services_(std::move(services)) {
  // The other methods dereference model_ without a check, so a null model is replaced by a new one
  // here.
  if (!model_) model_ = std::make_shared<ZQWiFiAddDevModel>();
}

void ZQWiFiAddDevSettingForm::resetInputs(const std::string &defaultDevName) {
  model_->wifiDevName = defaultDevName;
  // The name has to be written before the lookup, which reads wifiSSID from the model; in the
  // opposite order the previous network's password would be fetched.
  model_->wifiSSID = checkCurrentWiFiSSID();
  model_->wifiPwd = checkCacheWiFiPWD();
  model_->wifiDevActCode.clear();
}

std::string ZQWiFiAddDevSettingForm::checkCurrentWiFiSSID() const {
  // Only status 2 counts as Wi-Fi. The callbacks are tested first because calling an empty
  // std::function throws.
  if (!services_.networkStatus || services_.networkStatus() != 2 || !services_.wifiName) return "";
  const std::optional<std::string> name = services_.wifiName();
  return name ? *name : "";
}

std::string ZQWiFiAddDevSettingForm::checkCacheWiFiPWD() const {
  if (model_->wifiSSID.empty() || !services_.rememberedPassword) return "";
  const std::optional<std::string> password = services_.rememberedPassword(model_->wifiSSID);
  // A stored password of three spaces comes back as "", so the row shows as not filled in.
  if (!password || ZQStringExt::isEmpty(*password)) return "";
  return *password;
}

void ZQWiFiAddDevSettingForm::updateCurrentSSID() {
  model_->wifiSSID = checkCurrentWiFiSSID();
  model_->wifiPwd = checkCacheWiFiPWD();
}

std::string ZQWiFiAddDevSettingForm::rowValue(long row) const {
  switch (row) {
    case 0: return model_->wifiDevName;
    case 1: return model_->wifiSSID;
    case 2: return model_->wifiPwd;
    case 3: return model_->wifiDevActCode;
    default: return "";
  }
}

bool ZQWiFiAddDevSettingForm::textFieldEdited(long row, const std::string &text) {
  switch (row) {
    case 0: model_->wifiDevName = text; return false;
    case 1:
      model_->wifiSSID = text;
      // The old password belongs to the old name: going from "Office" to "Offic" finds nothing
      // remembered and clears the row.
      model_->wifiPwd = checkCacheWiFiPWD();
      return true;
    case 2: model_->wifiPwd = text; return false;
    case 3: model_->wifiDevActCode = text; return false;
    default: return false;
  }
}

bool ZQWiFiAddDevSettingForm::connectEnabled() const {
  for (const std::string *value :
       {&model_->wifiDevName, &model_->wifiSSID, &model_->wifiPwd, &model_->wifiDevActCode})
    if (ZQStringExt::isEmpty(*value)) return false;
  return true;
}

bool ZQWiFiAddDevSettingForm::verifyInputs() const {
  // && stops at a failing password, so the code is not checked then and the user sees one toast,
  // not two.
  return ZQVerifyInputUtil::verifyWiFiPassWord(model_->wifiPwd) &&
         ZQVerifyInputUtil::verifySerialNumber(model_->wifiDevActCode);
}

void ZQWiFiAddDevSettingForm::rememberPassword() const {
  if (services_.rememberPassword) services_.rememberPassword(model_->wifiSSID, model_->wifiPwd);
}

ZQWiFiSettingViewLayout zqWiFiSettingViewLayout(const ZQWiFiAddDevMetrics &m, double superWidth,
                                                double superHeight, const std::string &noticeText,
                                                const ZQWiFiFont &noticeFont,
                                                const ZQWiFiTextMeasure &measure) {
  ZQWiFiSettingViewLayout l;
  const double side = m.sideSpace();
  const double width = superWidth;
  l.rowHeight = zqWiFiSettingRowHeight(m);
  l.mainRemind = {side + m.h(3), m.v(20), width - 2 * (side + m.h(3)), m.h(15)};
  const double inset = side + m.h(15);
  l.subRemind = {inset, l.mainRemind.bottom() + m.v(5), width - 2 * inset, m.v(32)};
  // The 4 is the number of rows and has to follow kRowCount; with rows of 44 the table is 176
  // high.
  l.tableBg = {0, l.subRemind.bottom() + m.v(5), width, 4 * l.rowHeight};
  l.table = {side, 0, width - 2 * side, l.tableBg.height};
  l.findRegCode = {inset, l.tableBg.bottom() + m.v(12), width - 2 * inset, m.v(15)};

  const double btnW = m.h(230), btnH = m.h(40);
  const double noticeW = width - 2 * inset;
  // Measured at the width the notice is drawn at, before the branches, since what lies below the
  // notice and the filled height depend on it.
  const double noticeH = zqWiFiLabelHeight(measure, noticeText, noticeFont, noticeW);
  const double centre = width / 2;
  if (!m.isLand) {
    l.autoConnect = {centre - btnW / 2, m.v(8), btnW, btnH};
    l.notice = {inset, l.autoConnect.bottom() + m.v(8), noticeW, noticeH};
    l.manualConnect = {centre - btnW / 2, l.notice.bottom() + m.v(8), btnW, btnH};
    l.bottomViewsFilledH = 3 * m.v(8) + 2 * btnH + noticeH + m.v(40) + m.homeIndicator();
  } else {
    // The centres lie 0.7 of a button width either side of the middle, which leaves 0.4 of a width
    // between the buttons: 92 for a width of 230.
    l.autoConnect = {centre - 0.7 * btnW - btnW / 2, m.v(8), btnW, btnH};
    l.manualConnect = {centre + 0.7 * btnW - btnW / 2, m.v(8), btnW, btnH};
    l.notice = {inset, l.autoConnect.bottom() + m.v(8), noticeW, noticeH};
    l.bottomViewsFilledH = 2 * m.v(8) + btnH + noticeH + m.v(8) + m.homeIndicator();
  }
  l.bottomArea = {0, superHeight - l.bottomViewsFilledH, width, l.bottomViewsFilledH};
  // The bottom area's height is added so that the find-code button can scroll clear of it: 280 +
  // 40 + 159.4 = 479.4 on a 375 wide portrait screen with a one-line notice.
  l.contentHeight = l.findRegCode.bottom() + m.v(40) + l.bottomViewsFilledH;
  return l;
}
