#pragma once
// A row of the daylight-saving page: a title, and either the detail text or
// the switch; the period's start and end rows sit indented without their
// separator line.

#include <QLabel>
#include <QWidget>

#include "app/kit/screens/zq_base_switch.h"
#include "platform/ui/table_view.h"

class ZQDaylightSavingTimeCellDelegate {
 public:
  virtual ~ZQDaylightSavingTimeCellDelegate() = default;
  virtual void changeEnableSwitch(bool on) = 0;
};

class ZQDaylightSavingTimeCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr const char *kIdentifier = "ZQDaylightSavingTimeCell";
  explicit ZQDaylightSavingTimeCell(QWidget *parent = nullptr);

  QLabel *titleLabel = nullptr;
  QLabel *detailLabel = nullptr;
  ZQBaseSwitch *isEnable = nullptr;
  QWidget *splitLine = nullptr;
  int leftConstraint = 15;
  ZQDaylightSavingTimeCellDelegate *delegate = nullptr;  // not owned

  // Both texts, and what the row at `indexPath` shows: the switch on the
  // first row, no detail on the period's title, the indent of its two
  // boundary rows.
  void setTitle(const QString &title, const QString &detail, platform::ui::IndexPath indexPath);
  void enableHidden(bool enableHidden, bool detailHidden);
  void changeValue();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};
