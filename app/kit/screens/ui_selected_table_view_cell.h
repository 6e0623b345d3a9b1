#pragma once
// The row of the single-choice lists: a title and a selection button whose
// taps go to a delegate with the row the owner gave the cell. Its margins
// keep clear of the notch in landscape.

#include <QLabel>
#include <QPushButton>

#include "platform/ui/table_view.h"

class UISelectedTableViewCellDelegate {
 public:
  virtual ~UISelectedTableViewCellDelegate() = default;
  virtual void selectTableViewCellAlarmWithIndexPath(platform::ui::IndexPath indexPath) = 0;
};

class QHBoxLayout;

class UISelectedTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static const char *const kReuseIdentifier;  // "UISelectedTableViewCell"

  explicit UISelectedTableViewCell(QWidget *parent = nullptr);

  // The selection button; each read gives its selected state the theme's
  // "cloud_login_is_selected" picture.
  QPushButton *showButton();
  QLabel *titleLable() const { return titleLable_; }
  // Not owned.
  UISelectedTableViewCellDelegate *delegate() const { return delegate_; }
  void setDelegate(UISelectedTableViewCellDelegate *delegate) { delegate_ = delegate; }
  // The row this cell shows, as its owner set it.
  platform::ui::IndexPath cellIndexPath() const { return indexPath_; }
  void setIndexPath(platform::ui::IndexPath indexPath) { indexPath_ = indexPath; }

  int leftSpace() const;
  int rightSpace() const;
  // The owner calls this when its layout changes: the margins for the
  // status bar's orientation and the screen.
  void viewDidLayoutSubviews();
  void showButtonClick();

 private:
  QPushButton *showButton_;
  QLabel *titleLable_;
  QHBoxLayout *layout_;
  UISelectedTableViewCellDelegate *delegate_ = nullptr;
  platform::ui::IndexPath indexPath_;
};

// A list cell with nothing beyond the table's cell.
class QMTKTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  using platform::ui::TableViewCell::TableViewCell;
  virtual void awakeFromNib() {}
  virtual void setSelected(bool selected, bool animated) {
    (void)selected;
    (void)animated;
  }
};
