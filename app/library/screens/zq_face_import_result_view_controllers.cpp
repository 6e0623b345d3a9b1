#include "app/library/screens/zq_face_import_result_view_controllers.h"

#include "app/codes/zq_code_manager.h"
#include "app/kit/screens/zq_base_item_button.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/navigation_controller.h"

namespace {

constexpr int kResultBadge = 80, kResultButtonHeight = 40, kResultSide = 30;

// A disc in the result's colour with a tick (success) or a cross.
QPixmap resultBadgePicture(bool success) {
  const int side = kResultBadge * 2;
  return ZQKitPictures::icon(
      success ? ZQKitIcon::kBadgeTick : ZQKitIcon::kBadgeCross, QSize(side, side),
      ZQKitStyle::colour(success ? ZQKitPalette::kImportDone : ZQKitPalette::kImportFailed));
}

}  // namespace

void ZQFaceImportResultPage::openWith(const ZQImportResultInput &input) {
  titleString = input.title;
  if (auto *fail = dynamic_cast<ZQFaceImportFailViewController *>(this))
    fail->errorCode = input.code;
  continueFaceImportBlock(input.handler);
}

ZQFaceImportResultPage::ZQFaceImportResultPage(bool success, QWidget *parent)
    : ZQBaseViewController(parent), success_(success) {}

void ZQFaceImportResultPage::initViews() {
  ZQBaseViewController::initViews();
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  installNavigationBar(false);
  // The bar's back button leaves the whole import, like done.
  navigationBar()->backButton->disconnect();
  connect(navigationBar()->backButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });
  badge = new QLabel(this);
  badge->setObjectName("badge");
  badge->setPixmap(resultBadgePicture(success_));
  badge->setScaledContents(true);
  headline = new QLabel(localizedText(success_ ? "导入成功" : "导入失败"), this);
  headline->setObjectName("headline");
  headline->setAlignment(Qt::AlignCenter);
  headline->setFont(systemFontOfSize(18, true));
  sureButton = new QPushButton(localizedText("完成"), this);
  sureButton->setObjectName("sureButton");
  sureButton->setFont(systemFontOfSize(16));
  connect(sureButton, &QPushButton::clicked, this, [this] { sureButtonClick(); });
  secondButton = new QPushButton(localizedText(success_ ? "继续添加" : "重新导入"), this);
  secondButton->setFont(systemFontOfSize(16));
  connect(secondButton, &QPushButton::clicked, this, [this] { runSecondStep(); });
}

void ZQFaceImportResultPage::loadTheme() {
  ZQBaseViewController::loadTheme();
  ZQBaseItemButton::setCustomaryButton(sureButton);
  sureButton->setStyleSheet(sureButton->styleSheet() + ZQKitStyle::customaryTitle());
  sureButton->setEnabled(true);
  // The second button is outlined in the theme colour.
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  secondButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { background: transparent; color: %1;"
                        " border: 1px solid %1; border-radius: $buttonRadius;"
                        " font-size: $buttonSize; }")
          .arg(theme));
}

void ZQFaceImportResultPage::viewDidLayoutSubviews() {
  if (auto m = currentNavigationBarMetrics(this)) {
    topHeight_ = m->height;
    leftInset_ = m->sideInset;
    if (navigationBar()) navigationBar()->setMetrics(m->height, m->sideInset, m->sideInset);
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!sureButton) return;
  const int w = width(), side = kResultSide + leftInset_;
  // Wider than high, the two buttons share one row so that both stay on
  // the screen.
  const bool wide = w > height();
  int y = contentTop() + (wide ? 20 : 48);
  badge->setGeometry((w - kResultBadge) / 2, y, kResultBadge, kResultBadge);
  y += kResultBadge + 16;
  headline->setGeometry(side, y, w - 2 * side, 28);
  y += 28;
  if (QWidget *message = findChild<QLabel *>("errorLable")) {
    message->setGeometry(side, y + 8, w - 2 * side, 48);
    y += 56;
  }
  y += wide ? 24 : 40;
  if (wide) {
    const int half = (w - 2 * side - 20) / 2;
    sureButton->setGeometry(side, y, half, kResultButtonHeight);
    secondButton->setGeometry(w - side - half, y, half, kResultButtonHeight);
    return;
  }
  sureButton->setGeometry(side, y, w - 2 * side, kResultButtonHeight);
  secondButton->setGeometry(side, y + kResultButtonHeight + 20, w - 2 * side, kResultButtonHeight);
}

void ZQFaceImportResultPage::sureButtonClick() {
  if (auto *nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void ZQFaceImportResultPage::runSecondStep() {
  if (!continueFaceImportblock) return;
  // Kept while it runs: the handler may hand this page a new one.
  const std::function<void()> block = continueFaceImportblock;
  block();
  if (auto *nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---------------------------------------------------------------- success

ZQFaceImportSuccessViewController::ZQFaceImportSuccessViewController(QWidget *parent)
    : ZQFaceImportResultPage(true, parent) {}

void ZQFaceImportSuccessViewController::initViews() {
  ZQFaceImportResultPage::initViews();
  navigationTitle = navigationTitleLabel;
  continueAddButton = secondButton;
  continueAddButton->setObjectName("continueAddButton");
  navigationBar()->backButton->disconnect();
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { backControllerButtonClick(); });
}

void ZQFaceImportSuccessViewController::loadData() {
  ZQFaceImportResultPage::loadData();
  navigationTitle->setText(QString::fromStdString(titleString));
}

void ZQFaceImportSuccessViewController::backControllerButtonClick() {
  if (auto *nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

// ---------------------------------------------------------------- failure

ZQFaceImportFailViewController::ZQFaceImportFailViewController(QWidget *parent)
    : ZQFaceImportResultPage(false, parent) {}

void ZQFaceImportFailViewController::initViews() {
  ZQFaceImportResultPage::initViews();
  navigationLable = navigationTitleLabel;
  // The page has no way back but its two buttons.
  navigationBar()->backButton->hide();
  reImportButton = secondButton;
  reImportButton->setObjectName("reImportButton");
  errorLable = new QLabel(this);
  errorLable->setObjectName("errorLable");
  errorLable->setAlignment(Qt::AlignCenter);
  errorLable->setWordWrap(true);
  errorLable->setFont(systemFontOfSize(15));
  QPalette palette = errorLable->palette();
  palette.setColor(QPalette::WindowText, ZQKitStyle::colour(ZQKitPalette::kSecondaryText));
  errorLable->setPalette(palette);
}

void ZQFaceImportFailViewController::loadData() {
  ZQFaceImportResultPage::loadData();
  navigationLable->setText(QString::fromStdString(titleString));
  errorLable->setText(
      QString::fromStdString(app::ZQCodeManager::zEzeImportFaceOrCarErrorByCode(errorCode)));
}
