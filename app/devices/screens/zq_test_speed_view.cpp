#include "app/devices/screens/zq_test_speed_view.h"

#include <QEvent>

#include "app/devices/screens/zq_network_test_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

QLabel *speedViewLabel(QWidget *parent, int pointSize, const QString &colour, bool bold = false) {
  auto *l = new QLabel(parent);
  QFont f = l->font();
  f.setPointSize(pointSize);
  f.setBold(bold);
  l->setFont(f);
  l->setStyleSheet(QString("color: %1; background: transparent;").arg(colour));
  l->setAlignment(Qt::AlignCenter);
  return l;
}

}  // namespace

ZQTestSpeedView::ZQTestSpeedView(QWidget *parent) : QWidget(parent) {
  bgImageView = new QLabel(this);
  bgImageView->setScaledContents(true);
  titleLabel = speedViewLabel(this, 16, "white", true);
  backButton = new QPushButton(this);
  backButton->setText(QString::fromUtf8("\u2715"));
  backButton->setFlat(true);
  backButton->setStyleSheet(
      QString(
          "QPushButton { color: white; background: transparent; border: none; font-size: 18px; }"
          "QPushButton:disabled { color: %1; }")
          .arg(ZQKitStyle::shade(ZQKitPalette::kWhite, ZQKitPalette::kSpeedCloseOffAlpha)));
  startTestButton = new ZQNetworkTestButton(this);
  startTestButton->setImageName("speed_button_default");
  startTestLabel = speedViewLabel(this, 14, "white");
  const QString caption = ZQKitStyle::hex(ZQKitPalette::kSpeedLabel);
  delayIndiLabel = speedViewLabel(this, 13, caption);
  uploadIndiLabel = speedViewLabel(this, 13, caption);
  delayLabel = speedViewLabel(this, 18, "white", true);
  uploadLabel = speedViewLabel(this, 18, "white", true);
  tipLabel = speedViewLabel(this, 12, caption);
  tipLabel->setWordWrap(true);
  connect(backButton, &QPushButton::clicked, this, [this] { dimiss(); });
  loading_ = new QVariantAnimation(this);
  loading_->setStartValue(0.0);
  loading_->setEndValue(360.0);
  loading_->setDuration(1500);
  loading_->setLoopCount(-1);
  connect(loading_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &v) { startTestButton->setImageAngle(v.toDouble()); });
  delayLabel->setText(localizedText("--"));
  uploadLabel->setText(localizedText("--"));
  setUpViews();
}

ZQTestSpeedView *ZQTestSpeedView::loadFromNib(QWidget *parent) {
  return new ZQTestSpeedView(parent);
}

void ZQTestSpeedView::setUpViews() {
  startTestLabel->setText(localizedText("开始测速"));
  delayIndiLabel->setText(localizedText("延迟"));
  uploadIndiLabel->setText(localizedText("上传"));
  tipLabel->setText(localizedText("温馨提示：测试需一段时间，请耐心等待!"));
}

bool ZQTestSpeedView::event(QEvent *event) {
  if (event->type() == QEvent::ParentChange) setUpViews();
  return QWidget::event(event);
}

void ZQTestSpeedView::showState(const ZQDeviceNetworkTest::View &view) {
  startTestLabel->setText(QString::fromStdString(view.startText));
  delayLabel->setText(QString::fromStdString(view.delayText));
  uploadLabel->setText(QString::fromStdString(view.uploadText));
  tipLabel->setVisible(!view.tipHidden);
  startTestButton->setEnabled(view.buttonsEnabled);
  backButton->setEnabled(view.buttonsEnabled);
  startTestButton->setImageName(QString::fromStdString(view.buttonImage));
  if (view.buttonImage == "speed_loading") {
    loading_->start();
  } else {
    loading_->stop();
    startTestButton->setImageAngle(0);
  }
}

void ZQTestSpeedView::setLandscape(bool landscape) {
  landscape_ = landscape;
  drawGround();
  layoutViews();
}

void ZQTestSpeedView::dimiss() {
  loading_->stop();
  if (onDismiss) onDismiss();
}

void ZQTestSpeedView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  drawGround();
  layoutViews();
}

void ZQTestSpeedView::drawGround() {
  bgImageView->setGeometry(rect());
  bgImageView->setPixmap(
      zqNetworkTestPicture(landscape_ ? "speed_bg_landspace" : "speed_bg_portrait", size()));
}

void ZQTestSpeedView::layoutViews() {
  const int w = width(), h = height();
  bottomViewHeight = landscape_ ? kBottomViewHeight * 2 / 3 : kBottomViewHeight;
  backButton->setGeometry(8, 8, 40, 40);
  titleLabel->setGeometry(56, 8, std::max(0, w - 112), 40);
  const int gauge = landscape_ ? 110 : 150;
  const int top = 56;
  startTestButton->setGeometry((w - gauge) / 2, top, gauge, gauge);
  startTestLabel->setGeometry(20, top + gauge + 6, std::max(0, w - 40), 24);
  const int values = top + gauge + 38;
  const int half = w / 2;
  delayIndiLabel->setGeometry(0, values, half, 20);
  uploadIndiLabel->setGeometry(half, values, w - half, 20);
  delayLabel->setGeometry(0, values + 22, half, 30);
  uploadLabel->setGeometry(half, values + 22, w - half, 30);
  const int bottom = std::max(values + 56, h - bottomViewHeight);
  tipLabel->setGeometry(30, bottom, std::max(0, w - 60), std::max(0, h - bottom - 10));
  tipLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}
