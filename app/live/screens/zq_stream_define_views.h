#pragma once
// The user-defined stream sheet's header and row. The header is one button
// carrying a title at the left, the current value at the right, a fold
// arrow and a bottom line, so that a tap anywhere on it is the button's.
// The row shows one choice with a check mark and tells its delegate when
// it is chosen.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/ui/table_view.h"

class ZQStreamDefineHeadView : public QWidget {
  Q_OBJECT
 public:
  explicit ZQStreamDefineHeadView(const QRect &frame, QWidget *parent = nullptr);

  QPushButton *button = nullptr;
  QLabel *leftLabel = nullptr, *rightLabel = nullptr;
  QLabel *imageView = nullptr;      // the fold arrow; null once removed
  QLabel *lineImageView = nullptr;  // "share_line"

  // Shows "fold_two" or "unfold_two" on the arrow.
  void setArrowOpen(bool open);
  void removeArrow();

 protected:
  void resizeEvent(QResizeEvent *event) override;  // layoutSubviews
};

class ZQStreamDefineTableViewCellDelegate {
 public:
  virtual ~ZQStreamDefineTableViewCellDelegate() = default;
  virtual void selectCellWithIndexPath(platform::ui::IndexPath indexPath) = 0;
};

class ZQStreamDefineTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static const char *const kReuseIdentifier;  // "streamDefineCellIdentifier"
  explicit ZQStreamDefineTableViewCell(QWidget *parent = nullptr);

  QLabel *detailLabel = nullptr;
  QPushButton *checkImageButton = nullptr;  // checked: the row's value is the current one
  QWidget *contentView = nullptr;

  void setCellWithDelegate(ZQStreamDefineTableViewCellDelegate *delegate,
                           platform::ui::IndexPath indexPath, const std::string &labelText);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  void setContentBackground(const QString &hex);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  ZQStreamDefineTableViewCellDelegate *delegate_ = nullptr;
  platform::ui::IndexPath path_;
  bool selected_ = false;
};
