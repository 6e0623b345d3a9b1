/*
 * Opens the record-type sheet for the selected pane's channel and turns the type chosen on it into
 * a fresh search of that pane. The chosen type is kept on the channel: opening the sheet reads it
 * from there, and a choice writes it back before the search restarts. The selected pane is asked
 * of the host again at each step, so a choice applies to the pane selected at that moment.
 */
#include "app/playback/recordings/zq_recordings_record_type_panel.h"

#include <QPushButton>

#include "app/foundation/qmtk_presenter.h"
#include "app/playback/screens/zq_record_button.h"
#include "app/playback/zq_recordings_screen_time_line.h"
#include "platform/foundation/localizer.h"

using Pane = ZQRecordingsRecordTypeHost::Pane;

namespace {

std::string recordTypeText(const char *key) { return platform::Localizer::localizedString(key); }

}  // namespace

ZQRecordingsRecordTypePanel::ZQRecordingsRecordTypePanel(
    std::unique_ptr<ZQRecordingsRecordTypeHost> host, zq_live::ZQVideoScreenState &state)
    : host_(std::move(host)), state_(state) {}

void ZQRecordingsRecordTypePanel::wire(ZQRecordingsPaneSearch &search,
                                       ZQRecordingsCoverTap &coverTap) {
  search_ = &search;
  coverTap_ = &coverTap;
}

ZQRecordingsRecordTypePanel::~ZQRecordingsRecordTypePanel() = default;

// The sheet is held by a QPointer, which turns null when the widget is deleted, so the next call
// builds a new one instead of returning a dead pointer.
ZQRecordQueryListByEventView *ZQRecordingsRecordTypePanel::recordQueryListByEventView() {
  if (!recordQueryListByEventView_) {
    recordQueryListByEventView_ = ZQRecordQueryListByEventView::instanceViewWithId(
        "ZQRecordQueryListByEventView", host_->screenView());
    recordQueryListByEventView_->delegate = this;
    recordQueryListByEventView_->setGeometry(host_->screenView()->rect());
    recordQueryListByEventView_->hide();
  }
  return recordQueryListByEventView_;
}

void ZQRecordingsRecordTypePanel::onAlarmEventButtonClick() {
  const Pane pane = host_->selectedPane();
  // A cellStatus of 0 is answered like no pane at all: a toast, and the button stays unchecked.
  if (!pane || pane->cellStatus.load() == 0) {
    QMTKToast::showWarnWithText(recordTypeText("请添加设备！"));
    return;
  }
  if (host_->tools()) {
    QPushButton *button = host_->tools()->alarmEventButton();
    button->setCheckable(true);
    button->setChecked(true);
  }
  showRecordByEventQuareView();
}

void ZQRecordingsRecordTypePanel::showRecordByEventQuareView() {
  const Pane pane = host_->selectedPane();
  const auto channel = pane ? pane->channelInfo : nullptr;
  if (!channel) return;
  // The type is set to 1 before the sheet reads it below, so on such a device each opening
  // replaces an earlier choice.
  if (const auto device = host_->deviceOf(pane);
      device && zq_playback::zqRecordingsFilterOpensOnAll(*device))
    channel->setCurrentRecordListTpye(1);
  ZQRecordQueryListByEventView *filter = recordQueryListByEventView();
  // Fitted again at each opening, as the screen may have changed size since the sheet was made.
  filter->setGeometry(host_->screenView()->rect());
  filter->showWithRecordType(channel->currentRecordListTpye(), state_.landscape());
  filter->show();
  filter->raise();
  if (coverTap_) coverTap_->tapGestureRecognizer(host_->screenView());
}

void ZQRecordingsRecordTypePanel::recordQueryListTrueButtonClickWithTtype(int32_t type) {
  const Pane pane = host_->selectedPane();
  if (!pane || !pane->channelInfo) return;
  pane->channelInfo->setCurrentRecordListTpye(type);
  if (search_) search_->restartSelectRecordCell(pane);
}

void ZQRecordingsRecordTypePanel::dismissAlarmEventAlertView() {
  // The member is read directly, as the getter would build a sheet just to hide it.
  if (recordQueryListByEventView_) recordQueryListByEventView_->hide();
  if (host_->tools()) host_->tools()->alarmEventButton()->setChecked(false);
}

bool ZQRecordingsRecordTypePanel::isSupportSearchSmartRecordWithDeviceInfoBean(
    const std::shared_ptr<ZQDeviceInfoBean> &device) {
  return zq_playback::zqRecordingsSupportsRecordTypeSearch(device.get());
}
