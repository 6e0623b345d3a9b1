#pragma once
// The devices manager's list: the count strip over the table, one row per
// shown device (ZQVideoListTableViewCell) and the empty states. The rows
// come from a snapshot of the device manager's list taken at each reload,
// so that a list shortened meanwhile on another queue never makes the table
// ask for a row past its end; while a keyword is set they are the
// snapshot's devices whose names hold it, and the count keeps counting the
// whole list. A row's more button and a pull past the top are handed to
// the host. Main thread only.

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/zq_device_info_bean.h"
#include "platform/ui/table_view.h"

class ZQDevicesManagerListPanel : public QObject,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
 public:
  using Device = std::shared_ptr<ZQDeviceInfoBean>;
  using DeviceList = std::vector<Device>;

  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The device manager's list now.
    virtual DeviceList deviceList() = 0;
    // The screen's empty-list picture and label (raised when shown).
    virtual void setEmptyShown(bool empty) = 0;
    // The more button of the row at `row` of the shown list.
    virtual void moreTapped(int row) = 0;
    // Pulled down past the top: a refresh is asked for.
    virtual void pulledDown() = 0;
  };

  static constexpr int kCountStripHeight = 30;

  explicit ZQDevicesManagerListPanel(std::unique_ptr<Host> host);
  ~ZQDevicesManagerListPanel() override;

  // The count strip and the table inside `content`.
  void makeViews(QWidget *content);
  // The strip and the table from `top` down, `width` by `height` of `content`.
  void layout(int top, int width, int height);

  // A fresh snapshot, the search rebuilt on it, the rows reloaded.
  void reloadTable();
  // Takes the manager's list and shows its count and empty state.
  void filterDeviceInfoList();
  void filterSearchDeviceInfoList();
  void updateDeviceNum();
  // A typed keyword: the matching rows (nothing when it did not change).
  void search(const std::string &keyword);
  void endSearch();
  bool isSeachState() const;
  // The search result while searching, else the snapshot.
  const DeviceList &shownList() const;
  // Reloads the rows when `device` is one of them.
  void deviceChanged(const ZQDeviceInfoBean &device);

  // Made on first use.
  QLabel *noDataLabel();
  bool hasNoDataLabel() const { return noDataLabel_ != nullptr; }

  int numberOfSectionsInTableView(platform::ui::TableView *table) override;
  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;

  DeviceList allDeviceInfoList;  // the snapshot of the manager's list at the last reload
  DeviceList searchDeviceInfoList;
  std::optional<std::string> tempKeyword;
  platform::ui::TableView *deviceMangerTableView = nullptr;
  QLabel *deviceNumLabel = nullptr;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void placeNoDataLabel();

  std::unique_ptr<Host> host_;
  QWidget *content_ = nullptr;
  QLabel *noDataLabel_ = nullptr;
};
