#pragma once
// A row of the favourites screens: a group of the groups list (its name) or
// a channel of a group's channel list (its thumbnail, name and device). A
// tap on the row goes to the delegate with the row's index path, and to
// nobody once the delegate is gone.

#include <QLabel>
#include <QPointer>

#include "platform/ui/table_view.h"

class ZQFavoritesTableViewCellDelegate {
 public:
  virtual ~ZQFavoritesTableViewCellDelegate() = default;
  virtual void seletedCellWithIndexPath(platform::ui::IndexPath indexPath) = 0;
};

class ZQFavoritesTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr int kGroupRowHeight = 56;
  static constexpr int kChannelRowHeight = 72;

  explicit ZQFavoritesTableViewCell(const QString &reuseIdentifier);

  QLabel *nameLabel = nullptr;
  QLabel *deviceName = nullptr;
  QLabel *iconImage = nullptr;
  platform::ui::IndexPath indexPath;
  bool isChannel = false;

  // `delegate` must be a QObject: the cell keeps it weakly.
  void setCellWithDelegate(ZQFavoritesTableViewCellDelegate *delegate,
                           platform::ui::IndexPath indexPath, bool isChannel);
  ZQFavoritesTableViewCellDelegate *delegate() const;
  // What a tap on the row does.
  void tap();

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layout();
  QPointer<QObject> delegateObject_;
  ZQFavoritesTableViewCellDelegate *delegate_ = nullptr;
  QLabel *arrow_ = nullptr;
};
