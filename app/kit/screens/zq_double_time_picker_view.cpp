/*
 * Keeps two wheels in step with two models, one for the start and one for the end. This view is
 * the delegate of both wheels, and each callback finds its model through the wheel's tag. Setters
 * change the model first and then move the wheel to match, while a turn of the wheel goes back
 * through didSelectRow(). Confirming therefore reads the models and never asks the wheels.
 */
#include "app/kit/screens/zq_double_time_picker_view.h"
#include "app/kit/screens/zq_kit_style.h"

#include <algorithm>

using platform::ui::WheelPicker;

// Both margins start at 10 and carry a callback that lays the panel out again. The delegates are
// set after the tags, because modelOf() tells the wheels apart by tag and an earlier callback
// could read the wrong model.
ZQDoubleTimePickerView::ZQDoubleTimePickerView(QWidget *parent)
    : QWidget(parent),
      startTimePickerLeft_(10, [this] { layoutSubviews(); }),
      endTimePickerRight_(10, [this] { layoutSubviews(); }) {
  setObjectName("ZQDoubleTimePickerView");
  touchView = new zq_picker::RoundedPanel(this);
  touchView->setCornerRadius(8);
  startTimeLabel = new QLabel(zq_picker::localized("开始时间"), this);
  endTimeLabel = new QLabel(zq_picker::localized("结束时间"), this);
  for (QLabel *l : {startTimeLabel, endTimeLabel}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(zq_picker::systemFont(15));
    zq_picker::setTextColor(l, ZQKitStyle::colour(ZQKitPalette::kListText));
  }
  startTimePickView = new WheelPicker(this);
  startTimePickView->setObjectName("startTimePickView");
  startTimePickView->setTag(1);
  endTimePickView = new WheelPicker(this);
  endTimePickView->setObjectName("endTimePickView");
  endTimePickView->setTag(2);
  middleLine = new QWidget(this);
  zq_picker::styleSeparator(middleLine);
  cancelButton = zq_picker::makePanelButton(this, "cancelButton", "取消");
  confirmButton = zq_picker::makePanelButton(this, "confirmButton", "确定");
  QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
  QObject::connect(confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
  startTimePickView->setDelegate(this);
  endTimePickView->setDelegate(this);
  // Qt holds back the resize event of a widget not yet visible until it is shown, so the children
  // normally get their places then.
  resize(390, 260);
}

// Both models change together: confirm() and pickerViewMode() ask only start_ which mode is on.
void ZQDoubleTimePickerView::setPickerViewMode(uint64_t mode) {
  start_.setMode(mode);
  end_.setMode(mode);
  reloadWheel(startTimePickView);
  reloadWheel(endTimePickView);
}

void ZQDoubleTimePickerView::setFirstData(Columns data) {
  start_.setData(std::move(data));
  reloadWheel(startTimePickView);
}

void ZQDoubleTimePickerView::setSecondData(Columns data) {
  end_.setData(std::move(data));
  reloadWheel(endTimePickView);
}

// The reload comes first so that the wheel knows its new columns and row counts before the model's
// rows are selected in them.
void ZQDoubleTimePickerView::reloadWheel(WheelPicker *picker) {
  picker->reloadAllComponents();
  zq_picker::selectModelRows(picker, modelOf(picker));
}

// The two texts are handled apart, so a refused end does not undo a start already set.
void ZQDoubleTimePickerView::setSelectStartTime(const std::string &start, const std::string &end) {
  if (start_.setSelectTime(start)) {
    startTimePickView->selectRow(static_cast<int>(start_.hourRow()), 0, false);
    startTimePickView->selectRow(static_cast<int>(start_.minuteRow()), 1, false);
  }
  if (end_.setSelectTime(end)) {
    endTimePickView->selectRow(static_cast<int>(end_.hourRow()), 0, false);
    endTimePickView->selectRow(static_cast<int>(end_.minuteRow()), 1, false);
  }
}

// The first list sets how many columns are visited. With first {2, 0} and second {5}, the start
// wheel gets rows 2 and 0, the end wheel gets 5 in column 0, and its column 1 stays. A wheel moves
// only when its model accepts the row.
void ZQDoubleTimePickerView::setFirstPicker(const Rows &first, const Rows &second) {
  for (size_t i = 0; i < first.size(); ++i) {
    if (start_.setRow(i, first[i])) {
      startTimePickView->selectRow(static_cast<int>(first[i]), static_cast<int>(i), false);
    }
    if (i < second.size() && end_.setRow(i, second[i])) {
      endTimePickView->selectRow(static_cast<int>(second[i]), static_cast<int>(i), false);
    }
  }
}

void ZQDoubleTimePickerView::confirm() {
  if (start_.hourMinute()) {
    if (confirmBlock) confirmBlock(start_.timeText(), end_.timeText());
    return;
  }
  if (doubleConfirmBlockWithData) doubleConfirmBlockWithData(start_.rows(), end_.rows());
}

void ZQDoubleTimePickerView::cancel() {
  if (cancelBlock) cancelBlock();
}

int ZQDoubleTimePickerView::numberOfComponents(WheelPicker *picker) {
  return modelOf(picker).numberOfComponents();
}

int ZQDoubleTimePickerView::numberOfRows(WheelPicker *picker, int component) {
  return modelOf(picker).numberOfRows(component);
}

QString ZQDoubleTimePickerView::titleForRow(WheelPicker *picker, int row, int component) {
  return QString::fromStdString(modelOf(picker).title(row, component));
}

QWidget *ZQDoubleTimePickerView::viewForRow(WheelPicker *picker, int row, int component,
                                            QWidget *reusing) {
  return zq_picker::wheelRowLabel(titleForRow(picker, row, component), reusing, kRowHeight);
}

// Every column of a wheel gets the same width; the floor of 0 keeps a negative one from a very
// narrow wheel out.
double ZQDoubleTimePickerView::widthForComponent(WheelPicker *picker, int) {
  return std::max(0.0, modelOf(picker).columnWidth(picker->width()));
}

void ZQDoubleTimePickerView::didSelectRow(WheelPicker *picker, int row, int component) {
  modelOf(picker).didSelect(row, component);
}

void ZQDoubleTimePickerView::resizeEvent(QResizeEvent *) { layoutSubviews(); }

// At 390 by 260, mid is 195 and the wheels are 260 - 36 - 44 - 1 = 179 high. With margins of 10
// they span x 10 to 190 and 200 to 380, the line lies at y 215 and the buttons start at 216.
void ZQDoubleTimePickerView::layoutSubviews() {
  const int w = width(), h = height();
  const int buttons = 44, captions = 36;
  touchView->setGeometry(rect());
  touchView->lower();
  const int left = static_cast<int>(startTimePickerLeft_.constant());
  const int right = static_cast<int>(endTimePickerRight_.constant());
  const int mid = w / 2;
  // Below a height of 81 nothing is left for the wheels, and they get 0 rather than a negative
  // height.
  const int wheelH = std::max(0, h - captions - buttons - 1);
  startTimeLabel->setGeometry(left, 0, mid - left, captions);
  endTimeLabel->setGeometry(mid, 0, w - right - mid, captions);
  startTimePickView->setGeometry(left, captions, mid - left - 5, wheelH);
  endTimePickView->setGeometry(mid + 5, captions, w - right - mid - 5, wheelH);
  middleLine->setGeometry(0, h - buttons - 1, w, 1);
  cancelButton->setGeometry(0, h - buttons, mid, buttons);
  // Takes w - mid rather than mid, so an odd width leaves no bare pixel: 391 splits into 195 and
  // 196.
  confirmButton->setGeometry(mid, h - buttons, w - mid, buttons);
}
