// The segment overview's count chooser panel: the four and nine buttons,
// the line between them and the column's two looks.
#include "app/playback/segments/zq_section_count_panel.h"

#include <QPainterPath>
#include <QRegion>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/zq_section_overview_layout.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/logger.h"

using Count = ZQSectionCountPanel;
using zq_live_layout::toRect;

namespace {

// A count button: checkable, so that its selected look is the checked one.
QPushButton *countButton(QWidget *parent, const char *name, const char *key) {
  auto *button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFlat(true);
  button->setCheckable(true);
  button->setText(QString::fromStdString(platform::Localizer::localizedString(key)));
  return button;
}

// Normal, selected (the checked look) and disabled title colours, and the
// background, in one style sheet: a button's style owns all of them.
void countButtonLook(QPushButton *button, std::uint32_t normal, int pixels) {
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  const QString selected = theme.alpha() ? theme.name() : ZQKitStyle::hex(ZQKitPalette::kThemeBlue);
  button->setStyleSheet(ZQKitStyle::sheet("QPushButton { background: transparent; border: none;"
                                          " color: %1; font-size: %2px; }"
                                          "QPushButton:checked { color: %3; }"
                                          "QPushButton:disabled { color: $faint; }")
                            .arg(ZQKitStyle::hex(normal))
                            .arg(pixels)
                            .arg(selected));
}

}  // namespace

Count::ZQSectionCountPanel(QObject *parent) : QObject(parent) {}

void Count::makeViews(QWidget *parent) {
  sectionView = new QWidget(parent);
  sectionView->setObjectName("sectionView");
  screenButton_4 = countButton(sectionView, "screenButton_4", "四分段");
  connect(screenButton_4, &QPushButton::clicked, this,
          [this] { onScreen4ButtonClick(screenButton_4); });
  screenButton_9 = countButton(sectionView, "screenButton_9", "九分段");
  connect(screenButton_9, &QPushButton::clicked, this,
          [this] { onScreen9ButtonClick(screenButton_9); });
  segmentLine = new QWidget(sectionView);
  segmentLine->setObjectName("segmentLine");
  QColor line = ZQKitStyle::colour(ZQKitPalette::kFaint);
  line.setAlpha(128);
  zq_live_layout::setViewColor(segmentLine, line);
}

void Count::onScreen4ButtonClick(QPushButton *) {
  APP_LOG_INFO("four segments");
  if (peers_.cut->segmentCount() == 4) return;
  screenButton_9->setEnabled(false);
  peers_.levels->clickScreenButtonWithScreenNumberState(4);
}

void Count::onScreen9ButtonClick(QPushButton *) {
  APP_LOG_INFO("nine segments");
  if (peers_.cut->segmentCount() == 9) return;
  screenButton_4->setEnabled(false);
  peers_.levels->clickScreenButtonWithScreenNumberState(9);
}

void Count::updateButtonSelectedStatus() {
  screenButton_4->setChecked(false);
  screenButton_9->setChecked(false);
  QPushButton *chosen = peers_.cut->segmentCount() == 9 ? screenButton_9 : screenButton_4;
  chosen->setEnabled(true);
  chosen->setChecked(true);
}

QPushButton *Count::otherButton() const {
  return peers_.cut->segmentCount() == 4 ? screenButton_9 : screenButton_4;
}

void Count::setSectionSelectViewFrameWithIsPortrait(bool portrait) {
  const auto f = zq_playback::zqSectionOverviewFrames(zq_live_layout::profile(), portrait);
  sectionView->setGeometry(toRect(f.sectionView));
  screenButton_4->setGeometry(toRect(f.screen4));
  screenButton_9->setGeometry(toRect(f.screen9));
  segmentLine->setGeometry(toRect(f.segmentLine));
  segmentLine->setVisible(f.segmentLineShown);
  if (portrait) {
    sectionView->setStyleSheet("");
    zq_live_layout::setViewColor(sectionView, Qt::transparent);
    sectionView->clearMask();
    countButtonLook(screenButton_4, ZQKitPalette::kListText, 18);
    countButtonLook(screenButton_9, ZQKitPalette::kListText, 18);
    screenButton_4->setStyleSheet(screenButton_4->styleSheet() +
                                  "QPushButton { text-align: right; }");
    screenButton_9->setStyleSheet(screenButton_9->styleSheet() +
                                  "QPushButton { text-align: left; }");
  } else {
    zq_live_layout::setViewColor(
        sectionView, ZQKitStyle::colour(ZQKitPalette::kBlack, ZQKitPalette::kMaskAlpha));
    // The rounded right-hand corners of the count column.
    QPainterPath path;
    const QRectF r(0, 0, f.sectionView.width, f.sectionView.height);
    path.addRoundedRect(r, 5, 5);
    path.addRect(QRectF(0, 0, 5, r.height()));
    sectionView->setMask(QRegion(path.simplified().toFillPolygon().toPolygon()));
    countButtonLook(screenButton_4, ZQKitPalette::kWhite, 14);
    countButtonLook(screenButton_9, ZQKitPalette::kWhite, 14);
  }
  sectionView->show();
}
