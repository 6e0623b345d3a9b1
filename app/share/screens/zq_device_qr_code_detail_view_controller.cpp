/*
 * Shows one shared QR code as a card and lets the user share, export or delete it. initData()
 * builds the model from replaceable hooks, initViews() creates the widgets, and loadData() fills
 * them from qrCodeBean and stores a rendered picture of the card in the bean. Sharing and
 * exporting work from that bean, so its picture must be taken before they are of use.
 * updateFrame() derives the card's measures and placeCard() applies them, both at creation and at
 * each layout pass. Answers that may arrive late hold the screen through a QPointer.
 */
#include "app/share/screens/zq_device_qr_code_detail_view_controller.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <utility>

#include "app/foundation/zq_photo_album.h"
#include "app/devices/screens/zq_devices_manager_view_controller.h"
#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_key_chain.h"
#include "app/foundation/zq_public_util.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/share/screens/zq_device_qr_code_record_view_controller.h"
#include "app/share/screens/zq_share_mail_dialog.h"
#include "app/share/zq_share_qr_code.h"
#include "app/shell/zq_permission_access.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/logger.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/smtp_session.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"
#include "platform/ui/share_sheet.h"

namespace {

// A function-local static, created on first use, so it does not depend on the order in which other
// files' globals are initialised.
ZQQRDetailPlatform &zqQRDetailPlatformSlot() {
  static ZQQRDetailPlatform platform;
  return platform;
}

zqshare::ZQModeSize zqQRDetailMode() {
  // An unknown display mode is passed on as nullopt, and the layout functions are called with that
  // instead of an invented size.
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  if (!mode) return std::nullopt;
  return std::pair{mode->width(), mode->height()};
}

QImage zqQRImageFromBitmap(const platform::Bitmap &bitmap) {
  // Copies pixel by pixel into an image that owns its memory, so the result does not depend on the
  // bitmap's lifetime or row layout.
  QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGBA8888);
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) {
      const platform::Rgba c = bitmap.pixel(x, y);
      image.setPixelColor(x, y, QColor(c.r, c.g, c.b, c.a));
    }
  return image;
}

std::shared_ptr<const platform::Bitmap> zqQRBitmapFromImage(const QImage &source) {
  // Gives an unpremultiplied format, matching the separate colour and alpha values written below.
  // The result is null when no bitmap of this size can be made, which an empty image may cause, so
  // callers must test it.
  const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
  std::optional<platform::Bitmap> bitmap = platform::Bitmap::make(image.width(), image.height());
  if (!bitmap) return nullptr;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      bitmap->setPixel(
          x, y,
          platform::Rgba{static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                         static_cast<uint8_t>(c.blue()), static_cast<uint8_t>(c.alpha())});
    }
  return std::make_shared<const platform::Bitmap>(std::move(*bitmap));
}

QLabel *zqQRCardLabel(QWidget *parent, const char *object, const QString &hex, int pixels) {
  auto *l = new QLabel(parent);
  l->setObjectName(object);
  QFont f;
  f.setPixelSize(pixels);
  l->setFont(f);
  l->setStyleSheet(QString("QLabel { color: %1; background: transparent; }").arg(hex));
  return l;
}

}  // namespace

ZQQRDetailPlatform &ZQQRDetailPlatform::current() {
  ZQQRDetailPlatform &p = zqQRDetailPlatformSlot();
  // Filled in at each call, so an installed platform without this function gets the default too,
  // and callers may invoke it untested. modelHooks and sharePictures may stay empty and are tested
  // where they are used.
  if (!p.requestPhotoAccess)
    p.requestPhotoAccess = [](std::function<void(bool)> answer) {
      ZQPermissionAccess::requestAccessWithPermissionAccessType(ZQPermissionAccessTypePhotoAddOnly,
                                                                nullptr, std::move(answer));
    };
  return p;
}

void ZQQRDetailPlatform::install(ZQQRDetailPlatform platform) {
  // Replaces the whole slot: functions missing from the new value are not kept from the old one.
  // References handed out by current() refer to the same slot and see the change.
  zqQRDetailPlatformSlot() = std::move(platform);
}

ZQDeviceQRCodeDetailViewController::ZQDeviceQRCodeDetailViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  // The same text as the identifier in registerQRCodeDetailScreens(); the style sheet in
  // initViews() selects by class name instead.
  setObjectName("ZQDeviceQRCodeDetailViewController");
}

void ZQDeviceQRCodeDetailViewController::initData() {
  ZQBaseViewController::initData();
  ZQQRDetailPlatform &platform = ZQQRDetailPlatform::current();
  zqshare::ZQQRCodeModelHooks hooks;
  // Hooks from the platform win over the desktop's. The steps below fill just the gaps, so a
  // replacement need not supply them all.
  hooks = platform.modelHooks ? platform.modelHooks(this) : zqQRDesktopModelHooks(this);
  if (!hooks.writeToAlbum)
    hooks.writeToAlbum = [](const std::string &jpeg, const std::string &name) {
      // An empty result from the album means nothing was written, so success is the opposite of
      // empty().
      return !ZQPhotoAlbum::writeImage(std::vector<uint8_t>(jpeg.begin(), jpeg.end()), name)
                  .empty();
    };
  if (!hooks.toast) hooks.toast = [](const std::string &t) { QMTKToast::showWithText(t); };
  if (!hooks.alert)
    hooks.alert = [this](const std::string &message) {
      ZQCustomAlertView::initAlertControllerWithTitle(QString(), localizedText(message.c_str()), 1,
                                                      this, localizedText("确定"), nullptr,
                                                      QString(), nullptr);
    };
  if (hooks.documentsPath.empty()) hooks.documentsPath = platform::Paths::documentsPath();
  // Export and the share sheet's choice use the model without a null test, so this must have run
  // before either.
  qrCodeModel_ = std::make_unique<zqshare::ZQQRCodeModel>(std::move(hooks));
}

void ZQDeviceQRCodeDetailViewController::initViews() {
  ZQBaseViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar(false);
  bar->titleLabel->setText(localizedText("二维码详情"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQDeviceQRCodeDetailViewController { background: $background; }"));
  scrollView = new QScrollArea(this);
  scrollView->setObjectName("scrollView");
  scrollView->setFrameShape(QFrame::NoFrame);
  // The content is sized by hand in viewDidLayoutSubviews(); a resizable widget would have its
  // size overruled by the scroll area.
  scrollView->setWidgetResizable(false);
  scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollView->setStyleSheet(ZQKitStyle::sheet("QScrollArea { background: $background; }"));
  scrollView->viewport()->setObjectName("scrollViewport");
  scrollView->viewport()->setStyleSheet(
      ZQKitStyle::sheet("#scrollViewport { background: $background; }"));
  auto *content = new QWidget;
  content->setObjectName("scrollContent");
  content->setAttribute(Qt::WA_StyledBackground);
  content->setStyleSheet(ZQKitStyle::sheet("#scrollContent { background: $background; }"));
  scrollView->setWidget(content);
  qrBgCardView = new QWidget(content);
  qrBgCardView->setObjectName("qrBgCardView");
  qrBgCardView->setAttribute(Qt::WA_StyledBackground);
  qrBgCardView->setStyleSheet(
      ZQKitStyle::sheet("#qrBgCardView { background: $white; border-radius: $tileRadius; }"));
  nameLabel = zqQRCardLabel(qrBgCardView, "nameLabel", ZQKitStyle::hex(ZQKitPalette::kWhite), 16);
  nameLabel->setAlignment(Qt::AlignCenter);
  const QColor blue = themeColorWithName("navigation.backgroundcolor.portrait");
  // Replaces the whole sheet set by zqQRCardLabel(), so the text colour is repeated. The $ names
  // are resolved first and %1 is filled afterwards; an invalid theme colour falls back to bright
  // blue.
  nameLabel->setStyleSheet(
      ZQKitStyle::sheet(QString("QLabel { color: $white; background: %1; }"))
          .arg(blue.isValid() ? blue.name() : ZQKitStyle::hex(ZQKitPalette::kBrightBlue)));
  qrCodeImageView = new QLabel(qrBgCardView);
  qrCodeImageView->setObjectName("qrCodeImageView");
  qrCodeImageView->setScaledContents(true);
  permissionTitleLabel =
      zqQRCardLabel(qrBgCardView, "permissionTitleLabel", ZQKitStyle::hex(ZQKitPalette::kHint), 14);
  permissionLabel =
      zqQRCardLabel(qrBgCardView, "permissionLabel", ZQKitStyle::hex(ZQKitPalette::kListText), 14);
  expirationTimeTitleLabel = zqQRCardLabel(qrBgCardView, "expirationTimeTitleLabel",
                                           ZQKitStyle::hex(ZQKitPalette::kHint), 14);
  expirationTimeLabel = zqQRCardLabel(qrBgCardView, "expirationTimeLabel",
                                      ZQKitStyle::hex(ZQKitPalette::kListText), 14);
  auto *shadow = new QGraphicsDropShadowEffect(qrBgCardView);
  // The cast truncates: 0.05 * 255 is 12.75, so the alpha is 12.
  shadow->setColor(ZQKitStyle::colour(ZQKitPalette::kBlack, static_cast<int>(0.05 * 255)));
  shadow->setOffset(0, 3);
  shadow->setBlurRadius(10);
  qrBgCardView->setGraphicsEffect(shadow);

  bottomView = new QWidget(this);
  bottomView->setObjectName("bottomView");
  bottomView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(bottomView, "bottomPanel");
  auto button = [this](const char *object, const char *key, const char *themeImage) {
    auto *b = new QPushButton(localizedText(key), bottomView);
    b->setObjectName(object);
    b->setFlat(true);
    b->setStyleSheet(ZQKitStyle::sheet(
        "QPushButton { border: none; background: transparent; color: $listText;"
        " font-size: $detailSize; } QPushButton:pressed { color: $brightBlue; }"));
    b->setProperty("selectedImage", themeImage);
    return b;
  };
  shareButton = button("shareButton", "分享", "share_two_2");
  exportButton = button("exportButton", "导出", "export_2");
  deleteButton = button("deleteButton", "删除", "delete_two_2");
  connect(shareButton, &QPushButton::clicked, this, [this] { onShareButtonClick(); });
  connect(exportButton, &QPushButton::clicked, this, [this] { onExportButton(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { onDeleteButton(); });
  if (bar->backButton) {
    // Drops the connections from the back button to this screen first; otherwise one click would
    // run an earlier handler as well as onLeftBarButtonClick().
    bar->backButton->disconnect(this);
    connect(bar->backButton, &QPushButton::clicked, this, [this] { onLeftBarButtonClick(); });
  }
  // Comes last because placeCard() takes the existence of the card as a sign that all its labels
  // exist too.
  updateFrame();
}

void ZQDeviceQRCodeDetailViewController::loadData() {
  if (!qrCodeBean) return;
  nameLabel->setText(QString::fromStdString(qrCodeBean->shareDeviceOtherName));
  permissionTitleLabel->setText(QString("%1：").arg(localizedText("共享权限")));
  expirationTimeTitleLabel->setText(QString("%1：").arg(localizedText("有效期")));
  permissionLabel->setText(QString::fromStdString(qrCodeBean->sharePermission));
  expirationTimeLabel->setText(QString::fromStdString(qrCodeBean->shareExpirationTime));
  if (auto symbol = zqshare::zqShareQRSymbol(qrCodeBean->shareQRid))
    qrCodeImageView->setPixmap(QPixmap::fromImage(zqQRImageFromBitmap(*symbol)));
  // Runs after the texts are set, since the column of values starts where the wider title ends.
  placeCard();
  // Taken last, when texts, symbol and geometry are in place; whatever changes later is not in
  // this picture. If no symbol could be made, the label keeps what it had.
  qrCodeBean->qrcodeImage = zqQRBitmapFromImage(getImageFromView(qrBgCardView));
}

QImage ZQDeviceQRCodeDetailViewController::getImageFromView(QWidget *view) const {
  // Uses the measures from updateFrame() with a pixel ratio of 1, so the picture has the card's
  // nominal size in pixels on a high-density display too. Without a view the result is a plain
  // white image of that size.
  QImage image(card_.width, card_.height, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(1);
  image.fill(Qt::white);
  if (!view) return image;
  // Rendered without the shadow: the picture is the card alone.
  QGraphicsEffect *effect = view->graphicsEffect();
  if (effect) effect->setEnabled(false);
  view->render(&image, QPoint(), QRegion(0, 0, card_.width, card_.height),
               QWidget::DrawChildren | QWidget::DrawWindowBackground);
  if (effect) effect->setEnabled(true);
  return image;
}

void ZQDeviceQRCodeDetailViewController::updateFrame() {
  const QSize screen = window() ? window()->size() : size();
  // The proportions come from the window, not from this screen, whose own height is used for the
  // card's top below.
  card_ =
      zqshare::zqQRCardLayout(zqshare::zqQRHasTabletProportions(screen.width(), screen.height()));
  const bool landscape = platform::ui::ScreenMetrics::isLandscape(
      platform::ui::ScreenMetrics::statusBarOrientation(window()));
  cardTop_ = zqshare::zqQRCardTop(height(), card_.height, landscape, zqQRDetailMode());
  placeCard();
}

void ZQDeviceQRCodeDetailViewController::placeCard() {
  if (!qrBgCardView) return;
  const int w = card_.width, h = card_.height;
  qrBgCardView->resize(w, h);
  const int nameHeight = card_.width > 280 ? 50 : 40;
  nameLabel->setGeometry(0, 0, w, nameHeight);
  // Only the title's top corners are rounded.
  QPainterPath path;
  // Joins a shape rounded on all corners with a square strip over its lower end. At a title height
  // of 50 the first spans 0 to 60 and the strip 50 to 60, so the lower rounding falls below the
  // label's edge at 50 and is not seen.
  path.addRoundedRect(QRectF(0, 0, w, nameHeight + 10), 5, 5);
  path.addRect(QRectF(0, nameHeight, w, 10));
  nameLabel->setMask(QRegion(path.simplified().toFillPolygon().toPolygon()));
  const int imageTop = nameHeight + card_.imageTop;
  qrCodeImageView->setGeometry((w - card_.imageSide) / 2, imageTop, card_.imageSide,
                               card_.imageSide);
  const int textTop = imageTop + card_.imageSide + card_.textTop;
  const int lineHeight = 22;
  // Both values start at the wider of the two titles, so they line up. On a card 300 wide with a
  // title of 80 they start at 100 and have 300 - 40 - 80 = 180 left; the second row lies 22 + 4 =
  // 26 lower.
  const int titleWidth = std::max(
      QFontMetrics(permissionTitleLabel->font()).horizontalAdvance(permissionTitleLabel->text()),
      QFontMetrics(expirationTimeTitleLabel->font())
          .horizontalAdvance(expirationTimeTitleLabel->text()));
  const int textLeft = 20;
  permissionTitleLabel->setGeometry(textLeft, textTop, titleWidth, lineHeight);
  permissionLabel->setGeometry(textLeft + titleWidth, textTop,
                               std::max(0, w - 2 * textLeft - titleWidth), lineHeight);
  expirationTimeTitleLabel->setGeometry(textLeft, textTop + lineHeight + 4, titleWidth, lineHeight);
  expirationTimeLabel->setGeometry(textLeft + titleWidth, textTop + lineHeight + 4,
                                   std::max(0, w - 2 * textLeft - titleWidth), lineHeight);
}

void ZQDeviceQRCodeDetailViewController::viewDidLayoutSubviews() {
  // Refreshes card_ and cardTop_ first, as the positions below are computed from them.
  updateFrame();
  using platform::ui::ScreenMetrics;
  const auto o = ScreenMetrics::statusBarOrientation(window());
  const int number = ScreenMetrics::isPortrait(o) ? 1 : ScreenMetrics::isLandscape(o) ? 3 : 0;
  // When there is no answer for this orientation and mode, the previous bar measures stay in
  // force.
  if (auto b = zqshare::zqQRBars(number, zqQRDetailMode())) bars = *b;
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(bars.navigation, bars.leftInset, 0);
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!scrollView) return;
  const int top = contentTop();
  // Never above the content's top, so on a very low screen the scroll area shrinks to height 0
  // instead of a negative one.
  const int bottomTop = std::max(top, height() - bars.bottom);
  scrollView->setGeometry(0, top, width(), std::max(0, bottomTop - top));
  // A negative card top counts as 0: -4.5 gives 10, and 12.7 gives 12 + 10 = 22.
  const int cardY = static_cast<int>(std::max(0.0, cardTop_)) + 10;
  QWidget *content = scrollView->widget();
  // The room the scroll area's own size gives: its viewport keeps its old
  // size until the area has handled its resize, which has not happened yet
  // when the screen is laid out as it is pushed.
  const QSize room = scrollView->maximumViewportSize();
  // At least as large as the room, which lets the card be centred, and at least as large as the
  // card with its margins, so a low window scrolls instead of cutting it off.
  content->resize(std::max(room.width(), card_.width + 20),
                  std::max(room.height(), cardY + card_.height + 20));
  qrBgCardView->move((content->width() - card_.width) / 2, cardY);
  bottomView->setGeometry(0, bottomTop, width(), bars.bottom);
  const int third = width() / 3;
  shareButton->setGeometry(0, 0, third, kBottomBar);
  exportButton->setGeometry(third, 0, third, kBottomBar);
  // Takes what the division leaves over: at width 1000 the first two buttons get 333 each and this
  // one 334.
  deleteButton->setGeometry(2 * third, 0, width() - 2 * third, kBottomBar);
}

void ZQDeviceQRCodeDetailViewController::onLeftBarButtonClick() {
  platform::ui::NavigationController *nav = navigationController();
  if (!nav) return;
  if (!calledByShareDevice) {
    nav->popViewControllerAnimated(true);
    return;
  }
  // Coming from the share flow, a single pop would land on one of that flow's screens, so the
  // stack is searched for the device list and unwound to it.
  for (platform::ui::ViewController *screen : nav->viewControllers())
    if (dynamic_cast<ZQDevicesManagerViewController *>(screen)) {
      nav->popToViewController(screen, true);
      return;
    }
}

void ZQDeviceQRCodeDetailViewController::onShareButtonClick() {
  if (!qrCodeBean) return;
  ZQQRDetailPlatform &platform = ZQQRDetailPlatform::current();
  // An installed function replaces the share sheet completely; the checks and the PNG encoding
  // below belong to the desktop route.
  if (platform.sharePictures) return platform.sharePictures({qrCodeBean->qrcodeImage});
  // The desktop's share sheet over the card's picture, with the mail
  // account the gallery's sheet has.
  if (!qrCodeBean->qrcodeImage) return;
  const std::optional<std::string> png = qrCodeBean->qrcodeImage->encodePNG();
  if (!png) return;
  platform::ui::ShareSheetItem item;
  item.kind = platform::ui::ShareSheetItem::kPicture;
  item.data = *png;
  item.name = "qrcode.png";
  item.mimeType = "image/png";
  auto *sheet = new platform::ui::ShareSheet(
      {item}, platform::SmtpAccount::read(ZQPublicUtil::storage().defaults(), ZQKeyChain::store()));
  presentViewController(sheet, true);
}

void ZQDeviceQRCodeDetailViewController::onExportButton() {
  QPointer<ZQDeviceQRCodeDetailViewController> self(this);
  ZQQRDetailPlatform::current().requestPhotoAccess([self](bool granted) {
    if (!granted) return;
    // The answer may come on another thread or after the screen has closed. The alert is therefore
    // built from the main queue, and the pointer is tested there, right before use.
    platform::mainQueue()->async([self] {
      if (self) self->showExportAlert();
    });
  });
}

void ZQDeviceQRCodeDetailViewController::showExportAlert() {
  QPointer<ZQDeviceQRCodeDetailViewController> self(this);
  exportAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), QString::fromStdString(ZQPhotoAlbum::exportQuestion(true, false)), 1, this,
      localizedText("取消"), nullptr, localizedText("确认"), [self] {
        if (self) self->exportQRCodeWithQRCodeBean();
      });
}

void ZQDeviceQRCodeDetailViewController::exportQRCodeWithQRCodeBean() {
  QMTKProgressHUD::showLoading();
  // The album write ends before the answer: the toast tells what happened.
  const bool saved = qrCodeModel_->exportImageList({qrCodeBean});
  QMTKToast::showWithText(localizedText(saved ? "二维码导出成功" : "二维码导出失败").toStdString());
  QMTKProgressHUD::dismiss();
}

// Asks first; deleteCode() runs from the alert's confirming button.
void ZQDeviceQRCodeDetailViewController::onDeleteButton() { showDeletetAlert(); }

void ZQDeviceQRCodeDetailViewController::showDeletetAlert() {
  QPointer<ZQDeviceQRCodeDetailViewController> self(this);
  deleteAlert = ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确认删除？"), 1, this, localizedText("取消"), nullptr,
      localizedText("删除"),
      [self] {
        if (self) self->deleteCode();
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQDeviceQRCodeDetailViewController::deleteCode() {
  if (!qrCodeBean) return;
  ZQQRCodeScreenServices &services = ZQQRCodeScreenServices::current();
  // Checked before the loading indicator appears, so this early return leaves nothing to dismiss.
  if (services.networkStatus() == 0) {
    QMTKToast::showWithText(localizedText("网络不可用，请检查网络设置").toStdString());
    return;
  }
  QMTKProgressHUD::showLoading();
  QPointer<ZQDeviceQRCodeDetailViewController> self(this);
  services.deleteQRCode(
      qrCodeBean->shareQRid, progressHudErrorHandler, [self](const QMTKHttpResponse &reply) {
        // Dismissed before the pointer is tested: the indicator does not belong to this screen and
        // would otherwise stay up after the screen had gone.
        QMTKProgressHUD::dismiss();
        if (!self) return;
        // Only a code the service answered with 0 is gone.
        const zqshare::ZQQRDeleteAnswer answer = zqshare::ZQQRCodeListState::readDeleteReply(reply);
        if (!answer.deleted(self->qrCodeBean->shareQRid)) {
          QMTKToast::showWithText(answer.refusalText());
          return;
        }
        // The delegate is told while the bean is still at hand, before the screen leaves the
        // stack. Both fields must be set: delegateObject is tested along with the delegate before
        // the call.
        if (self->delegate && self->delegateObject)
          self->delegate->deleteQRCodeWithIndexPath(*self->qrCodeBean);
        self->onLeftBarButtonClick();
      });
}

void ZQDeviceQRCodeDetailViewController::showShareSheet() {
  auto *sheet = new ZQAlertController(this);
  sheet->setObjectName("shareSheet");
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setText(localizedText("请选择分享类型"));
  sheet->addButton(localizedText("取消"), QMessageBox::RejectRole);
  QAbstractButton *mail = sheet->addButton(localizedText("邮件"), QMessageBox::ActionRole);
  QAbstractButton *sms = sheet->addButton(localizedText("短信"), QMessageBox::ActionRole);
  QPointer<ZQDeviceQRCodeDetailViewController> self(this);
  connect(sheet, &QMessageBox::buttonClicked, this, [self, mail, sms](QAbstractButton *b) {
    if (!self) return;
    // Mail becomes 0, text message 1 and cancel -1, which shareSheetChosen() ignores.
    self->shareSheetChosen(b == mail ? 0 : b == sms ? 1 : -1);
  });
  // Remembered before open(), which returns at once; the choice arrives later through the signal,
  // and the sheet deletes itself on closing.
  shareSheet = sheet;
  sheet->open();
}

void ZQDeviceQRCodeDetailViewController::shareSheetChosen(int index) {
  if (index != 0 && index != 1) return;
  // The model numbers the kinds the other way round: mail, index 0 here, is passed as 1, and the
  // text message, index 1, as 0.
  qrCodeModel_->shareImageList({qrCodeBean}, index == 0 ? 1 : 0, this);
}

void registerQRCodeDetailScreens() {
  // The factory makes a new screen without a parent at each call, so whoever asks the registry for
  // one takes charge of it.
  platform::ui::ScreenRegistry::add("ZQDeviceQRCodeDetailViewController",
                                    [] { return new ZQDeviceQRCodeDetailViewController; });
}
