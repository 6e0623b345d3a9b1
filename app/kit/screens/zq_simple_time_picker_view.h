#pragma once
// An hour, a minute and a second on one wheel, in a small panel that puts
// itself on the app's window over a dimmed overlay, stays centred as the
// window turns, and takes itself away when either button is pressed (it is
// deleted then). OK hands over {"Hour", "Minute", "Second"}.

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/kit/screens/zq_picker_support.h"
#include "app/kit/zq_picker_columns.h"
#include "platform/ui/wheel_picker.h"

class ZQSimpleTimePickerView : public QWidget, public platform::ui::WheelPickerDelegate {
 public:
  static constexpr int kRowHeight = 25;
  using Result = std::map<std::string, std::string>;
  using CancelBlock = std::function<void()>;
  using ConfirmBlock = std::function<void(const Result &)>;

  // A new panel (not shown) for the default time "HH:mm:ss" and the blocks.
  static ZQSimpleTimePickerView *pickerViewWithCurrentTime(const std::string &time,
                                                           CancelBlock cancelBlock,
                                                           ConfirmBlock confirBlock);
  void setCurrentTime(const std::string &time, CancelBlock cancelBlock, ConfirmBlock confirmBlock);

  // The app's window the panel shows on: the kit's key window
  // (zqkit::keyWindow), never a panel itself.
  static QWidget *appWindow();

  void show();
  void dismiss();
  void setDefaultTimeWithCurrentTime(const std::string &time);
  void updateFrame();
  static std::vector<std::string> numberArrFromNum(int from, int to) {
    return ZQPickerColumns::numberTexts(from, to);
  }

  void onCancelButtonClicked();
  void onConfirmButtonClicked();

  const std::string &hour() const { return model_.hour; }
  const std::string &minute() const { return model_.minute; }
  const std::string &second() const { return model_.second; }
  const std::string &defaultTime() const { return defaultTime_; }
  QWidget *overlayView();

  platform::ui::WheelPicker *pickerView = nullptr;
  QPushButton *cancelButton = nullptr;
  QPushButton *confirmButton = nullptr;
  zq_picker::RoundedPanel *touchView = nullptr;
  QWidget *middleLine = nullptr;

  int numberOfComponents(platform::ui::WheelPicker *) override { return 3; }
  int numberOfRows(platform::ui::WheelPicker *picker, int component) override;
  QString titleForRow(platform::ui::WheelPicker *picker, int row, int component) override;
  QWidget *viewForRow(platform::ui::WheelPicker *picker, int row, int component,
                      QWidget *reusing) override;
  double rowHeightForComponent(platform::ui::WheelPicker *, int) override { return kRowHeight; }
  void didSelectRow(platform::ui::WheelPicker *picker, int row, int component) override;

 protected:
  ZQSimpleTimePickerView();
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void awakeFromNib();
  const std::vector<std::string> &listOf(int component) const;

  ZQSimpleTimeModel model_;
  std::string defaultTime_;
  CancelBlock cancelBlock_;
  ConfirmBlock confirmBlock_;
  QPointer<QWidget> overlayView_;
  QPointer<QWidget> window_;
  std::vector<std::string> hourArr_, minuteArr_, secondArr_;
};
