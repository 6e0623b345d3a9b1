/*
 * Lays out one table row and turns its taps into delegate calls that carry the row's index path.
 * The select button fills the row, the label lies over it and the delete button sits on top at the
 * right edge. Until setCellWithDelegate has run there is no delegate, and taps do nothing.
 */
#include "app/account/screens/zq_user_info_view_cell.h"

#include <QHBoxLayout>

#include "app/account/screens/zq_account_form_screen.h"
#include "app/kit/screens/zq_kit_style.h"

ZQUserInfoViewCell::ZQUserInfoViewCell(QWidget *parent)
    : platform::ui::TableViewCell(kReuseIdentifier, parent) {
  selectButton = new QPushButton(this);
  selectButton->setObjectName("selectButton");
  selectButton->setFlat(true);
  accountLabel = new QLabel(this);
  accountLabel->setObjectName("accountLabel");
  // The label covers part of the select button; without this a tap on the text would not reach the
  // button.
  accountLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  deleteButton = new QPushButton(QStringLiteral("×"), this);
  deleteButton->setObjectName("deleteButton");
  deleteButton->setFlat(true);
  deleteButton->setFixedSize(44, 44);
  connect(deleteButton, &QPushButton::clicked, this, [this] { onDeleteButtonClick(); });
  connect(selectButton, &QPushButton::clicked, this, [this] { onSelectButtonClick(); });
}

void ZQUserInfoViewCell::setCellWithDelegate(QObject *delegate, platform::ui::IndexPath indexPath,
                                             const QString &labelText) {
  delegate_ = delegate;
  cellIndexPath = indexPath;
  accountLabel->setText(labelText);
  // The chosen look: one colour over the whole cell while pressed.
  selectButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { border: none; background: transparent; }"
                        "QPushButton:pressed { background: $background; }"));
}

ZQUserInfoViewCellDelegate *ZQUserInfoViewCell::delegate() const {
  // The result is null when the object is gone and also when it does not implement the interface,
  // so callers need one check.
  return dynamic_cast<ZQUserInfoViewCellDelegate *>(delegate_.data());
}

void ZQUserInfoViewCell::onDeleteButtonClick() {
  if (auto *d = delegate()) d->deleteCellWithIndexPath(cellIndexPath);
}

void ZQUserInfoViewCell::onSelectButtonClick() {
  if (auto *d = delegate()) d->selectCellWithIndexPath(cellIndexPath);
}

void ZQUserInfoViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  selectButton->setGeometry(rect());
  // The text gets what the margin and delete button leave: 331 of 390 pixels. A row narrower than
  // 59 gives 0, not a negative width.
  accountLabel->setGeometry(15, 0, std::max(0, width() - 15 - 44), height());
  deleteButton->move(width() - 44, (height() - 44) / 2);
  deleteButton->raise();
}
