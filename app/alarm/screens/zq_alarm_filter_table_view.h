#pragma once
// The drop-down list of the alarm-type and date filters: one row per text,
// each with a check; a tap on the row or on its check flips it and reports
// the row to `sortDelegate`, which keeps the chosen items and hands them
// back in `electedArray` so that the checks survive reloads.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/alarm/zq_alarm_filter_model.h"
#include "app/foundation/qmtk_save_mutable_array.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/table_view.h"

class ZQAlarmFilterTableViewCell;

// The events screen's side: reads the row's check and its index or text.
class ZQFilterDataTableViewDelegate {
 public:
  virtual ~ZQFilterDataTableViewDelegate() = default;
  virtual void getCellInfo(ZQAlarmFilterTableViewCell *cell) = 0;
};

class ZQAlarmFilterTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char *kReuseIdentifier = "ZQAlarmFilterTableViewCell";
  explicit ZQAlarmFilterTableViewCell(QWidget *parent = nullptr);

  QLabel *alarmTypeLable = nullptr;
  QPushButton *selectButton = nullptr;  // checked means chosen
  int64_t alarmSelectTpye = 0;
  platform::ui::IndexPath indexPath;
  // The list's `getCell`.
  std::function<void(platform::ui::IndexPath)> delegate;
  int leftSpace = 30, rightSpace = 15;

  // The margins (left, right) for an orientation and the screen's mode;
  // nothing for an unknown orientation (the row keeps its margins).
  static std::optional<std::pair<int, int>> marginsFor(platform::ui::Orientation orientation,
                                                       std::optional<QSize> modePixelSize);
  // The check button's action.
  void alarmTpyeClickButton();
  void layoutSubviews();

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQAlarmFilterTableView : public platform::ui::TableView,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate {
 public:
  using List = QMTKSaveMutableArray<ZQAlarmFilterSelectInfo>;
  static constexpr int kRowHeight = 44;

  explicit ZQAlarmFilterTableView(QWidget *parent = nullptr);

  std::vector<std::string> dateArray;
  List *electedArray = nullptr;  // not owned: the screen's working copy
  int64_t tableViewTpye = 0;     // 0 the alarm types, else a list of texts
  ZQFilterDataTableViewDelegate *sortDelegate = nullptr;

  void getCell(platform::ui::IndexPath indexPath);
  // Leaves the screen (the list is deleted by the event loop).
  void dismiss();

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override {
    return kRowHeight;
  }
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;
};
