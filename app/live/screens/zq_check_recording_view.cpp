#include "app/live/screens/zq_check_recording_view.h"

#include <QHBoxLayout>

#include "app/kit/screens/zq_kit_colors.h"

ZQCheckRecordingView *ZQCheckRecordingView::instanceView(QWidget *parent) {
  auto *view = new ZQCheckRecordingView(parent);
  view->initView();
  return view;
}

ZQCheckRecordingView::ZQCheckRecordingView(QWidget *parent)
    : QWidget(parent),
      titleLabel(new QLabel(this)),
      checkImageView(new QLabel(this)),
      checkRecordingBtn(new QPushButton(this)) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 6, 12, 6);
  // The picture and the title centred in the pill, as on the app's other
  // pill buttons.
  layout->addStretch(1);
  layout->addWidget(checkImageView);
  layout->addWidget(titleLabel);
  layout->addStretch(1);
  layout->addWidget(checkRecordingBtn);
}

void ZQCheckRecordingView::initView() {
  QPalette palette = titleLabel->palette();
  palette.setColor(QPalette::WindowText, themeColorWithName("navigation.backgroundcolor.portrait"));
  titleLabel->setPalette(palette);
  checkImageView->setPixmap(themeImageWithName("playback_2"));
  // A theme without the picture leaves no empty room beside the title, which
  // would push it off the pill's middle.
  checkImageView->setVisible(!checkImageView->pixmap().isNull());
}
