// The events screen's row actions: each marks its event read, then the
// linked live view or playback (one channel at once, several through the
// chooser), the pictures in the pager or the gallery, or the access-control
// detail. The decisions are app/alarm's row actions.
#include <QPointer>

#include "app/alarm/screens/zq_alarm_event_picture_detail_view_controller.h"
#include "app/alarm/screens/zq_alarm_events_manager_view_controller.h"
#include "app/alarm/screens/zq_alarm_image_controller.h"
#include "app/alarm/screens/zq_alarm_selected_channels_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "platform/foundation/logger.h"

// One set for the whole program, returned by reference so that a caller can replace its members.
// It starts with empty calls, which `eventsRowCalls` recognises by the missing device lookup.
zqalarm::ZQAlarmRowActionCalls &ZQAlarmEventsManagerViewController::rowActionCalls() {
  static zqalarm::ZQAlarmRowActionCalls calls;
  return calls;
}

namespace {

// The device lookup decides for the whole set: with it the set is taken as it stands, without it
// every member is replaced by the defaults, even those that were filled in. A replacement set
// therefore has to include `deviceByDeviceId` to have effect.
zqalarm::ZQAlarmRowActionCalls eventsRowCalls() {
  zqalarm::ZQAlarmRowActionCalls calls = ZQAlarmEventsManagerViewController::rowActionCalls();
  if (!calls.deviceByDeviceId) calls = zqalarm::zqAlarmRowActionDefaultCalls();
  return calls;
}

}  // namespace

void ZQAlarmEventsManagerViewController::startLiveWithIndexPath(const IndexPath &indexPath) {
  startLinkage(indexPath.row, true);
}

void ZQAlarmEventsManagerViewController::playbackWithIndexPath(const IndexPath &indexPath) {
  startLinkage(indexPath.row, false);
}

// Common path of live view and playback. A row without an event ends here, with nothing marked and
// no loading indicator shown. The event is fetched once at the start, so what follows works on it
// rather than on a row number that may later mean another event.
void ZQAlarmEventsManagerViewController::startLinkage(int row, bool live) {
  const auto event = model_->eventAt(row);
  if (!event) return;
  // The list and the status are refreshed when the model answers true; the detail and picture
  // actions below refresh on every tap that has an event.
  if (model_->readAlarmEventWithIndex(row)) {
    tableView->reloadData();
    updateAlarmStatus();
  }
  APP_LOG_INFO("[Alarm events] linked %s of row %d", live ? "live view" : "playback", row);
  // The sink's calls may run after the screen has closed. The QPointer turns null when the screen
  // is destroyed, and each call that needs the screen checks it first.
  QPointer<ZQAlarmEventsManagerViewController> self(this);
  zqalarm::ZQAlarmRowActionSink sink;
  auto startOn = [self](const std::vector<zqalarm::ZQAlarmRowActionSink::Channel> &channels,
                        bool playback, const std::string &time) {
    if (!self) return;
    ZQAlarmSelectedChannelsViewController::startChannelsOn(
        self->navigationController(), channels, playback, QString::fromStdString(time),
        self->window() ? self->window()->size() : platform::ui::kDefaultWindowSize);
  };
  // A single channel skips the chooser. Live passes an empty time, since the time goes with
  // playback.
  sink.startLive = [startOn](const auto &channel) { startOn({channel}, false, ""); };
  sink.startPlayback = [startOn](const auto &channel, const std::string &time) {
    startOn({channel}, true, time);
  };
  // The loading indicator is dismissed before the check on `self`, so it disappears even when the
  // screen closed during the lookup.
  sink.openChooser = [self](const auto &channels, const std::string &time, int mode) {
    QMTKProgressHUD::dismiss();
    if (!self) return;
    auto *chooser = dynamic_cast<ZQAlarmSelectedChannelsViewController *>(
        ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
            "ZQAlarmSelectedChannelsViewController"));
    if (!chooser) return;
    chooser->setViewTypeMode(mode);
    chooser->alarmTime = QString::fromStdString(time);
    chooser->setChannelsArray(channels);
    // Without a navigation controller nothing takes the chooser over, so it is deleted here
    // instead of being left without a parent.
    if (platform::ui::NavigationController *nav = self->navigationController())
      nav->pushViewController(chooser, true);
    else
      chooser->deleteLater();
  };
  sink.toast = [](const std::string &text) {
    QMTKToast::showWithText(localizedText(text.c_str()).toStdString());
  };
  sink.dismissLoading = [] { QMTKProgressHUD::dismiss(); };
  // Shown before the start, because a sink call that came back at once would otherwise dismiss the
  // indicator first and leave it on screen afterwards.
  QMTKProgressHUD::showLoading();
  zqalarm::zqStartLinkagePlay(eventsRowCalls(), sink, live, event);
}

// Last step of both the access-control detail and the cloud pictures. Loading is dismissed before
// the null check so that a pager that could not be made does not leave it up, and the fields are
// filled before the push so that the pager has its data when it appears.
void ZQAlarmEventsManagerViewController::openPager(const zqalarm::ZQRowPagerOpening &opening) {
  auto *pager = dynamic_cast<ZQAlarmEventPictureDetailViewController *>(
      ZQStoryboard::ZQInstantiateViewControllerWithidentifier(
          "ZQAlarmEventPictureDetailViewController"));
  QMTKProgressHUD::dismiss();
  if (!pager) return;
  pager->eventBean = opening.eventBean;
  pager->alarmImageArray = opening.alarmImageArray;
  pager->currentIndex = opening.currentIndex;
  pager->pictureModel = opening.pictureModel;
  pager->sourceDataList = opening.sourceDataList;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(pager, true);
  else
    pager->deleteLater();
}

void ZQAlarmEventsManagerViewController::checkACSAlarmDetailWithIndexPath(
    const IndexPath &indexPath) {
  if (!model_->eventAt(indexPath.row)) return;
  model_->readAlarmEventWithIndex(indexPath.row);
  tableView->reloadData();
  updateAlarmStatus();
  openPager(zqalarm::zqRowAccessControlOpening(model_->alarmFilterList(), indexPath.row));
}

void ZQAlarmEventsManagerViewController::alarmImageWithIndexPath(const IndexPath &indexPath) {
  const auto event = model_->eventAt(indexPath.row);
  if (!event) return;
  model_->readAlarmEventWithIndex(indexPath.row);
  tableView->reloadData();
  updateAlarmStatus();
  const int64_t row = indexPath.row;
  // Cloud pictures open in the pager once fetched, device pictures in the gallery, either at once
  // or after a preparing lookup. The branches that show loading leave it to `openPager` or
  // `jumpToCatchImgListVCWithEventBean` to dismiss it.
  switch (zqalarm::zqRowPictureAction(*event)) {
    case zqalarm::ZQRowPictureAction::CloudPictures: {
      QMTKProgressHUD::showLoading();
      QPointer<ZQAlarmEventsManagerViewController> self(this);
      // A copy of the list as it was at the tap, kept together with its row. If row 3 was tapped
      // and row 1 is deleted during the fetch, index 3 of this copy still names the tapped event.
      const auto shown = model_->alarmFilterList();
      zqalarm::zqFetchRowCloudPictures(
          zqalarm::zqAlarmPictureFetchDefaultCalls(), event,
          [self, shown, row](zqalarm::ZQPagerItems items) {
            if (!self) {
              QMTKProgressHUD::dismiss();
              return;
            }
            self->openPager(zqalarm::zqRowPagerOpening(shown, row, std::move(items)));
          });
      return;
    }
    case zqalarm::ZQRowPictureAction::LookUpThenDevicePictures: {
      QMTKProgressHUD::showLoading();
      QPointer<ZQAlarmEventsManagerViewController> self(this);
      // The callback holds the event itself, so the gallery opens for the tapped event even if the
      // list has changed by then.
      s_.prepareDevicePictures(event, [self, event] {
        if (self)
          self->jumpToCatchImgListVCWithEventBean(event);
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

// Ends the loading indicator before either outcome: the gallery opens, or a toast tells why it
// does not. The decision gets a plain device pointer and is made before any navigation.
void ZQAlarmEventsManagerViewController::jumpToCatchImgListVCWithEventBean(
    const std::shared_ptr<ZQAlarmEventBean> &event) {
  const auto device = s_.deviceByDeviceId(event->deviceId);
  const zqalarm::ZQRowGalleryOpening opening = zqalarm::zqRowGalleryOpening(*event, device.get());
  QMTKProgressHUD::dismiss();
  if (!opening.open) {
    QMTKToast::showWithText(localizedText(opening.toast.c_str()).toStdString());
    return;
  }
  // The gallery's device lookup ignores the id it is given and answers with the device found
  // above, so the gallery works on the same device the decision was made for.
  ZQalarmImageController::jumpToCatchImgListVCWithEventBean(
      navigationController(), event, [device](const std::string &) { return device; });
}
