/*
 * Builds and lays out a three-wheel number picker and reports the choice through a delegate.
 * instanceView() constructs the widgets and then fills in texts, colours and starting rows. The
 * view is also the wheels' data source, and since each row's index is the digit it shows, the
 * selected rows can be read straight back as a number. Neither button hides the view; that is left
 * to the delegate.
 */
#include "app/live/screens/zq_ptz_preset_view.h"

#include <QFont>
#include <algorithm>
#include <string>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/foundation/localizer.h"

namespace {

constexpr int kPresetPickerBarHeight = 44;

QString presetPickerText(const char *key) {
  return QString::fromStdString(platform::Localizer::localizedString(key));
}

// A plain child widget does not paint its palette's window colour unless auto fill is on, so both
// are set together.
void presetPickerFill(QWidget *view, std::uint32_t rgb) {
  view->setAutoFillBackground(true);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Window, ZQKitStyle::colour(rgb));
  view->setPalette(palette);
}

}  // namespace

// Creation goes through here because the constructor alone leaves the texts empty and the wheels
// unloaded. Without a parent the caller owns the result.
ZQPTZPresetView *ZQPTZPresetView::instanceView(QWidget *parent) {
  auto *view = new ZQPTZPresetView(parent);
  view->awakeFromNib();
  return view;
}

ZQPTZPresetView::ZQPTZPresetView(QWidget *parent)
    : QWidget(parent),
      presetTitleLabel(new QLabel(this)),
      trueButton(new QPushButton(this)),
      cancelButton(new QPushButton(this)),
      pickerView(new platform::ui::WheelPicker(this)),
      imageView1(new QWidget(this)),
      imageView2(new QWidget(this)),
      imageView3(new QWidget(this)) {
  presetPickerFill(this, ZQKitPalette::kWhite);
  // Set before awakeFromNib() reloads the wheels, since their count, rows and titles come from
  // this object.
  pickerView->setDelegate(this);
  pickerView->setFadeColor(Qt::white);
  for (QPushButton *button : {trueButton, cancelButton}) {
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(trueButton, &QPushButton::clicked, this, [this] { onClickOk(); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { onClickCancel(); });
}

void ZQPTZPresetView::awakeFromNib() {
  const QColor tint = ZQKitStyle::colour(ZQKitPalette::kAccent);
  for (QPushButton *button : {trueButton, cancelButton}) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, tint);
    button->setPalette(palette);
    button->setStyleSheet(QString("color: %1; border: none;").arg(tint.name()));
  }
  trueButton->setText(presetPickerText("确定"));
  cancelButton->setText(presetPickerText("取消"));
  presetTitleLabel->setText(presetPickerText("转到预置位"));
  presetTitleLabel->setAlignment(Qt::AlignCenter);
  presetPickerFill(presetTitleLabel, ZQKitPalette::kGroundPale);
  for (QWidget *line : {imageView1, imageView2, imageView3})
    presetPickerFill(line, ZQKitPalette::kPresetLine);
  // The rows must be loaded before one can be selected; the last argument turns animation off.
  pickerView->reloadAllComponents();
  for (int wheel = 0; wheel < kWheels; ++wheel) pickerView->selectRow(0, wheel, false);
  layoutSubviews();
}

void ZQPTZPresetView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layoutSubviews();
}

void ZQPTZPresetView::layoutSubviews() {
  const int w = width(), h = height();
  const int bar = kPresetPickerBarHeight;
  presetTitleLabel->setGeometry(0, 0, w, bar);
  imageView1->setGeometry(0, bar, w, 1);
  pickerView->setGeometry(0, bar + 1, w, std::max(0, h - 2 * bar - 2));
  imageView2->setGeometry(0, h - bar - 1, w, 1);
  cancelButton->setGeometry(0, h - bar, w / 2, bar);
  imageView3->setGeometry(w / 2, h - bar, 1, bar);
  // The right button takes what is left after the halving and the line: a width of 321 splits into
  // 160, 1 and 160.
  trueButton->setGeometry(w / 2 + 1, h - bar, w - w / 2 - 1, bar);
}

int ZQPTZPresetView::numberOfComponents(platform::ui::WheelPicker *) { return kWheels; }

int ZQPTZPresetView::numberOfRows(platform::ui::WheelPicker *, int) { return 10; }

QString ZQPTZPresetView::titleForRow(platform::ui::WheelPicker *, int row, int) {
  return QString::number(row);
}

int64_t ZQPTZPresetView::chosenNumber() const {
  // The wheels are read as the digits they show, so 0, 0, 7 is 7.
  int64_t number = 0;
  // Each wheel shifts the earlier digits one place: 4, 0, 7 goes 4, 40, 407. A negative row,
  // meaning no selection, counts as 0.
  for (int wheel = 0; wheel < kWheels; ++wheel)
    number = number * 10 + std::max(0, pickerView->selectedRowInComponent(wheel));
  return number;
}

// Reads the wheels at the moment of the click; without a delegate the click does nothing.
void ZQPTZPresetView::onClickOk() {
  if (delegate) delegate->getPresetWithNumber(chosenNumber());
}

void ZQPTZPresetView::onClickCancel() {
  if (delegate) delegate->ptzCancelBtnClicked();
}
