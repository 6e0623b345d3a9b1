#pragma once
// A start and an end picked side by side. In hour-minute mode
// (pickerViewMode 1) each wheel has an hour and a minute column and OK
// hands over "HH:mm" twice; in column mode each wheel shows the columns the
// caller gives and OK hands over the selected row of every column. The
// caller places the panel and hides it from its blocks.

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

class ZQDoubleTimePickerView : public QWidget, public platform::ui::WheelPickerDelegate {
 public:
  static constexpr int kRowHeight = 25;
  using Columns = ZQTimeWheelModel::Columns;
  using Rows = std::vector<int64_t>;

  explicit ZQDoubleTimePickerView(QWidget *parent = nullptr);

  void setPickerViewMode(uint64_t mode);
  uint64_t pickerViewMode() const { return start_.mode(); }
  void setFirstData(Columns data);
  void setSecondData(Columns data);
  const Columns &firstData() const { return start_.data(); }
  const Columns &secondData() const { return end_.data(); }

  // Two "HH:mm" texts; a text whose parts are not in the lists leaves its
  // wheel where it is.
  void setSelectStartTime(const std::string &start, const std::string &end);
  // One row per column for each wheel; an index the second list lacks, or a
  // row its column does not have, leaves that column as it is.
  void setFirstPicker(const Rows &first, const Rows &second);

  std::function<void()> cancelBlock;
  std::function<void(const std::string &start, const std::string &end)> confirmBlock;
  std::function<void(const Rows &first, const Rows &second)> doubleConfirmBlockWithData;
  bool timeCanIntersect = false;

  void confirm();
  void cancel();

  const Rows &firstPickerReturnData() { return start_.rows(); }
  const Rows &secondPickerReturnData() { return end_.rows(); }

  QLabel *startTimeLabel = nullptr;
  QLabel *endTimeLabel = nullptr;
  platform::ui::WheelPicker *startTimePickView = nullptr;  // tag 1
  platform::ui::WheelPicker *endTimePickView = nullptr;
  QPushButton *confirmButton = nullptr;
  QPushButton *cancelButton = nullptr;
  QWidget *middleLine = nullptr;
  zq_picker::RoundedPanel *touchView = nullptr;
  zq_picker::LayoutConstraint &startTimePickerLeft() { return startTimePickerLeft_; }
  zq_picker::LayoutConstraint &endTimePickerRight() { return endTimePickerRight_; }

  int numberOfComponents(platform::ui::WheelPicker *picker) override;
  int numberOfRows(platform::ui::WheelPicker *picker, int component) override;
  QString titleForRow(platform::ui::WheelPicker *picker, int row, int component) override;
  QWidget *viewForRow(platform::ui::WheelPicker *picker, int row, int component,
                      QWidget *reusing) override;
  double widthForComponent(platform::ui::WheelPicker *picker, int component) override;
  double rowHeightForComponent(platform::ui::WheelPicker *, int) override { return kRowHeight; }
  void didSelectRow(platform::ui::WheelPicker *picker, int row, int component) override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  ZQTimeWheelModel &modelOf(platform::ui::WheelPicker *picker) {
    return picker->tag() == 1 ? start_ : end_;
  }
  void reloadWheel(platform::ui::WheelPicker *picker);
  void layoutSubviews();

  ZQTimeWheelModel start_, end_;
  zq_picker::LayoutConstraint startTimePickerLeft_;
  zq_picker::LayoutConstraint endTimePickerRight_;
};
