// The record strip's shots, a phone's width each, a morning of recordings
// with the segment 10:00–10:30 in focus and the middle at 10:15:
// "playback.strip.portrait" (every recording of the range),
// "playback.strip.auto-search" (the automatic search's recordings with the
// sliders' range 9:50–10:45 over them) and "playback.strip.landscape" (the
// landscape look on the dark bar, the strip lower than its spans).
#include <QPalette>
#include <QWidget>
#include <memory>
#include <string>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/widgets/zq_record_file_view.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"

namespace {

// As wide as the strip's middle: a phone's 390 points upright, 844 sideways.
constexpr QSize kStripShotSize{390, 110}, kStripShotLandSize{844, 110};

struct StripShotLook {
  bool autoSearch = false, landscape = false;
};

double stripShotAt(const std::string &clock) {
  return *ZQPublicUtil::getDateWithGregorianDateString("2024-3-12 " + clock);
}

std::shared_ptr<ZQFindData> stripShotRecord(const std::string &from, const std::string &to) {
  auto r = std::make_shared<ZQFindData>();
  r->setStartTime(ZQPublicUtil::getGregorianTimeStructWithDate(stripShotAt(from)));
  r->setStopTime(ZQPublicUtil::getGregorianTimeStructWithDate(stripShotAt(to)));
  return r;
}

QWidget *stripShot(const StripShotLook &look) {
  const QSize size = look.landscape ? kStripShotLandSize : kStripShotSize;
  auto *host = new QWidget;
  host->resize(size);
  host->setAutoFillBackground(true);
  QPalette palette = host->palette();
  palette.setColor(QPalette::Window, look.landscape ? QColor(0x4c, 0x50, 0x55) : Qt::white);
  host->setPalette(palette);
  // The screen the strip takes its middle from: a phone, upright or
  // sideways (it goes with the host).
  auto *phone = new QWidget(host);
  phone->hide();
  phone->resize(look.landscape ? QSize(844, 390) : QSize(390, 844));
  zqkit::setKeyWindow(phone);

  auto *strip = new ZQRecordFileView(host);
  strip->isLandScreen = look.landscape;
  strip->setGeometry(0, 5, size.width(), look.landscape ? 70 : 100);
  strip->initialize();
  strip->sectionDate = stripShotAt("12:00:00");
  strip->gradutionState = 30;
  const ZQFindData::List all = {
      stripShotRecord("08:40:00", "09:25:00"), stripShotRecord("09:32:00", "09:47:00"),
      stripShotRecord("09:55:00", "10:40:00"), stripShotRecord("10:44:00", "10:52:00"),
      stripShotRecord("11:05:00", "12:30:00")};
  for (const auto &r : all) {
    strip->videoRecordList.push_back(strip->xOffsetFromAbsDate(*r->startDate));
    strip->videoRecordList.push_back(strip->halfHourWidth() * r->timeIntervel / 1800.0);
  }
  auto segment = std::make_shared<ZQPlayDataBean>();
  segment->videoRecordList.addObject(stripShotRecord("10:00:00", "10:30:00"));
  std::shared_ptr<ZQPlayDataBean> mask;
  if (look.autoSearch) {
    mask = std::make_shared<ZQPlayDataBean>();
    mask->videoRecordList.addObject(stripShotRecord("09:55:00", "10:40:00"));
    mask->videoRecordList.addObject(stripShotRecord("10:44:00", "10:45:00"));
  }
  strip->changeRecordFileViewColor(segment, mask, look.autoSearch ? all : ZQFindData::List{});
  strip->isAutoSearch = look.autoSearch;
  strip->isFocus = true;
  strip->setXOffset(strip->xOffsetFromAbsDate(stripShotAt("10:15:00")));
  host->show();
  platform::ui::pumpFor(0.05);
  return host;
}

}  // namespace

void registerRecordFileShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"playback.strip.portrait", [] { return stripShot({}); }, kStripShotSize});
  ShotRegistry::add(Shot{"playback.strip.auto-search",
                         [] {
                           return stripShot({true, false});
                         },
                         kStripShotSize});
  ShotRegistry::add(Shot{"playback.strip.landscape",
                         [] {
                           return stripShot({false, true});
                         },
                         kStripShotLandSize});
}
