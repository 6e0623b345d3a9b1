#pragma once
// ZQTableViewModel: a one-section table's data source and delegate set up
// with callbacks: rows are the items, each 44 high, the section header a
// given view (56 high) when there is one, a tap deselects the row and hands
// its item on.

#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>
#include <vector>

#include "platform/ui/table_view.h"

class ZQTableViewModel : public platform::ui::TableViewDataSource,
                         public platform::ui::TableViewDelegate {
 public:
  using IndexPath = platform::ui::IndexPath;
  using Configure =
      std::function<void(platform::ui::TableViewCell *cell, const std::any *item, IndexPath)>;
  using Select = std::function<void(const std::any &item, IndexPath)>;

  static constexpr int kRowHeight = 44;
  static constexpr int kHeaderHeight = 56;

  ZQTableViewModel(const QString &identifier, platform::ui::TableView *tableView,
                   Configure configure, Select select, std::function<void()> reloadData);
  ~ZQTableViewModel() override;

  std::vector<std::any> dataSource;
  // The section's header, 56 high; none: no header.
  void setHeaderView(QWidget *view);
  QWidget *headerView() const { return headerView_; }
  QString cellIdentifier;
  Configure cellConfigure;
  Select selectBlock;
  std::function<void()> reloadData;  // kept; never called here

  // The item of a row; nothing past the end of the list.
  const std::any *modelsAtIndexPath(IndexPath indexPath) const;

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, IndexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *table, IndexPath indexPath) override;

 private:
  QPointer<platform::ui::TableView> table_;
  QPointer<QWidget> headerView_;
};
