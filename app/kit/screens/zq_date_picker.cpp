#include "app/kit/screens/zq_date_picker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_picker_support.h"
#include "platform/ui/animations.h"

using platform::ui::WheelPicker;

// ---- the date wheel ----

ZQDateWheelPicker::ZQDateWheelPicker(QWidget *parent) : WheelPicker(parent) {
  model_.timeArray(true, ZQCustomPickerModel::presentYear());
  setDelegate(this);
  setDate(QDate::currentDate());
}

QDate ZQDateWheelPicker::date() const {
  const int year = ZQCustomPickerModel::kWidePickerFirstYear + selectedRowInComponent(0);
  return QDate(year, selectedRowInComponent(1) + 1, selectedRowInComponent(2) + 1);
}

void ZQDateWheelPicker::setDate(const QDate &date) {
  const int yearRow = date.year() - ZQCustomPickerModel::kWidePickerFirstYear;
  if (!date.isValid() || yearRow < 0 || yearRow >= static_cast<int>(model_.yearArr().size())) {
    return;
  }
  model_.didSelect(ZQCustomPickerModel::kDateWheel, yearRow, 0);
  model_.didSelect(ZQCustomPickerModel::kDateWheel, date.month() - 1, 1);
  reloadAllComponents();
  selectRow(yearRow, 0, false);
  selectRow(date.month() - 1, 1, false);
  selectRow(date.day() - 1, 2, false);
}

int ZQDateWheelPicker::numberOfRows(WheelPicker *, int component) {
  return model_.numberOfRows(ZQCustomPickerModel::kDateWheel, component);
}

QString ZQDateWheelPicker::titleForRow(WheelPicker *, int row, int component) {
  return QString::fromStdString(model_.title(ZQCustomPickerModel::kDateWheel, row, component));
}

void ZQDateWheelPicker::didSelectRow(WheelPicker *, int row, int component) {
  model_.didSelect(ZQCustomPickerModel::kDateWheel, row, component);
  reloadComponent(2);
}

// ---- the sheet ----

ZQdatePicker *ZQdatePicker::instanceView(QWidget *parent) {
  auto *view = new ZQdatePicker(parent);
  view->awakeFromNib();
  return view;
}

ZQdatePicker::ZQdatePicker(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQdatePicker");
  dateView = new QWidget(this);
  dateView->setObjectName("dateView");
  bgView = new zq_picker::RoundedPanel(dateView);
  bgView->setObjectName("bgView");
  static_cast<zq_picker::RoundedPanel *>(bgView)->setCornerRadius(6);
  psdDateImage = new QLabel(dateView);
  psdDateImage->setObjectName("psdDateImage");
  psdDateImage->setAlignment(Qt::AlignCenter);
  psdDateImage->setFixedSize(36, 4);
  zq_picker::setBackgroundColor(psdDateImage, ZQKitStyle::colour(ZQKitPalette::kThemeBlue));
  psdDateImage->hide();
  datePicker = new ZQDateWheelPicker(dateView);
  datePicker->setObjectName("datePicker");
  datePicker->setFont(zq_picker::systemFont(17));
  cancelButton = new QPushButton(dateView);
  cancelButton->setObjectName("cancelButton");
  sureButtonWidget = new QPushButton(dateView);
  sureButtonWidget->setObjectName("sureButton");
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(cancelButton);
  buttons->addWidget(sureButtonWidget);
  auto *layout = new QVBoxLayout(dateView);
  layout->setContentsMargins(0, 8, 0, 4);
  layout->addWidget(psdDateImage, 0, Qt::AlignHCenter);
  layout->addWidget(datePicker, 1);
  layout->addLayout(buttons);
  QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClick(); });
  QObject::connect(sureButtonWidget, &QPushButton::clicked, this, [this] { sureButton(); });
}

void ZQdatePicker::awakeFromNib() {
  zq_picker::stylePanelButton(sureButtonWidget, "确定");
  zq_picker::stylePanelButton(cancelButton, "取消");
  panelFrame_ = QRect(0, 0, 300, 260);
  resize(390, 844);
}

void ZQdatePicker::show() {
  setScale(0);
  QWidget::show();
  raise();
  psdDateImage->show();
  animateScale(1);
}

void ZQdatePicker::dismiss() {
  // Visibility does not animate: the sheet is hidden at once.
  hide();
  animateScale(0);
}

void ZQdatePicker::sureButton() {
  dismiss();
  if (delegate_) delegate_->datePickerView(this, getDateString());
}

void ZQdatePicker::cancelButtonClick() { dismiss(); }

std::string ZQdatePicker::getDateString() const {
  return datePicker->date().toString("yyyy-MM-dd").toStdString();
}

void ZQdatePicker::animateScale(double to) {
  if (animation_) animation_->stop();
  auto *animation = new QVariantAnimation(this);
  animation->setStartValue(scale_);
  animation->setEndValue(to);
  animation->setDuration(kGrowMs);
  QObject::connect(animation, &QVariantAnimation::valueChanged, this,
                   [this](const QVariant &v) { setScale(v.toDouble()); });
  QObject::connect(animation, &QVariantAnimation::finished, this, [this, to] { setScale(to); });
  animation_ = animation;
  platform::ui::Animations::start(animation);
}

void ZQdatePicker::setScale(double scale) {
  scale_ = scale;
  const QPointF centre = QRectF(panelFrame_).center();
  const QSizeF size = QSizeF(panelFrame_.size()) * scale;
  dateView->setGeometry(
      QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size).toRect());
  bgView->setGeometry(dateView->rect());
  bgView->lower();
  dateView->setVisible(scale > 0);
}

void ZQdatePicker::resizeEvent(QResizeEvent *) {
  // The panel stays centred on the sheet.
  panelFrame_.moveCenter(rect().center());
  setScale(scale_);
}

void ZQdatePicker::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), ZQKitStyle::colour(ZQKitPalette::kBlack, 100));
}

void ZQdatePicker::mousePressEvent(QMouseEvent *event) { event->accept(); }

void ZQdatePicker::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) dismiss();
}
