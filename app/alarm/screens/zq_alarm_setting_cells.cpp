/*
 * Draws the three kinds of row used by the push settings screens and passes switch taps on to
 * their owner. A row is filled by its setup method, which stores the data, sets texts and pictures
 * and puts the switch in the given state; resizeEvent then places the parts by hand. Pictures go
 * through one helper that also records the picture's name on the label. The rows change no setting
 * themselves: a tap goes out through the delegate or the callback, and the owner fills the row
 * again.
 */
#include "app/alarm/screens/zq_alarm_setting_cells.h"

#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

// Kind 3 has no icon and gives null like any unknown number. The tree row tests for null, and the
// advanced row lets only kinds 0 and 1 through.
const char *zqAlarmDeviceIconName(int64_t kind) {
  switch (kind) {
    case 0: return "本地设备";
    case 1: return "云设备";
    case 2: return "共享设备";
    case 4: return "NVRInVMS";
    case 5: return "免注册添加设备";
    default: return nullptr;
  }
}

// Two names are drawn from the kit's icons in the theme's navigation colour. Every other name is
// passed to the camera tree's pictures.
QPixmap zqAlarmSettingPicture(const QString &name, QSize size) {
  if (name != "消息" && name != "通道") return zqCameraTreePicture(name, size);
  return ZQKitPictures::icon(name == "消息" ? ZQKitIcon::kSpeechBubble : ZQKitIcon::kChannelCamera,
                             size, themeColorWithName("navigation.backgroundcolor.portrait"), 2.0);
}

namespace {

constexpr int kSettingIconSide = 24;

// An empty name clears the label without looking up a picture. The property is written in that
// case too, so it always matches what was last set.
void zqSetSettingPicture(QLabel *label, const QString &name, QSize size) {
  label->setProperty("image", name);
  label->setPixmap(name.isEmpty() ? QPixmap() : zqAlarmSettingPicture(name, size));
}

QLabel *zqSettingLabel(QWidget *parent, const char *objectName, int pixelSize) {
  auto *label = new QLabel(parent);
  label->setObjectName(objectName);
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  label->setFont(font);
  return label;
}

void zqSetTextColour(QLabel *label, std::uint32_t colour) {
  label->setStyleSheet(ZQKitStyle::textColour(ZQKitStyle::hex(colour)));
}

}  // namespace

// ------------------------------------------------------------ push row

ZQVideoRowTableViewCell::ZQVideoRowTableViewCell(const QString &identifier, QWidget *parent)
    : TableViewCell(identifier, parent) {
  // A plain QWidget subclass does not paint a style sheet background unless this attribute is set.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQVideoRowTableViewCell { background: $white; }"));
  logoImageView = new QLabel(this);
  logoImageView->setObjectName("logoImageView");
  deviceNameLabel = zqSettingLabel(this, "deviceNameLabel", 15);
  zqSetTextColour(deviceNameLabel, ZQKitPalette::kText);
  styleLabel = zqSettingLabel(this, "styleLabel", 12);
  styleLabel->hide();
  jianTouImageView = new QLabel(this);
  jianTouImageView->hide();
  alarmSwitchButton = new ZQBaseSwitch(this);
  alarmSwitchButton->setObjectName("alarmSwitchButton");
  // Qt sends clicked for a user's press but not for setChecked(), so the owner hears of taps and
  // not of state set by code.
  connect(alarmSwitchButton, &QAbstractButton::clicked, this, [this] { onValueChanged(); });
}

// The name comes from the cloud record or the local one, depending on the device. If the device or
// that record is missing, the name is empty, which also wipes the name left by a reused row.
void ZQVideoRowTableViewCell::setCellWithDelegate(ZQVideoRowTableViewCellDelegate *d, bool isSwitch,
                                                  platform::ui::IndexPath path,
                                                  const std::shared_ptr<ZQDeviceInfoBean> &bean) {
  delegate = d;
  indexPath = path;
  std::string name;
  if (bean) {
    if (bean->isCloudDevice()) {
      if (const auto cloud = bean->cloudDeviceInfo()) name = cloud->deviceName;
    } else if (const auto local = bean->localDeviceInfo()) {
      name = local->deviceName;
    }
  }
  deviceNameLabel->setText(QString::fromStdString(name));
  zqSetSettingPicture(logoImageView, "消息", QSize(kSettingIconSide, kSettingIconSide));
  alarmSwitchButton->setOn(isSwitch);
}

void ZQVideoRowTableViewCell::onValueChanged() {
  if (delegate) delegate->switchButtonChangeWithIndexPath(indexPath);
}

// The switch is placed first because the name takes what is left of it. At a width of 375 with a
// switch 51 wide, the switch starts at 309, the name at 51, and the name is 248 wide. Very narrow
// rows give a width of 0, not a negative one.
void ZQVideoRowTableViewCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  const int h = height();
  logoImageView->setGeometry(15, (h - kSettingIconSide) / 2, kSettingIconSide, kSettingIconSide);
  const QSize sw = alarmSwitchButton->sizeHint();
  alarmSwitchButton->setGeometry(width() - 15 - sw.width(), (h - sw.height()) / 2, sw.width(),
                                 sw.height());
  const int left = 15 + kSettingIconSide + 12;
  deviceNameLabel->setGeometry(left, 0, std::max(0, alarmSwitchButton->x() - 10 - left), h);
}

// ------------------------------------------------------------ advanced row

ZQAlarmAdvanceSettingCell::ZQAlarmAdvanceSettingCell(const QString &identifier, QWidget *parent)
    : TableViewCell(identifier, parent) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQAlarmAdvanceSettingCell { background: $white; }"));
  // The separators run the full width.
  setSeparatorInset(QMargins());
  setLayoutMargins(QMargins());
  deviceIcon = new QLabel(this);
  deviceIcon->setObjectName("deviceIcon");
  deviceName = zqSettingLabel(this, "deviceName", 15);
}

// A null device is accepted: it gives an empty name and counts as kind 0, the local icon.
void ZQAlarmAdvanceSettingCell::setupWithData(const std::shared_ptr<ZQDeviceInfoBean> &device) {
  data = device;
  deviceName->setText(device ? QString::fromStdString(device->getDeviceName()) : QString());
  zqSetTextColour(deviceName, ZQKitPalette::kBlack);
  zqSetSettingPicture(deviceIcon, "本地设备", QSize(kSettingIconSide, kSettingIconSide));
  divceIconWithType(device && device->isCloudDevice() ? 1 : 0);
}

void ZQAlarmAdvanceSettingCell::divceIconWithType(int64_t kind) {
  if (kind != 0 && kind != 1) return;
  zqSetSettingPicture(deviceIcon, zqAlarmDeviceIconName(kind),
                      QSize(kSettingIconSide, kSettingIconSide));
}

void ZQAlarmAdvanceSettingCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  const int h = height();
  deviceIcon->setGeometry(15, (h - kSettingIconSide) / 2, kSettingIconSide, kSettingIconSide);
  const int left = 15 + kSettingIconSide + 12;
  // There is no switch in this row, so the name runs to 15 points from the right edge: 309 wide at
  // a width of 375.
  deviceName->setGeometry(left, 0, std::max(0, width() - left - 15), h);
}

// ------------------------------------------------------------ tree row

ZQAlarmSettingCell::ZQAlarmSettingCell(const QString &identifier, QWidget *parent)
    : TableViewCell(identifier, parent) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQAlarmSettingCell { background: $white; }"));
  arrow = new QLabel(this);
  arrow->setObjectName("arrow");
  deviceIcon = new QLabel(this);
  deviceIcon->setObjectName("deviceIcon");
  deviceName = zqSettingLabel(this, "deviceName", 15);
  deviceType = zqSettingLabel(this, "deviceType", 12);
  deviceSwitch = new ZQBaseSwitch(this);
  deviceSwitch->setObjectName("deviceSwitch");
  connect(deviceSwitch, &QAbstractButton::clicked, this,
          [this] { changeSwitchState(deviceSwitch); });
}

void ZQAlarmSettingCell::setPicture(QLabel *label, const QString &name, QSize size) {
  zqSetSettingPicture(label, name, size);
}

// Cells are reused, so the common look is set first, with all parts shown again, and the two
// switches below only take away or replace what differs. Moving the defaults after them would undo
// their work. A null node is stored, but the labels keep their contents.
void ZQAlarmSettingCell::setupWithData(const RADataObject::Node &node) {
  data = node;
  if (!node) return;
  const QSize iconSize(kSettingIconSide, kSettingIconSide), arrowSize(16, 16);
  deviceSwitch->setOn(node->isAcceptPush);
  deviceName->setText(QString::fromStdString(node->name));
  zqSetTextColour(deviceName, ZQKitPalette::kBlack);
  deviceType->clear();
  zqSetTextColour(deviceType, ZQKitPalette::kGreyText);
  setPicture(deviceIcon, "本地设备", iconSize);
  // The arrow needs both alarm support and children. Its picture tells whether the node is open.
  if (node->isSupportAlarmSetting && node->hasChild())
    setPicture(arrow, node->expand ? "箭头下" : "箭头右", arrowSize);
  else
    setPicture(arrow, QString(), arrowSize);
  arrow->show();
  deviceIcon->show();
  deviceType->show();
  switch (node->cellType) {
    case RADataObject::kCellOrganization:
      setPicture(deviceIcon, QString(), iconSize);
      deviceIcon->hide();
      deviceType->hide();
      break;
    case RADataObject::kCellChannel:
      setPicture(arrow, QString(), arrowSize);
      arrow->hide();
      setPicture(deviceIcon, "通道", iconSize);
      deviceType->hide();
      break;
    case RADataObject::kCellDevice:
    case RADataObject::kCellVmsDevice:
      // A net type without an icon, such as 3, keeps the local device icon set above.
      divceIconWithType(static_cast<int64_t>(node->deviceNetType));
      break;
    default: break;
  }
  QString typeText;
  // This runs for every cell type, after the choice by cell type, so it can still hide an arrow
  // that was set earlier. A type not listed leaves the text empty after the colon.
  switch (node->deviceType) {
    case RADataObject::kDeviceRecorder: typeText = "NVR"; break;
    case RADataObject::kDeviceCamera:
      typeText = "IPC";
      arrow->hide();
      break;
    case RADataObject::kDevicePlatform:
      typeText = "VMS";
      arrow->hide();
      break;
    case RADataObject::kDeviceEncoder: typeText = localizedText("编码器"); break;
    case RADataObject::kDeviceUnknown:
      typeText = localizedText("未知");
      // Replaces the normal colours set earlier. The next setup sets them again, so the faint look
      // does not stick to a reused row.
      zqSetTextColour(deviceName, ZQKitPalette::kFaint);
      zqSetTextColour(deviceType, ZQKitPalette::kFaint);
      break;
    default: break;
  }
  if (node->cellType == RADataObject::kCellFavoriteChannel) {
    // Takes the name up to its first space: "NVR1 Door" gives "NVR1". Without a space find()
    // returns npos and the whole name is used.
    const std::string first = node->name.substr(0, node->name.find(' '));
    // Both values go into one arg() call, which fills them in a single pass, so a "%1" or "%2"
    // inside a device name stays as it is.
    deviceType->setText(QString("%1:%2").arg(localizedText("设备"), QString::fromStdString(first)));
  } else {
    deviceType->setText(QString("%1:%2").arg(localizedText("类型"), typeText));
  }
  // Each tree level indents by 10 points, so level 2 gives 20.
  cellLeft = static_cast<int>(node->level * 10);
  // A reused row of the same size gets no resize event from Qt, yet its indent and hidden parts
  // may have changed. The layout is therefore run directly, with null standing for no real event.
  if (width() > 0) resizeEvent(nullptr);
}

void ZQAlarmSettingCell::divceIconWithType(int64_t kind) {
  const char *name = zqAlarmDeviceIconName(kind);
  if (name) setPicture(deviceIcon, name, QSize(kSettingIconSide, kSettingIconSide));
}

void ZQAlarmSettingCell::changeSwitchState(ZQBaseSwitch *sender) {
  if (switchStatusForSender) switchStatusForSender(sender);
}

// The switch starts off, so the last node's state does not show before the next setup.
void ZQAlarmSettingCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  deviceSwitch->setOn(false);
}

// Accepts null from setupWithData, and then skips the base class, which expects a real event. The
// arrow's place is kept even when it is hidden, so texts of one level line up. With cellLeft 20
// the arrow is at 30, the icon at 52 and the text at 86; a hidden icon moves the text to 52.
void ZQAlarmSettingCell::resizeEvent(QResizeEvent *event) {
  if (event) TableViewCell::resizeEvent(event);
  const int h = height();
  int x = 10 + cellLeft;
  arrow->setGeometry(x, (h - 16) / 2, 16, 16);
  x += 16 + 6;
  // isHidden() reports an explicit hide(). isVisible() would also be false while the row's parent
  // is not yet on screen, and would spoil the layout.
  if (!deviceIcon->isHidden()) {
    deviceIcon->setGeometry(x, (h - kSettingIconSide) / 2, kSettingIconSide, kSettingIconSide);
    x += kSettingIconSide + 10;
  }
  const QSize sw = deviceSwitch->sizeHint();
  deviceSwitch->setGeometry(width() - 15 - sw.width(), (h - sw.height()) / 2, sw.width(),
                            sw.height());
  const int textWidth = std::max(0, deviceSwitch->x() - 10 - x);
  if (!deviceType->isHidden()) {
    // With a type line, the two texts stand around the middle: in a row 60 high the name takes 10
    // to 30 and the type starts at 31. Without one, the name takes the full height.
    deviceName->setGeometry(x, h / 2 - 20, textWidth, 20);
    deviceType->setGeometry(x, h / 2 + 1, textWidth, 16);
  } else {
    deviceName->setGeometry(x, 0, textWidth, h);
  }
}
