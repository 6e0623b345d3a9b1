#include "app/kit/screens/zq_time_picker_view.h"
#include "app/kit/screens/zq_kit_style.h"

#include <algorithm>

using platform::ui::WheelPicker;

ZQTimePickerView::ZQTimePickerView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQTimePickerView");
  touchView = new zq_picker::RoundedPanel(this);
  touchView->setCornerRadius(8);
  title = new QLabel(this);
  title->setAlignment(Qt::AlignCenter);
  title->setFont(zq_picker::systemFont(15));
  zq_picker::setTextColor(title, ZQKitStyle::colour(ZQKitPalette::kListText));
  pickView = new WheelPicker(this);
  pickView->setObjectName("pickView");
  middleLine = new QWidget(this);
  zq_picker::styleSeparator(middleLine);
  cancelButton = zq_picker::makePanelButton(this, "cancelButton", "取消");
  confirmButton = zq_picker::makePanelButton(this, "confirmButton", "确定");
  QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
  QObject::connect(confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
  pickView->setDelegate(this);
  resize(300, 260);
}

void ZQTimePickerView::setPickerViewMode(uint64_t mode) {
  model_.setMode(mode);
  reloadWheel();
}

void ZQTimePickerView::setData(Columns data) {
  model_.setData(std::move(data));
  reloadWheel();
}

void ZQTimePickerView::reloadWheel() {
  pickView->reloadAllComponents();
  zq_picker::selectModelRows(pickView, model_);
}

void ZQTimePickerView::setSelectTime(const std::string &text) {
  if (!model_.setSelectTime(text)) return;
  pickView->selectRow(static_cast<int>(model_.hourRow()), 0, false);
  pickView->selectRow(static_cast<int>(model_.minuteRow()), 1, false);
}

void ZQTimePickerView::setSelectedRow(size_t column, int64_t row) {
  if (!model_.setRow(column, row)) return;
  pickView->selectRow(static_cast<int>(row), static_cast<int>(column), false);
}

void ZQTimePickerView::confirm() {
  if (model_.hourMinute()) {
    if (confirmBlock) confirmBlock(model_.timeText());
    return;
  }
  if (confirmBlockWithData) confirmBlockWithData(model_.rows());
}

void ZQTimePickerView::cancel() {
  if (cancelBlock) cancelBlock();
}

int ZQTimePickerView::numberOfComponents(WheelPicker *) { return model_.numberOfComponents(); }

int ZQTimePickerView::numberOfRows(WheelPicker *, int component) {
  return model_.numberOfRows(component);
}

QString ZQTimePickerView::titleForRow(WheelPicker *, int row, int component) {
  return QString::fromStdString(model_.title(row, component));
}

QWidget *ZQTimePickerView::viewForRow(WheelPicker *picker, int row, int component,
                                      QWidget *reusing) {
  return zq_picker::wheelRowLabel(titleForRow(picker, row, component), reusing, kRowHeight);
}

void ZQTimePickerView::didSelectRow(WheelPicker *, int row, int component) {
  model_.didSelect(row, component);
}

void ZQTimePickerView::resizeEvent(QResizeEvent *) {
  const int w = width(), h = height();
  const int buttons = 44, captions = 36;
  touchView->setGeometry(rect());
  touchView->lower();
  title->setGeometry(10, 0, w - 20, captions);
  pickView->setGeometry(10, captions, w - 20, std::max(0, h - captions - buttons - 1));
  middleLine->setGeometry(0, h - buttons - 1, w, 1);
  cancelButton->setGeometry(0, h - buttons, w / 2, buttons);
  confirmButton->setGeometry(w / 2, h - buttons, w - w / 2, buttons);
}
