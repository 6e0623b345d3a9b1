#include "app/wifi/zq_wifi_system_settings.h"
#include "app/wifi/zq_wifi_configuration_model.h"

#include "app/foundation/qmtk_presenter.h"
#include "app/text/zq_string_ext.h"
#include "app/wifi/wifi_info_tool.h"
#include "app/wifi/zq_wifi_password_cache.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"

namespace {

void configurationToast(const char *key) {
  QMTKToast::showWithText(platform::Localizer::localizedString(key));
}

}  // namespace

std::vector<uint8_t> zqWiFiConfigurationBlock(const std::string &ssid,
                                              const std::string &password) {
  std::vector<uint8_t> block;
  block.reserve(ssid.size() + password.size() + 5);
  block.push_back(0x01);
  block.push_back(0x03);
  block.push_back(static_cast<uint8_t>(ssid.size() & 0xff));
  block.insert(block.end(), ssid.begin(), ssid.end());
  block.push_back(static_cast<uint8_t>(password.size() & 0xff));
  block.insert(block.end(), password.begin(), password.end());
  block.push_back(0x00);
  return block;
}

ZQWiFiConfigurationModel::ZQWiFiConfigurationModel(ZQWiFiPasswordCache &cache,
                                                   UlinkSinkFactory sinkFactory)
    : cache_(cache), sender_(std::make_unique<UlinkSender>(std::move(sinkFactory))) {}

// The sender stops and waits for its thread itself.
ZQWiFiConfigurationModel::~ZQWiFiConfigurationModel() = default;

bool ZQWiFiConfigurationModel::isASCIICode(const std::string &text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

std::optional<ZQWiFiConfigurationInsets> ZQWiFiConfigurationModel::insetsFor(
    int orientation, const zq_live::ZQLiveScreenProfile &screen) {
  if (orientation < 1 || orientation > 4) return std::nullopt;
  ZQWiFiAddDevMetrics metrics;
  metrics.screen = screen;
  metrics.isLand = orientation >= 3;
  const auto side = static_cast<int>(metrics.sideSpace());
  ZQWiFiConfigurationInsets insets;
  insets.navigationHeight = static_cast<int>(metrics.headerHeight());
  insets.leftBarButtonLeft = side;
  insets.rightSpace = metrics.isLand ? side : 15;
  insets.bottomSpace = static_cast<int>(metrics.homeIndicator());
  return insets;
}

void ZQWiFiConfigurationModel::loadData() {
  const auto info = WiFiInfoTool::fetchSSIDInfo();
  const auto ssid = info.find(WiFiInfoTool::kSSIDKey);
  look_.ssidText = ssid == info.end() ? "" : ssid->second;
  ssidString_ = look_.ssidText;
  if (auto remembered = cache_.password(look_.ssidText)) {
    look_.passwordText = *remembered;
    passwordString_ = *remembered;
    look_.revealButtonVisible = remembered->empty();
    look_.passwordRevealed = false;
  }
}

void ZQWiFiConfigurationModel::setSSIDText(const std::string &text) { look_.ssidText = text; }

void ZQWiFiConfigurationModel::setPasswordText(const std::string &text) {
  look_.passwordText = text;
  look_.revealButtonVisible = true;
  // The type sheet disables the start button for an empty password; typing
  // one in is as good as choosing the type again.
  if (look_.type == ZQWiFiEncryptionType::WPA && !text.empty()) look_.startEnabled = true;
}

void ZQWiFiConfigurationModel::fillRememberedPassword() {
  const std::string remembered = cache_.password(look_.ssidText).value_or("");
  look_.passwordText = remembered;
  look_.revealButtonVisible = remembered.empty();
  look_.passwordRevealed = false;
}

void ZQWiFiConfigurationModel::chooseType(int index) {
  if (look_.isStart) return;
  if (index == 1) {
    look_.type = ZQWiFiEncryptionType::None;
    look_.passwordVisible = false;
    look_.passwordText.clear();
    look_.passwordRevealed = false;
    look_.startEnabled = true;
  } else if (index == 0) {
    look_.type = ZQWiFiEncryptionType::WPA;
    look_.passwordVisible = true;
    fillRememberedPassword();
    look_.startEnabled = !look_.passwordText.empty();
  }
}

void ZQWiFiConfigurationModel::toggleReveal() {
  if (!look_.inputsEnabled || !look_.revealButtonVisible) return;
  look_.passwordRevealed = !look_.passwordRevealed;
}

void ZQWiFiConfigurationModel::startOrStop() {
  if (!look_.startEnabled) return;
  if (look_.type == ZQWiFiEncryptionType::WPA) {
    if (look_.ssidText.empty() || look_.passwordText.empty()) {
      configurationToast("输入项不能为空");
      return;
    }
    if (ZQStringExt::utf16Length(look_.passwordText) < kMinPasswordLength) {
      configurationToast("密码不能少于8位字符");
      return;
    }
  }
  if (look_.isStart) {
    showStopped();
    stopConfig();
    return;
  }
  start();
}

void ZQWiFiConfigurationModel::start() {
  if (!isASCIICode(look_.ssidText)) {
    configurationToast("配置失败，设备仅支持名称为英文、数字、符号的Wi-Fi");
    return;
  }
  const std::vector<uint8_t> block = zqWiFiConfigurationBlock(look_.ssidText, look_.passwordText);
  // The length and the pair numbers travel in one octet each.
  if (block.size() > UlinkSender::kMaxLength) {
    configurationToast("密码过长");
    return;
  }
  stopConfig();
  switch (sender_->send(block)) {
    case UlinkSendResult::Started: break;
    case UlinkSendResult::NoWiFiInterface:
      configurationToast(ZQWiFiSystemSettings::hasWiFiHardware()
                             ? ZQWiFiSystemSettings::kNotOnWiFiText
                             : ZQWiFiSystemSettings::kNoWiFiHardwareText);
      return;
    case UlinkSendResult::AlreadyRunning:
    case UlinkSendResult::BadRange:
    case UlinkSendResult::SocketFailed:
      APP_LOG_ERROR("[wifiConfig] the multicast burst could not start");
      configurationToast("配置失败");
      return;
  }
  ssidString_ = look_.ssidText;
  passwordString_ = look_.passwordText;
  if (look_.type != ZQWiFiEncryptionType::None) cache_.save(ssidString_, passwordString_);
  look_.isStart = true;
  look_.inputsEnabled = false;
}

void ZQWiFiConfigurationModel::stopConfig() {
  if (!sender_->isRunning()) return;
  sender_->stop();
  // The sender's last step waits for the main queue: keep it running.
  platform::mainQueue()->runUntil([this] { return !sender_->isRunning(); }, kStopWaitSeconds);
}

void ZQWiFiConfigurationModel::showStopped() {
  look_.isStart = false;
  look_.inputsEnabled = true;
}

ZQWiFiConfigurationModel::BackAction ZQWiFiConfigurationModel::back() const {
  return sender_->isRunning() ? BackAction::AskToStop : BackAction::Pop;
}

void ZQWiFiConfigurationModel::leave() {
  stopConfig();
  showStopped();
}
