/*
 * Shows one preset as a row with its number, its name and a button whose meaning depends on the
 * edit flag. setPtzInfoBean() stores the preset, and setCellWithDelegate() sets the flag together
 * with the matching pictures. A click then passes the stored preset to one of two delegate
 * methods. Pictures come from the theme, with drawn icons as the fallback.
 */
#include "app/live/screens/zq_ptz_presets_table_cell.h"

#include <QHBoxLayout>

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

const char *const ZQPtzPresetsTableCell::kReuseIdentifier = "ZQPtzPresetsTableCell";

namespace {

// Stand-ins drawn when the theme has no picture of the name: an empty
// circle, a ticked one, and a cross.
QPixmap presetsDrawnPicture(const QString &name) {
  const QSize side(22, 22);
  if (name == "ptz_delete")
    return ZQKitPictures::icon(ZQKitIcon::kPresetCross, side,
                               ZQKitStyle::colour(ZQKitPalette::kPresetDelete));
  if (name == "cloud_login_is_selected") {
    const QColor accent = themeColorWithName("navigation.backgroundcolor.portrait");
    // A fully transparent accent would make the tick invisible, so it is treated as no colour and
    // the kit's own mark colour is used.
    return ZQKitPictures::icon(
        ZQKitIcon::kPresetTicked, side,
        accent.alpha() == 0 ? ZQKitStyle::colour(ZQKitPalette::kPresetMark) : accent);
  }
  // Any other name ends here, including "marquee_Select", the unticked state.
  return ZQKitPictures::icon(ZQKitIcon::kPresetRing, side,
                             ZQKitStyle::colour(ZQKitPalette::kArrowGrey));
}

QPixmap presetsPicture(const QString &name) {
  QPixmap picture = themeImageWithName(name);
  return picture.isNull() ? presetsDrawnPicture(name) : picture;
}

}  // namespace

ZQPtzPresetsTableCell::ZQPtzPresetsTableCell(QWidget *parent)
    : TableViewCell(kReuseIdentifier, parent),
      ptzPersetID_(new QLabel),
      ptzPersetName_(new QLabel),
      ptzPersetButton_(new QPushButton) {
  // The labels and the button are created without a parent; adding them to this layout makes the
  // cell their parent, and so their owner.
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(15, 0, 15, 0);
  layout->setSpacing(12);
  ptzPersetID_->setMinimumWidth(36);
  // Plain text keeps Qt from reading tags in a name as formatting, so "<b>1</b>" is shown
  // literally.
  ptzPersetName_->setTextFormat(Qt::PlainText);
  ptzPersetID_->setTextFormat(Qt::PlainText);
  ptzPersetButton_->setCheckable(true);
  ptzPersetButton_->setFixedSize(30, 30);
  ptzPersetButton_->setFocusPolicy(Qt::NoFocus);
  ptzPersetButton_->setFlat(true);
  layout->addWidget(ptzPersetID_);
  layout->addWidget(ptzPersetName_, 1);
  layout->addWidget(ptzPersetButton_);
  setMinimumHeight(44);
  // What loading the row gives it before the owner configures it.
  applyButtonImages("marquee_Select", "cloud_login_is_selected");
  // Starting unticked, the click ticks the button, the handler unticks it and
  // ptzSelectButtonClick() ticks it again, a net change of one. setChecked() does not emit
  // clicked, so this cannot call itself.
  connect(ptzPersetButton_, &QPushButton::clicked, this, [this] {
    // The click toggled the checkable button already; the action toggles
    // it itself.
    ptzPersetButton_->setChecked(!ptzPersetButton_->isChecked());
    ptzSelectButtonClick();
  });
}

void ZQPtzPresetsTableCell::setPtzInfoBean(const ZQChannelPTZInfo &preset) {
  ptzInfoBean_ = preset;
  ptzPersetID_->setText(QString::number(preset.ID));
  ptzPersetName_->setText(QString::fromStdString(preset.ptzName));
}

// The flag and the pictures change together, so the icon matches what a click will do. Outside
// edit both states use the cross, which hides the button's toggling.
void ZQPtzPresetsTableCell::setCellWithDelegate(ZQPtzPresetsTableViewCellDelegate *, bool isEdit) {
  isPTZEdit_ = isEdit;
  if (isEdit)
    applyButtonImages("marquee_Select", "cloud_login_is_selected");
  else
    applyButtonImages("ptz_delete", "ptz_delete");
}

// The toggle comes first and happens even without a delegate, so a delegate that looks at the
// button sees its new state.
void ZQPtzPresetsTableCell::ptzSelectButtonClick() {
  ptzPersetButton_->setChecked(!ptzPersetButton_->isChecked());
  if (!delegate) return;
  if (isPTZEdit_)
    delegate->ptzPresetsButtonWithBean(ptzInfoBean_);
  else
    delegate->deletePtzPresetsWithBean(ptzInfoBean_);
}

// Both states are replaced in one call, so a row switched between modes keeps no picture from the
// earlier one.
void ZQPtzPresetsTableCell::applyButtonImages(const QString &normal, const QString &selected) {
  normalImage_ = normal;
  selectedImage_ = selected;
  ZQButtonCategory::setImage(ptzPersetButton_, presetsPicture(normal), ZQControlState::Normal);
  ZQButtonCategory::setImage(ptzPersetButton_, presetsPicture(selected), ZQControlState::Selected);
}
