/*
 * Builds the rows, section headers and search field of a QR code list, and finds or draws their
 * pictures. Rows and headers are filled from shared beans and an edit flag; they show each bean's
 * isSelected but never change it. A header reports a tap to its delegate with its section number,
 * while a row leaves taps to the list. The search field slides its icon from the centre to the
 * left while editing and passes changed text to its delegate. Child widgets are placed by
 * arithmetic in the resize handlers, not by Qt layouts.
 */
#include "app/share/screens/zq_qr_code_list_views.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/text/zq_string_ext.h"

namespace {

// The app's own face at that size: a family of its own would leave a
// Chinese device name to the desktop's fallback (Japanese forms on an
// English desktop).
QFont zqQRListFont(int pixels, bool bold = false) {
  QFont f;
  // Pixels rather than points, so the text keeps to the fixed pixel boxes, such as 12-pixel text
  // in 14-pixel-high labels, whatever the screen's DPI.
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

}  // namespace

// Looks for a theme image first, then an image of the app, then draws an icon for the names known
// here. An image found is scaled with its proportions kept, so it can be smaller than asked: 72x36
// fitted into 36x36 gives 36x18. An unknown name gives a transparent picture of the full size,
// never a null one.
QPixmap zqQRListPicture(const QString &name, QSize size) {
  QPixmap own = themeImageWithName(name);
  if (own.isNull()) own = imageNamed(name);
  if (!own.isNull()) return own.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const QColor blue = ZQKitStyle::colour(ZQKitPalette::kBrightBlue);
  if (name == "勾选框")
    return ZQKitPictures::icon(ZQKitIcon::kQrRoundBox, size,
                               ZQKitStyle::colour(ZQKitPalette::kIdleMark));
  if (name == "checked_selected") return ZQKitPictures::icon(ZQKitIcon::kQrRoundTick, size, blue);
  if (name == "不完全选中") return ZQKitPictures::icon(ZQKitIcon::kQrRoundPartial, size, blue);
  if (name == "qrcode_picture") return ZQKitPictures::icon(ZQKitIcon::kQrCode, size, blue);
  if (name == "云设备") return ZQKitPictures::icon(ZQKitIcon::kQrCloud, size, blue);
  if (name == "qrcode_search")
    return ZQKitPictures::icon(ZQKitIcon::kQrSearch, size,
                               ZQKitStyle::colour(ZQKitPalette::kSearchGrey));
  // A new QPixmap holds undefined pixels, so it must be filled before use.
  QPixmap blank(size);
  blank.fill(Qt::transparent);
  return blank;
}

// ---- row

ZQQRCodeTableViewCell::ZQQRCodeTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell(kReuseIdentifier, parent) {
  setSeparatorInset(QMargins(10000, 0, 0, 0));  // the rows draw no separators
  // Made before its siblings so that they stack above it; created later, the card would cover the
  // labels and the button.
  bgView = new QWidget(this);
  bgView->setObjectName("bgView");
  bgView->setAttribute(Qt::WA_StyledBackground);
  bgView->setStyleSheet(
      ZQKitStyle::sheet("#bgView { background: $codeCard; border-radius: $tagRadius; }"));
  auto title = [this](const char *key, const char *object) {
    auto *l = new QLabel(QString("%1：").arg(localizedText(key)), this);
    l->setObjectName(object);
    l->setFont(zqQRListFont(12));
    l->setStyleSheet(ZQKitStyle::sheet("QLabel { color: $hint; background: transparent; }"));
    return l;
  };
  auto value = [this](const char *object) {
    auto *l = new QLabel(this);
    l->setObjectName(object);
    l->setFont(zqQRListFont(12));
    zqSetRole(l, "listTextClear");
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
  };
  permissionTitleLabel = title("共享权限", "permissionTitleLabel");
  permissionLabel = value("permissionLabel");
  timeTitleLabel = title("有效期", "timeTitleLabel");
  expirationTimeLabel = value("expirationTimeLabel");
  selectButton = new QPushButton(this);
  selectButton->setObjectName("selectButton");
  selectButton->setCheckable(true);
  selectButton->setAttribute(Qt::WA_TransparentForMouseEvents);  // the list toggles it
  selectButton->setFlat(true);
  zqSetRole(selectButton, "plainButton");
  QIcon box;
  // With one picture for Off and one for On, setChecked alone switches the mark.
  box.addPixmap(zqQRListPicture("勾选框", QSize(36, 36)), QIcon::Normal, QIcon::Off);
  box.addPixmap(zqQRListPicture("checked_selected", QSize(36, 36)), QIcon::Normal, QIcon::On);
  selectButton->setIcon(box);
  selectButton->setIconSize(QSize(36, 36));
  qrCodeImageView = new QLabel(this);
  qrCodeImageView->setObjectName("qrCodeImageView");
  qrCodeImageView->setPixmap(zqQRListPicture("qrcode_picture", QSize(36, 36)));
  // Sized last, because resizeEvent uses the child widgets and they must exist by then.
  resize(375, kRowHeight);
}

// Fills a row for the list. The cell shares ownership of the bean but copies its state only here,
// so a later change to isSelected shows once the row is set again. A null bean still updates the
// edit layout and leaves the texts and the tick as they were.
void ZQQRCodeTableViewCell::setCellWithDelegate(QObject *owner, bool edit,
                                                std::shared_ptr<ZQQRCodeInfoBean> bean,
                                                platform::ui::IndexPath indexPath) {
  qrCodeBean = std::move(bean);
  cellIndexPath = indexPath;
  isEdit = edit;
  delegate = owner;
  updateFrame();
  if (!qrCodeBean) return;
  selectButton->setChecked(qrCodeBean->isSelected);
  expirationTimeLabel->setText(QString::fromStdString(qrCodeBean->shareExpirationTime));
  permissionLabel->setText(QString::fromStdString(qrCodeBean->sharePermission));
}

// The QR picture and the select button occupy the same rectangle, so exactly one of them may be
// shown at a time.
void ZQQRCodeTableViewCell::updateFrame() {
  qrCodeImageView->setVisible(!isEdit);
  selectButton->setVisible(isEdit);
}

void ZQQRCodeTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  const int w = width(), h = height();
  // The card leaves 7 pixels free on both sides and below, which makes the gap between rows. At a
  // width of 375 it spans 7 to 368.
  bgView->setGeometry(7, 0, std::max(0, w - 14), std::max(0, h - 7));
  const QFontMetrics fm(permissionTitleLabel->font());
  // Both values start after the wider of the two titles, so they line up in any language.
  const int titleWidth = std::max({10, fm.horizontalAdvance(permissionTitleLabel->text()),
                                   fm.horizontalAdvance(timeTitleLabel->text())});
  const int iconRight = w - 17;
  // At a width of 375 the icon takes 322 to 358 and the values must end at 322. The max calls keep
  // a very narrow row from producing negative widths.
  const int valueRight = iconRight - 36;
  permissionTitleLabel->setGeometry(22, 10, titleWidth, 14);
  permissionLabel->setGeometry(22 + titleWidth, 10, std::max(0, valueRight - 22 - titleWidth), 14);
  const int timeTop = h - 16 - 14;
  timeTitleLabel->setGeometry(22, timeTop, titleWidth, 14);
  expirationTimeLabel->setGeometry(22 + titleWidth, timeTop,
                                   std::max(0, valueRight - 22 - titleWidth), 14);
  // Centred on the card rather than on the row: for a height of 80 the card is 73 high and the
  // icon's top is at 18.
  const int iconTop = bgView->y() + (bgView->height() - 36) / 2;
  selectButton->setGeometry(iconRight - 36, iconTop, 36, 36);
  qrCodeImageView->setGeometry(iconRight - 36, iconTop, 36, 36);
}

// ---- section header

ZQQRCodeTableVIewHeaderFooterView::ZQQRCodeTableVIewHeaderFooterView(QWidget *parent)
    : QWidget(parent) {
  setObjectName(kReuseIdentifier);
  bgView = new QWidget(this);
  bgView->setObjectName("headerBgView");
  bgView->setAttribute(Qt::WA_StyledBackground);
  bgView->setStyleSheet(ZQKitStyle::sheet("#headerBgView { background: $white; }"));
  iconView = new QLabel(this);
  iconView->setObjectName("headerIcon");
  iconView->setPixmap(zqQRListPicture("云设备", QSize(26, 23)));
  label = new QLabel(this);
  label->setObjectName("label");
  label->setFont(zqQRListFont(14));
  zqSetRole(label, "listTextClear");
  headerSelectBtn = new QPushButton(this);
  headerSelectBtn->setObjectName("headerSelectBtn");
  headerSelectBtn->setCheckable(true);
  // Clicks pass through the button to the header, whose release handler reports them. The checked
  // state therefore changes only from code.
  headerSelectBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
  zqSetRole(headerSelectBtn, "plainButton");
  headerSelectBtn->setIconSize(QSize(36, 36));
  resize(375, kHeight);
}

// Derives the header's mark from its group: of three beans, none selected gives None, one or two
// give Some, three give All. Call it again after a selection changes, as nothing here watches the
// beans.
void ZQQRCodeTableVIewHeaderFooterView::setHeaderWithDelegate(
    ZQQRCodeTableVIewHeaderFooterViewDelegate *owner, bool isEdit,
    const std::vector<std::shared_ptr<ZQQRCodeInfoBean>> &qrCodeArray, size_t index) {
  delegate = owner;
  section = index;
  headerSelectBtn->setVisible(isEdit);
  size_t selected = 0;
  for (const auto &record : qrCodeArray) {
    // The last bean's name wins, so the group is expected to hold one device. An empty group
    // leaves the label as it was.
    label->setText(QString::fromStdString(record->shareDeviceOtherName));
    if (record->isSelected) ++selected;
  }
  // Zero is tested first, so that an empty group, where selected also equals the size, counts as
  // None and not as All.
  mark_ = selected == 0 ? Mark::None : selected == qrCodeArray.size() ? Mark::All : Mark::Some;
  headerSelectBtn->setChecked(mark_ != Mark::None);
  QIcon box;
  box.addPixmap(zqQRListPicture("勾选框", QSize(36, 36)), QIcon::Normal, QIcon::Off);
  // A button has only two check states, so the third is shown by swapping the On picture. The icon
  // is rebuilt on each call for that reason.
  box.addPixmap(
      zqQRListPicture(mark_ == Mark::Some ? "不完全选中" : "checked_selected", QSize(36, 36)),
      QIcon::Normal, QIcon::On);
  headerSelectBtn->setIcon(box);
}

void ZQQRCodeTableVIewHeaderFooterView::didSelectHeader() {
  if (delegate) delegate->didSelectHeaderWithSection(section);
}

void ZQQRCodeTableVIewHeaderFooterView::mouseReleaseEvent(QMouseEvent *event) {
  // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
  // position is checked. The strip above topGap belongs to the spacing and does not count as a
  // tap.
  if (rect().contains(event->position().toPoint()) && event->position().y() >= topGap)
    didSelectHeader();
}

void ZQQRCodeTableVIewHeaderFooterView::resizeEvent(QResizeEvent *) {
  // topGap shifts everything down and is read only here for the layout, so a new value takes
  // effect at the next resize.
  bgView->setGeometry(0, topGap, width(), kHeight);
  iconView->setGeometry(14, topGap + 10, 26, 23);
  const int right = width() - 17;
  label->setGeometry(46, topGap + 10, std::max(0, right - 36 - 46), 23);
  headerSelectBtn->setGeometry(right - 36, topGap + (kHeight - 36) / 2, 36, 36);
}

// ---- search field

ZQSearchUtilView::ZQSearchUtilView(QWidget *parent) : QWidget(parent) {
  setObjectName("searchUtilView");
  // A QWidget subclass without its own paintEvent draws its style sheet background only with this
  // attribute.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("#searchUtilView { background: $line; border-radius: $searchRadius; }"));
  textField = new QLineEdit(this);
  textField->setObjectName("textField");
  textField->setFrame(false);
  textField->setClearButtonEnabled(true);
  textField->setPlaceholderText(localizedText("搜索"));
  textField->setFont(zqQRListFont(14));
  // The placeholder is bold grey, the text the lists' one.
  QPalette palette = textField->palette();
  palette.setColor(QPalette::PlaceholderText, ZQKitStyle::colour(ZQKitPalette::kSearchGrey));
  palette.setColor(QPalette::Text, ZQKitStyle::colour(ZQKitPalette::kListText));
  textField->setPalette(palette);
  zqSetRole(textField, "clearField");
  // Focus events go to the line edit and not to this view, so a filter is needed to notice editing
  // begin and end.
  textField->installEventFilter(this);
  // textChanged also fires for the clear button and for setText, so clearing the field reaches the
  // delegate too.
  connect(textField, &QLineEdit::textChanged, this, [this] { searchTextEditingChange(); });
  imageView = new QLabel(this);
  imageView->setObjectName("imageView");
  imageView->setPixmap(zqQRListPicture("qrcode_search", QSize(18, 18)));
  // A zero frame: the placeholder does not fit, the icon sits at 18.
  resize(0, 0);
  textField->setGeometry(0, 0, 0, 0);
  iconLeft_ = placeholderWidth() <= textField->width() ? static_cast<int>(leftConstraint()) : 18;
}

int ZQSearchUtilView::placeholderWidth() const {
  return QFontMetrics(zqQRListFont(14, true)).horizontalAdvance(textField->placeholderText());
}

// Left edge that centres the icon, a 5-pixel gap and the placeholder as one group. With a width of
// 300 and a placeholder of 30 it gives 123.5, which callers cut to 123. It turns negative in a
// narrow view, so callers check the fit first.
double ZQSearchUtilView::leftConstraint() const {
  return (width() - placeholderWidth() - 18 - 5) / 2.0;
}

// Remembers the position so that a resize during editing can reuse it. The field fills the rest up
// to 14 pixels from the right edge: at a width of 300 and left of 11 it starts at 34 and is 252
// wide.
void ZQSearchUtilView::placeIcon(int left) {
  iconLeft_ = left;
  imageView->setGeometry(left, (height() - 18) / 2, 18, 18);
  const int fieldLeft = left + 18 + 5;
  textField->setGeometry(fieldLeft, 0, std::max(0, width() - 14 - fieldLeft), height());
}

void ZQSearchUtilView::resizeEvent(QResizeEvent *) {
  // For a placeholder of 30, a width of 300 leaves 252, so the icon is centred; a width of 70
  // leaves only 22, so it goes to 18.
  if (!isEditing_)
    placeIcon(placeholderWidth() <= width() - 48 ? static_cast<int>(leftConstraint()) : 18);
  else
    placeIcon(iconLeft_);
}

// Catches presses on the bar around the field. Presses inside the field go to the line edit and
// arrive here as FocusIn.
void ZQSearchUtilView::mousePressEvent(QMouseEvent *) { textFieldDidBeginEditing(); }

bool ZQSearchUtilView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == textField) {
    if (event->type() == QEvent::FocusIn && !isEditing_) textFieldDidBeginEditing();
    if (event->type() == QEvent::FocusOut) textFieldDidEndEditing();
  }
  // The events are only observed; passing them on lets the line edit handle its own focus and
  // cursor.
  return QWidget::eventFilter(watched, event);
}

void ZQSearchUtilView::textFieldDidBeginEditing() {
  // Set before setFocus, whose FocusIn comes back through eventFilter and would otherwise start
  // editing a second time.
  isEditing_ = true;
  placeIcon(11);
  if (!textField->hasFocus()) textField->setFocus(Qt::OtherFocusReason);
}

void ZQSearchUtilView::textFieldDidEndEditing() {
  // While text remains, the view stays in its editing state with the icon at the left, even
  // without focus; centring it would move the typed text.
  if (!ZQStringExt::isEmpty(textField->text().toStdString())) return;
  isEditing_ = false;
  placeIcon(placeholderWidth() <= width() - 48 ? static_cast<int>(leftConstraint()) : 18);
}

void ZQSearchUtilView::searchTextEditingChange() {
  const std::string text = textField->text().toStdString();
  // Reports a text only when it differs from the last one reported. An empty text before any
  // report is skipped, but after "a" an empty one is passed on, so the delegate learns that the
  // search was cleared.
  if (tempKeyword_ && *tempKeyword_ == text) return;
  if (!tempKeyword_ && text.empty()) return;
  // Stored before the delegate runs, so a delegate that sets the same text again does not cause a
  // second report.
  tempKeyword_ = text;
  if (delegate) delegate->searchResultWithTextChange(text);
}
