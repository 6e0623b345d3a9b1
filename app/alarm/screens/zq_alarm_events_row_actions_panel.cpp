/*
 * Carries a tap on an events row through to the screen it opens: look the event up, mark it read,
 * tell the host, then choose and push. Slow steps run under the loading HUD, and their callbacks
 * hold a weak reference to `life_`, which they test before touching the panel. Rows are indexes
 * into the model's filtered list, so one that no longer exists ends the action before anything is
 * marked or shown.
 */
#include "app/alarm/screens/zq_alarm_events_row_actions_panel.h"

#include "app/alarm/screens/zq_alarm_event_picture_detail_view_controller.h"
#include "app/alarm/screens/zq_alarm_events_screen_services.h"
#include "app/alarm/screens/zq_alarm_image_controller.h"
#include "app/alarm/screens/zq_alarm_selected_channels_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/zq_screen_inputs_alarm.h"
#include "platform/foundation/logger.h"

namespace zq_alarm_events_row_actions_panel {

// `deviceByDeviceId` stands for the whole set: a replacement without it is dropped entirely in
// favour of the defaults. Works on a copy, so the shared entry stays as it was set.
zqalarm::ZQAlarmRowActionCalls eventsRowCalls() {
  zqalarm::ZQAlarmRowActionCalls calls = ZQAlarmEventsRowActionsPanel::rowActionCalls();
  if (!calls.deviceByDeviceId) calls = zqalarm::zqAlarmRowActionDefaultCalls();
  return calls;
}

}  // namespace zq_alarm_events_row_actions_panel

ZQAlarmEventsRowActionsPanel::ZQAlarmEventsRowActionsPanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

zqalarm::ZQAlarmRowActionCalls &ZQAlarmEventsRowActionsPanel::rowActionCalls() {
  static zqalarm::ZQAlarmRowActionCalls calls;
  return calls;
}

// Tells the host only when the model answers true to the marking, while the picture and
// access-control actions tell it each time.
void ZQAlarmEventsRowActionsPanel::startLinkage(int row, bool live) {
  ZQAlarmEventsListModel &model = host_->listModel();
  const auto event = model.eventAt(row);
  if (!event) return;
  if (model.readAlarmEventWithIndex(row)) host_->rowRead();
  APP_LOG_INFO("[Alarm events] linked %s of row %d", live ? "live view" : "playback", row);
  std::weak_ptr<int> life = life_;
  zqalarm::ZQAlarmRowActionSink sink;
  // The one way to a player for both sinks. It captures `life` by value and checks it before
  // `this` is used, since the answer can come after the panel was destroyed.
  auto startOn = [this, life](const std::vector<zqalarm::ZQAlarmRowActionSink::Channel> &channels,
                              bool playback, const std::string &time) {
    if (life.expired()) return;
    ZQAlarmSelectedChannelsViewController::startChannelsOn(
        host_->navigation(), channels, playback, QString::fromStdString(time), host_->windowSize());
  };
  sink.startLive = [startOn](const auto &channel) { startOn({channel}, false, ""); };
  sink.startPlayback = [startOn](const auto &channel, const std::string &time) {
    startOn({channel}, true, time);
  };
  sink.openChooser = [this, life](const auto &channels, const std::string &time,
                                  ZQAlarmChannelsStart start) {
    // Dismissed before the life check: the HUD does not belong to the panel and would otherwise
    // stay up after the screen has gone.
    QMTKProgressHUD::dismiss();
    if (life.expired()) return;
    platform::ui::ViewController *chooser =
        ZQOpen(ZQAlarmSelectedChannelsInput{start, time, channels});
    if (!chooser) return;
    if (platform::ui::NavigationController *nav = host_->navigation())
      nav->pushViewController(chooser, true);
    else
      chooser->deleteLater();
  };
  sink.toast = [](const std::string &text) {
    QMTKToast::showWithText(localizedText(text.c_str()).toStdString());
  };
  sink.dismissLoading = [] { QMTKProgressHUD::dismiss(); };
  // Goes up before the call, so an answer given during the call still finds the HUD there to
  // dismiss.
  QMTKProgressHUD::showLoading();
  zqalarm::zqStartLinkagePlay(zq_alarm_events_row_actions_panel::eventsRowCalls(), sink, live,
                              event);
}

// The HUD goes before the null check, so a pager that could not be opened leaves no loading
// behind. Without a navigation controller nobody takes the new screen over, and it is deleted
// here.
void ZQAlarmEventsRowActionsPanel::openPager(const zqalarm::ZQRowPagerOpening &opening) {
  platform::ui::ViewController *pager = ZQOpen(ZQAlarmEventPictureDetailInput{
      opening.eventBean, opening.alarmImageArray, opening.currentIndex, opening.pictureModel,
      opening.sourceDataList});
  QMTKProgressHUD::dismiss();
  if (!pager) return;
  if (platform::ui::NavigationController *nav = host_->navigation())
    nav->pushViewController(pager, true);
  else
    pager->deleteLater();
}

void ZQAlarmEventsRowActionsPanel::checkACSAlarmDetail(int row) {
  ZQAlarmEventsListModel &model = host_->listModel();
  if (!model.eventAt(row)) return;
  model.readAlarmEventWithIndex(row);
  host_->rowRead();
  openPager(zqalarm::zqRowAccessControlOpening(model.alarmFilterList(), row));
}

// Each branch ends the HUD on its own path: through openPager(), through the gallery step, or
// directly when the panel has gone or there is nothing to show.
void ZQAlarmEventsRowActionsPanel::alarmImage(int row) {
  ZQAlarmEventsListModel &model = host_->listModel();
  const auto event = model.eventAt(row);
  if (!event) return;
  model.readAlarmEventWithIndex(row);
  host_->rowRead();
  std::weak_ptr<int> life = life_;
  switch (zqalarm::zqRowPictureAction(*event)) {
    case zqalarm::ZQRowPictureAction::CloudPictures: {
      QMTKProgressHUD::showLoading();
      // A copy of the filtered list, taken together with the row. The list may be reloaded or
      // filtered while the pictures load, and `at` would then point at another event.
      const auto shown = model.alarmFilterList();
      const int64_t at = row;
      zqalarm::zqFetchRowCloudPictures(
          zqalarm::zqAlarmPictureFetchDefaultCalls(), event,
          [this, life, shown, at](zqalarm::ZQPagerItems items) {
            if (life.expired()) {
              QMTKProgressHUD::dismiss();
              return;
            }
            openPager(zqalarm::zqRowPagerOpening(shown, at, std::move(items)));
          });
      return;
    }
    case zqalarm::ZQRowPictureAction::LookUpThenDevicePictures: {
      QMTKProgressHUD::showLoading();
      // Keeps the event itself rather than its row, which may have moved by the time the snapshots
      // are ready.
      host_->services().prepareDevicePictures(event, [this, life, event] {
        if (!life.expired())
          jumpToCatchImgListVCWithEventBean(event);
        else
          QMTKProgressHUD::dismiss();
      });
      return;
    }
    case zqalarm::ZQRowPictureAction::DevicePictures:
      QMTKProgressHUD::showLoading();
      jumpToCatchImgListVCWithEventBean(event);
      return;
    case zqalarm::ZQRowPictureAction::Nothing: QMTKProgressHUD::dismiss(); return;
  }
}

// Runs with the HUD up and takes it down before either outcome. `device` may be null, and the
// opening decides from that between toast and gallery. The gallery gets a lookup that answers with
// this same device whatever id it asks for, so both steps judge one device.
void ZQAlarmEventsRowActionsPanel::jumpToCatchImgListVCWithEventBean(
    const std::shared_ptr<ZQAlarmEventBean> &event) {
  const auto device = host_->services().deviceByDeviceId(event->deviceId);
  const zqalarm::ZQRowGalleryOpening opening = zqalarm::zqRowGalleryOpening(*event, device.get());
  QMTKProgressHUD::dismiss();
  if (!opening.open) {
    QMTKToast::showWithText(localizedText(opening.toast.c_str()).toStdString());
    return;
  }
  ZQalarmImageController::jumpToCatchImgListVCWithEventBean(
      host_->navigation(), event, [device](const std::string &) { return device; });
}
