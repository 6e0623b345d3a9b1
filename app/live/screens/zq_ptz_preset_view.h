#pragma once
// The go-to-preset number picker: three wheels of the digits 0-9 (hundreds,
// tens, units) under a title, over Cancel and OK. OK hands the delegate the
// number the wheels spell (leading zeros dropped, so 0-999); Cancel tells
// it so. The owner places, shows and hides it.
//
// Main thread only.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>

#include "platform/ui/wheel_picker.h"

class ZQPTZPresetViewDelegate {
 public:
  virtual ~ZQPTZPresetViewDelegate() = default;
  virtual void getPresetWithNumber(int64_t number) = 0;
  virtual void ptzCancelBtnClicked() = 0;
};

class ZQPTZPresetView : public QWidget, public platform::ui::WheelPickerDelegate {
 public:
  static constexpr int kRowHeight = 39;
  static constexpr int kWheels = 3;

  // A new picker, its wheels on 0, 0, 0.
  static ZQPTZPresetView *instanceView(QWidget *parent = nullptr);

  // Not owned; the owner clears it before it goes.
  ZQPTZPresetViewDelegate *delegate = nullptr;

  // The number the wheels spell now.
  int64_t chosenNumber() const;

  void onClickOk();
  void onClickCancel();

  QLabel *presetTitleLabel = nullptr;
  QPushButton *trueButton = nullptr;
  QPushButton *cancelButton = nullptr;
  platform::ui::WheelPicker *pickerView = nullptr;
  QWidget *imageView1 = nullptr, *imageView2 = nullptr, *imageView3 = nullptr;

  int numberOfComponents(platform::ui::WheelPicker *picker) override;
  int numberOfRows(platform::ui::WheelPicker *picker, int component) override;
  QString titleForRow(platform::ui::WheelPicker *picker, int row, int component) override;
  double rowHeightForComponent(platform::ui::WheelPicker *, int) override { return kRowHeight; }

 protected:
  explicit ZQPTZPresetView(QWidget *parent);
  void resizeEvent(QResizeEvent *event) override;

 private:
  void awakeFromNib();
  void layoutSubviews();
};
