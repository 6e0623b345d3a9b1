/*
 * Shows one node of the device tree as a table row. Rows are reused, so setupWithData first puts
 * back the defaults, then overrides them by online state, cell type and list mode, and finally
 * calls layoutContent. The widths and offsets kept as members carry the decisions from the first
 * step to the second: changing one has no effect until the next layout. Taps leave the row through
 * two callbacks, and the node is held only weakly, so the row never keeps a removed node alive.
 */
#include "app/devices/screens/ra_table_view_cell.h"

#include <QPixmap>
#include <QResizeEvent>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/devices/screens/zq_camera_tree_pictures.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// The palette is copied, changed and set back, because QLabel offers its palette only for reading.
void setTextColor(QLabel *label, const QColor &colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

// The text is UTF-8 and is also the key that setupWithData hands to localizedText. Types without a
// word give an empty string, never null.
const char *typeWord(uint64_t deviceType) {
  switch (deviceType) {
    case RADataObject::kDeviceRecorder: return "NVR";
    case RADataObject::kDeviceCamera: return "IPC";
    case RADataObject::kDevicePlatform: return "VMS";
    case RADataObject::kDeviceEncoder: return "编码器";
    case RADataObject::kDeviceUnknown: return "未知";
    default: return "";
  }
}

}  // namespace

RATableViewCell::RATableViewCell(const QString &reuseIdentifier)
    : platform::ui::TableViewCell(reuseIdentifier) {
  // Without this the row would not paint the palette colour that setRowColor chooses.
  setAutoFillBackground(true);
  arrow = new QLabel(this);
  arrow->setObjectName("arrow");
  arrow->setAlignment(Qt::AlignCenter);
  deviceIcon = new QLabel(this);
  deviceIcon->setObjectName("deviceIcon");
  deviceIcon->setScaledContents(true);  // fills its frame, clipped to it
  deviceName = new QLabel(this);
  deviceName->setObjectName("deviceName");
  deviceName->setFont(systemFontOfSize(15));
  favoritesName = new QLabel(this);
  favoritesName->setObjectName("favoritesName");
  favoritesName->setFont(systemFontOfSize(15));
  deviceType = new QLabel(this);
  deviceType->setObjectName("deviceType");
  deviceType->setFont(systemFontOfSize(12));
  isLivingMark = new QLabel(this);
  isLivingMark->setObjectName("isLivingMark");
  isLivingMark->setFont(systemFontOfSize(10));
  isLivingMark->setAlignment(Qt::AlignCenter);
  deviceOffLineLabel = new QLabel(this);
  deviceOffLineLabel->setObjectName("deviceOffLineLabel");
  deviceOffLineLabel->setFont(systemFontOfSize(12));
  deviceOffLineLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selectBtn = new QPushButton(this);
  selectBtn->setObjectName("selectBtn");
  selectBtn->setCheckable(true);
  selectBtn->setFlat(true);
  zqSetRole(selectBtn, "plainButton");
  selectBtn->setIconSize(QSize(22, 22));
  // The button flips itself (checkable) before the screen hears of it.
  QObject::connect(selectBtn, &QPushButton::clicked, selectBtn, [this] {
    // Qt has already toggled the button when clicked arrives. This undoes it, because
    // additionButtonTapped flips the button itself and can also be called directly. An unchecked
    // button goes checked by Qt, unchecked here, then checked again, so the callback sees the new
    // state exactly once flipped.
    selectBtn->setChecked(!selectBtn->isChecked());
    selectSender(selectBtn);
  });
  loadChannelsBtn = new QPushButton(this);
  loadChannelsBtn->setObjectName("loadChannelsBtn");
  loadChannelsBtn->setFont(systemFontOfSize(11));
  loadChannelsBtn->setText(localizedText("加载通道"));
  loadChannelsBtn->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { border: 1px solid $accent; border-radius: $smallRadius; color: $accent;"
      " background: transparent; }"));
  QObject::connect(loadChannelsBtn, &QPushButton::clicked, loadChannelsBtn,
                   [this] { loadChannelsButtonTapped(loadChannelsBtn); });
  // Stays hidden until setupWithData finds a device that qualifies for it.
  loadChannelsBtn->hide();
}

// An empty name clears both the picture and the property, so a reused view does not keep the
// picture of its former node.
void RATableViewCell::setPicture(QLabel *view, const QString &name, QSize size) {
  view->setProperty("image", name);
  view->setPixmap(name.isEmpty() ? QPixmap() : zqCameraTreePicture(name, size));
}

void RATableViewCell::setCheckPicture(const QString &normal) {
  selectBtn->setProperty("image", normal);
  QIcon icon;
  icon.addPixmap(zqCameraTreePicture(normal, {22, 22}), QIcon::Normal, QIcon::Off);
  // On and Off share one picture in normal mode, so a tap alone does not change it there; the
  // picture follows the node at the next setup.
  icon.addPixmap(zqCameraTreePicture(normal, {22, 22}), QIcon::Normal, QIcon::On);
  icon.addPixmap(zqCameraTreePicture("checked_selected", {22, 22}), QIcon::Active, QIcon::On);
  // Giving the disabled picture explicitly keeps Qt from deriving a greyed one from the normal
  // picture.
  icon.addPixmap(zqCameraTreePicture(normal, {22, 22}), QIcon::Disabled, QIcon::Off);
  selectBtn->setIcon(icon);
}

void RATableViewCell::setRowColor(const QColor &colour) {
  // Publishes the colour as upper-case text, for example "#FFFFFF" for white, next to the palette
  // that does the painting.
  setProperty("background", colour.name(QColor::HexRgb).toUpper());
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  setPalette(p);
}

void RATableViewCell::divceIconWithType(uint64_t netType, bool online, const std::string &) {
  const char *name = nullptr;
  switch (netType) {
    case RADataObject::kNetLan: name = online ? "本地设备" : "本地设备灰"; break;
    case RADataObject::kNetCloud: name = online ? "云设备" : "云设备灰"; break;
    case RADataObject::kNetShared: name = online ? "共享设备" : "共享设备灰"; break;
    case RADataObject::kNetInVms: name = online ? "NVRInVMS" : "NVRInVMS_offline"; break;
    case RADataObject::kNetQuickAdd: name = online ? "免注册添加设备" : "免注册添加设备灰"; break;
    // Returning here keeps the picture already shown, which in setupWithData is the default set
    // shortly before.
    default: return;
  }
  setPicture(deviceIcon, QString::fromUtf8(name), {deviceIconWidth, deviceIconHeight});
}

void RATableViewCell::isLoadChannelsBtnHidden(bool hide, bool online) {
  // Both conditions must hold: an offline device gets no button even when hide is false. The width
  // drops to 0 with it, which gives the space to the text at the next layout.
  const bool shown = online && !hide;
  loadChannelsBtn->setVisible(shown);
  loadChannelsBtnWidth = shown ? kLoadChannelsButtonWidth : 0;
}

void RATableViewCell::setupWithData(const RADataObject::Node &node) {
  data = node;
  // A null node only clears the link; texts, pictures and layout stay as they were.
  if (!node) return;
  const RADataObject &n = *node;
  // 1. Defaults.
  deviceName->setText(QString::fromStdString(n.name));
  // Only favourites groups fill this label, so it must be emptied for a row that showed one
  // before.
  favoritesName->setText(QString());
  isLivingMark->hide();
  isLivingMark->setText(localizedText("正在播放"));
  isLivingMark->setStyleSheet(
      ZQKitStyle::sheet("QLabel { border-radius: $mediumRadius; color: $white; background: %1; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  isLivingWidth = 0;
  deviceTypeLeftConstrait = 0;
  deviceOffLineLabel->setText(localizedText("离线"));
  // 2. Online state.
  const QColor dim = ZQKitStyle::colour(ZQKitPalette::kFaint);
  setTextColor(deviceName, n.onLine ? QColor(Qt::black) : dim);
  setTextColor(deviceType, n.onLine ? ZQKitStyle::colour(ZQKitPalette::kGreyText) : dim);
  setTextColor(deviceOffLineLabel, dim);
  deviceOffLineLabel->setVisible(!n.onLine);
  // 3. Icon, type line, arrow.
  deviceIconWidth = 30;
  deviceIconHeight = 25;
  deviceIcon->show();
  // Set before the cell type is looked at, since a device with an unlisted net type keeps this
  // picture.
  setPicture(deviceIcon, "本地设备", {deviceIconWidth, deviceIconHeight});
  deviceType->setText(QString());
  deviceType->show();
  arrow->show();
  // Resets the larger size that the remote configuration mode sets further down.
  arrowWidth = arrowHeight = 14;
  // A node without children gets an empty arrow of the same width, so names on one level stay
  // aligned.
  setPicture(arrow, n.hasChild() ? (n.expand ? "箭头下" : "箭头右") : QString(),
             {arrowWidth, arrowHeight});
  // 4. Check button.
  const bool noCheck = n.single && !n.isRemoteConfigListMode;
  // Single choice needs no check button, except in the remote configuration list, where the button
  // stays. Its width goes to 0 when hidden so that the text can use the space.
  selectBtn->setVisible(!noCheck);
  selectBrnWidth = noCheck ? 0 : kCheckButtonWidth;
  // An earlier node held by the favourites may have left the button disabled.
  selectBtn->setEnabled(true);
  // 5, 6. Background and kind.
  setRowColor(ZQKitStyle::colour(ZQKitPalette::kGroundLight));
  bool loadChannelsPossible = false;
  switch (n.cellType) {
    case RADataObject::kCellDevice:
      divceIconWithType(n.deviceNetType, n.onLine, n.keepLivingState);
      devieNameLeft = 44;
      setRowColor(Qt::white);
      loadChannelsPossible = true;
      break;
    case RADataObject::kCellOrganization:
      deviceIcon->hide();
      // The picture is cleared as well as hidden, so the "image" property does not name an icon
      // that the row does not show.
      setPicture(deviceIcon, QString(), {});
      devieNameLeft = 8;
      deviceType->hide();
      break;
    case RADataObject::kCellVmsDevice:
      deviceIcon->hide();
      devieNameLeft = 8;
      break;
    case RADataObject::kCellChannel:
    case RADataObject::kCellFavoriteChannel: {
      deviceIconWidth = 48;
      deviceIconHeight = 36;
      const QPixmap thumb(QString::fromStdString(n.camerThumbImageFile));
      // A thumbnail file that is missing or cannot be decoded gives a null pixmap, and the row
      // falls back to the grey channel picture.
      if (!n.camerThumbImageFile.empty() && !thumb.isNull()) {
        deviceIcon->setProperty("image", QString::fromStdString(n.camerThumbImageFile));
        deviceIcon->setPixmap(thumb);
      } else {
        setPicture(deviceIcon, "通道灰", {deviceIconWidth, deviceIconHeight});
      }
      devieNameLeft = 62;
      arrow->hide();
      isLivingMark->setVisible(n.isLiving);
      if (n.cellType == RADataObject::kCellChannel) {
        deviceType->hide();
        // A channel hides its type line, so the playing mark has the second line to itself and no
        // text needs to move.
        if (n.isLiving) isLivingWidth = 56;
      } else {
        // The row shows the name given in the favourites; the channel's own name moves to the type
        // line below.
        deviceName->setText(QString::fromStdString(n.favortiesChannelName));
        selectBtn->hide();
        selectBrnWidth = 0;
        if (n.isLiving) {
          isLivingWidth = 56;
          // The type line starts after the playing mark: 56 + 4 = 60 pixels further right.
          deviceTypeLeftConstrait = isLivingWidth + 4;
        }
      }
      break;
    }
    case RADataObject::kCellFavorites:
      setPicture(deviceIcon, "收藏夹", {deviceIconWidth, deviceIconHeight});
      devieNameLeft = 44;
      setRowColor(Qt::white);
      break;
    default: break;
  }
  // 7, 8. Type word and type line.
  QString word = QString::fromUtf8(typeWord(n.deviceType));
  // Types without a word skip the device lookup. The lookup may find nothing, so the result is
  // tested before it is asked whether the word becomes "ACS".
  if (!word.isEmpty())
    if (const auto device = ZQDeviceInfoManager::sharedInstance().deviceInfoByDeviceId(n.deviceId);
        device && device->isACSDevice())
      word = "ACS";
  if (n.deviceType == RADataObject::kDeviceFavorites) {
    // The name moves to the label that spans the full row height, so the normal name label must be
    // empty or the two would overlap.
    deviceName->setText(QString());
    favoritesName->setText(QString::fromStdString(n.name));
    setTextColor(favoritesName, Qt::black);
  }
  // Rows whose type label is hidden get a text too; the layout therefore tests for hidden as well
  // as for empty. A favourites group gets none and stays on one line.
  if (n.cellType == RADataObject::kCellFavoriteChannel)
    deviceType->setText(
        QString("%1:%2").arg(localizedText("设备"), QString::fromStdString(n.name)));
  else if (n.cellType != RADataObject::kCellFavorites)
    deviceType->setText(
        QString("%1:%2").arg(localizedText("类型"), localizedText(word.toUtf8().constData())));
  // 9. Indentation.
  cellLeft = static_cast<int>(n.level) * 10 + 8;
  // 10. Load channels.
  isLoadChannelsBtnHidden(!(loadChannelsPossible && !n.isDemoData &&
                            ZQDeviceInfoManager::sharedInstance().isPlentifulModel()),
                          n.onLine);
  // 11, 12. Check button pictures.
  if (n.isRemoteConfigListMode) {
    arrowWidth = arrowHeight = 24;
    setPicture(arrow, n.hasChild() ? (n.expand ? "unfold_device" : "fold_device") : QString(),
               {arrowWidth, arrowHeight});
    // In this mode the button carries a right arrow instead of a check box, and the node's checked
    // state is not shown.
    setCheckPicture("箭头右");
    // Overrides the decision taken just above, whatever the device's state.
    isLoadChannelsBtnHidden(true, n.onLine);
  } else if (n.isFavoriteListMode && n.isSelectedInFavorites) {
    // A channel already in the favourites is shown as not selectable, and as unchecked even if its
    // node is checked.
    selectBtn->setEnabled(false);
    selectBtn->setChecked(false);
    setCheckPicture("不可选");
  } else {
    // Brings the button back in line with the node, whatever flips earlier taps left on it.
    selectBtn->setChecked(n.selected);
    if (n.selected) {
      setCheckPicture("checked_selected");
      // Only checked channels are tinted. This has to follow the cell type step, which sets the
      // plain background.
      if (n.cellType == RADataObject::kCellChannel)
        setRowColor(ZQKitStyle::colour(ZQKitPalette::kChosenChannel));
    } else {
      // An unchecked node can still have some checked children, and then shows the partly checked
      // box.
      setCheckPicture(n.childSelected == RADataObject::kSelectedSome ? "不完全选中" : "勾选框");
    }
  }
  layoutContent();
}

void RATableViewCell::additionButtonTapped(QAbstractButton *sender) {
  // The flip is only visual: the node is not touched, and the next setup overwrites the button. A
  // null sender skips the flip but is still reported.
  if (sender) sender->setChecked(!sender->isChecked());
  if (additionButtonTapAction) additionButtonTapAction(sender);
}

void RATableViewCell::loadChannelsButtonTapped(QAbstractButton *sender) {
  // With no callback nobody would start or stop a spinner, so none is created.
  if (!loadChannelsButtonTapAction) return;
  // Created on the first tap and then kept, so startLoading and stopLoading do nothing on a row
  // whose button was never used.
  if (!loadingView) {
    loadingView = new QLabel(this);
    loadingView->setObjectName("loadingView");
    loadingView->setAlignment(Qt::AlignCenter);
    loadingView->setText(QString::fromUtf8("\u25CC"));
    loadingView->setStyleSheet(
        ZQKitStyle::sheet("QLabel { color: $accent; background: transparent; }"));
    loadingView->hide();
  }
  if (sender) loadingView->setGeometry(sender->geometry());
  // The node may be gone by now, in which case the callback receives null. The row passes itself
  // along so that the receiver can run its spinner.
  loadChannelsButtonTapAction(sender, data.lock(), this);
}

void RATableViewCell::startLoading() {
  if (loadingView) loadingView->show();
}

void RATableViewCell::stopLoading() {
  if (loadingView) loadingView->hide();
}

void RATableViewCell::setSideInset(int inset) {
  sideInset_ = inset;
  layoutContent();
}

// Positions are computed by hand without a Qt layout, so a new size has to run them again.
void RATableViewCell::resizeEvent(QResizeEvent *) { layoutContent(); }

// Works inwards from both edges and gives the name what is left. For an online device on level 0
// in a row 375 wide, with no inset or load button, the name starts at 8 + 18 + 44 = 70. The check
// button starts at 375 - 55 = 320, the text ends at 316, and the name is 246 wide.
void RATableViewCell::layoutContent() {
  // A row that has no height yet is laid out as if it were 58 high.
  const int h = height() > 0 ? height() : 58;
  const int w = width();
  // The indentation grows by 10 for each level: level 2 gives 2 * 10 + 8 = 28, plus the side
  // inset.
  const int left = sideInset_ + cellLeft;
  arrow->setGeometry(left, (h - arrowHeight) / 2, arrowWidth, arrowHeight);
  const int content = left + 18;
  deviceIcon->setGeometry(content, (h - deviceIconHeight) / 2, deviceIconWidth, deviceIconHeight);
  const int right = w - sideInset_ - selectBrnWidth;
  selectBtn->setGeometry(right, 0, selectBrnWidth, h);
  const int loadLeft = right - loadChannelsBtnWidth;
  // The button is 6 narrower than its reserved width, 49 of 55, which leaves a gap before the
  // check button. A reserved width of 0 would give -6, hence the lower bound.
  loadChannelsBtn->setGeometry(loadLeft, (h - 26) / 2, std::max(0, loadChannelsBtnWidth - 6), 26);
  if (loadingView && loadingView->isHidden()) loadingView->setGeometry(loadChannelsBtn->geometry());
  const int nameLeft = content + devieNameLeft;
  // Uses isHidden instead of isVisible, because children of a row that is not on screen yet count
  // as not visible even when they are meant to show.
  const int offlineWidth = deviceOffLineLabel->isHidden() ? 0 : 36;
  const int textRight = loadLeft - offlineWidth - 4;
  // Deep levels in a narrow row can leave no room; the width then stops at 0 instead of going
  // negative.
  const int nameWidth = std::max(0, textRight - nameLeft);
  const bool twoLines = !deviceType->isHidden() && !deviceType->text().isEmpty();
  const int nameTop = twoLines ? 8 : 0;
  const int nameHeight = twoLines ? 22 : h;
  deviceName->setGeometry(nameLeft, nameTop, nameWidth, nameHeight);
  favoritesName->setGeometry(nameLeft, 0, nameWidth, h);
  isLivingMark->setGeometry(nameLeft, 33, isLivingWidth, 16);
  const int typeLeft = nameLeft + deviceTypeLeftConstrait;
  deviceType->setGeometry(typeLeft, 31, std::max(0, textRight - typeLeft), 20);
  // A playing channel has no type line, so its name was given the full height and would run into
  // the mark at 33. It moves to the top line, from 8 to 30.
  if (!isLivingMark->isHidden() && !twoLines) deviceName->setGeometry(nameLeft, 8, nameWidth, 22);
  deviceOffLineLabel->setGeometry(textRight + 4, 0, offlineWidth, h);
}
