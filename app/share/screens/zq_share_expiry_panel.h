#pragma once
// Until when a share holds: the share tab's row that shows the expiry and
// the date picker that changes it, opened from that row or from the QR
// tab's; the screen's dimmed background shows with the picker. It reads
// the expiry of ZQShareDeviceModel and hands the picked time to it. Main
// thread only.

#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>

#include "app/kit/screens/zq_custom_picker_view.h"

class ZQShareDeviceModel;

class ZQShareExpiryPanel : public QObject, public ZQCustomPickerViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The picker opened or closed: the screen shows the model again.
    virtual void modelChanged() = 0;
  };

  // `screen` parents the picker.
  ZQShareExpiryPanel(QWidget *screen, ZQShareDeviceModel &model, std::unique_ptr<Host> host);
  ~ZQShareExpiryPanel() override;

  // Built in two steps so that the picker lies over the tabs: the row among
  // the share tab's rows, the picker with the screen's pop-ups.
  void buildRow(QWidget *rows);
  void buildPicker();

  void refresh();
  void layoutRow(const QRect &row);
  void layoutPicker(const QRect &frame);
  // The picker's wheels at the model's expiry.
  void resetPicker();

  // Either tab's expiry row.
  void onChangeExpirationTimeButtonClick();
  void cancelDatePicker() override;
  void tureDatePickerWithTime(const std::string &time) override;

  QLineEdit *shareExpirationTimeTextField = nullptr;
  QPushButton *shareExpirationTimeCoverBtn = nullptr;
  ZQCustomPickerView *datePickerView = nullptr;

 private:
  QWidget *screen_;
  ZQShareDeviceModel &model_;
  std::unique_ptr<Host> host_;
};
