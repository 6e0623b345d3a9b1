/*
 * Shows one line of text on a styled ground, the label following the header's width on each
 * resize.
 */
#include "app/file_cells/screens/zq_collection_header_reusable_view.h"
#include "app/kit/screens/zq_kit_style.h"

// ------------------------------------------------------------ section header

ZQCollectionHeaderReusableView::ZQCollectionHeaderReusableView(QWidget *parent)
    : QWidget(parent), timeLabel(new QLabel(this)) {
  setObjectName("ZQCollectionHeaderReusableView");
  timeLabel->setObjectName("timeLabel");
  zqSetRole(timeLabel, "detail");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQCollectionHeaderReusableView { background: $groundLight; }"));
}

void ZQCollectionHeaderReusableView::resizeEvent(QResizeEvent *) {
  // Leaves 12 pixels on either side: a width of 100 gives 76, and a width of 20 gives 0 instead of
  // -4.
  timeLabel->setGeometry(12, 0, std::max(0, width() - 24), height());
}
