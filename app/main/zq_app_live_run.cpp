#include "app/main/zq_app_live_run.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "app/kit/ui/zq_storyboard.h"
#include "platform/ui/view_controller.h"

// Until app/live/screens holds the live screen, the storyboard gives its
// stand-in, which keeps the channels it was handed as an input and has no
// panes to report.
#if __has_include("app/live/screens/zq_live_view_controller.h")
#include "app/live/screens/zq_live_view_controller.h"
#define ZQ_APP_HAS_LIVE_SCREEN 1
#else
#define ZQ_APP_HAS_LIVE_SCREEN 0
#endif

platform::ui::ViewController *zqMakeLiveScreen(const ZQAppChannels &channels) {
  platform::ui::ViewController *screen =
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier("ZQLiveViewController");
#if ZQ_APP_HAS_LIVE_SCREEN
  if (auto *live = dynamic_cast<ZQLiveViewController *>(screen)) {
    live->setInitialList(channels);
    return screen;
  }
#endif
  if (screen) {
    QStringList names;
    for (const auto &channel : channels)
      if (channel) names << QString::fromStdString(channel->channelDetailInfo()->channelName());
    screen->setProperty("initialList", names.join(", "));
  }
  return screen;
}

#if ZQ_APP_HAS_LIVE_SCREEN

namespace {

std::shared_ptr<zq_live::ZQLiveModel> liveModelOf(platform::ui::ViewController *screen) {
  auto *live = dynamic_cast<ZQLiveViewController *>(screen);
  return live ? live->liveModel : nullptr;
}

}  // namespace

std::optional<std::vector<ZQAppPane>> zqLivePanes(platform::ui::ViewController *screen,
                                                  const QWidget *window) {
  auto *live = dynamic_cast<ZQLiveViewController *>(screen);
  if (!live) return std::nullopt;
  std::vector<ZQAppPane> panes;
  for (const ZQLiveViewController::PaneReport &r : live->paneReports()) {
    const QPoint at = window ? live->mapTo(window, r.rect.topLeft()) : r.rect.topLeft();
    panes.push_back({r.channel, at.x(), at.y(), r.rect.width(), r.rect.height(),
                     r.firstPictureSeconds, r.picturesDrawn, r.errorText});
  }
  return panes;
}

bool zqStartLiveRecording(platform::ui::ViewController *screen) {
  const auto model = liveModelOf(screen);
  const auto cell = model ? model->getSelectLiveCell() : nullptr;
  if (!cell || !cell->channelInfo) return false;
  model->startRecording();
  return true;
}

std::string zqStopLiveRecording(platform::ui::ViewController *screen) {
  const auto model = liveModelOf(screen);
  const auto cell = model ? model->getSelectLiveCell() : nullptr;
  if (!cell) return "";
  model->stopRecording();
  return cell->channelInfo ? cell->channelInfo->mp4FileName() : "";
}

#else

std::optional<std::vector<ZQAppPane>> zqLivePanes(platform::ui::ViewController *, const QWidget *) {
  return std::nullopt;
}

bool zqStartLiveRecording(platform::ui::ViewController *) { return false; }

std::string zqStopLiveRecording(platform::ui::ViewController *) { return ""; }

#endif
