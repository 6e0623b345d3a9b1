// The PTZ area's widgets: the preset list's rows and the live tab bar, with
// their shots ("live.presets_row", "live.tab_bar"). The PTZ touch view has
// no shot of its own: it is drawn over a pane, which comes with the pane
// view.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/live/shots/live_shots.h"
#include "app/live/screens/zq_animation_tab_bar_view.h"
#include "app/live/screens/zq_ptz_presets_table_cell.h"
#include "platform/ui/registry.h"

namespace {

using platform::ui::Shot;
using platform::ui::ShotRegistry;

QLabel *ptzShotCaption(const char *text) {
  auto *caption = new QLabel(QString::fromUtf8(text));
  caption->setStyleSheet("color: #888888; font-size: 12px; padding: 8px 15px 4px 15px;");
  return caption;
}

// Preset rows as the list shows them: deleting, then in selection mode with
// one row ticked.
QWidget *presetsRowShot() {
  auto *page = new QWidget;
  page->setStyleSheet("background: white;");
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const ZQChannelPTZInfo presets[] = {{1, "大门"}, {2, "Parking lot"}, {3, "预置位003"}};
  for (bool edit : {false, true}) {
    layout->addWidget(ptzShotCaption(edit ? "选择" : "预置位"));
    for (const ZQChannelPTZInfo &preset : presets) {
      auto *row = new ZQPtzPresetsTableCell;
      row->setPtzInfoBean(preset);
      row->setCellWithDelegate(nullptr, edit);
      if (edit && preset.ID == 2) row->ptzSelectButtonClick();
      row->setFixedHeight(48);
      layout->addWidget(row);
    }
  }
  layout->addStretch(1);
  return page;
}

// The bar 600 points wide in both orientations, PTZ on.
QWidget *tabBarShot() {
  auto *page = new QWidget;
  page->setStyleSheet("background: #f4f4f4;");
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (bool landscape : {false, true}) {
    layout->addWidget(ptzShotCaption(landscape ? "横屏" : "竖屏"));
    auto *holder = new QWidget;
    holder->setFixedSize(600, ZQAnimationTabBarView::kBarHeight);
    auto *bar =
        new ZQAnimationTabBarView(QRect(0, 0, 600, ZQAnimationTabBarView::kBarHeight), holder);
    bar->setStyleSheet("background: white;");
    bar->isLandScreen = landscape;
    bar->refreshWithFrame(QRect(0, 0, 600, ZQAnimationTabBarView::kBarHeight));
    bar->btnClick(bar->buttonWithTag(ZQAnimationTabBarView::Rules::kPtzTag));
    layout->addWidget(holder);
  }
  layout->addStretch(1);
  return page;
}

}  // namespace

void registerPtzShots() {
  ShotRegistry::add(Shot{"live.presets_row", presetsRowShot, QSize(375, 360)});
  ShotRegistry::add(Shot{"live.tab_bar", tabBarShot, QSize(600, 160)});
}
