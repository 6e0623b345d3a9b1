#pragma once
// One row of the PTZ preset list: the preset's number and name, and a
// button that deletes the preset or, in the list's selection mode, ticks
// the row. Taps go to a delegate the owner sets.

#include <QLabel>
#include <QPushButton>

#include "app/foundation/zq_channel_ptz_info.h"
#include "platform/ui/table_view.h"

class ZQPtzPresetsTableViewCellDelegate {
 public:
  virtual ~ZQPtzPresetsTableViewCellDelegate() = default;
  virtual void ptzPresetsButtonWithBean(const ZQChannelPTZInfo &preset) = 0;
  virtual void deletePtzPresetsWithBean(const ZQChannelPTZInfo &preset) = 0;
};

class ZQPtzPresetsTableCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static const char *const kReuseIdentifier;  // "ZQPtzPresetsTableCell"

  explicit ZQPtzPresetsTableCell(QWidget *parent = nullptr);

  QLabel *ptzPersetID() const { return ptzPersetID_; }
  QLabel *ptzPersetName() const { return ptzPersetName_; }
  QPushButton *ptzPersetButton() const { return ptzPersetButton_; }
  // Not owned.
  ZQPtzPresetsTableViewCellDelegate *delegate = nullptr;
  bool isPTZEdit() const { return isPTZEdit_; }

  const ZQChannelPTZInfo &ptzInfoBean() const { return ptzInfoBean_; }
  // Shows the preset's number and name.
  void setPtzInfoBean(const ZQChannelPTZInfo &preset);
  // Edit mode: the button is a tick box; otherwise a delete button. The
  // delegate argument is not kept: the owner sets `delegate` itself.
  void setCellWithDelegate(ZQPtzPresetsTableViewCellDelegate *delegate, bool isEdit);
  // The button's action: toggles its selected state, then tells the
  // delegate (a tick in edit mode, a delete otherwise).
  void ptzSelectButtonClick();

  // The theme picture names the button shows now, normal and selected.
  QString normalImageName() const { return normalImage_; }
  QString selectedImageName() const { return selectedImage_; }

 private:
  void applyButtonImages(const QString &normal, const QString &selected);

  QLabel *ptzPersetID_;
  QLabel *ptzPersetName_;
  QPushButton *ptzPersetButton_;
  bool isPTZEdit_ = false;
  ZQChannelPTZInfo ptzInfoBean_;
  QString normalImage_, selectedImage_;
};
