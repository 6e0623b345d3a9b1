/*
 * Shows a panel with hour, minute and second wheels, centred over an overlay that covers the app's
 * window, and hands the chosen time or the cancellation to a block. The time and blocks are stored
 * first; show() places the overlay and the panel and turns the wheels to that time, and each
 * selection is then written to the model. Either button copies what it needs, dismisses the panel
 * and only then calls its block. A panel serves once: dismiss() schedules its deletion, so the
 * pointer must not be kept after that.
 */
#include "app/kit/screens/zq_simple_time_picker_view.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/zq_kit_palette.h"
#include "app/kit/screens/zq_kit_style.h"

using platform::ui::WheelPicker;

// Gives the key window, or null when there is none. Only if a picker is itself the key window is
// another visible top-level window looked for, so that a picker is not placed inside a picker.
QWidget *ZQSimpleTimePickerView::appWindow() {
  QWidget *key = zqkit::keyWindow();
  if (!dynamic_cast<ZQSimpleTimePickerView *>(key)) return key;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !dynamic_cast<ZQSimpleTimePickerView *>(w)) return w;
  }
  return nullptr;
}

// The view comes back without a parent and not yet shown. show() gives it to the window and
// dismiss() deletes it; a caller that does neither still owns it.
ZQSimpleTimePickerView *ZQSimpleTimePickerView::pickerViewWithCurrentTime(
    const std::string &time, CancelBlock cancelBlock, ConfirmBlock confirBlock) {
  auto *view = new ZQSimpleTimePickerView;
  view->awakeFromNib();
  view->setCurrentTime(time, std::move(cancelBlock), std::move(confirBlock));
  return view;
}

ZQSimpleTimePickerView::ZQSimpleTimePickerView() : QWidget(nullptr) {
  setObjectName("ZQSimpleTimePickerView");
  touchView = new zq_picker::RoundedPanel(this);
  touchView->setCornerRadius(8);
  pickerView = new WheelPicker(this);
  pickerView->setObjectName("pickerView");
  middleLine = new QWidget(this);
  zq_picker::styleSeparator(middleLine);
  cancelButton = new QPushButton(this);
  cancelButton->setObjectName("cancelButton");
  confirmButton = new QPushButton(this);
  confirmButton->setObjectName("confirmButton");
  QObject::connect(cancelButton, &QPushButton::clicked, this, [this] { onCancelButtonClicked(); });
  QObject::connect(confirmButton, &QPushButton::clicked, this,
                   [this] { onConfirmButtonClicked(); });
}

void ZQSimpleTimePickerView::awakeFromNib() {
  setGeometry(0, 0, 270, 200);
  zq_picker::stylePanelButton(cancelButton, "取消");
  zq_picker::stylePanelButton(confirmButton, "确定");
  hourArr_ = numberArrFromNum(0, 23);
  minuteArr_ = numberArrFromNum(0, 59);
  secondArr_ = numberArrFromNum(0, 59);
  // Set after the lists are filled, because the delegate answers row counts and titles from them.
  pickerView->setDelegate(this);
}

// Only stores the values; the wheels are turned to the time in show().
void ZQSimpleTimePickerView::setCurrentTime(const std::string &time, CancelBlock cancelBlock,
                                            ConfirmBlock confirmBlock) {
  cancelBlock_ = std::move(cancelBlock);
  confirmBlock_ = std::move(confirmBlock);
  defaultTime_ = time;
}

// Made on first use and kept for later calls. It has no parent until show() puts it in the window.
QWidget *ZQSimpleTimePickerView::overlayView() {
  if (!overlayView_) {
    auto *overlay = new QWidget;
    overlay->setObjectName("overlayView");
    zq_picker::setBackgroundColor(overlay, ZQKitStyle::colour(ZQKitPalette::kBlack, 128));
    if (QWidget *w = appWindow()) overlay->resize(w->size());
    overlayView_ = overlay;
  }
  return overlayView_;
}

void ZQSimpleTimePickerView::show() {
  QWidget *window = appWindow();
  // With no window to cover, nothing is shown and the view stays as it was, undeleted.
  if (!window) return;
  if (window_ != window) {
    // Shown in another window, the view stops watching the old one, whose resizing no longer
    // concerns it.
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    // The window's size changes as the device turns: keep covering it.
    window->installEventFilter(this);
  }
  QWidget *overlay = overlayView();
  overlay->setParent(window);
  overlay->show();
  // The overlay is raised before the panel, so the panel ends on top of it and its buttons can be
  // pressed. Both need an explicit show, since setParent() hides a widget.
  overlay->raise();
  setParent(window);
  QWidget::show();
  raise();
  setDefaultTimeWithCurrentTime(defaultTime_);
  updateFrame();
}

void ZQSimpleTimePickerView::dismiss() {
  if (window_) window_->removeEventFilter(this);
  window_ = nullptr;
  // Off the window now; gone for good once the button's signal has returned.
  if (overlayView_) {
    overlayView_->hide();
    overlayView_->setParent(nullptr);
    overlayView_->deleteLater();
  }
  hide();
  setParent(nullptr);
  deleteLater();
}

void ZQSimpleTimePickerView::setDefaultTimeWithCurrentTime(const std::string &time) {
  model_.setDefaultTimeWithCurrentTime(time);
  for (int c = 0; c < 3; ++c) {
    // A wheel for which the model gives no row stays where it is.
    if (auto row = model_.row(c)) pickerView->selectRow(*row, c, false);
  }
}

// Covers the window and centres the panel: in a window of 375 by 812, the 270 by 200 panel goes to
// x 105 / 2 = 52 and y 612 / 2 = 306. It does nothing before show() has set the parent and the
// overlay.
void ZQSimpleTimePickerView::updateFrame() {
  QWidget *window = parentWidget();
  if (!window || !overlayView_) return;
  overlayView_->setGeometry(window->rect());
  const QRect over = overlayView_->geometry();
  move(over.x() + (over.width() - width()) / 2, over.y() + (over.height() - height()) / 2);
}

// The block is copied first and called last, so it runs with the panel already off the window and
// may open another one.
void ZQSimpleTimePickerView::onCancelButtonClicked() {
  auto block = cancelBlock_;
  dismiss();
  if (block) block();
}

void ZQSimpleTimePickerView::onConfirmButtonClicked() {
  auto block = confirmBlock_;
  // Read from the model and not from the wheels, and taken before dismiss(), like the block.
  const Result result = {{ZQSimpleTimeModel::kHourKey, model_.hour},
                         {ZQSimpleTimeModel::kMinuteKey, model_.minute},
                         {ZQSimpleTimeModel::kSecondKey, model_.second}};
  dismiss();
  if (block) block(result);
}

// Component 0 is the hours, 1 the minutes, and any other number gives the seconds.
const std::vector<std::string> &ZQSimpleTimePickerView::listOf(int component) const {
  return component == 0 ? hourArr_ : component == 1 ? minuteArr_ : secondArr_;
}

int ZQSimpleTimePickerView::numberOfRows(WheelPicker *, int component) {
  return static_cast<int>(listOf(component).size());
}

QString ZQSimpleTimePickerView::titleForRow(WheelPicker *, int row, int component) {
  const auto &list = listOf(component);
  // A row outside the list gets an empty title instead of reading past the end.
  if (row < 0 || row >= static_cast<int>(list.size())) return {};
  return QString::fromStdString(list[static_cast<size_t>(row)]);
}

QWidget *ZQSimpleTimePickerView::viewForRow(WheelPicker *picker, int row, int component,
                                            QWidget *reusing) {
  return zq_picker::wheelRowLabel(titleForRow(picker, row, component), reusing, kRowHeight);
}

// Keeps the model in step with the wheels; the confirm button reads its result from there.
void ZQSimpleTimePickerView::didSelectRow(WheelPicker *, int row, int component) {
  model_.didSelect(row, component);
}

bool ZQSimpleTimePickerView::eventFilter(QObject *watched, QEvent *event) {
  // The event is only watched, not taken, so the window still handles its own resize.
  if (watched == window_ && event->type() == QEvent::Resize) updateFrame();
  return QWidget::eventFilter(watched, event);
}

// At 270 by 200 the wheels take 250 by 145 from (10, 10), the line is at y 155 and the buttons
// start at 156, each 135 wide. With an odd width the confirm button gets the extra pixel: 271
// splits into 135 and 136. Below a height of 55 the wheels' height stays 0 and does not turn
// negative.
void ZQSimpleTimePickerView::resizeEvent(QResizeEvent *) {
  const int w = width(), h = height();
  const int buttons = 44;
  touchView->setGeometry(rect());
  // Keeps the background panel beneath the wheels, the line and the buttons.
  touchView->lower();
  pickerView->setGeometry(10, 10, w - 20, std::max(0, h - buttons - 11));
  middleLine->setGeometry(0, h - buttons - 1, w, 1);
  cancelButton->setGeometry(0, h - buttons, w / 2, buttons);
  confirmButton->setGeometry(w / 2, h - buttons, w - w / 2, buttons);
}
