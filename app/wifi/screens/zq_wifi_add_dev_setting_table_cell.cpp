/*
 * Shows one row of the settings table, whose index decides the length limit, the right button's
 * pictures and what a press on it does. Setting the cell up stores the delegate and index, then
 * renews limit, layout and button. Text changes take two paths to the delegate: typing goes
 * through textFieldTextDidChanged, values set by the app through textObserved. Presses on the scan
 * and settings buttons are passed on, while revealing the password is handled here.
 */
#include "app/wifi/screens/zq_wifi_add_dev_setting_table_cell.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QEvent>

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "platform/ui/text_change_filter.h"

namespace {

// Its selected state belongs to the code: a tap does not flip it by itself.
class SettingRowButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // Qt calls this before it emits clicked. If it flipped the state, onRightBtnClicked would read
  // the new value, flip it back and never reveal the password.
  void nextCheckState() override {}
};

}  // namespace

ZQWiFiAddDevSettingTableCell::ZQWiFiAddDevSettingTableCell(QWidget *parent)
    : platform::ui::TableViewCell(QString("ZQWiFiAddDevSettingTableCell"), parent),
      mainLab_(new QLabel(this)),
      subLab_(new QLineEdit(this)),
      rightBtn_(new SettingRowButton(this)),
      sepLine_(new QWidget(this)) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  const ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  ZQWiFiFont font;
  font.size = m.h(14);
  for (QWidget *w : {static_cast<QWidget *>(mainLab_), static_cast<QWidget *>(subLab_)}) {
    w->setFont(zq_wifi_steps::fontOf(font));
    // Keeps the size applied, so that a later layout can tell whether the font has to change.
    w->setProperty("styleFontSize", font.size);
  }
  mainLab_->setObjectName("mainLab");
  zqSetRole(mainLab_, "listTextClear");
  mainLab_->setWordWrap(false);
  subLab_->setObjectName("subLab");
  subLab_->setStyleSheet(
      ZQKitStyle::sheet("QLineEdit{color:$listText;background:transparent;border:none;}"));
  subLab_->setFrame(false);
  subLab_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  subLab_->installEventFilter(this);
  rightBtn_->setObjectName("rightBtn");
  rightBtn_->setFlat(true);
  rightBtn_->setCheckable(true);
  zqSetRole(rightBtn_, "plainButton");
  sepLine_->setObjectName("sepLine");
  sepLine_->setAutoFillBackground(true);
  QPalette line = sepLine_->palette();
  line.setColor(QPalette::Window, ZQKitStyle::colour(ZQKitPalette::kPaleBlue));
  sepLine_->setPalette(line);
  connect(subLab_, &QLineEdit::textEdited, this, [this] { textFieldTextDidChanged(subLab_); });
  // Typing marks the field modified before it reports the change; a value
  // the app sets clears the mark, so only those reach the observer.
  connect(subLab_, &QLineEdit::textChanged, this, [this] {
    if (!subLab_->isModified()) textObserved();
  });
  connect(rightBtn_, &QPushButton::clicked, this, [this] { onRightBtnClicked(rightBtn_); });
  // The limit depends on the row, so it is installed again once setCellWithWithDelegate knows the
  // index.
  installLimit();
}

void ZQWiFiAddDevSettingTableCell::setCellWithWithDelegate(
    ZQWiFiAddDevSettingTableCellDelegate *delegate, platform::ui::IndexPath indexPath,
    const QString &mainTitle, const QString &subPlaceholder, const QString &subTitle) {
  // The delegate is set before the text because setText() reports a changed value through
  // textObserved, and the new delegate should hear it.
  delegate_.set(delegate);
  mainLab_->setText(mainTitle);
  subLab_->setPlaceholderText(subPlaceholder);
  subLab_->setText(subTitle);
  // Stored before the calls below, since the limit and the button both read the row from it.
  indexPath_ = indexPath;
  installLimit();
  makeSubsViewsConstraints();
  setRightBtnImage();
}

void ZQWiFiAddDevSettingTableCell::updateSubTitle(const QString &text) {
  subLab_->setText(text);
  // Row 2 is the password: a value filled in by the app cannot be revealed. The button returns
  // when the user edits the field.
  if (indexPath_.row == 2) rightBtn_->setHidden(true);
}

void ZQWiFiAddDevSettingTableCell::installLimit() {
  const long limit = zqWiFiSettingRowLimit(indexPath_.row);
  // A negative limit is no length: such a row gets a filter that answers false to every change.
  if (limit >= 0) {
    ZQInputLimit::limitTextField(subLab_, limit);
  } else {
    platform::ui::TextChangeFilter::install(subLab_,
                                            [](int, int, const QString &) { return false; });
  }
}

void ZQWiFiAddDevSettingTableCell::makeSubsViewsConstraints() {
  const ZQWiFiAddDevMetrics m = zqWiFiScreenMetrics(this);
  ZQWiFiFont font;
  font.size = m.h(14);
  // A row made before it had its window measures with that window's
  // screen: its texts take the same size.
  for (QWidget *w : {static_cast<QWidget *>(mainLab_), static_cast<QWidget *>(subLab_)}) {
    if (w->property("styleFontSize").toDouble() == font.size) continue;
    w->setFont(zq_wifi_steps::fontOf(font));
    w->setProperty("styleFontSize", font.size);
  }
  const ZQWiFiSettingRowLayout l = zqWiFiSettingRowLayout(
      m, width(), height(), mainLab_->text().toStdString(), font, zq_wifi_steps::textMeasure());
  zqWiFiPlace(mainLab_, l.mainLab);
  zqWiFiPlace(rightBtn_, l.rightBtn);
  zqWiFiPlace(subLab_, l.subLab);
  zqWiFiPlace(sepLine_, l.sepLine);
}

void ZQWiFiAddDevSettingTableCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  makeSubsViewsConstraints();
}

bool ZQWiFiAddDevSettingTableCell::eventFilter(QObject *watched, QEvent *event) {
  // The clear button shows while the field has the focus and goes when it leaves.
  if (watched == subLab_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    subLab_->setClearButtonEnabled(event->type() == QEvent::FocusIn);
  return platform::ui::TableViewCell::eventFilter(watched, event);
}

void ZQWiFiAddDevSettingTableCell::setRightBtnImage() {
  const long row = indexPath_.row;
  const ZQWiFiSettingRowPictures pictures = zqWiFiSettingRowPictures(row);
  rightBtn_->setProperty("normalImage", QString::fromStdString(pictures.normal));
  rightBtn_->setProperty("selectedImage", QString::fromStdString(pictures.selected));
  const QSize side(24, 24);
  ZQButtonCategory::setImage(rightBtn_,
                             pictures.normal.empty()
                                 ? QPixmap()
                                 : zqWiFiPicture(QString::fromStdString(pictures.normal), side, 2),
                             ZQControlState::Normal);
  ZQButtonCategory::setImage(
      rightBtn_,
      pictures.selected.empty() ? QPixmap()
                                : zqWiFiPicture(QString::fromStdString(pictures.selected), side, 2),
      ZQControlState::Selected);
  switch (zqWiFiSettingRowButton(row)) {
    case ZQWiFiSettingRowButton::GoSettings:
    case ZQWiFiSettingRowButton::Scan: rightBtn_->setHidden(false); break;
    case ZQWiFiSettingRowButton::ShowPassword:
      // Button state and echo mode are reset together, so a row set up again does not keep showing
      // an earlier password in clear.
      rightBtn_->setChecked(false);
      subLab_->setEchoMode(QLineEdit::Password);
      rightBtn_->setHidden(true);
      break;
    case ZQWiFiSettingRowButton::None: rightBtn_->setHidden(true); break;
  }
}

void ZQWiFiAddDevSettingTableCell::textFieldTextDidChanged(QLineEdit *field) {
  auto *d = delegate_.get();
  // Without a delegate it stops here, before the reveal button is shown.
  if (!d) return;
  if (indexPath_.row == 2) rightBtn_->setHidden(false);
  d->onWiFiSettingTableCellTextFieldEdited(field, indexPath_);
}

void ZQWiFiAddDevSettingTableCell::textObserved() {
  if (auto *d = delegate_.get()) d->onWiFiSettingTableCellTextFieldChanged();
}

void ZQWiFiAddDevSettingTableCell::onRightBtnClicked(QPushButton *button) {
  switch (zqWiFiSettingRowButton(indexPath_.row)) {
    case ZQWiFiSettingRowButton::Scan:
      if (auto *d = delegate_.get()) d->onWiFiSettingTableCellScanButtonClicked(subLab_);
      break;
    case ZQWiFiSettingRowButton::ShowPassword: {
      // The button still holds its old state here: unchecked at the first press, so the text is
      // revealed and the button checked; the next press hides it again.
      const bool revealed = !button->isChecked();
      button->setChecked(revealed);
      subLab_->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
      break;
    }
    case ZQWiFiSettingRowButton::GoSettings:
      if (auto *d = delegate_.get()) d->onWiFiSettingTableCellGoSettingButtonClicked();
      break;
    case ZQWiFiSettingRowButton::None: break;
  }
}
