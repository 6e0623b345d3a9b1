#pragma once
// The events list: one row per shown event with its check record (the
// shown list and checks of ZQAlarmEventsListModel, app/alarm), its height
// (120 without the linked live and playback buttons, else 135) and the
// empty state; the rows' check and tap are handled here, their delete and
// actions handed to the screen. Main thread only.

#include <QWidget>
#include <memory>

#include "app/alarm/screens/zq_alarm_events_manager_table_view_cell.h"
#include "platform/ui/table_view.h"

class ZQAlarmEventsListModel;

class ZQAlarmEventsListPanel : public ZQAlarmEventsManagerTableViewCellDelegate,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    virtual ZQAlarmEventsListModel &listModel() = 0;
    // The screen's empty-state picture and label.
    virtual void setEmptyShown(bool empty) = 0;
    // A row read: the title and the side menu's mark follow.
    virtual void rowRead() = 0;
    // A check changed: the title and the bottom bar follow.
    virtual void checksChanged() = 0;
    // The row's buttons beyond its check and tap.
    virtual void deleteRow(int row) = 0;
    virtual void startLinkage(int row, bool live) = 0;
    virtual void checkAccessControlDetail(int row) = 0;
    virtual void showPictures(int row) = 0;
  };

  explicit ZQAlarmEventsListPanel(std::unique_ptr<Host> host);
  ~ZQAlarmEventsListPanel() override;

  // The list inside `content`.
  void makeViews(QWidget *content);
  void reloadData();

  void selectedCellWithIndexPath(const IndexPath &indexPath, bool isSelected) override;
  void deleteCellWithIndexPath(const IndexPath &indexPath) override;
  // A tap reads its row only, the checks unchanged.
  void tapSelectedWithIndexPath(const IndexPath &indexPath) override;
  void startLiveWithIndexPath(const IndexPath &indexPath) override;
  void playbackWithIndexPath(const IndexPath &indexPath) override;
  void checkACSAlarmDetailWithIndexPath(const IndexPath &indexPath) override;
  void alarmImageWithIndexPath(const IndexPath &indexPath) override;

  int numberOfRowsInSection(platform::ui::TableView *, int) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;

  platform::ui::TableView *tableView = nullptr;

 private:
  std::unique_ptr<Host> host_;
};
