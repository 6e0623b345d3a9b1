#pragma once
// One device of the devices manager's list: kind icon, name, type, Wi-Fi
// signal, new-firmware dot, offline mark and the more button. A passive
// row: the manager fills it and reacts to the more button; the cell only
// fits its type and Wi-Fi title to their texts.

#include <QLabel>
#include <QPushButton>

#include "platform/ui/table_view.h"

class ZQVideoListTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "videoCameraTableViewCell";
  static constexpr int kRowHeight = 57;

  explicit ZQVideoListTableViewCell(QWidget *parent = nullptr);

  QLabel *dmLogo;
  QLabel *dmLabel;
  QPushButton *dmMoreButton;
  QLabel *dmType;
  QLabel *dmRedPointImage;
  QLabel *dmWiFiSignalTitle;
  QLabel *dmWiFiSignalImage;
  QLabel *deviceOffLineLabel;
  // The measured widths of dmType and dmWiFiSignalTitle.
  double dmTypeWidth = 0;
  double dmWiFiSignalTitleWidth = 0;

  // Sizes dmType and dmWiFiSignalTitle to their texts (a hidden title too).
  void updateControlsFrame();
  // The label's text drawn in its font on one line, plus 2 points.
  static double makeWidthByCurrentLabelText(const QLabel *label);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();
};
