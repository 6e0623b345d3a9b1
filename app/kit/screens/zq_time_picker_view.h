#pragma once
// One value picked on one wheel under a title: an hour and a minute
// (pickerViewMode 1, OK hands over "HH:mm") or the columns the caller gives
// (OK hands over the selected row of every column). The caller places the
// panel and hides it from its blocks.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/kit/screens/zq_picker_support.h"
#include "app/kit/zq_picker_columns.h"
#include "platform/ui/wheel_picker.h"

class ZQTimePickerView : public QWidget, public platform::ui::WheelPickerDelegate {
 public:
  static constexpr int kRowHeight = 25;
  using Columns = ZQTimeWheelModel::Columns;
  using Rows = std::vector<int64_t>;

  explicit ZQTimePickerView(QWidget *parent = nullptr);

  void setPickerViewMode(uint64_t mode);
  uint64_t pickerViewMode() const { return model_.mode(); }
  void setData(Columns data);
  const Columns &data() const { return model_.data(); }

  // "HH:mm"; a text whose parts are not in the lists leaves the wheel as it is.
  void setSelectTime(const std::string &text);
  // Column mode: `row` chosen in `column`, on the wheel and as OK hands it
  // over; a row outside the data leaves the wheel as it is.
  void setSelectedRow(size_t column, int64_t row);

  std::function<void()> cancelBlock;
  std::function<void(const std::string &time)> confirmBlock;
  std::function<void(const Rows &rows)> confirmBlockWithData;

  void confirm();
  void cancel();

  const Rows &selectData() { return model_.rows(); }

  QPushButton *confirmButton = nullptr;
  QPushButton *cancelButton = nullptr;
  platform::ui::WheelPicker *pickView = nullptr;
  QWidget *middleLine = nullptr;
  QLabel *title = nullptr;
  zq_picker::RoundedPanel *touchView = nullptr;

  int numberOfComponents(platform::ui::WheelPicker *picker) override;
  int numberOfRows(platform::ui::WheelPicker *picker, int component) override;
  QString titleForRow(platform::ui::WheelPicker *picker, int row, int component) override;
  QWidget *viewForRow(platform::ui::WheelPicker *picker, int row, int component,
                      QWidget *reusing) override;
  double rowHeightForComponent(platform::ui::WheelPicker *, int) override { return kRowHeight; }
  void didSelectRow(platform::ui::WheelPicker *picker, int row, int component) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void reloadWheel();

  ZQTimeWheelModel model_;
};
