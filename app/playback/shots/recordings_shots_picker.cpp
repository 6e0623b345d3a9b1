// The start-time wheels' shots, where the channel picker frames them over
// its dimmed list: "recordings.picker.portrait" (across the bottom of a
// notched phone, the confirm bar over the home bar's inset) and
// "recordings.picker.landscape" (230 x 272 in the middle, the round
// confirm button under them). The wheels stand at 07:05:09.
#include <QWidget>
#include <optional>

#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/playback/shots/recordings_shots.h"
#include "app/playback/widgets/zq_custom_time_picker_view.h"
#include "platform/ui/main_queue_driver.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

QWidget *pickerShot(bool land) {
  using platform::ui::ScreenMetrics;
  const QSize size = land ? QSize(844, 390) : platform::ui::kDefaultWindowSize;
  auto *host = new QWidget;
  host->resize(size);
  host->setAutoFillBackground(true);
  QPalette dim = host->palette();
  dim.setColor(QPalette::Window, QColor(0x5c, 0x5c, 0x5c));
  host->setPalette(dim);
  zqkit::setKeyWindow(host);
  ScreenMetrics::setModePixelSize(QSize(1170, 2532));
  ScreenMetrics::setStatusBarOrientation(land ? platform::ui::Orientation::LandscapeRight
                                              : platform::ui::Orientation::Portrait);
  ZQCustomTimePickerView *picker = ZQCustomTimePickerView::instanceView(host);
  if (land) {
    picker->setGeometry((size.width() - 230) / 2, (size.height() - 272) / 2, 230, 272);
    picker->line->setGeometry(0, 0, 1, 272);
  } else {
    picker->setGeometry(0, size.height() - 223 - 34, size.width(), 223 + 34);
    picker->line->setGeometry(0, 0, size.width(), 1);
  }
  picker->layoutSubviews();
  picker->updateTimeWith(ZQPublicUtil::getDateWithGregorianDateString("2024-3-1 07:05:09"));
  host->show();
  platform::ui::pumpFor(0.1);
  ScreenMetrics::setStatusBarOrientation(std::nullopt);
  ScreenMetrics::clearModePixelSize();
  zqkit::setKeyWindow(nullptr);
  return host;
}

}  // namespace

void registerRecordingsPickerShots() {
  using platform::ui::Shot;
  using platform::ui::ShotRegistry;
  ShotRegistry::add(Shot{"recordings.picker.portrait", [] { return pickerShot(false); }});
  Shot land{"recordings.picker.landscape", [] { return pickerShot(true); }};
  land.size = QSize(844, 390);
  ShotRegistry::add(land);
}
