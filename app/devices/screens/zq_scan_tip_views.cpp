/*
 * Builds the scanner's two tip overlays and turns their button clicks into callbacks. The guide
 * dims its whole area and centres a card, which resizeEvent places and masks again whenever the
 * view's size or the corner radius changes. Its confirm and help buttons report to a delegate,
 * while the warning card calls a std::function; both receivers are optional and tested before use.
 * Neither class stores a choice: the guide hands over its check box so that the receiver can read
 * the state.
 */
#include "app/devices/screens/zq_scan_tip_views.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

// The guide's picture: a recorder's screen showing a code, drawn when the
// bundle has no picture of its own.
QPixmap guidePicture() {
  QPixmap bundled = imageNamed(QStringLiteral("reset_psd_guide"));
  if (!bundled.isNull()) return bundled;
  return ZQKitPictures::icon(ZQKitIcon::kResetGuide, QSize(180, 120),
                             ZQKitStyle::colour(ZQKitPalette::kScanBlue));
}

// The 18px radius is half the fixed height of 36, which makes the ends fully round. Change the two
// together to keep that shape.
void styleConfirm(QPushButton *button) {
  button->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { background: $scanBlue; color: $white; border: none; border-radius: 18px;"
      " font-size: $bodySize; padding: 0 24px; }"));
  button->setFixedHeight(36);
}

}  // namespace

// ------------------------------------------------------------------ the guide

ZQReSetDevicePwdTipView::ZQReSetDevicePwdTipView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQReSetDevicePwdTipView");
  bgView = new QWidget(this);
  bgView->setObjectName("bgView");
  bgView->setAttribute(Qt::WA_StyledBackground);
  bgView->setStyleSheet(ZQKitStyle::sheet("#bgView { background: $white; }"));
  auto *column = new QVBoxLayout(bgView);
  column->setContentsMargins(18, 20, 18, 18);
  column->setSpacing(12);

  psdImage = new QLabel(bgView);
  psdImage->setObjectName("psdImage");
  psdImage->setAlignment(Qt::AlignCenter);
  psdImage->setPixmap(guidePicture());
  column->addWidget(psdImage);

  titleLable = new QLabel(bgView);
  titleLable->setObjectName("titleLable");
  titleLable->setWordWrap(true);
  titleLable->setAlignment(Qt::AlignCenter);
  zqSetRole(titleLable, "body");
  column->addWidget(titleLable);

  // The guide's labels and buttons are created without text; their public pointers let the code
  // that shows the guide fill them in.
  describeButton = new QPushButton(bgView);
  describeButton->setObjectName("describeButton");
  describeButton->setFlat(true);
  describeButton->setCursor(Qt::PointingHandCursor);
  column->addWidget(describeButton, 0, Qt::AlignHCenter);

  auto *never = new QHBoxLayout;
  never->setSpacing(6);
  neverPromptButton = new QPushButton(bgView);
  neverPromptButton->setObjectName("neverPromptButton");
  neverPromptButton->setCheckable(true);
  neverPromptButton->setFixedSize(18, 18);
  // The tick is shown by the fill colour alone, through the :checked rule, which can apply only
  // because the button is checkable.
  neverPromptButton->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { border: 1px solid $hint; border-radius: $tagRadius; background: $white; }"
      "QPushButton:checked { background: $scanBlue; border-color: $scanBlue; }"));
  neverPromptLabel = new QLabel(bgView);
  neverPromptLabel->setObjectName("neverPromptLabel");
  zqSetRole(neverPromptLabel, "secondaryHint");
  never->addStretch();
  never->addWidget(neverPromptButton);
  never->addWidget(neverPromptLabel);
  never->addStretch();
  column->addLayout(never);

  sureButton = new QPushButton(bgView);
  sureButton->setObjectName("sureButton");
  styleConfirm(sureButton);
  column->addWidget(sureButton, 0, Qt::AlignHCenter);

  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });
  connect(describeButton, &QPushButton::clicked, this, [this] { describeButtonClick(); });
  // The check box keeps its own state through `setCheckable`; a click
  // toggles it.
  setCardCornerRadius(cornerRadius_);
}

// Returns a new guide without a parent on each call, not a shared one, so the caller has to own it
// or give it a parent.
ZQReSetDevicePwdTipView *ZQReSetDevicePwdTipView::instanceView() {
  return new ZQReSetDevicePwdTipView;
}

// Hiding does not change the box's checked state, so the delegate can still read it from the
// button it receives. With no delegate the guide just closes.
void ZQReSetDevicePwdTipView::sureButtonClick() {
  hide();
  if (delegate) delegate->writePsdGuideFlag(neverPromptButton);
}

// Unlike the confirm button, this leaves the guide visible.
void ZQReSetDevicePwdTipView::describeButtonClick() {
  if (delegate) delegate->showProblemHelp();
}

// Flips the box from code; toggle() emits toggled but not clicked.
void ZQReSetDevicePwdTipView::NeverPromptButtonClicked() { neverPromptButton->toggle(); }

void ZQReSetDevicePwdTipView::setCardCornerRadius(int radius) {
  cornerRadius_ = radius;
  // The radius goes in after sheet() has expanded the $ names, so %1 has to come through sheet()
  // unchanged.
  bgView->setStyleSheet(
      ZQKitStyle::sheet(QStringLiteral("#bgView { background: $white; border-radius: %1px; }"))
          .arg(radius));
  // The mask depends on the radius too, so it is rebuilt at once. Passing null works only because
  // resizeEvent never reads its event.
  resizeEvent(nullptr);
}

void ZQReSetDevicePwdTipView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kTipCoverAlpha));
}

void ZQReSetDevicePwdTipView::resizeEvent(QResizeEvent *) {
  // Leaves 20 points free on each side, up to a card width of 300: a 375 wide view gives 300, a
  // 320 wide one 280. Below 40 the width stays at 0 instead of turning negative.
  const int cardWidth = std::min(300, std::max(0, width() - 40));
  bgView->setFixedWidth(cardWidth);
  bgView->adjustSize();
  const QSize card(cardWidth, bgView->sizeHint().height());
  bgView->setGeometry(
      QRect(QPoint((width() - card.width()) / 2, (height() - card.height()) / 2), card));
  // The card clips its contents to its rounded corners.
  QPainterPath path;
  // A mask uses the card's own coordinates, so the path starts at (0, 0) and not at the card's
  // place in the overlay.
  path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(card)), cornerRadius_, cornerRadius_);
  bgView->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// ------------------------------------------------------------- the warning

ZQScanWarnningView::ZQScanWarnningView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQScanWarnningView");
  // A QWidget subclass does not paint its style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  // Both rules select by object name, so renaming either object here or below drops its
  // background.
  setStyleSheet(
      ZQKitStyle::sheet("#ZQScanWarnningView { background: $white; border-radius: $tileRadius; }"
                        "#clickView { background: $warningCard; border-radius: $tileRadius; }"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  clickView = new QWidget(this);
  clickView->setObjectName("clickView");
  clickView->setAttribute(Qt::WA_StyledBackground);
  outer->addWidget(clickView);
  auto *column = new QVBoxLayout(clickView);
  column->setContentsMargins(16, 18, 16, 16);
  column->setSpacing(16);
  tipLable = new QLabel(localizedText("请扫描设备机身二维码或登录设备扫描"), clickView);
  tipLable->setObjectName("tipLable");
  tipLable->setWordWrap(true);
  tipLable->setAlignment(Qt::AlignCenter);
  zqSetRole(tipLable, "body");
  column->addWidget(tipLable);
  okButton = new QPushButton(localizedText("我知道了"), clickView);
  okButton->setObjectName("okButton");
  styleConfirm(okButton);
  column->addWidget(okButton, 0, Qt::AlignHCenter);
  connect(okButton, &QPushButton::clicked, this, [this] { dimissButton(); });
  setFixedWidth(280);
}

// Does not hide the card; closing it is up to the callback. The test matters because calling an
// empty std::function throws.
void ZQScanWarnningView::dimissButton() {
  if (complete) complete();
}
