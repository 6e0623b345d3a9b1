/*
 * Turns the connect step's current code into what is seen and passes it on to the delegate. Each
 * code goes through setConnectResult, which stores it, refreshes the failure texts, reports it,
 * and then swaps and lays out the panels if the look changed. The delegate may answer with another
 * code during the report, so passes can nest. Button presses either set a new code along the same
 * path or call the delegate. The texts must be in place before a layout, because the frames are
 * computed from their measured heights.
 */
#include "app/wifi/screens/zq_wifi_add_dev_connect_ap_view.h"

#include <QMovie>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <cmath>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/screens/wifi_pictures.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"
#include "platform/foundation/main_queue.h"

ZQWiFiAddDevConnectAPView::ZQWiFiAddDevConnectAPView(ZQWiFiAddDevModelRef model, QWidget *parent)
    : ZQWiFiAddDevBaseView(parent) {
  setAddDevModel(std::move(model));
  QWidget *content = contentView();
  loadingBg_ = new QWidget(content);
  loadingBg_->setObjectName("connectApLoadingBgView");
  loadingImage_ = new QLabel(loadingBg_);
  loadingImage_->setObjectName("connectApLoadingImage");
  loadingImage_->setProperty("imageName", "loading_wifi");
  loadingImage_->setScaledContents(true);
  loadingMovie_ = wifiMovie("loading_wifi", this);
  loadingImage_->setMovie(loadingMovie_);
  // Loads the first frame, so the label has a picture even before the movie runs.
  loadingMovie_->jumpToFrame(0);
  loadingLab_ = creatBoldLabel();
  loadingLab_->setParent(loadingBg_);
  loadingLab_->setObjectName("connectApLoadingLab");
  loadingLab_->setAlignment(Qt::AlignCenter);
  loadingLab_->setText(localizedText("尝试与设备建立连接"));

  failedBg_ = new QWidget(content);
  failedBg_->setObjectName("connectApFailedBgView");
  failedImage_ = new QLabel(failedBg_);
  failedImage_->setObjectName("connectApFailedImageView");
  failedImage_->setProperty("imageName", "failed_to_load");
  failedImage_->setScaledContents(true);
  failedImage_->setPixmap(zqWiFiPicture("failed_to_load", QSize(220, 180)));
  failedResultLab_ = creatBoldLabel();
  failedResultLab_->setParent(failedBg_);
  failedResultLab_->setObjectName("connectApFailedResultLab");
  failedResultLab_->setAlignment(Qt::AlignCenter);
  failedResultLab_->setText(localizedText("添加失败"));
  mainReason_ =
      makeTextView("connectApFailedMainReasonView", ZQKitPalette::kText, 14, Qt::AlignHCenter);
  detailReason_ = makeTextView("connectApFailedDetailReasonView", ZQKitPalette::kSecondaryText, 12,
                               Qt::AlignLeft);
  goSettingBtn_ = creatLineBorderButtonWithAction(
      [this](QPushButton *) { onConnectApFailedGoSettingBtnClick(); });
  goSettingBtn_->setObjectName("connectApFailedGoSettingBtn");
  goSettingBtn_->setText(localizedText("前往系统设置"));
  nextBtn_ =
      creatLineBorderButtonWithAction([this](QPushButton *) { onConnectApFailedNextBtnClick(); });
  nextBtn_->setObjectName("connectApFailedNextBtn");
  switchNotice_ = makeTextView("connectFailedSwitchQrCodeModelNoticeView", ZQKitPalette::kText, 14,
                               Qt::AlignHCenter);
  // The helper reads the alignment and colour that makeTextView stored on the widget, so the view
  // has to be made first.
  setTextViewText(switchNotice_, localizedText("未搜索到名称符合的Wi-Fi？请切换至扫描二维码模式"));
  switchBtn_ =
      creatLineBorderButtonWithAction([this](QPushButton *) { onSwitchQrCodeModelBtnClick(); });
  switchBtn_->setObjectName("connectFailedSwitchQrCodeModelBtn");
  switchBtn_->setText(localizedText("切换至扫描二维码模式"));
  // As children of the failure panel, the buttons disappear with it whatever their own hidden flag
  // says.
  for (QWidget *w : {static_cast<QWidget *>(goSettingBtn_), static_cast<QWidget *>(nextBtn_),
                     static_cast<QWidget *>(switchBtn_)})
    w->setParent(failedBg_);
  // The first code (0) changes no look: the loading panel alone shows.
  // The manual join's elements wait for its code, so that a failed look
  // before it shows none of them.
  for (QWidget *w : {static_cast<QWidget *>(goSettingBtn_), static_cast<QWidget *>(switchNotice_),
                     static_cast<QWidget *>(switchBtn_)})
    w->hide();
  // Applies the initial loading look and starts the movie. No code is reported from the
  // constructor, so the delegate hears nothing until setConnectResult is called.
  updateSubsViewsHidden();
}

// The delegate can be set after construction because the constructor reports nothing. The view is
// returned without a parent, so the caller has to give it one or delete it.
ZQWiFiAddDevConnectAPView *ZQWiFiAddDevConnectAPView::connectAPViewWithDelegate(
    ZQWiFiAddDevConnectAPViewDelegate *delegate, ZQWiFiAddDevModelRef model) {
  auto *view = new ZQWiFiAddDevConnectAPView(std::move(model));
  view->setWifiConnectAPViewDelegate(delegate);
  return view;
}

// Makes a text view that behaves like a label: no selection, no scroll bars, no frame. It becomes
// a child of the failure panel, which must already exist.
QTextEdit *ZQWiFiAddDevConnectAPView::makeTextView(const char *name, std::uint32_t colour,
                                                   double designSize, Qt::Alignment alignment) {
  auto *view = new QTextEdit(failedBg_);
  view->setObjectName(name);
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::NoTextInteraction);
  view->setFrameShape(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setStyleSheet(
      QString("QTextEdit{background:transparent;color:%1;}").arg(ZQKitStyle::hex(colour)));
  view->viewport()->setAutoFillBackground(false);
  ZQWiFiFont font;
  font.size = metrics().h(designSize);
  view->setProperty("styleFontSize", font.size);
  view->document()->setDefaultFont(zq_wifi_steps::fontOf(font));
  // Without the document's own margin, the measured height is that of the text alone.
  view->document()->setDocumentMargin(0);
  // Alignment and colour are kept as properties because setTextViewText applies them again to each
  // new text.
  view->setProperty("textAlignment", static_cast<int>(alignment));
  view->setProperty("textColor", ZQKitStyle::colour(colour));
  return view;
}

void ZQWiFiAddDevConnectAPView::setTextViewText(QTextEdit *view, const QString &text) {
  view->setPlainText(text);
  QTextCursor all(view->document());
  // The formats are merged over the whole document, so every paragraph of the numbered guide gets
  // them and not just the first.
  all.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setAlignment(static_cast<Qt::Alignment>(view->property("textAlignment").toInt()));
  all.mergeBlockFormat(block);
  QTextCharFormat colour;
  colour.setForeground(view->property("textColor").value<QColor>());
  all.mergeCharFormat(colour);
}

// Worked out afresh from the code and the orientation, while lastStyle_ is the look last applied.
// Code 10 gives 1 in portrait and 2 in landscape.
int64_t ZQWiFiAddDevConnectAPView::currentConnectApViewStyle() const {
  return zqWiFiConnectApLook(connectResult_, isLand());
}

void ZQWiFiAddDevConnectAPView::setConnectResult(int64_t code) {
  if (!platform::mainQueue()->isMainThread()) {
    // The elements live on the main thread, and so does the code.
    QPointer<ZQWiFiAddDevConnectAPView> self(this);
    // If the view is deleted before the main queue gets here, the pointer is null and the code is
    // dropped.
    platform::mainQueue()->async([self, code] {
      if (self) self->setConnectResult(code);
    });
    return;
  }
  connectResult_ = code;
  handleConnectApModelResult();
}

void ZQWiFiAddDevConnectAPView::handleConnectApModelResult() {
  // The failure texts come first, so they are already in place when the layout below measures
  // them.
  handleConnectApModelErrorResult();
  // The delegate may set the next code at once: this pass is then over.
  const int64_t code = connectResult_;
  if (auto *d = delegate_.get()) d->connectApViewExecuteFuncWithConnectResult(this, code);
  // If the delegate answered 0 with 7, the nested call has already shown 7. This pass still holds
  // 0, finds 7 stored, and leaves the panels alone.
  if (code == 9 || code != connectResult_) return;  // 9: the QR step takes over as it is
  const int64_t look = currentConnectApViewStyle();
  // Going from 0 to 4 keeps look 0, so the panels are not touched and the movie runs on.
  if (lastStyle_ == look) return;
  // Stored before the next call, which reads lastStyle_ to choose the panel.
  lastStyle_ = look;
  updateSubsViewsHidden();
  makeSubsViewsConstraints();
}

void ZQWiFiAddDevConnectAPView::updateSubsViewsHidden() {
  const bool loading = lastStyle_ == kZQWiFiConnectApLoading;
  loadingBg_->setHidden(!loading);
  failedBg_->setHidden(loading);
  if (loading)
    loadingMovie_->start();
  else
    loadingMovie_->stop();
}

void ZQWiFiAddDevConnectAPView::handleConnectApModelErrorResult() {
  const ZQWiFiConnectApFailure f = zqWiFiConnectApFailure(connectResult_);
  // For codes that are no failure, the texts and buttons keep what an earlier code gave them.
  if (!f.applies) return;
  switchBtn_->setHidden(f.extrasHidden);
  switchNotice_->setHidden(f.extrasHidden);
  goSettingBtn_->setHidden(f.extrasHidden);
  // The reason is read here, once per code, so the model's errorReson has to be written before the
  // code is set.
  setTextViewText(mainReason_,
                  addDevModel() ? QString::fromStdString(addDevModel()->errorReson) : QString());
  setTextViewText(detailReason_, connectApFailedDetailReason());
  nextBtn_->setText(localizedText(f.titleKey.c_str()));
}

// The passphrase is fetched from the model at code 10 alone; for other codes the guide's builder
// gets an empty string.
QString ZQWiFiAddDevConnectAPView::connectApFailedDetailReason() const {
  if (!addDevModel()) return {};
  return QString::fromStdString(zqWiFiConnectApDetailReason(
      connectResult_, addDevModel()->apSSID(),
      connectResult_ == 10 ? addDevModel()->apPassphrase() : std::string()));
}

// Pure calculation that moves no widget. The callback gives the height of the current text at a
// proposed width, rounded up so that a last line is not cut.
ZQWiFiConnectApLayout ZQWiFiAddDevConnectAPView::layoutNow() const {
  const auto measure = [this](ZQWiFiConnectApText text, double width) {
    const QTextEdit *view = text == ZQWiFiConnectApText::MainReason     ? mainReason_
                            : text == ZQWiFiConnectApText::DetailReason ? detailReason_
                                                                        : switchNotice_;
    return std::ceil(textViewHeightTextView(view, width));
  };
  return zqWiFiConnectApLayout(metrics(), width(), currentConnectApViewStyle(), measure);
}

void ZQWiFiAddDevConnectAPView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  const ZQWiFiConnectApLayout l = layoutNow();
  if (l.look == kZQWiFiConnectApLoading) {
    zqWiFiPlace(loadingBg_, l.loadingBg);
    zqWiFiPlace(loadingImage_, l.loadingImage);
    zqWiFiPlace(loadingLab_, l.loadingLab);
  } else {
    zqWiFiPlace(failedBg_, l.failedBg);
    zqWiFiPlace(failedImage_, l.failedImage);
    zqWiFiPlace(failedResultLab_, l.resultLab);
    zqWiFiPlace(mainReason_, l.mainReason);
    zqWiFiPlace(nextBtn_, l.next);
    // For looks without the extras these four keep their old frames.
    if (l.placesExtras) {
      zqWiFiPlace(detailReason_, l.detailReason);
      zqWiFiPlace(goSettingBtn_, l.goSetting);
      zqWiFiPlace(switchNotice_, l.notice);
      zqWiFiPlace(switchBtn_, l.switchQrCode);
    }
  }
  // The content follows the look shown, so the whole panel scrolls into
  // view after a change of look too.
  setContentHeight(l.contentHeight);
  // Rounded up so a fraction of a pixel is not lost: a height of 612.3 gives 613.
  contentView()->resize(width(), static_cast<int>(std::ceil(l.contentHeight)));
}

// Updates the scrollable height alone; the widgets' frames are left to makeSubsViewsConstraints.
void ZQWiFiAddDevConnectAPView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  setContentHeight(layoutNow().contentHeight);
}

// The current code decides what a press does. Setting a code reports it to the delegate, which
// runs the matching step, so the button starts no work itself.
void ZQWiFiAddDevConnectAPView::onConnectApFailedNextBtnClick() {
  const ZQWiFiConnectApTap tap = zqWiFiConnectApTap(connectResult_);
  switch (tap.kind) {
    case ZQWiFiConnectApTap::Nothing: return;
    case ZQWiFiConnectApTap::Stop:
      if (auto *d = delegate_.get()) d->onConnectApViewStopButtonClicked();
      return;
    case ZQWiFiConnectApTap::SetCodeWhenJoined:
      // A missing model counts as not joined. The toast is shown and the code stays, so the user
      // can join and press again.
      if (!addDevModel() || !addDevModel()->hasConnectAPWiFi()) {
        QMTKToast::showErrorWithText(localizedText("请根据提示连接到正确的Wi-Fi").toStdString());
        return;
      }
      setConnectResult(tap.code);
      return;
    case ZQWiFiConnectApTap::SetCode: setConnectResult(tap.code); return;
  }
}

// This and the QR button leave the code as it is and leave the rest to the delegate. With no
// delegate set, a press does nothing.
void ZQWiFiAddDevConnectAPView::onConnectApFailedGoSettingBtnClick() {
  if (auto *d = delegate_.get()) d->onConnectApViewGoSettingButtonClicked();
}

void ZQWiFiAddDevConnectAPView::onSwitchQrCodeModelBtnClick() {
  if (auto *d = delegate_.get()) d->onConnectApViewSwitchQRCodeModelButtonClicked();
}
