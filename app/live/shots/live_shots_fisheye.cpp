// The fisheye panel and its first-use guide as named shots, each over a
// drawn fisheye picture where the pane's picture would be.
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPainter>
#include <QRadialGradient>
#include <memory>

#include "app/foundation/zq_app_storage.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/live/shots/live_shots.h"
#include "app/panes/screens/zq_fish_eye_view.h"
#include "app/foundation/zq_channel_info_bean.h"
#include "app/foundation/zq_device_info_bean.h"
#include "app/foundation/zq_local_device_info_bean.h"
#include "platform/foundation/defaults.h"
#include "platform/ui/registry.h"

namespace {

// A settings store of the shots' own, so that they start from a fresh
// install whatever the tool's home holds.
ZQAppStorage &fishEyeShotStorage() {
  // Runs once per process: the file left by an earlier run is removed, and a missing one is
  // ignored. Later shots in the same run share this store, so each writes the value it depends on
  // before creating its view.
  static platform::Defaults *defaults = [] {
    const std::string path = QDir::temp().filePath("live-fisheye-shots.json").toStdString();
    std::remove(path.c_str());
    auto *d = new platform::Defaults(path);
    d->set("STORAGE_LAUNCH_FLAG", platform::Value(true));
    return d;
  }();
  // Neither the defaults nor the storage over them is ever deleted, so views returned to the tool
  // can go on using them.
  static ZQAppStorage *storage = new ZQAppStorage(*defaults);
  return *storage;
}

// A LAN fisheye camera's first channel.
std::pair<std::shared_ptr<ZQDeviceInfoBean>, std::shared_ptr<ZQChannelInfoBean>>
fishEyeShotCamera() {
  auto device = std::make_shared<ZQDeviceInfoBean>();
  auto row = std::make_shared<ZQLocalDeviceInfoBean>();
  row->rowid = 1;
  // The kind is set on both the local row and the device, so the two agree.
  row->setProtocolKind(ZQDeviceKind::SDK3);
  device->setLocalDeviceInfo(row);
  device->setSdkKind(ZQDeviceKind::SDK3);
  return {device, std::make_shared<ZQChannelInfoBean>()};
}

// A fisheye camera's round picture on black, as the pane would draw it.
QLabel *fishEyeShotPicture(QWidget *parent, QRect frame) {
  QPixmap p(frame.size());
  p.fill(Qt::black);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  // The circle spans 92 percent of the shorter side. For a pane of 375 by 338 the radius is 155.48
  // around (187.5, 169), which leaves a black rim of about 13 above and below.
  const double r = std::min(frame.width(), frame.height()) * 0.46;
  const QPointF c(frame.width() / 2.0, frame.height() / 2.0);
  QRadialGradient g(c, r);
  // Stops are fractions of the radius: pale in the middle, darkest at the rim.
  g.setColorAt(0, QColor(0xd8, 0xe6, 0xf0));
  g.setColorAt(0.55, QColor(0x6f, 0x93, 0x74));
  g.setColorAt(0.9, QColor(0x3b, 0x4a, 0x3a));
  g.setColorAt(1, QColor(0x10, 0x14, 0x10));
  painter.setBrush(g);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(c, r, r);
  painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
  for (int k = 1; k <= 3; ++k) painter.drawEllipse(c, r * k / 4, r * k / 4);
  painter.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  painter.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  auto *label = new QLabel(parent);
  label->setGeometry(frame);
  label->setPixmap(p);
  return label;
}

// A screen with a pane on top (left in landscape) and the panel beside it.
QWidget *fishEyeShotPanel(bool portrait) {
  const QSize size = portrait ? QSize(375, 667) : QSize(667, 375);
  auto *host = new QWidget;
  host->resize(size);
  host->setAutoFillBackground(true);
  host->setPalette(QPalette(QColor(0xf2, 0xf3, 0xf5)));
  // This is a static setting that outlasts the shot, so each builder sets it for its own
  // orientation before creating the view.
  zq_live::ZQFishEyeView::setScreenForTests(
      zq_live::ZQFishEyeScreen{double(size.width()), double(size.height()), !portrait, false});
  auto [device, channel] = fishEyeShotCamera();
  ZQAppStorage &storage = fishEyeShotStorage();
  // The key is made from this device and channel, so the view must be given the same pair below.
  // The model is stored before the view exists.
  zq_live::writeFishEyeModel(storage, {0, 2, {}}, zq_live::fishEyeInfoKey(*device, *channel));
  const QRect pane = portrait ? QRect(0, 64, 375, 338) : QRect(0, 0, 507, 375);
  fishEyeShotPicture(host, pane);
  auto *view = new zq_live::ZQFishEyeView(host, storage);
  view->setDeviceInfo(device);
  view->setChannelInfo(channel);
  view->setIsLandScreen(!portrait);
  // QRect::bottom() is the last row inside the pane, hence the 1: 64 + 338 puts the portrait panel
  // at 402. In landscape the pane's 507 and the panel's 160 fill the width of 667.
  view->setGeometry(portrait ? QRect(0, pane.bottom() + 1, 375, 176) : QRect(507, 0, 160, 375));
  view->setFrameWithIsPortrait(portrait);
  return host;
}

// The guide's step over the live view screen.
QWidget *fishEyeShotGuide(int64_t step, bool portrait) {
  const QSize size = portrait ? QSize(375, 667) : QSize(667, 375);
  auto *host = new QWidget;
  host->resize(size);
  host->setAutoFillBackground(true);
  host->setPalette(QPalette(QColor(0xf2, 0xf3, 0xf5)));
  zq_live::ZQFishEyeView::setScreenForTests(
      zq_live::ZQFishEyeScreen{double(size.width()), double(size.height()), !portrait, false});
  // The host is the key window while the view is created and the guide asked for, and is released
  // before it goes to the caller.
  zqkit::setKeyWindow(host);
  const QRect pane = portrait ? QRect(0, 64, 375, 211) : QRect(0, 0, 667, 375);
  fishEyeShotPicture(host, pane);
  ZQAppStorage &storage = fishEyeShotStorage();
  // The stored step is one behind the step wanted: guide 3 stores 2, and guide 1 stores 0. Writing
  // it each time also replaces what an earlier guide shot left in the shared store.
  storage.writeFisheyeGuideViewStep(step - 1);
  auto *view = new zq_live::ZQFishEyeView(host, storage);
  view->setIsLandScreen(!portrait);
  // In portrait this is 64 + 211 = 275, just under the pane; in landscape it is 375, the screen's
  // lower edge.
  view->setMiddleViewTop(pane.bottom() + 1);
  view->setContollerType(3);
  // The panel itself is hidden before the guide is asked for, and only step 1 is announced as the
  // first.
  view->hide();
  view->checkGuideViewIsFirstStep(step == 1);
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

void registerFishEyeShots() {
  using platform::ui::ShotRegistry;
  // The size given here repeats the one the builder uses for its orientation, so the two must
  // change together.
  ShotRegistry::add(
      {"live.fisheye_view_portrait", [] { return fishEyeShotPanel(true); }, QSize(375, 667)});
  ShotRegistry::add(
      {"live.fisheye_view_landscape", [] { return fishEyeShotPanel(false); }, QSize(667, 375)});
  ShotRegistry::add(
      {"live.fisheye_guide_1", [] { return fishEyeShotGuide(1, false); }, QSize(667, 375)});
  ShotRegistry::add(
      {"live.fisheye_guide_2", [] { return fishEyeShotGuide(2, true); }, QSize(375, 667)});
  ShotRegistry::add(
      {"live.fisheye_guide_3", [] { return fishEyeShotGuide(3, false); }, QSize(667, 375)});
}
