// The device header and the channel rows in a small table, as the
// diagnosis export's channel list and the alarm's channel choice host them.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include "app/devices/screens/zq_device_header_view.h"
#include "app/devices/shots/devices_shots.h"
#include "app/devices/screens/zq_selecte_channel_table_view_cell.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "app/kit/screens/zq_kit_style.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

// A window owning a table and what feeds it.
class RowsHost : public QWidget, public platform::ui::TableViewDataSource {
 public:
  // The object name must match the selector in the sheet, or the background rule applies to
  // nothing. A QWidget subclass paints a style sheet background only with WA_StyledBackground set.
  RowsHost() {
    setObjectName("rowsHost");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(ZQKitStyle::sheet("#rowsHost { background: $groundGrey; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    table = new TableView(this);
    column->addWidget(table);
  }
  TableView *table;
};

// A RowsHost that is its own data source: it feeds the table channel names under a device header.
class ChannelsHost : public RowsHost {
 public:
  ChannelsHost() {
    // The cell type is registered before the data source is set, since cellForRowAtIndexPath()
    // dequeues by this identifier.
    table->registerCell(ZQChannelTableViewCell::kReuseIdentifier,
                        [] { return new ZQChannelTableViewCell; });
    table->setRowHeight(44);
    auto header = std::make_shared<ZQDeviceInfoBean>();
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->deviceName = "仓库录像机 NVR-16";
    header->setLocalDeviceInfo(row);
    auto *view = new ZQDeviceHeaderView;
    view->setHeaderWithDeviceInfo(*header);
    table->setTableHeaderView(view);
    table->setTableFooterView(new QWidget);
    // Set last, when the table is fully configured, and here instead of in RowsHost(): while the
    // base constructor runs, the row methods below are not yet the ones a virtual call reaches.
    table->setDataSource(this);
  }
  // Must not exceed the number of names in cellForRowAtIndexPath(), which indexes its array by row
  // without a check.
  int numberOfRowsInSection(TableView *, int) override { return 4; }
  TableViewCell *cellForRowAtIndexPath(TableView *t, IndexPath indexPath) override {
    auto *cell = static_cast<ZQChannelTableViewCell *>(
        t->dequeueReusableCell(ZQChannelTableViewCell::kReuseIdentifier));
    const char *names[] = {"大门", "停车场 东侧入口", "Warehouse aisle 3", "后院"};
    cell->setCellName(QString::fromUtf8(names[indexPath.row]));
    return cell;
  }
};

// Stacks device headers straight in a column, without a table, to show the local, quick-add and
// plain cloud forms side by side.
class HeadersHost : public QWidget {
 public:
  HeadersHost() {
    setObjectName("rowsHost");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(ZQKitStyle::sheet("#rowsHost { background: $groundGrey; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(8);
    // `local` decides which record is made, and `quick` is read only for cloud devices. The first
    // entry thus becomes a local device, the second a cloud device with isFastAddDevice true, and
    // the third a cloud device with it false.
    const struct {
      const char *name;
      bool local, quick;
    } kinds[] = {{"办公室 IPC", true, false},
                 {"免注册 门口摄像机", false, true},
                 {"Cloud camera with a long name that does not fit", false, false}};
    for (const auto &k : kinds) {
      ZQDeviceInfoBean device;
      if (k.local) {
        auto row = std::make_shared<ZQLocalDeviceInfoBean>();
        row->deviceName = k.name;
        device.setLocalDeviceInfo(row);
      } else {
        auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
        cloud->deviceName = k.name;
        cloud->isFastAddDevice = k.quick;
        device.setCloudDeviceInfo(cloud);
      }
      auto *header = new ZQDeviceHeaderView(this);
      // No table sizes these headers, so the height is fixed here to keep the layout from
      // stretching them.
      header->setFixedHeight(ZQDeviceHeaderView::kHeight);
      header->setHeaderWithDeviceInfo(device);
      column->addWidget(header);
    }
    // Takes up the space left over, which keeps the headers together at the top.
    column->addStretch(1);
  }
};

// The channel choice: five rows with alternating check marks, the first with a snapshot loaded
// from a file.
class CheckChannelsHost : public RowsHost {
 public:
  CheckChannelsHost() {
    table->registerCell(ZQSelecteChannelTableViewCell::kReuseIdentifier,
                        [] { return new ZQSelecteChannelTableViewCell; });
    table->setRowHeight(ZQSelecteChannelTableViewCell::kRowHeight);
    table->setTableFooterView(new QWidget);
    // One channel has a snapshot of its own.
    QImage thumb(128, 72, QImage::Format_RGB32);
    thumb.fill(QColor(0x3c, 0x5a, 0x46));
    QPainter p(&thumb);
    p.fillRect(QRect(0, 44, 128, 28), QColor(0x6b, 0x6f, 0x73));
    p.fillRect(QRect(20, 20, 30, 30), QColor(0xd9, 0xc2, 0x8c));
    // Ends painting before the image is saved, as the painter itself lives until the constructor
    // returns.
    p.end();
    // The cell takes a file path, not an image, so the picture goes to disk. The fixed name means
    // each build overwrites the same file instead of adding another.
    thumbPath_ = QDir::temp().filePath("devices-rows-shot-thumb.png");
    thumb.save(thumbPath_);
    // Comes after the thumbnail is saved, because row 0 reads thumbPath_ as soon as the table asks
    // for it.
    table->setDataSource(this);
  }
  // Matches the five names in the method below, which are indexed by row without a check.
  int numberOfRowsInSection(TableView *, int) override { return 5; }
  TableViewCell *cellForRowAtIndexPath(TableView *t, IndexPath indexPath) override {
    auto *cell = static_cast<ZQSelecteChannelTableViewCell *>(
        t->dequeueReusableCell(ZQSelecteChannelTableViewCell::kReuseIdentifier));
    const char *names[] = {"大门", "停车场 东侧入口", "Warehouse aisle 3", "后院", "前台"};
    auto channel = std::make_shared<ZQChannelInfoBean>();
    channel->channelDetailInfo()->setChannelName(names[indexPath.row]);
    // The other rows get no thumbnail path, so the shot shows a channel with a picture next to
    // channels without one.
    if (indexPath.row == 0)
      channel->channelDetailInfo()->setCameraThumFile(thumbPath_.toStdString());
    cell->cellIndexPath = indexPath;
    // The state is a string: rows 0, 2 and 4 get "Yes", rows 1 and 3 "No". It is set before
    // setChannelInfo(), so it is already there when the cell is filled.
    cell->selectedState = indexPath.row % 2 == 0 ? "Yes" : "No";
    cell->setChannelInfo(channel);
    return cell;
  }

 private:
  // Kept as a member because rows are requested after the constructor's locals are gone.
  QString thumbPath_;
};

}  // namespace

void registerDeviceRowsShots() {
  using platform::ui::ShotRegistry;
  // The hosts are created without a parent, so the widget passes to whoever runs the factory.
  ShotRegistry::add({"devices.rows.channels", [] { return new ChannelsHost; }});
  ShotRegistry::add({"devices.rows.headers", [] { return new HeadersHost; }});
  ShotRegistry::add({"devices.rows.check-channels", [] { return new CheckChannelsHost; }});
}
