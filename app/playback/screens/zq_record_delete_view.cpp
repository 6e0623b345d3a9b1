/*
 * Paints a bar and the picture in its middle in one of two looks, open or closed, both taken from
 * zqRecordDeleteLook. Either switch ends in setDeleteImageName, which changes colour and picture
 * together. The label is made on first use, and the constructor asks for it at once, so a new view
 * starts closed.
 */
#include "app/playback/screens/zq_record_delete_view.h"

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/panes/screens/zq_live_layout_support.h"
#include "app/playback/widgets/zq_record_bar_pictures.h"
#include "app/playback/zq_record_bars_layout.h"

ZQRecordDeleteView::ZQRecordDeleteView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQRecordDeleteView");
  deleteImageView();
}

QLabel *ZQRecordDeleteView::deleteImageView() {
  if (!deleteImageView_) {
    deleteImageView_ = new QLabel(this);
    deleteImageView_->setObjectName("deleteImageView");
    deleteImageView_->setAlignment(Qt::AlignCenter);
    deleteImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    deleteImageView_->setGeometry(
        zq_live_layout::toRect(zq_playback::zqRecordDeleteImageFrame(width(), height())));
    // Must follow the assignment of deleteImageView_: the closed look comes back through
    // deleteImageView(), which would otherwise build labels without end.
    dushbinCloseView();
  }
  return deleteImageView_;
}

void ZQRecordDeleteView::updateFrame(const QRect &frame) {
  // Resized first, because the label's frame is computed from the new width() and height().
  setGeometry(frame);
  deleteImageView()->setGeometry(
      zq_live_layout::toRect(zq_playback::zqRecordDeleteImageFrame(width(), height())));
}

void ZQRecordDeleteView::dushbinOpenView() {
  const auto look = zq_playback::zqRecordDeleteLook(true);
  setDeleteImageName(look.image, ZQKitStyle::colour(look.background));
}

void ZQRecordDeleteView::dushbinCloseView() {
  const auto look = zq_playback::zqRecordDeleteLook(false);
  setDeleteImageName(look.image, ZQKitStyle::colour(look.background));
}

void ZQRecordDeleteView::setDeleteImageName(const QString &imageName,
                                            const QColor &deleteViewBackgroundColor) {
  zq_live_layout::setViewColor(this, deleteViewBackgroundColor);
  QLabel *image = deleteImageView();
  image->setProperty("image", imageName);
  QPixmap picture = ::imageNamed(imageName);
  // A name that yields no picture falls back to the record bar's, asked for at 36 x 36.
  if (picture.isNull()) picture = zqRecordBarPicture(imageName.toStdString(), QSize(36, 36));
  image->setPixmap(picture);
}
