// The segment overview's views (the layouts panel places them).

#include <QFont>
#include <QLabel>

#include "app/kit/screens/zq_base_navigation_button.h"
#include "app/kit/screens/zq_base_navigation_item_view.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/panes/screens/zq_live_pane_grid.h"
#include "app/kit/screens/zq_toast_view.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/segments/zq_section_recording_view_controller.h"
#include "app/playback/zq_section_overview_layout.h"

using Overview = ZQSectionRecordingViewController;

namespace {

void setPixelFont(QWidget *view, int pixels, bool bold = false) {
  QFont font = view->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  view->setFont(font);
}

}  // namespace

// ------------------------------------------------------------- the views

void Overview::initMainView() {
  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  const auto barButton = [this](const char *name, const char *image) {
    auto *button = new ZQBaseNavigationMenuButton(headView);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    zqRecordSetButtonImage(button, ZQControlState::Normal, image);
    return button;
  };
  leftBarButton = barButton("leftBarButton", "return");
  connect(leftBarButton, &QPushButton::clicked, this,
          [this] { onLeftBarBackButtonClick(leftBarButton); });
  rightBarButton = barButton("rightBarButton", "close");
  connect(rightBarButton, &QPushButton::clicked, this,
          [this] { onRightBarButtonClick(rightBarButton); });
  rightBarButton->hide();
  titleLabel = new QLabel(headView);
  titleLabel->setObjectName("titleLabel");
  setPixelFont(titleLabel, 16, true);
  titleLabel->setAlignment(Qt::AlignCenter);
  zqSetRole(titleLabel, "onDark");
  if (entries_.recordCellBean && entries_.recordCellBean->channelInfo)
    titleLabel->setText(QString::fromStdString(
        entries_.recordCellBean->channelInfo->channelDetailInfo()->channelName()));

  bgCollectionView = new QWidget(this);
  bgCollectionView->setObjectName("bgCollectionView");
  zq_live_layout::setViewColor(bgCollectionView, ZQKitStyle::colour(ZQKitPalette::kBackground));
  bgCollectionView->stackUnder(headView);
  collectionView = new ZQLivePaneGrid(this);
  collectionView->setObjectName("collectionView");
  zqSetRole(collectionView, "paneGrid");
  zq_live_layout::setViewColor(collectionView->widget(),
                               ZQKitStyle::colour(ZQKitPalette::kPaneGrid));
  collectionView->setScrollEnabled(false);
  collectionView->numberOfItems = [this] { return grid_->numberOfItemsInSection(); };
  collectionView->sizeForItem = [this](int64_t item) {
    return grid_->sizeForItemAtIndexPath(item);
  };
  collectionView->columnsAndRows = [this] {
    const int d = zq_playback::zqSectionOverviewGridDivisor(cut_->segments().size());
    return QSize(d, d);
  };
  collectionView->configureCell = [this](ZQLiveCollectionViewCell *cell, int64_t item) {
    grid_->configureCell(cell, item);
  };
  collectionView->stackUnder(headView);

  count_->makeViews(this);

  range_->makeViews(this);

  tabBar_->makeViews(this);

  // Turned, the strip, the count column, the segment buttons and the range
  // bar lie over the panes: each pane's date stands clear of them while
  // they show, above the strip's hour labels and beside the count buttons.
  for (QWidget *over :
       {strip_->timeBgView(), count_->countView(), tabBar_->bottomTabBar, range_->rangeView()})
    collectionView->keepTitlesClearOf(over);
}

ZQToastView *Overview::toastView() {
  if (!toastView_) {
    toastView_ = ZQToastView::instanceView(this);
    toastView_->setObjectName("toastView");
    toastView_->setAlpha(0);
  }
  return toastView_;
}
