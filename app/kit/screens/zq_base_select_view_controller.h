#pragma once
// The screen for picking one text of a list: the caller gives the title,
// the texts and the row shown as chosen (ZQBaseSelectInput) and a delegate; a tap on a row tells
// the delegate the row and pops the screen. Leaving by the back button
// reports nothing.

#include <QStringList>
#include <cstdint>

#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_settings.h"
#include "platform/ui/table_view.h"

class ZQBaseSelectViewDelegate {
 public:
  virtual ~ZQBaseSelectViewDelegate() = default;
  virtual void didSelectRow(long row) = 0;
};

class ZQBaseSelectViewController : public ZQBaseViewController,
                                   public platform::ui::TableViewDataSource,
                                   public platform::ui::TableViewDelegate,
                                   public UISelectedTableViewCellDelegate,
                                   public ZQOpensWith<ZQBaseSelectInput> {
  Q_OBJECT

 public:
  explicit ZQBaseSelectViewController(QWidget *parent = nullptr);

  platform::ui::TableView *tableView = nullptr;
  // The scene's bar height and the left and right insets of its content.
  int navigtionHightConstraint = 64;
  int leftBarBtnLeftConstrait = 0;
  int rightSpace = 0;
  ZQBaseSelectViewDelegate *delegate = nullptr;  // not owned
  QStringList stringList;
  int32_t selectedIndex = 0;
  QString navigationTitle;
  void openWith(const ZQBaseSelectInput &input) override;

  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;
  void selectTableViewCellAlarmWithIndexPath(platform::ui::IndexPath indexPath) override;
  // The row shown as chosen: the first arrow moves off it.
  std::optional<platform::ui::IndexPath> currentRowInTableView(platform::ui::TableView *) override {
    return platform::ui::IndexPath{0, selectedIndex};
  }

 protected:
  void initData() override;
  void initViews() override;
  void initListener() override;
  void viewDidLayoutSubviews() override;

 private:
  void report(int row);
};
