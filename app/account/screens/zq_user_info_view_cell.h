#pragma once
// One remembered account in the login screen's account list: its text, a
// button that chooses it and one that forgets it; both taps go to the
// delegate with the row the owner gave the cell, and to nobody once the
// delegate is gone.

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/table_view.h"

class ZQUserInfoViewCellDelegate {
 public:
  virtual ~ZQUserInfoViewCellDelegate() = default;
  virtual void deleteCellWithIndexPath(platform::ui::IndexPath indexPath) = 0;
  virtual void selectCellWithIndexPath(platform::ui::IndexPath indexPath) = 0;
};

class ZQUserInfoViewCell : public platform::ui::TableViewCell {
  Q_OBJECT

 public:
  static constexpr const char *kReuseIdentifier = "userInfoViewCellIdetifier";
  explicit ZQUserInfoViewCell(QWidget *parent = nullptr);

  QLabel *accountLabel = nullptr;
  QPushButton *deleteButton = nullptr;
  QPushButton *selectButton = nullptr;
  platform::ui::IndexPath cellIndexPath;  // the row the owner gave

  // `delegate` is a QObject that implements the delegate interface; it is
  // held weakly.
  void setCellWithDelegate(QObject *delegate, platform::ui::IndexPath indexPath,
                           const QString &labelText);
  void onDeleteButtonClick();
  void onSelectButtonClick();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  ZQUserInfoViewCellDelegate *delegate() const;
  QPointer<QObject> delegate_;
};
