// The share screen shown from its model, and its layout pass.
#include "app/share/screens/zq_share_device_view_controller.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <cstdio>

#include "app/device_manager/zq_device_info_manager.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_app_storage.h"
#include "app/foundation/zq_user_info_bean.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_input_limit.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_storyboard.h"
#include "app/kit/screens/zq_text_view.h"
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "app/share/zq_share_device_layout.h"
#include "platform/foundation/clock.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "app/share/screens/zq_share_device_view_parts.h"

using namespace zqshareui;

// ------------------------------------------------------------ showing state

void ZQShareDeviceViewController::refresh() {
  // The recent users panel marks that the views exist. Nothing below checks another panel or label
  // for null, so it may be set only once the rest are.
  if (!model_ || !recentUsersPanel_) return;  // before its views
  const ZQShareDeviceModel &m = *model_;
  const ZQShareDeviceModel::Controls &c = m.controls();
  ZQShareTargetsModel &targets = model_->targets();
  // With the tab bar hidden the screen counts as the share tab whatever the model's tab says: on
  // the QR code tab with tabBarShown false this is still true.
  const bool shareTab = m.tab() == ZQShareDeviceModel::Tab::Share || !c.tabBarShown;

  deviceNameLabel->setText(QString::fromStdString(m.deviceName()));
  // updateSubviewsFrame() takes the height of the tab bar from this visibility, and refresh() does
  // not call it, so the frames follow a change only at the next layout pass.
  topChooseTypeBgView->setVisible(c.tabBarShown);
  topShareViewButton->setEnabled(c.tabButtonsEnabled);
  topQRCodeButton->setEnabled(c.tabButtonsEnabled);
  topShareViewButton->setChecked(shareTab);
  topQRCodeButton->setChecked(!shareTab);
  shareLine->setVisible(shareTab);
  QRCodeLine->setVisible(!shareTab);
  shareTypeBgView->setVisible(shareTab);
  qrCodePanel_->refresh(!shareTab);

  targetsPanel_->refresh();
  rightsPanel_->refresh();
  expiryPanel_->refresh();

  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  sendPanel_->refresh(shareTab, theme);

  datePickerBgView->setVisible(targets.darkBackgroundShown());
  recentUsersPanel_->refresh();
  // Runs last because it reads visibility set above, such as the picker's from
  // expiryPanel_->refresh(). Each raise() puts its widget over those raised before it, so the
  // dimmed background comes first and the pop-ups end up over it. The casts give the list one
  // pointer type, without which its element type could not be deduced.
  for (QWidget *w : {datePickerBgView, static_cast<QWidget *>(recentUsersPanel_->shareUsersView),
                     static_cast<QWidget *>(expiryPanel_->datePickerView),
                     targetsPanel_->inputCloudAccountsCoverView})
    if (w->isVisible()) w->raise();
}

void ZQShareDeviceViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  updateSubviewsFrame();
}

void ZQShareDeviceViewController::updateSubviewsFrame() {
  if (!model_ || !recentUsersPanel_) return;  // before its views
  using platform::ui::ScreenMetrics;
  // Without a known display mode this is an invalid QSize, and the screen shape is then chosen for
  // -1 by -1 pixels.
  const QSize mode = ScreenMetrics::modePixelSize().value_or(QSize());
  const bool landscape = ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation(window()));
  const int W = width();
  const int H = height();
  const zqshare::ShareDeviceLayout l =
      zqshare::shareDeviceLayout(zqshare::screenShapeForPixels(mode.width(), mode.height()),
                                 landscape, W, H, W, model_->changeMode());
  const int nav = qRound(l.navigationHeight);
  const int inset = qRound(l.sideInset);
  const int bottom = qRound(l.bottomBarHeight);
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    bar->setMetrics(nav, qRound(l.barButtonLeft), 0);
    bar->setGeometry(0, 0, W, nav);
    if (shareRecordButton) {
      // The button hugs the right edge and fills the lowest 44 pixels of the bar: with W 375, a
      // width of 60, a barButtonLeft of 0 and a nav of 64 it starts at x 307 and y 20.
      const int width = shareRecordButton->sizeHint().width() + 8;
      shareRecordButton->setGeometry(W - width - 8 - qRound(l.barButtonLeft), nav - 44, width, 44);
      shareRecordButton->setVisible(!model_->changeMode());
      shareRecordButton->raise();
    }
  }
  int y = nav;
  deviceNameLabel->setGeometry(inset, y, W - 2 * inset, kShareRowHeight);
  y += kShareRowHeight;
  // isVisibleTo() tells whether the bar would show once the screen does, so a pass made before the
  // screen is on display still reserves its height. A hidden bar takes none, and the content moves
  // up.
  const int tabs =
      topChooseTypeBgView->isVisibleTo(this) ? qRound(model_->controls().tabBarHeight) : 0;
  topChooseTypeBgView->setGeometry(0, y, W, tabs);
  topShareViewButton->setGeometry(0, 0, W / 2, tabs - 2);
  // The right button takes what the division leaves over, so an odd width has no gap: 375 splits
  // into 187 and 188.
  topQRCodeButton->setGeometry(W / 2, 0, W - W / 2, tabs - 2);
  // Each line is 60 wide and centred under its half, in the 2 pixels left free below the buttons:
  // with W 375 they start at 63 and 250.
  shareLine->setGeometry(W / 4 - 30, tabs - 2, 60, 2);
  QRCodeLine->setGeometry(W / 2 + W / 4 - 30, tabs - 2, 60, 2);
  y += tabs + 10;
  // On a screen too low for the bars the height stops at 0 instead of going negative.
  const int contentHeight = std::max(0, H - y - bottom);

  // The share tab: targets, kind, expiry rows; then the editor.
  shareTypeBgView->setGeometry(0, y, W, contentHeight);
  // The target, kind and expiry rows share this parent, so the row frames below count from its top
  // and not from the screen's.
  QWidget *rows = targetsPanel_->inputCloudAccountsLabel->parentWidget();
  const int kindRow = rightsPanel_->kindRowHeight();
  rows->setGeometry(0, 0, W, 2 * kShareRowHeight + kindRow);
  targetsPanel_->layoutRow(W, qRound(l.accountTitleLeft), qRound(l.accountAddButtonRight));
  rightsPanel_->layoutKindRow(QRect(inset, kShareRowHeight, W - 2 * inset, kindRow));
  expiryPanel_->layoutRow(QRect(inset, kShareRowHeight + kindRow, W - 2 * inset, kShareRowHeight));

  const int left = 15 + qRound(l.permissionLeft);
  const int editorWidth = std::max(0, W - left - 15 - qRound(l.permissionRight));
  // The editor starts right under the rows, so they must have their height by now. It returns
  // where it ends, and the content is the larger of the free height and that end plus 10: an end
  // of 620 in a free height of 500 gives 630.
  const int editorBottom = rightsPanel_->layoutEditor(rows->height(), left, editorWidth);
  shareContent->resize(W, std::max(contentHeight, editorBottom + 10));

  sendPanel_->layout(QRect(0, H - bottom, W, bottom), qRound(l.shareButtonWidth));

  // The same bottom strip goes to the send panel and to this one. refresh() passes them opposite
  // flags, so the tab decides which of them is in use there.
  qrCodePanel_->layout(QRect(0, y, W, contentHeight), QRect(0, H - bottom, W, bottom), inset);

  // The pop-ups, centred on the screen.
  targetsPanel_->layoutEntryPanel(rect(), nav + 40);
  datePickerBgView->setGeometry(rect());
  const ZQShareRect &pf = l.pickerFrame;
  expiryPanel_->layoutPicker(
      QRect(qRound(pf.x), qRound(pf.y), qRound(pf.width), qRound(pf.height)));
  recentUsersPanel_->layout(rect(), qRound(l.insideViewTop), qRound(l.insideViewLeft));
}
