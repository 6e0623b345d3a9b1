/*
 * Takes a press on a share or export button and hands the pager's current items to the share sheet
 * or to the export hook. A share press usually picks its items at once, but a device snapshot may
 * have to be decoded, read from the cache or asked of the device first. An export press passes
 * through album access, then a question, and only a yes reaches the hook that saves. The device's
 * answer and the album's both return through the main queue, where a weak copy of life_ is checked
 * before the panel is touched. build() comes first, since it creates the buttons that start all
 * this.
 */
#include "app/alarm/screens/zq_alarm_picture_detail_share_panel.h"

#include <QMessageBox>

#include "app/alarm/screens/zq_alarm_picture_detail_panel_support.h"
#include "app/alarm/screens/zq_picture_collection_view_cell.h"
#include "app/alarm/zq_alarm_share_hooks.h"
#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/foundation/zq_photo_album.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/main_queue.h"

using namespace zqalarm;

ZQAlarmPictureDetailSharePanel::ZQAlarmPictureDetailSharePanel(std::unique_ptr<Host> host)
    : host_(std::move(host)) {}

void ZQAlarmPictureDetailSharePanel::build(QWidget *bottomBar, QWidget *topBar) {
  landShareAndExportView = new QWidget(topBar);
  landShareButton =
      zqPictureDetailIconButton(landShareAndExportView, "landShareButton", "pager_share");
  landExportButton =
      zqPictureDetailIconButton(landShareAndExportView, "landExportButton", "pager_export");
  shareButton =
      zqPictureDetailIconButton(bottomBar, "shareButton", "pager_share", localizedText("分享"));
  exportButton =
      zqPictureDetailIconButton(bottomBar, "exportButton", "pager_export", localizedText("导出"));
  // The button is the connection's context, so the connection ends with the button and not with
  // the panel. The lambda holds a bare this, so the panel has to live as long as its buttons can
  // be clicked.
  for (QPushButton *b : {shareButton, landShareButton})
    QObject::connect(b, &QPushButton::clicked, b, [this] { onShareButtonClick(); });
  for (QPushButton *b : {exportButton, landExportButton})
    QObject::connect(b, &QPushButton::clicked, b, [this] { onExportButtonClick(); });
}

// The null check lets the host call this before build(), when it does nothing.
void ZQAlarmPictureDetailSharePanel::updateShareAndExportButtonStatusWithEnabled(bool enabled) {
  for (QPushButton *b : {shareButton, exportButton, landShareButton, landExportButton})
    if (b) b->setEnabled(enabled);
}

void ZQAlarmPictureDetailSharePanel::onShareButtonClick() {
  const auto event = host_->event();
  const ZQPagerItems &pictures = host_->pictures();
  // A press can arrive with no event or no pictures; both end it before currentImage() is read.
  if (pictures.empty() || !event) return;
  const ZQPagerMode mode = host_->pictureModel();
  // Only a snapshot of a non-ACS alarm takes the path that may wait for the device. The other
  // cases are settled at once by zqShareItems, and an empty result opens nothing.
  if (mode == ZQPagerMode::Snapshots && !event->isACSAlarm) return shareImageFromDeviceEvent();
  const ZQPagerItems items = zqShareItems(mode, *event, pictures, host_->currentImage());
  if (!items.empty()) sharePagerItems(items);
}

void ZQAlarmPictureDetailSharePanel::shareImageFromDeviceEvent() {
  // A copy, because the host hands out a reference to its own current item, which may change while
  // this one is in use.
  const ZQPagerItem item = host_->currentImage();
  const auto event = host_->event();
  if (item.kind != ZQPagerItem::File || !event) return;
  const auto info = event->picInfo;
  std::optional<std::vector<uint8_t>> bytes;
  // Events flagged loginInfoSdk3 skip the cache: the item is decoded and encoded again. If
  // decoding fails, bytes stays unset and the device is asked below, just as after a cache miss.
  // An event without picInfo takes the cache branch.
  if (info && info->snapshot().loginInfoSdk3) {
    const QImage picture = zqDecodePagerItem(item);
    if (!picture.isNull()) bytes = zqPictureDetailEncoded(picture);
  } else {
    bytes = host_->cachedPicture(item.file.imageUrl);
  }
  // An empty vector counts as missing, the same as no value.
  if (bytes && !bytes->empty()) {
    sharePagerItems({ZQPagerItem::picture(std::move(*bytes))});
    return;
  }
  // Not on the phone yet: shared once the device has answered.
  const std::weak_ptr<int> life = life_;
  ZQPictureCollectionViewCell::fileLoader()(
      item.file, event, [this, life](std::optional<std::vector<uint8_t>> fetched) {
        // The life check belongs inside the queued task: the panel can go away between the
        // loader's answer and the task's turn. A failed or empty answer ends there without a
        // message.
        platform::mainQueue()->async([this, life, fetched] {
          if (!life.lock() || !fetched || fetched->empty()) return;
          sharePagerItems({ZQPagerItem::picture(*fetched)});
        });
      });
}

void ZQAlarmPictureDetailSharePanel::sharePagerItems(const ZQPagerItems &items) {
  // An installed hook takes the items whole and the share sheet is not opened.
  if (zqAlarmShareHooks().sharePictures) return zqAlarmShareHooks().sharePictures(items);
  // The desktop's share sheet, as the gallery's pictures go to it.
  std::vector<ZQShareItem> list;
  for (const ZQPagerItem &item : items) {
    if (item.kind == ZQPagerItem::Picture) list.emplace_back(ZQSharePicture{item.bytes, {}});
    if (item.kind == ZQPagerItem::File) list.emplace_back(item.file);
  }
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(list, host_->shareScreen(), shareButton);
}

void ZQAlarmPictureDetailSharePanel::onExportButtonClick() {
  if (host_->pictures().empty()) return;
  const std::weak_ptr<int> life = life_;
  // A refusal ends the press silently. Even when the hook answers at once, the question waits for
  // the main queue's next turn, so it is never open yet when this method returns.
  zqAlarmShareHooks().requestPhotoAccess([this, life](bool granted) {
    if (!granted) return;
    platform::mainQueue()->async([this, life] {
      if (life.lock()) showExportAlert();
    });
  });
}

void ZQAlarmPictureDetailSharePanel::showExportAlert() {
  auto *alert = new ZQAlertController(host_->panelParent());
  alert->setObjectName("exportAlert");
  // open() returns immediately and no pointer to the alert is kept, so the alert has to delete
  // itself once closed.
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setText(QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, false)));
  QPushButton *cancel = alert->addButton(localizedText("取消"), QMessageBox::RejectRole);
  QPushButton *confirm = alert->addButton(localizedText("确认"), QMessageBox::AcceptRole);
  const std::weak_ptr<int> life = life_;
  QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                   [this, life, cancel, confirm](QAbstractButton *b) {
                     // Maps the pressed button to an index: confirm gives 1, cancel 0, anything
                     // else -1. Only 1 goes on to export.
                     if (life.lock())
                       exportAlertClickedButtonAtIndex(b == confirm ? 1 : b == cancel ? 0 : -1);
                   });
  alert->open();
}

void ZQAlarmPictureDetailSharePanel::exportAlertClickedButtonAtIndex(int index) {
  if (index == 1) exportFileList();
}

void ZQAlarmPictureDetailSharePanel::exportFileList() {
  // Event, mode and pictures are read again here, so the export covers what the pager holds when
  // the user answers, not when the button was pressed. Returning before showLoading() leaves no
  // indicator behind when the event is gone.
  const auto event = host_->event();
  if (!event) return;
  QMTKProgressHUD::showLoading();
  const ZQPagerItems items =
      zqExportItems(host_->pictureModel(), *event, host_->pictures(), host_->currentImage());
  // Both callbacks dismiss the loading indicator, so the hook has to call one of them or it stays
  // up. They capture nothing and can therefore run after the panel is gone.
  zqAlarmShareHooks().exportFileList(
      items,
      [] {
        QMTKToast::showWithText(ZQPhotoAlbum::exportedMessage(true, false));
        QMTKProgressHUD::dismiss();
      },
      [](const std::string &message) {
        QMTKToast::showWithText(message);
        QMTKProgressHUD::dismiss();
      });
}
