// The device header, the channel row and the check-box channel row, read
// back: the kind icon, the name, what exists before the first filling, the
// taps that reach (or do not reach) a delegate, and the check state.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "app/devices/screens/zq_device_header_view.h"
#include "app/devices/screens/zq_selecte_channel_table_view_cell.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_cloud_device_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"

namespace {

enum class RowKind { Local, Demo, Cloud, QuickAdd };

std::shared_ptr<ZQDeviceInfoBean> device(RowKind kind, const std::string &name) {
  auto d = std::make_shared<ZQDeviceInfoBean>();
  if (kind == RowKind::Local || kind == RowKind::Demo) {
    auto row = std::make_shared<ZQLocalDeviceInfoBean>();
    row->deviceName = name;
    row->isDemo = kind == RowKind::Demo;
    d->setLocalDeviceInfo(row);
  } else {
    auto cloud = std::make_shared<ZQCloudDeviceInfoBean>();
    cloud->deviceName = name;
    cloud->isFastAddDevice = kind == RowKind::QuickAdd;
    d->setCloudDeviceInfo(cloud);
  }
  return d;
}

struct Taps : QObject, ZQDeviceHeaderViewDelegate {
  void headerButtonClicked() override { ++count; }
  int count = 0;
};

TEST(DeviceHeaderView, KindIconAndName) {
  const struct {
    RowKind kind;
    const char *icon;
  } cases[] = {{RowKind::Local, "本地设备"},
               {RowKind::Demo, "云设备"},
               {RowKind::Cloud, "云设备"},
               {RowKind::QuickAdd, "免注册添加设备"}};
  for (const auto &c : cases) {
    ZQDeviceHeaderView header;
    EXPECT_TRUE(header.findChildren<QWidget *>().isEmpty());
    header.setHeaderWithDeviceInfo(*device(c.kind, "Gate 北门"));
    EXPECT_EQ(header.iconName(), c.icon);
    EXPECT_FALSE(header.icon()->pixmap().isNull());
    EXPECT_EQ(header.name()->text(), "Gate 北门");
    EXPECT_FALSE(header.headerButton()->isHidden());
  }
}

TEST(DeviceHeaderView, LayoutInsideTheBand) {
  ZQDeviceHeaderView header;
  header.resize(375, 60);
  header.setHeaderWithDeviceInfo(*device(RowKind::Local, "NVR"));
  EXPECT_EQ(header.bgView()->geometry(), QRect(0, 0, 375, 44));
  EXPECT_EQ(header.headerButton()->geometry(), QRect(0, 0, 375, 44));
  EXPECT_EQ(header.icon()->geometry(), QRect(15, 10, 30, 25));
  EXPECT_EQ(header.nextImage()->geometry(), QRect(375 - 15 - 13, 16, 13, 13));
  EXPECT_EQ(header.name()->x(), 15 + 30 + 16);
  EXPECT_EQ(header.name()->geometry().right() + 1, 375 - 15 - 13 - 10);
}

TEST(DeviceHeaderView, TapsReachOnlyALiveDelegate) {
  ZQDeviceHeaderView header;
  header.setHeaderWithDeviceInfo(*device(RowKind::Cloud, "Cam"));
  header.headerButton()->click();  // none set
  auto taps = std::make_unique<Taps>();
  header.setDelegate(taps.get());
  QTest::mouseClick(header.headerButton(), Qt::LeftButton);
  EXPECT_EQ(taps->count, 1);
  // Not a header delegate: ignored.
  QObject other;
  header.setDelegate(&other);
  header.headerButton()->click();
  EXPECT_EQ(taps->count, 1);
  header.setDelegate(taps.get());
  taps.reset();
  EXPECT_EQ(header.delegate(), nullptr);
  header.headerButton()->click();  // gone: nothing happens
}

TEST(ChannelTableViewCell, NothingBeforeTheFirstName) {
  ZQChannelTableViewCell cell;
  EXPECT_EQ(cell.reuseIdentifier(), "ZQChannelTableViewCell");
  EXPECT_TRUE(cell.findChildren<QWidget *>().isEmpty());
  cell.resize(375, 44);
  cell.setCellName("通道1");
  EXPECT_EQ(cell.name()->text(), "通道1");
  EXPECT_FALSE(cell.icon()->pixmap().isNull());
  EXPECT_FALSE(cell.nextImage()->pixmap().isNull());
  EXPECT_FALSE(cell.separateLine()->isHidden());
  EXPECT_EQ(cell.separateLine()->geometry(), QRect(0, 43, 375, 1));
  EXPECT_EQ(cell.icon()->geometry(), QRect(15, 10, 30, 25));
  EXPECT_EQ(cell.findChildren<QWidget *>().size(), 4);
}

// ------------------------------------------------------ the check-box row

struct Presses : ZQSelecteChannelTableViewCellDelegate {
  void onSelecteChannelSelectedBtnClicked(QPushButton *button,
                                          platform::ui::IndexPath indexPath) override {
    pressed.emplace_back(button, indexPath);
  }
  std::vector<std::pair<QPushButton *, platform::ui::IndexPath>> pressed;
};

std::shared_ptr<ZQChannelInfoBean> channel(const std::string &name, const std::string &thumb) {
  auto c = std::make_shared<ZQChannelInfoBean>();
  c->channelDetailInfo()->setChannelName(name);
  c->channelDetailInfo()->setCameraThumFile(thumb);
  return c;
}

TEST(SelecteChannelTableViewCell, FillingThumbnailNameAndState) {
  QTemporaryDir dir;
  const QString picture = dir.filePath("thumb.jpg");
  QImage image(64, 36, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  ASSERT_TRUE(image.save(picture));
  const QString broken = dir.filePath("broken.jpg");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  const struct {
    std::string thumb;
    const char *state;
    bool thumbnail;
    bool ticked;
  } cases[] = {
      {picture.toStdString(), "Yes", true, true},
      {"", "No", false, false},
      {broken.toStdString(), "yes", false, false},
      {dir.filePath("missing.jpg").toStdString(), "YES", false, false},
      {picture.toStdString(), "", true, false},
  };
  // One row reused for every channel, as a table hands it out.
  ZQSelecteChannelTableViewCell cell;
  EXPECT_EQ(cell.reuseIdentifier(), "ZQSelecteChannelTableViewCell");
  for (const auto &c : cases) {
    cell.selectedState = c.state;
    cell.setChannelInfo(channel("Yard " + c.thumb, c.thumb));
    EXPECT_EQ(cell.showsThumbnail(), c.thumbnail) << c.thumb;
    EXPECT_FALSE(cell.thumbImageView->pixmap().isNull());
    EXPECT_EQ(cell.channelNameLabel->text().toStdString(), "Yard " + c.thumb);
    EXPECT_EQ(cell.selectedBtn->isChecked(), c.ticked) << c.state;
  }
}

TEST(SelecteChannelTableViewCell, PressGoesToTheDelegateWithItsRow) {
  ZQSelecteChannelTableViewCell cell;
  cell.resize(375, ZQSelecteChannelTableViewCell::kRowHeight);
  cell.selectedBtn->click();  // no delegate: nothing
  Presses presses;
  cell.cellIndexPath = {0, 3};
  cell.selectedState = "No";
  cell.setChannelInfo(channel("Door", ""));
  cell.selecteChannelCellDelegate = &presses;
  QTest::mouseClick(cell.selectedBtn, Qt::LeftButton);
  ASSERT_EQ(presses.pressed.size(), 1u);
  EXPECT_EQ(presses.pressed[0].first, cell.selectedBtn);
  EXPECT_EQ(presses.pressed[0].second.row, 3);
  // The row does not tick itself.
  EXPECT_FALSE(cell.selectedBtn->isChecked());
}

}  // namespace
