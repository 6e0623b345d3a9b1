#include "app/share/screens/zq_share_record_views.h"

#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/ui/screen_metrics.h"

namespace {

// The check box's look: the theme's pictures when there are any, else a
// drawn box.
void styleShareRecordBox(QPushButton *box) {
  box->setCheckable(true);
  box->setFixedSize(22, 22);
  box->setStyleSheet(ZQKitStyle::sheet(
      "QPushButton { border: 1px solid $arrowGrey; border-radius: 11px; background: $white; }"
      "QPushButton:checked { background: $accent; border-color: $accent; }"
      "QPushButton[partly=\"true\"] { background: $accentPale; border-color: $accent; }"));
}

int shareRecordTitleWidth(const QString &text, int maxWidth) {
  QFont font;
  font.setPixelSize(ZQKitPalette::kCaptionSize);
  return std::min(maxWidth,
                  static_cast<int>(std::ceil(QFontMetrics(font).horizontalAdvance(text))));
}

}  // namespace

int zqShareRecordSideInset() {
  using platform::ui::ScreenMetrics;
  const auto mode = ScreenMetrics::modePixelSize();
  const bool notched = mode && zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  return notched && ScreenMetrics::isLandscape(ScreenMetrics::statusBarOrientation()) ? 51 : 7;
}

ZQShareRecordSecHearderView::ZQShareRecordSecHearderView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQShareRecordSecHearderView");
  shareSelectAllBtn = new QPushButton(this);
  shareSelectAllBtn->setObjectName("shareSelectAllBtn");
  styleShareRecordBox(shareSelectAllBtn);
  connect(shareSelectAllBtn, &QPushButton::clicked, this, [this] {
    // The click has flipped the box already; the delegate decides.
    shareSelectAllBtn->setChecked(!shareSelectAllBtn->isChecked());
    onSecInfoSelectedAllBtnClicked();
  });
  shareRecordSecNameLabel = new QLabel(this);
  shareRecordSecNameLabel->setObjectName("shareRecordSecNameLabel");
  shareRecordSecNameLabel->setStyleSheet(
      ZQKitStyle::sheet("color: $listText; font-size: $detailSize; font-weight: bold;"));
  setIsEditModel(false);
}

void ZQShareRecordSecHearderView::setIsEditModel(bool edit) {
  isEditModel_ = edit;
  shareSelectAllBtn->setHidden(!edit);
  updateFrame();
}

void ZQShareRecordSecHearderView::setSecViewSelectedBtnStatus(unsigned status) {
  if (status > 2) return;
  shareSelectAllBtn->setProperty("partly", status == 1);
  shareSelectAllBtn->setChecked(status == 2);
  shareSelectAllBtn->style()->unpolish(shareSelectAllBtn);
  shareSelectAllBtn->style()->polish(shareSelectAllBtn);
}

void ZQShareRecordSecHearderView::onSecInfoSelectedAllBtnClicked() {
  if (!delegate) return;
  shareSelectAllBtn->setChecked(!shareSelectAllBtn->isChecked());
  delegate(section, shareSelectAllBtn->isChecked());
}

void ZQShareRecordSecHearderView::resizeEvent(QResizeEvent *) { updateFrame(); }

void ZQShareRecordSecHearderView::updateFrame() {
  const int left = zqShareRecordSideInset();
  const int right = zqShareRecordSideInset();
  int x = left + 8;
  shareSelectAllBtn->move(x, (height() - 22) / 2);
  if (isEditModel_) x += 30;
  shareRecordSecNameLabel->setGeometry(x, 0, std::max(0, width() - x - right), height());
}

ZQShareTableViewCell::ZQShareTableViewCell(const QString &identifier)
    : platform::ui::TableViewCell(identifier) {
  setObjectName("ZQShareTableViewCell");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQShareTableViewCell { background: $white; }"
                        "QLabel { color: $listText; font-size: $captionSize; }"));
  shareSelectBtn = new QPushButton(this);
  shareSelectBtn->setObjectName("shareSelectBtn");
  styleShareRecordBox(shareSelectBtn);
  connect(shareSelectBtn, &QPushButton::clicked, this, [this] {
    shareSelectBtn->setChecked(!shareSelectBtn->isChecked());
    onSeleteButtonClick();
  });
  auto label = [this](const char *name) {
    auto *l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  accountInfoLabel = label("accountInfoLabel");
  accountInfoLabel->setStyleSheet(ZQKitStyle::sheet("font-size: $detailSize; color: $darkText;"));
  permissionTitleLabel = label("permissionTitleLabel");
  permissionLabel = label("permissionLabel");
  timeTitleLabel = label("timeTitleLabel");
  timeLabel = label("timeLabel");
}

void ZQShareTableViewCell::setCellWithCellInfo(const ZQShareRecordCellInfoBean &row,
                                               platform::ui::IndexPath path, bool edit) {
  indexPath = path;
  isEdit = edit;
  shareSelectBtn->setHidden(!edit);
  shareSelectBtn->setChecked(row.isSelected);
  accountInfoLabel->setText(QString::fromStdString(row.cloudAccountDetail()));
  permissionTitleLabel->setText(QString("%1:").arg(localizedText("权限")));
  permissionLabel->setText(QString::fromStdString(row.permission));
  timeTitleLabel->setText(QString("%1:").arg(localizedText("有效期")));
  timeLabel->setText(QString::fromStdString(row.expiredTime));
  updateFrame();
}

void ZQShareTableViewCell::onSeleteButtonClick() {
  if (!selectDelegate) return;
  shareSelectBtn->setChecked(!shareSelectBtn->isChecked());
  selectDelegate(indexPath, shareSelectBtn->isChecked());
}

void ZQShareTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  updateFrame();
}

void ZQShareTableViewCell::updateFrame() {
  const int left = zqShareRecordSideInset() + 8;
  const int right = zqShareRecordSideInset() + 8;
  int x = left;
  shareSelectBtn->move(x, (height() - 22) / 2);
  if (isEdit) x += 30;
  const int w = std::max(0, width() - x - right);
  accountInfoLabel->setGeometry(x, 6, w, 22);
  const int permW = shareRecordTitleWidth(permissionTitleLabel->text(), 72);
  const int timeW = shareRecordTitleWidth(timeTitleLabel->text(), 71);
  permissionTitleLabel->setGeometry(x, 30, permW, 20);
  permissionLabel->setGeometry(x + permW + 4, 30, std::max(0, w - permW - 4), 20);
  timeTitleLabel->setGeometry(x, 52, timeW, 20);
  timeLabel->setGeometry(x + timeW + 4, 52, std::max(0, w - timeW - 4), 20);
}
