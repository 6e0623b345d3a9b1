#pragma once
// The recent share users panel: a 290 x 320 inner panel over the share
// screen with its title, the list of accounts shared with before, clear-all,
// cancel and OK; and one row of that list (the account, its selection box,
// its delete button). Both views only show what the share screen gives them
// and hand every choice back through the two delegates. Main thread.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "app/share/zq_share_users_panel_state.h"
#include "platform/ui/table_view.h"

class ZQShareUsersTableViewCell;

class ZQShareUsersViewDelegate {
 public:
  virtual ~ZQShareUsersViewDelegate() = default;
  virtual void sureShareUser() = 0;
  virtual void cancelShareUser() = 0;
  virtual void deleteAllShareUser() = 0;
};

class ZQShareUsersTableViewCellDelegate {
 public:
  virtual ~ZQShareUsersTableViewCellDelegate() = default;
  virtual void selectShareUsersForCell(ZQShareUsersTableViewCell *cell, bool isSave) = 0;
  virtual void deleteShareUsersForCell(ZQShareUsersTableViewCell *cell) = 0;
};

class ZQShareUsersTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT

 public:
  static constexpr const char *kReuseIdentifier = ZQShareUsersPanelState::kRowCellId;
  explicit ZQShareUsersTableViewCell(QWidget *parent = nullptr);

  QLabel *shareUsersLabel = nullptr;
  QPushButton *selectButton = nullptr;  // checked = chosen
  QPushButton *deleteButton = nullptr;
  QString row;
  ZQShareUsersTableViewCellDelegate *delegate = nullptr;  // not owned
  ZQShareUsersPanelState rowState;

  // A tap on the box: it flips and its new state is reported.
  void onSelectButton();
  void onDeleteButton();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQShareUsersView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kInsideWidth = static_cast<int>(ZQShareUsersPanelState::kWidth);
  static constexpr int kInsideHeight = static_cast<int>(ZQShareUsersPanelState::kHeight);

  explicit ZQShareUsersView(QWidget *parent = nullptr);
  static ZQShareUsersView *initWithNib(QWidget *parent = nullptr) {
    return new ZQShareUsersView(parent);
  }

  QWidget *shareView = nullptr;
  QLabel *tableTitleLabel = nullptr;
  platform::ui::TableView *shareUsersTableView = nullptr;
  QPushButton *suerButton = nullptr;
  QPushButton *cancelButton = nullptr;
  QPushButton *deleteAllButton = nullptr;
  ZQShareUsersViewDelegate *delegate = nullptr;  // not owned
  // What the buttons do; the panel shows its `hidden`.
  ZQShareUsersPanelState state;

  // The inner panel's place and size (the owner centres it on the screen).
  int insideViewTopConstraint = 0;
  int insideViewLeftConstraint = 0;
  int insideViewWidthConstraint = kInsideWidth;
  int insideViewHeightConstraint = kInsideHeight;
  void updateInsideView();

  void sureButtonClicked();
  void cancelButtonClicked();
  void deleteAllButtonClicked();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};
