/*
 * Builds the header and the row of the stream sheet and places their parts by hand, without Qt
 * layouts. The header's children sit on one button and let the mouse through to it. The row has
 * two ways to be chosen, its check button and its own surface, and both end in the same delegate
 * call with the stored index path. Text colour and check mark are separate states of a row.
 */
#include "app/live/screens/zq_stream_define_views.h"

#include <QMouseEvent>

#include "app/alarm/screens/zq_alarm_pictures.h"
#include "app/kit/screens/zq_kit_view_support.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

const char *const ZQStreamDefineTableViewCell::kReuseIdentifier = "streamDefineCellIdentifier";

namespace {

QFont defineSheetFont() {
  QFont font;
  font.setPixelSize(ZQKitPalette::kButtonSize);
  return font;
}

// The check mark of the chosen row: a tick in the app's blue, nothing else.
QPixmap defineCheckPicture(bool checked) {
  if (checked)
    return ZQKitPictures::icon(ZQKitIcon::kStreamTick, {22, 22},
                               ZQKitStyle::colour(ZQKitPalette::kBrightBlue));
  // The unchecked picture is as large as the tick but fully transparent, so the button keeps an
  // icon in both states.
  QPixmap picture(22, 22);
  picture.fill(Qt::transparent);
  return picture;
}

}  // namespace

ZQStreamDefineHeadView::ZQStreamDefineHeadView(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
  setGeometry(frame);
  setAttribute(Qt::WA_StyledBackground);
  button = new QPushButton(this);
  button->setFlat(true);
  zqSetRole(button, "plainButton");
  button->setGeometry(0, 0, frame.width(), frame.height());
  const int w = frame.width(), h = frame.height();
  leftLabel = new QLabel(button);
  leftLabel->setGeometry(15, 0, std::max(0, w - 180), h);
  leftLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  leftLabel->setWordWrap(true);
  rightLabel = new QLabel(button);
  rightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QLabel *label : {leftLabel, rightLabel}) {
    label->setFont(defineSheetFont());
    zqSetRole(label, "listTextClear");
  }
  imageView = new QLabel(button);
  lineImageView = new QLabel(button);
  lineImageView->setGeometry(0, h - 1, zqkit::screenSize().width(), 1);
  lineImageView->setPixmap(zqAlarmPicture("share_line", lineImageView->size()));
  // Without this the labels, lying over the button, would be the first to get the mouse.
  for (QLabel *view : {leftLabel, rightLabel, imageView, lineImageView})
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A hidden widget gets its resize event only when shown, so the handler is called directly to
  // place the value and the arrow now. It ignores its argument, hence the null, but needs the
  // button, labels and line to exist already.
  resizeEvent(nullptr);
  setArrowOpen(false);
}

void ZQStreamDefineHeadView::setArrowOpen(bool open) {
  if (!imageView) return;
  const QString name = open ? "unfold_two" : "fold_two";
  // The pixmap does not carry its name, so the property keeps it readable on the label.
  imageView->setProperty("imageName", name);
  imageView->setPixmap(zqAlarmPicture(name, QSize(25, 25)));
}

void ZQStreamDefineHeadView::removeArrow() {
  // Deleting the label also takes it out of its parent. The null pointer is what makes later
  // resizes and setArrowOpen skip the arrow.
  delete imageView;
  imageView = nullptr;
}

void ZQStreamDefineHeadView::resizeEvent(QResizeEvent *) {
  const int w = width(), h = height();
  button->setGeometry(0, 0, w, h);
  // At a width of 375 the value spans 205 to 325 and the arrow 335 to 360, which leaves 10 between
  // them.
  rightLabel->setGeometry(w - 170, 0, 120, h);
  if (imageView) imageView->setGeometry(w - 40, (h - 25) / 2, 25, 25);
  // The table gives the header its own height; the line stays at its foot
  // (a view here clips what lies outside it).
  lineImageView->move(0, h - 1);
}

ZQStreamDefineTableViewCell::ZQStreamDefineTableViewCell(QWidget *parent)
    : TableViewCell(kReuseIdentifier, parent) {
  setAttribute(Qt::WA_StyledBackground);
  contentView = new QWidget(this);
  contentView->setAttribute(Qt::WA_StyledBackground);
  detailLabel = new QLabel(contentView);
  detailLabel->setFont(defineSheetFont());
  zqSetRole(detailLabel, "listTextClear");
  detailLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  checkImageButton = new QPushButton(contentView);
  checkImageButton->setCheckable(true);
  checkImageButton->setFlat(true);
  zqSetRole(checkImageButton, "plainButton");
  checkImageButton->setIconSize(QSize(22, 22));
  // The icon holds one picture for each check state, so setting the button checked or unchecked is
  // enough to swap them.
  QIcon icon;
  icon.addPixmap(defineCheckPicture(false), QIcon::Normal, QIcon::Off);
  icon.addPixmap(defineCheckPicture(true), QIcon::Normal, QIcon::On);
  checkImageButton->setIcon(icon);
  // Qt toggles a checkable button before it emits clicked, so the mark has already flipped when
  // the delegate is told.
  connect(checkImageButton, &QPushButton::clicked, this, [this] {
    if (delegate_) delegate_->selectCellWithIndexPath(path_);
  });
  resize(320, 44);
}

void ZQStreamDefineTableViewCell::setCellWithDelegate(ZQStreamDefineTableViewCellDelegate *delegate,
                                                      platform::ui::IndexPath indexPath,
                                                      const std::string &labelText) {
  // A plain pointer is kept, so the delegate must outlive the row or be replaced here; with null,
  // taps do nothing. The path is the one reported on a tap, so a reused row needs this call again.
  delegate_ = delegate;
  path_ = indexPath;
  detailLabel->setText(QString::fromStdString(labelText));
}

// Changes the text colour only; the check button's state is left as it is.
void ZQStreamDefineTableViewCell::setSelected(bool selected) {
  selected_ = selected;
  if (selected)
    detailLabel->setStyleSheet(ZQKitStyle::sheet("color: $brightBlue; background: transparent;"));
  else
    zqSetRole(detailLabel, "listTextClear");
}

void ZQStreamDefineTableViewCell::setContentBackground(const QString &hex) {
  contentView->setStyleSheet(QString("background-color: %1;").arg(hex));
  // A Qt style sheet also reaches child widgets, so the button's role is set again after the
  // parent's sheet.
  zqSetRole(checkImageButton, "plainButton");
}

void ZQStreamDefineTableViewCell::mouseReleaseEvent(QMouseEvent *event) {
  // Letting go outside the row cancels the choice. A click on the check button is handled by that
  // button and does not arrive here as well.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      delegate_)
    delegate_->selectCellWithIndexPath(path_);
}

void ZQStreamDefineTableViewCell::resizeEvent(QResizeEvent *) {
  const int w = width(), h = height();
  contentView->setGeometry(0, 0, w, h);
  // At 320 by 44 the text spans 30 to 260 and the button sits at 275, 7 from the top. Below a
  // width of 90 the text width stays at 0.
  detailLabel->setGeometry(30, 0, std::max(0, w - 90), h);
  checkImageButton->setGeometry(w - 45, (h - 30) / 2, 30, 30);
}
