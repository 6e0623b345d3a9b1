#pragma once
// The accounts shared with before, as a panel over the share screen: the
// list read from the store with the typed names ticked, a row's tick and
// delete, clear-all after a question, and OK, which merges the ticked names
// with the typed ones. It reads ZQShareTargetsModel; the screen's dimmed
// background shows with it. Main thread only.

#include <QObject>
#include <QRect>
#include <QWidget>
#include <memory>

#include "app/share/screens/zq_share_users_view.h"
#include "platform/ui/table_view.h"

class ZQShareTargetsModel;

class ZQShareRecentUsersPanel : public QObject,
                                public ZQShareUsersViewDelegate,
                                public ZQShareUsersTableViewCellDelegate,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // A tap changed the model: the screen shows it again on every panel.
    virtual void modelChanged() = 0;
  };

  // Builds the panel as a child of `screen` (also the clear-all question's
  // parent).
  ZQShareRecentUsersPanel(QWidget *screen, ZQShareTargetsModel &targets,
                          std::unique_ptr<Host> host);
  ~ZQShareRecentUsersPanel() override;

  void refresh();
  // Over `screen`, the inner panel at `top` and `left`.
  void layout(const QRect &screen, int top, int left);

  void sureShareUser() override;
  void cancelShareUser() override;
  // Asks "确定要清空已分享的账号记录？" first.
  void deleteAllShareUser() override;
  void selectShareUsersForCell(ZQShareUsersTableViewCell *cell, bool isSave) override;
  void deleteShareUsersForCell(ZQShareUsersTableViewCell *cell) override;
  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

  ZQShareUsersView *shareUsersView = nullptr;

 private:
  QWidget *screen_;
  ZQShareTargetsModel &targets_;
  std::unique_ptr<Host> host_;
};
