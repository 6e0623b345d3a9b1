/*
 * Draws and lays out the rows of the alarm time settings, the bar with the add button and the card
 * that warns of a time zone change. A row is filled by `setData` or `setTitles`; `setData` first
 * undoes what the previous use of the cell left and then lays the row out again. Pictures are
 * chosen by name, and the name is kept in the widget's "image" property. Taps go out through a
 * delegate, or through the card's two blocks, and do nothing while none is set. Ticks on the rows
 * are not changed here: the delegate decides, and the row shows it when filled again.
 */
#include "app/alarm/screens/zq_alarm_time_setting_cells.h"

#include <QPainter>
#include <QPainterPath>

#include "app/alarm/screens/zq_alarm_setting_cells.h"
#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// Side of the tick picture; the buttons around it are 16 wider, 38 in all, to give a finger more
// room.
constexpr int kTimeCheckSide = 22;

// The name is kept as a property because a pixmap cannot tell which picture it is. An empty name
// clears the label.
void zqTimeSetPicture(QLabel *label, const QString &name, QSize size) {
  label->setProperty("image", name);
  label->setPixmap(name.isEmpty() ? QPixmap() : zqTimeSettingPicture(name, size));
}

// The icon size is set as well, since a button otherwise draws its icon at the style's default
// size.
void zqTimeSetButtonPicture(QPushButton *button, const QString &name, QSize size) {
  button->setProperty("image", name);
  button->setIcon(QIcon(zqTimeSettingPicture(name, size)));
  button->setIconSize(size);
}

// The label belongs to `parent`. The pixel size is set on the font and the colour by style sheet,
// so a later sheet that names a font size overrides `pixels`.
QLabel *zqTimeLabel(QWidget *parent, const char *name, int pixels, const QString &colour) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  QFont font = label->font();
  font.setPixelSize(pixels);
  label->setFont(font);
  label->setStyleSheet(ZQKitStyle::textColour(colour));
  return label;
}

// The theme colour in #rrggbb form, as style sheets take it.
QString zqThemeHex() { return themeColorWithName("navigation.backgroundcolor.portrait").name(); }

}  // namespace

// Draws the pictures these views use themselves and leaves other names to the alarm settings'
// pictures. Theme colours are read on each call, so a picture made after a theme change has the
// new colour.
QPixmap zqTimeSettingPicture(const QString &name, QSize size) {
  // A name added here needs a branch below as well: what no branch takes ends as the minus disc.
  const bool own = name == "checked_selected" || name == "勾选框" || name == "choose_two_1@2x" ||
                   name == "add_normal" || name == "add_gray" || name == "add_hightLight" ||
                   name == "alarm_delete" || name == "alarm_delete_hight" ||
                   name.startsWith("warnning_select_two_");
  if (!own) return zqAlarmSettingPicture(name, size);
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    return ZQKitPictures::icon(glyph, size, ink, 2.0);
  };
  // The same ticked glyph serves the rows in the theme colour and the warning card in the accent
  // colour.
  if (name == "checked_selected") return icon(ZQKitIcon::kTimeChecked, theme);
  if (name == "warnning_select_two_2")
    return icon(ZQKitIcon::kTimeChecked, ZQKitStyle::colour(ZQKitPalette::kAccent));
  if (name == "勾选框" || name == "choose_two_1@2x" || name == "warnning_select_two_1")
    return icon(ZQKitIcon::kTimeUnchecked, ZQKitStyle::colour(ZQKitPalette::kIdleRing));
  if (name.startsWith("add_"))
    return icon(ZQKitIcon::kPlus,
                name == "add_gray" ? ZQKitStyle::colour(ZQKitPalette::kFaint) : theme);
  // The delete button: a red disc with a bar.
  return icon(ZQKitIcon::kMinusDisc,
              ZQKitStyle::colour(name == "alarm_delete" ? ZQKitPalette::kDeleteMark
                                                        : ZQKitPalette::kDeleteMarkHeld));
}

// ------------------------------------------------------------ source row

ZQAlarmSettingChannelCell::ZQAlarmSettingChannelCell(const QString &identifier, QWidget *parent)
    : TableViewCell(identifier, parent) {
  // Without this attribute a plain QWidget subclass does not paint the background its style sheet
  // gives it. The selector names the class, so the child widgets do not turn white too.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQAlarmSettingChannelCell { background: $white; }"));
  setSeparatorInset(QMargins());
  setLayoutMargins(QMargins());
  deviceIcon = new QLabel(this);
  deviceIcon->setObjectName("deviceIcon");
  deviceName = zqTimeLabel(this, "deviceName", 15, ZQKitStyle::hex(ZQKitPalette::kText));
  selectIcon = new QPushButton(this);
  selectIcon->setObjectName("selectIcon");
  selectIcon->setFlat(true);
  zqSetRole(selectIcon, "plainButton");
  connect(selectIcon, &QPushButton::clicked, this, [this] { changeSelectedState(); });
}

// Tells the row's kind by what `data` holds: 1 a device, 0 a text, 2 the channel that remains.
// `setData` relies on these numbers for its `std::get`, which throws if kind and content disagree.
unsigned ZQAlarmSettingChannelCell::getCellType() const {
  if (std::holds_alternative<std::shared_ptr<ZQDeviceInfoBean>>(data)) return 1;
  if (std::holds_alternative<QString>(data)) return 0;
  return 2;
}

// Fills the row for a device, a channel or a text. A null device or channel gives an empty name,
// not a failure.
void ZQAlarmSettingChannelCell::setData(const Data &value, bool selectState) {
  data = value;
  selectedState = selectState;
  // Back to the icon row's measures first: a cell last used for a text has them at zero and its
  // icon hidden.
  deviceNameLeft = 12;
  deviceIconWidth = 24;
  deviceIconHeight = 24;
  deviceIcon->show();
  switch (getCellType()) {
    case 1: {
      const auto &device = std::get<std::shared_ptr<ZQDeviceInfoBean>>(data);
      deviceName->setText(device ? QString::fromStdString(device->getDeviceName()) : QString());
      // The interface file's picture is the LAN device's.
      QString picture = "本地设备";
      if (device && device->isCloudDevice())
        picture = device->isQuickAddDevice() ? "免注册添加设备" : "云设备";
      zqTimeSetPicture(deviceIcon, picture, {deviceIconWidth, deviceIconHeight});
      break;
    }
    case 2: {
      const auto &channel = std::get<std::shared_ptr<ZQChannelInfoBean>>(data);
      const auto detail = channel ? channel->channelDetailInfo() : nullptr;
      deviceName->setText(detail ? QString::fromStdString(detail->channelName()) : QString());
      // Channel pictures are taller, 24 by 30. The height is set before the picture is drawn,
      // which takes its size from it.
      deviceIconHeight = 30;
      zqTimeSetPicture(deviceIcon, "通道", {deviceIconWidth, deviceIconHeight});
      break;
    }
    default:
      // Without an icon the name starts at 15 + 0 + 0 = 15; with one it starts at 15 + 24 + 12 =
      // 51.
      deviceName->setText(std::get<QString>(data));
      deviceIcon->hide();
      deviceIcon->setProperty("image", QString());
      deviceNameLeft = 0;
      deviceIconWidth = 0;
      break;
  }
  zqTimeSetButtonPicture(selectIcon, selectState ? "checked_selected" : "勾选框",
                         {kTimeCheckSide, kTimeCheckSide});
  // The cell's size has not changed, so Qt sends no resize event of its own; the null event asks
  // for the layout alone.
  resizeEvent(nullptr);
}

// The row for all channels is known by its displayed text, so the text given to `setData` and this
// key must translate alike. `selectedState` stays as it is.
void ZQAlarmSettingChannelCell::changeSelectedState() {
  if (!delegate) return;
  if (deviceName->text() == localizedText("全选"))
    delegate->selectAllChannelForCell(this);
  else
    delegate->selectChannelForCell(this);
}

void ZQAlarmSettingChannelCell::resizeEvent(QResizeEvent *event) {
  // A null event comes from `setData` and must not reach the base class.
  if (event) TableViewCell::resizeEvent(event);
  const int h = height();
  deviceIcon->setGeometry(15, (h - deviceIconHeight) / 2, deviceIconWidth, deviceIconHeight);
  const int side = kTimeCheckSide + 16;
  // The picture sits in the middle of the 38 wide button, so with 8 outside it and 8 inside it
  // ends 16 from the row's edge.
  selectIcon->setGeometry(width() - 8 - side, (h - side) / 2, side, side);
  const int left = 15 + deviceIconWidth + deviceNameLeft;
  // At a width of 390 the button starts at 344, so a name at 51 gets 344 - 8 - 51 = 285. The lower
  // bound of 0 keeps a very narrow row from asking for a negative width.
  deviceName->setGeometry(left, 0, std::max(0, selectIcon->x() - 8 - left), h);
}

// ------------------------------------------------------------ add bar

ZQAddSettingView::ZQAddSettingView(QWidget *parent) : QWidget(parent) {
  // The style sheet below finds the view by this name; the two have to change together.
  setObjectName("settingView");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("#settingView { background: $background; }"));
  repeatLabel = zqTimeLabel(this, "repeatLabel", 15, zqThemeHex().toUtf8().constData());
  repeatLabel->setText(localizedText("重复"));
  addButton = new QPushButton(localizedText("添加"), this);
  addButton->setObjectName("addButton");
  connect(addButton, &QPushButton::clicked, this, [this] { addTime(); });
  // Gives the button its first colours and picture, so it has to come after the button is made.
  setAddEnabled(true);
}

QPixmap ZQAddSettingView::drawImageWithName(const QString &name) {
  // The picture at 24 by 24, cut to the circle inscribed in it.
  QPixmap out(24, 24);
  // A new pixmap's contents are undefined until filled; the corners outside the circle stay as
  // this leaves them.
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath circle;
  circle.addEllipse(QRectF(0, 0, 24, 24));
  // The clip has to be set before the picture is drawn, as it does not affect what is already
  // painted.
  p.setClipPath(circle);
  p.drawPixmap(QRect(0, 0, 24, 24), zqTimeSettingPicture(name, {24, 24}));
  return out;
}

// Switches the button and its look together; calling `setEnabled` on the button alone would leave
// the old colours. The theme is read anew here, so calling this again also picks up a changed
// theme.
void ZQAddSettingView::setAddEnabled(bool enabled) {
  addButton->setEnabled(enabled);
  const QString theme = zqThemeHex();
  const QString highlight = themeColorWithName("navigation.button.highlighted.color").name();
  if (enabled) {
    // `sheet` fills in the $ names first, then `arg` puts the theme colour in both places of %1
    // and the highlight in %2.
    addButton->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { color: %1; background: $white; border: 1px solid %1;"
                          " border-radius: $pillRadius; font-size: $detailSize; }"
                          " QPushButton:pressed { color: $white; background: %2; }")
            .arg(theme, highlight));
    addButton->setProperty("image", "add_normal");
    addButton->setIcon(QIcon(drawImageWithName("add_normal")));
  } else {
    addButton->setStyleSheet(
        ZQKitStyle::sheet("QPushButton { color: $faint; background: $line; border: 0px;"
                          " border-radius: $pillRadius; font-size: $detailSize; }"));
    addButton->setProperty("image", "add_gray");
    addButton->setIcon(QIcon(drawImageWithName("add_gray")));
  }
}

void ZQAddSettingView::addTime() {
  if (delegate) delegate->addTimeForCell();
}

void ZQAddSettingView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int h = height();
  addButton->setGeometry(leftSpace, 12, 86, 31);
  // The label is 28 high and ends 4 above the bottom. The button ends at 43, so the two stay apart
  // from a height of 75 up.
  repeatLabel->setGeometry(leftSpace, h - 32, std::max(0, width() - 2 * leftSpace), 28);
}

// ------------------------------------------------------------ time row

TimeZoneTableViewCell::TimeZoneTableViewCell(const QString &identifier, QWidget *parent)
    : TableViewCell(identifier, parent) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("TimeZoneTableViewCell { background: $white; }"));
  setSeparatorInset(QMargins());
  setLayoutMargins(QMargins());
  title = zqTimeLabel(this, "title", 15, ZQKitStyle::hex(ZQKitPalette::kText));
  time = zqTimeLabel(this, "time", 15, ZQKitStyle::hex(ZQKitPalette::kText));
  time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  alarmDelete = new QPushButton(this);
  alarmDelete->setObjectName("alarmDelete");
  alarmDelete->setFlat(true);
  zqSetRole(alarmDelete, "plainButton");
  connect(alarmDelete, &QPushButton::clicked, this, [this] { alarmDeleteClick(); });
}

// Index 0 is Monday and 6 Sunday; anything outside gives an empty text.
QString TimeZoneTableViewCell::weekChangeWithInteger(int index) {
  static const char *const days[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
  return index >= 0 && index < 7 ? localizedText(days[index]) : QString();
}

// One cell class serves five kinds of row: time zone, period heading, start, end and weekday.
// Kinds 0 to 3 look up `record` as a dictionary, kind 4 reads it as an array of day codes.
// `alarmDelete` is the delete button in kind 1 and the tick box in kind 4.
void TimeZoneTableViewCell::setData(const platform::Value &record, int cellType,
                                    platform::ui::IndexPath indexPath) {
  alarmDelete->hide();
  cellType_ = cellType;
  titleConstraints = 15;
  time->show();
  // Undoes the grey, smaller text that a time zone row leaves on the label.
  time->setStyleSheet(ZQKitStyle::sheet("color: $text;"));
  // The key is translated before the lookup, so the record has to be keyed by the same translated
  // words. A missing key, or a record that is no dictionary, gives an empty text.
  auto entry = [&record](const char *key) {
    const platform::Value::Dict *d = record.dict();
    if (!d) return QString();
    auto it = d->find(localizedText(key).toStdString());
    return it == d->end() ? QString() : QString::fromStdString(it->second.asString());
  };
  switch (cellType) {
    case 0:
      title->setText(localizedText("时区"));
      time->setText("UTC" + entry("时区"));
      time->setStyleSheet(ZQKitStyle::sheet("color: $greyText; font-size: $detailSize;"));
      break;
    case 1:
      title->setText(localizedText("时间段"));
      time->setText(entry("时间段") + QString::number(indexPath.section));
      time->hide();
      zqTimeSetButtonPicture(alarmDelete, "alarm_delete", {22, 22});
      alarmDelete->show();
      break;
    case 2:
    case 3: {
      const char *key = cellType == 2 ? "开始时间" : "结束时间";
      title->setText(localizedText(key));
      time->setText(entry(key));
      // Start and end are indented by 12 more than the heading of their period.
      titleConstraints = 27;
      break;
    }
    case 4: {
      title->setText(weekChangeWithInteger(indexPath.row));
      time->hide();
      // Reset first, because the loop below can only turn it on and the cell may have shown a
      // chosen day before.
      selectState = false;
      // Day codes count from 1 while rows count from 0: row 0, Monday, looks for "1" and row 6 for
      // "7".
      const std::string code = std::to_string(indexPath.row + 1);
      if (const platform::Value::Array *days = record.array())
        for (const platform::Value &d : *days) selectState = selectState || d.asString() == code;
      zqTimeSetButtonPicture(alarmDelete, selectState ? "checked_selected" : "choose_two_1@2x",
                             {kTimeCheckSide, kTimeCheckSide});
      alarmDelete->show();
      break;
    }
    default:
      title->clear();
      time->clear();
      break;
  }
  resizeEvent(nullptr);
}

void TimeZoneTableViewCell::alarmDeleteClick() {
  if (!delegate) return;
  if (cellType_ == 1) {
    // Only a row shown in a table knows its place.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
      if (dynamic_cast<platform::ui::TableView *>(up)) {
        // Leaves at once, since the delegate may have changed the table around this row.
        delegate->deleteTimeWithIndexPath(indexPath());
        return;
      }
  } else if (cellType_ == 4) {
    // The tick is left alone; the delegate gets the cell and decides.
    delegate->settingWeekForCell(this);
  }
}

void TimeZoneTableViewCell::resizeEvent(QResizeEvent *event) {
  if (event) TableViewCell::resizeEvent(event);
  const int h = height();
  const int side = kTimeCheckSide + 16;
  // At a width of 390 the button covers 344 to 382 and `time` 195 to 375. They overlap, so the
  // kinds that show the button hide `time`.
  alarmDelete->setGeometry(width() - 8 - side, (h - side) / 2, side, side);
  title->setGeometry(titleConstraints, 0, std::max(0, width() / 2 - titleConstraints), h);
  time->setGeometry(width() / 2, 0, std::max(0, width() / 2 - 15), h);
}

// ------------------------------------------------------------ type row

PushTypeCell::PushTypeCell(const QString &identifier, QWidget *parent)
    : TableViewCell(identifier, parent) {
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("PushTypeCell { background: $white; }"));
  setSeparatorInset(QMargins());
  setLayoutMargins(QMargins());
  alarmType = zqTimeLabel(this, "alarmType", 14, ZQKitStyle::hex(ZQKitPalette::kText));
  swtichStatus = new ZQBaseSwitch(this);
  swtichStatus->setObjectName("swtichStatus");
  // `clicked` is not sent when code merely sets a button's checked state, so filling a row is not
  // taken for a user's turn.
  connect(swtichStatus, &QAbstractButton::clicked, this, [this] { valueChange(); });
}

void PushTypeCell::setTitles(const QString &text, bool status) {
  alarmType->setText(text);
  swtichStatus->setOn(status);
}

void PushTypeCell::valueChange() {
  if (delegate) delegate->changeSwitchStatus(this);
}

void PushTypeCell::resizeEvent(QResizeEvent *event) {
  TableViewCell::resizeEvent(event);
  const int h = height();
  const QSize sw = swtichStatus->sizeHint();
  swtichStatus->setGeometry(width() - 15 - sw.width(), (h - sw.height()) / 2, sw.width(),
                            sw.height());
  // The name starts at 15 and ends 10 short of the switch.
  alarmType->setGeometry(15, 0, std::max(0, swtichStatus->x() - 25), h);
}

// ------------------------------------------------------------ warning card

ZQSectionWarnningView::ZQSectionWarnningView(QWidget *parent) : QWidget(parent) {
  setObjectName("warnningView");
  // Qt holds back the resize event of a widget not yet shown, so `resizeEvent` does not run before
  // the children below exist.
  resize(kWidth, kHeight);
  touchView = new QWidget(this);
  touchView->setObjectName("touchView");
  touchView->setAttribute(Qt::WA_StyledBackground);
  touchView->setStyleSheet(
      ZQKitStyle::sheet("#touchView { background: $white; border-radius: $mediumRadius; }"));
  titleLabel = zqTimeLabel(touchView, "titleLabel", 17, ZQKitStyle::hex(ZQKitPalette::kAccent));
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setText(localizedText("时区变更"));
  warnningText = zqTimeLabel(touchView, "warnningText", 14, ZQKitStyle::hex(ZQKitPalette::kText));
  warnningText->setWordWrap(true);
  warnningText->setAlignment(Qt::AlignCenter);
  noWarnningButton = new QPushButton(touchView);
  noWarnningButton->setObjectName("noWarnningButton");
  noWarnningButton->setFlat(true);
  zqSetRole(noWarnningButton, "plainButton");
  zqTimeSetButtonPicture(noWarnningButton, "warnning_select_two_1", {18, 18});
  connect(noWarnningButton, &QPushButton::clicked, this, [this] { selectButton(); });
  noWarnningLabel =
      zqTimeLabel(touchView, "noWarnningLabel", 13, ZQKitStyle::hex(ZQKitPalette::kSecondaryText));
  noWarnningLabel->setText(localizedText("不再提示"));
  cancel = new QPushButton(localizedText("取消"), touchView);
  cancel->setObjectName("cancel");
  cancel->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $accent; background: $accentWash; border: none; "
                        "border-radius: $mediumRadius;"
                        " font-size: $bodySize; }"));
  confirm = new QPushButton(localizedText("切换"), touchView);
  confirm->setObjectName("confirm");
  confirm->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; background: $accent; border: none; "
                        "border-radius: $mediumRadius;"
                        " font-size: $bodySize; }"));
  connect(cancel, &QPushButton::clicked, this, [this] { cancelChange(); });
  connect(confirm, &QPushButton::clicked, this, [this] { confirmChange(); });
}

// Only turns the tick and its picture; the choice leaves the card with whichever button is pressed
// next.
void ZQSectionWarnningView::selectButton() {
  noWarnning = !noWarnning;
  zqTimeSetButtonPicture(noWarnningButton,
                         noWarnning ? "warnning_select_two_2" : "warnning_select_two_1", {18, 18});
}

// The tick goes along on cancel as well as on confirm, so it can count either way. Closing the
// card is left to the block.
void ZQSectionWarnningView::cancelChange() {
  if (cancelBlock) cancelBlock(noWarnning);
}

void ZQSectionWarnningView::confirmChange() {
  if (confirmBlock) confirmBlock(noWarnning);
}

void ZQSectionWarnningView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  touchView->setGeometry(0, 0, w, h);
  titleLabel->setGeometry(15, 14, w - 30, 24);
  // The text gets what lies between the title and the lowest 92 pixels, which hold the tick line
  // and the buttons.
  warnningText->setGeometry(15, 44, w - 30, h - 44 - 92);
  noWarnningButton->setGeometry(15, h - 88, 26, 26);
  noWarnningLabel->setGeometry(44, h - 88, w - 60, 26);
  // 45 is three gaps of 15: left, between and right. A width of 285 gives buttons of 120, at 15
  // and at 150, the second ending at 270.
  const int bw = (w - 45) / 2;
  cancel->setGeometry(15, h - 52, bw, 38);
  confirm->setGeometry(30 + bw, h - 52, bw, 38);
}
