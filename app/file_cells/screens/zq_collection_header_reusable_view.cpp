#include "app/file_cells/screens/zq_collection_header_reusable_view.h"

// ------------------------------------------------------------ section header

ZQCollectionHeaderReusableView::ZQCollectionHeaderReusableView(QWidget *parent)
    : QWidget(parent), timeLabel(new QLabel(this)) {
  setObjectName("ZQCollectionHeaderReusableView");
  timeLabel->setObjectName("timeLabel");
  timeLabel->setStyleSheet("color: #333333; font-size: 14px;");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("ZQCollectionHeaderReusableView { background: #f2f2f2; }");
}

void ZQCollectionHeaderReusableView::resizeEvent(QResizeEvent *) {
  timeLabel->setGeometry(12, 0, std::max(0, width() - 24), height());
}
