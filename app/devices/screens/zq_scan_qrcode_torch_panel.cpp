#include "app/devices/screens/zq_scan_qrcode_torch_panel.h"

#include <QIcon>
#include <QPixmap>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"

namespace zq_scan_qrcode_torch_panel {

constexpr int kTorchSide = 66;
constexpr double kTorchOffSeconds = 0.2;

// The bundle's picture, else the torch glyph: white off, the scanner's
// blue on.
QPixmap torchPicture(const QString &name, bool on) {
  const QSize size(kTorchSide, kTorchSide);
  QPixmap bundled = imageNamed(name);
  if (!bundled.isNull()) return bundled.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QColor ink = on ? ZQKitStyle::colour(ZQKitPalette::kScanBlue) : QColor(Qt::white);
  return ZQKitPictures::icon(ZQKitIcon::kScanTorch, size, ink);
}

}  // namespace zq_scan_qrcode_torch_panel

using zq_scan_qrcode_torch_panel::kTorchSide;

ZQScanQRCodeTorchPanel::ZQScanQRCodeTorchPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

ZQScanQRCodeTorchPanel::~ZQScanQRCodeTorchPanel() { cancelLightTorchOff(); }

void ZQScanQRCodeTorchPanel::brightnessValue(double brightness) {
  if (brightness < -1.0) {
    // Dark again within a bright frame's 0.2 s: the button stays rather
    // than going and coming back on the next frame.
    cancelLightTorchOff();
    std::weak_ptr<int> alive = life_;
    platform::mainQueue()->async([this, alive] {
      if (alive.expired()) return;
      QPushButton *button = flashlightBtn();
      button->show();
      button->raise();
      host_->torchButtonShown();
    });
  } else if (!isSelectedFlashlightBtn && flashlightShown()) {
    scheduleTorchOff(true);
  }
}

QPushButton *ZQScanQRCodeTorchPanel::flashlightBtn() {
  if (!flashlightBtn_) {
    flashlightBtn_ = new QPushButton(host_->panelParent());
    flashlightBtn_->setObjectName("flashlightBtn");
    flashlightBtn_->setFixedSize(kTorchSide, kTorchSide);
    flashlightBtn_->setCheckable(true);
    flashlightBtn_->setFlat(true);
    QIcon icon(zq_scan_qrcode_torch_panel::torchPicture("switch_on", false));
    icon.addPixmap(zq_scan_qrcode_torch_panel::torchPicture("switch_off", true), QIcon::Normal,
                   QIcon::On);
    flashlightBtn_->setIcon(icon);
    flashlightBtn_->setIconSize(QSize(kTorchSide, kTorchSide));
    zqSetRole(flashlightBtn_, "plainButton");
    QObject::connect(flashlightBtn_, &QPushButton::clicked, flashlightBtn_, [this] {
      // The button's own toggle is undone: the selected state follows the torch.
      flashlightBtn_->setChecked(!flashlightBtn_->isChecked());
      onFlashlightButtonClick();
    });
    flashlightBtn_->hide();
  }
  flashlightBtn_->move((areaWidth_ - kTorchSide) / 2, frameBottom_ - kTorchSide);
  return flashlightBtn_;
}

bool ZQScanQRCodeTorchPanel::flashlightShown() const {
  return flashlightBtn_ && !flashlightBtn_->isHidden();
}

void ZQScanQRCodeTorchPanel::place(int areaWidth, int frameBottom) {
  areaWidth_ = areaWidth;
  frameBottom_ = frameBottom;
  if (flashlightBtn_)
    flashlightBtn_->move((areaWidth_ - kTorchSide) / 2, frameBottom_ - kTorchSide);
}

void ZQScanQRCodeTorchPanel::removeFlashlightBtn() { scheduleTorchOff(false); }

// Every bright frame while the button shows asks for it to go; one such
// request is kept, by its id, so that a dark frame or the user switching
// the torch on within the 0.2 s can take it back. Without that, a
// removal asked for before the user's tap turned the torch they had just
// switched on off again. The user's own switch-off and leaving the screen
// are not taken back.
void ZQScanQRCodeTorchPanel::scheduleTorchOff(bool forLight) {
  if (forLight && lightTorchOff_) return;
  if (!forLight) cancelLightTorchOff();
  std::weak_ptr<int> alive = life_;
  const double due =
      platform::Clock::current()->uptime() + zq_scan_qrcode_torch_panel::kTorchOffSeconds;
  const uint64_t id = platform::mainQueue()->scheduleAt(due, [this, alive, forLight] {
    if (alive.expired()) return;
    if (forLight) lightTorchOff_ = 0;
    host_->setTorch(false);
    isSelectedFlashlightBtn = false;
    if (flashlightBtn_) {
      flashlightBtn_->setChecked(false);
      flashlightBtn_->hide();
    }
  });
  if (forLight) lightTorchOff_ = id;
}

void ZQScanQRCodeTorchPanel::cancelLightTorchOff() {
  if (!lightTorchOff_) return;
  platform::mainQueue()->cancel(lightTorchOff_);
  lightTorchOff_ = 0;
}

void ZQScanQRCodeTorchPanel::onFlashlightButtonClick() {
  if (flashlightBtn_ && flashlightBtn_->isChecked()) {
    removeFlashlightBtn();
    return;
  }
  cancelLightTorchOff();
  host_->setTorch(true);
  isSelectedFlashlightBtn = true;
  flashlightBtn()->setChecked(true);
}
