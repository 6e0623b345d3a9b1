#include "app/live/screens/zq_ptz_presets_table_cell.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/kit/screens/zq_button_categories.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"

const char *const ZQPtzPresetsTableCell::kReuseIdentifier = "ZQPtzPresetsTableCell";

namespace {

// Stand-ins drawn when the theme has no picture of the name: an empty
// circle, a ticked one, and a cross.
QPixmap presetsDrawnPicture(const QString &name) {
  QPixmap picture(22, 22);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor accent = themeColorWithName("navigation.backgroundcolor.portrait");
  const QColor mark = accent.alpha() == 0 ? ZQKitStyle::colour(ZQKitPalette::kPresetMark) : accent;
  if (name == "ptz_delete") {
    painter.setPen(
        QPen(ZQKitStyle::colour(ZQKitPalette::kPresetDelete), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, 6), QPointF(16, 16));
    painter.drawLine(QPointF(16, 6), QPointF(6, 16));
  } else if (name == "cloud_login_is_selected") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    painter.drawEllipse(QRectF(1, 1, 20, 20));
    QPainterPath check;
    check.moveTo(6, 11.5);
    check.lineTo(9.5, 15);
    check.lineTo(16, 7.5);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
  } else {
    painter.setPen(QPen(ZQKitStyle::colour(ZQKitPalette::kArrowGrey), 1.5));
    painter.drawEllipse(QRectF(1.5, 1.5, 19, 19));
  }
  return picture;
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
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(15, 0, 15, 0);
  layout->setSpacing(12);
  ptzPersetID_->setMinimumWidth(36);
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

void ZQPtzPresetsTableCell::setCellWithDelegate(ZQPtzPresetsTableViewCellDelegate *, bool isEdit) {
  isPTZEdit_ = isEdit;
  if (isEdit)
    applyButtonImages("marquee_Select", "cloud_login_is_selected");
  else
    applyButtonImages("ptz_delete", "ptz_delete");
}

void ZQPtzPresetsTableCell::ptzSelectButtonClick() {
  ptzPersetButton_->setChecked(!ptzPersetButton_->isChecked());
  if (!delegate) return;
  if (isPTZEdit_)
    delegate->ptzPresetsButtonWithBean(ptzInfoBean_);
  else
    delegate->deletePtzPresetsWithBean(ptzInfoBean_);
}

void ZQPtzPresetsTableCell::applyButtonImages(const QString &normal, const QString &selected) {
  normalImage_ = normal;
  selectedImage_ = selected;
  ZQButtonCategory::setImage(ptzPersetButton_, presetsPicture(normal), ZQControlState::Normal);
  ZQButtonCategory::setImage(ptzPersetButton_, presetsPicture(selected), ZQControlState::Selected);
}
