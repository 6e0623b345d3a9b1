#include "app/wifi/screens/zq_wifi_add_dev_qr_code_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/wifi/screens/zq_wifi_screen_support.h"

#include <QPointer>
#include <cmath>
#include <QTextBlockFormat>
#include <QTextCursor>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/wifi/zq_wifi_qr_code.h"

ZQWiFiAddDevQRCodeView::ZQWiFiAddDevQRCodeView(ZQWiFiAddDevModelRef model, QWidget *parent)
    : ZQWiFiAddDevBaseView(parent) {
  setAddDevModel(std::move(model));
  QWidget *content = contentView();
  titleWarningLabel_ = creatBoldLabel();
  titleWarningLabel_->setObjectName("titleWarningLabel");
  titleWarningLabel_->setText(localizedText("将二维码正对摄像头进行扫描"));
  clickButton_ = creatNoticeButtonWithAction([this](QPushButton *b) { onQRCodeBtnClick(b); });
  clickButton_->setObjectName("clickButton");
  clickButton_->setText(localizedText("点击放大"));
  qrBgView_ = new QWidget(content);
  qrBgView_->setObjectName("QRBgView");
  // An invisible button under the picture takes the taps on the code.
  qrBtn_ = new QPushButton(qrBgView_);
  qrBtn_->setObjectName("QRBtn");
  qrBtn_->setFlat(true);
  zqSetRole(qrBtn_, "plainButton");
  connect(qrBtn_, &QPushButton::clicked, this, [this] { onQRCodeBtnClick(qrBtn_); });
  qrImageView_ = new QLabel(qrBgView_);
  qrImageView_->setObjectName("QRImageView");
  qrImageView_->setScaledContents(true);
  qrImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
  makeQRCodeImage();

  remindTextView_ = new QTextEdit;
  remindTextView_->setObjectName("remindTextView");
  remindTextView_->setReadOnly(true);
  remindTextView_->setFrameShape(QFrame::NoFrame);
  remindTextView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  remindTextView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  remindTextView_->setStyleSheet(
      ZQKitStyle::sheet("QTextEdit{background-color:$background;color:$listText;}"));
  {
    ZQWiFiFont font;
    font.size = metrics().h(14);
    remindTextView_->document()->setDefaultFont(zq_wifi_steps::fontOf(font));
    remindTextView_->setPlainText(devScanQrCodeRemind());
    QTextCursor all(remindTextView_->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(3, QTextBlockFormat::LineDistanceHeight);
    spacing.setAlignment(Qt::AlignLeft);
    all.mergeBlockFormat(spacing);
    QTextCharFormat colour;
    colour.setForeground(ZQKitStyle::colour(ZQKitPalette::kListText));
    all.mergeCharFormat(colour);
  }
  nextButton_ = creatFullColorButtonWithAction([this](QPushButton *b) { onNextButtonClick(b); });
  nextButton_->setObjectName("nextButton");
  nextButton_->setText(localizedText("扫描成功，下一步"));
  problemButton_ = creatNoticeButtonWithAction([this](QPushButton *b) { onProblemButtonClick(b); });
  problemButton_->setObjectName("problemButton");
  problemButton_->setText(localizedText("扫描失败？问题诊断"));
  for (QWidget *w : {static_cast<QWidget *>(clickButton_), static_cast<QWidget *>(remindTextView_),
                     static_cast<QWidget *>(nextButton_), static_cast<QWidget *>(problemButton_),
                     static_cast<QWidget *>(titleWarningLabel_)})
    w->setParent(content);
}

ZQWiFiAddDevQRCodeView *ZQWiFiAddDevQRCodeView::wifiQRCodeViewWithDelegate(
    ZQWiFiAddDevQRCodeViewDelegate *delegate, ZQWiFiAddDevModelRef model) {
  auto *view = new ZQWiFiAddDevQRCodeView(std::move(model));
  view->setWifiQRCodeViewDelegate(delegate);
  return view;
}

QString ZQWiFiAddDevQRCodeView::devScanQrCodeRemind() {
  // The two hints are keys rather than texts: without a translation the
  // app's own words stand in for them.
  auto hint = [](const char *key, const char *text) {
    const QString found = localizedText(key);
    return found == QString::fromUtf8(key) ? QString::fromUtf8(text) : found;
  };
  return QString("%1\n%2").arg(
      hint("WiFi添加设备扫码界面提示语1", "将电脑屏幕正对摄像头镜头，保持15至20厘米的距离"),
      hint("WiFi添加设备扫码界面提示语2", "摄像头识别二维码后，点击“扫描成功，下一步”"));
}

QImage ZQWiFiAddDevQRCodeView::imageOf(const ZQWiFiQRPicture &picture) {
  if (picture.width <= 0 || picture.grey.size() != size_t(picture.width) * picture.height)
    return {};
  const QImage image(picture.grey.data(), picture.width, picture.height, picture.width,
                     QImage::Format_Grayscale8);
  return image.copy();
}

QImage ZQWiFiAddDevQRCodeView::createQrcodeImageWithContent(const QString &text) {
  const auto picture = zqWiFiQRCodePicture(text.toStdString());
  return picture ? imageOf(*picture) : QImage();
}

void ZQWiFiAddDevQRCodeView::makeQRCodeImage() {
  // The view may be gone when the picture comes back: it is then dropped.
  QPointer<ZQWiFiAddDevQRCodeView> self(this);
  zqWiFiMakeQRCodeImage(addDevModel(), [self](std::optional<ZQWiFiQRPicture> picture) {
    if (!self || !picture) return;
    self->qrImage_ = imageOf(*picture);
    self->qrImageView_->setPixmap(QPixmap::fromImage(self->qrImage_));
  });
}

ZQWiFiQRCodeLayout ZQWiFiAddDevQRCodeView::layoutNow() const {
  return zqWiFiQRCodeLayout(metrics(), width(), isBigQRCode_, problemButton_->text().toStdString(),
                            styleFontOf(problemButton_), zq_wifi_steps::textMeasure());
}

void ZQWiFiAddDevQRCodeView::updateControlsInBigQrCodeMode() {
  titleWarningLabel_->setHidden(isBigQRCode_);
  remindTextView_->setHidden(isBigQRCode_);
  clickButton_->setText(localizedText(isBigQRCode_ ? "点击缩小" : "点击放大"));
  if (isLand()) return;
  applyPortraitTail(layoutNow());
}

void ZQWiFiAddDevQRCodeView::applyPortraitTail(const ZQWiFiQRCodeLayout &l) {
  zqWiFiPlace(qrBgView_, l.qrBg);
  zqWiFiPlace(remindTextView_, l.remind);
  zqWiFiPlace(nextButton_, l.next);
  // Frames do not follow one another by themselves: the problem button and
  // the content's end move with the next button.
  zqWiFiPlace(problemButton_, l.problem);
  const QRect inside(QPoint(0, 0), qrBgView_->size());
  qrImageView_->setGeometry(inside);
  qrBtn_->setGeometry(inside);
  setContentHeight(l.contentHeight);
  contentView()->resize(width(), static_cast<int>(std::ceil(l.contentHeight)));
}

void ZQWiFiAddDevQRCodeView::makeSubsViewsConstraints() {
  ZQWiFiAddDevBaseView::makeSubsViewsConstraints();
  const ZQWiFiQRCodeLayout l = layoutNow();
  clickButton_->setHidden(!l.clickButtonShown);
  titleWarningLabel_->setHidden(!isLand());
  remindTextView_->setHidden(!isLand());
  if (!isLand()) {
    zqWiFiPlace(titleWarningLabel_, l.title);
    zqWiFiPlace(clickButton_, l.clickButton);
    updateControlsInBigQrCodeMode();
  } else {
    zqWiFiPlace(qrBgView_, l.qrBg);
    const QRect inside(QPoint(0, 0), qrBgView_->size());
    qrImageView_->setGeometry(inside);
    qrBtn_->setGeometry(inside);
    zqWiFiPlace(titleWarningLabel_, l.title);
    zqWiFiPlace(remindTextView_, l.remind);
    zqWiFiPlace(nextButton_, l.next);
    zqWiFiPlace(problemButton_, l.problem);
  }
}

void ZQWiFiAddDevQRCodeView::makeVerticalOffsetConstraints() {
  ZQWiFiAddDevBaseView::makeVerticalOffsetConstraints();
  setContentHeight(layoutNow().contentHeight);
}

void ZQWiFiAddDevQRCodeView::onNextButtonClick(QPushButton *button) {
  if (auto *d = delegate_.get()) d->onWiFiQRCodeViewNextButtonClicked(button);
}

void ZQWiFiAddDevQRCodeView::onProblemButtonClick(QPushButton *button) {
  if (auto *d = delegate_.get()) d->onWiFiQRCodeViewExceptionButtonClicked(button);
}

void ZQWiFiAddDevQRCodeView::onQRCodeBtnClick(QPushButton *) {
  if (isLand()) return;
  isBigQRCode_ = !isBigQRCode_;
  updateControlsInBigQrCodeMode();
}
