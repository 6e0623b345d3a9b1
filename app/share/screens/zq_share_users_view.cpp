/*
 * Builds the list of accounts shared with before and turns its taps into delegate calls. Each
 * button goes through a state object, rowState in a row and state in the panel, and the callbacks
 * that the constructors install on it finish the work: they call the delegate if there is one, and
 * OK and cancel first update the panel's visibility. The delegate is looked up at the tap, so an
 * owner may set it after construction. Frames are computed by hand, in the row's resizeEvent and
 * the panel's updateInsideView.
 */
#include "app/share/screens/zq_share_users_view.h"

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"

namespace {

constexpr int kShareUsersRowHeight = 44;
// Height of the cancel and OK buttons, and so also what the table leaves free below itself.
constexpr int kShareUsersBarHeight = 44;
constexpr int kShareUsersBoxSide = 20;

// The bundle picture, or a drawn box (ticked when chosen) when there is none.
QPixmap shareUsersBox(bool chosen) {
  QPixmap bundled = imageNamed(chosen ? "share_user_select" : "share_user_unselect");
  if (!bundled.isNull()) return bundled;
  const QColor theme = themeColorWithName("navigation.backgroundcolor.portrait");
  return ZQKitPictures::icon(chosen ? ZQKitIcon::kUserTicked : ZQKitIcon::kUserBox,
                             QSize(kShareUsersBoxSide, kShareUsersBoxSide),
                             chosen ? theme : ZQKitStyle::colour(ZQKitPalette::kUnchecked));
}

// The $ names belong to ZQKitStyle::sheet, so the text passes through it first and the colour
// replaces %1 afterwards.
QString plainButtonStyle(const QString &colour) {
  return ZQKitStyle::sheet(
             "QPushButton { border: none; background: transparent; color: %1;"
             " font-size: $bodySize; } QPushButton:pressed { background: $border; }")
      .arg(colour);
}

}  // namespace

// ------------------------------------------------------------------- the row

ZQShareUsersTableViewCell::ZQShareUsersTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell(kReuseIdentifier, parent) {
  setObjectName("ZQShareUsersTableViewCell");
  shareUsersLabel = new QLabel(this);
  shareUsersLabel->setObjectName("shareUsersLabel");
  shareUsersLabel->setFont(systemFontOfSize(14));
  zqSetRole(shareUsersLabel, "listText");

  selectButton = new QPushButton(this);
  selectButton->setObjectName("selectButton");
  selectButton->setCheckable(true);
  zqSetRole(selectButton, "bare");
  // Both pictures sit in one icon, so Qt picks the ticked one from the button's checked state and
  // setChecked alone keeps the box right.
  QIcon box;
  box.addPixmap(shareUsersBox(false), QIcon::Normal, QIcon::Off);
  box.addPixmap(shareUsersBox(true), QIcon::Normal, QIcon::On);
  selectButton->setIcon(box);
  selectButton->setIconSize(QSize(kShareUsersBoxSide, kShareUsersBoxSide));
  // A tap flips the checkable box before clicked() reports its new state.
  connect(selectButton, &QPushButton::clicked, this, &ZQShareUsersTableViewCell::onSelectButton);
  // The index is ignored: the delegate gets the cell itself and can read its row.
  rowState.selectShareUsersForCell = [this](std::size_t, bool isSave) {
    if (delegate) delegate->selectShareUsersForCell(this, isSave);
  };
  rowState.deleteShareUsersForCell = [this](std::size_t) {
    if (delegate) delegate->deleteShareUsersForCell(this);
  };

  deleteButton = new QPushButton(localizedText("删除"), this);
  deleteButton->setObjectName("deleteButton");
  deleteButton->setStyleSheet(plainButtonStyle(ZQKitStyle::hex(ZQKitPalette::kRemoveRed)));
  deleteButton->setFont(systemFontOfSize(13));
  connect(deleteButton, &QPushButton::clicked, this, &ZQShareUsersTableViewCell::onDeleteButton);
}

void ZQShareUsersTableViewCell::onSelectButton() {
  // The checkable box has toggled already; the state flips it from before.
  bool selected = !selectButton->isChecked();
  // row is text, and toULongLong gives 0 when it is empty or not a number.
  rowState.selectButton(row.toULongLong(), selected);
  selectButton->setChecked(selected);
}

void ZQShareUsersTableViewCell::onDeleteButton() { rowState.deleteButton(row.toULongLong()); }

void ZQShareUsersTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  // At 290 wide the box runs from 10 to 46, the account from 50 to 226 and delete from 230 to 284.
  // Below 114 the label's width would be negative, so it stops at 0.
  const int h = height();
  selectButton->setGeometry(10, 0, 36, h);
  deleteButton->setGeometry(width() - 60, 0, 54, h);
  shareUsersLabel->setGeometry(50, 0, std::max(0, width() - 50 - 64), h);
}

// ----------------------------------------------------------------- the panel

ZQShareUsersView::ZQShareUsersView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQShareUsersView");
  shareView = new QWidget(this);
  shareView->setObjectName("shareView");
  shareView->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(shareView, "shareCard");

  tableTitleLabel = new QLabel(localizedText(ZQShareUsersPanelState::kTitleKey), shareView);
  tableTitleLabel->setObjectName("tableTitleLabel");
  tableTitleLabel->setAlignment(Qt::AlignCenter);
  tableTitleLabel->setFont(systemFontOfSize(16, true));
  zqSetRole(tableTitleLabel, "listText");

  deleteAllButton = new QPushButton(localizedText("清空"), shareView);
  deleteAllButton->setObjectName("deleteAllButton");
  deleteAllButton->setStyleSheet(plainButtonStyle(ZQKitStyle::hex(ZQKitPalette::kMutedText)));
  connect(deleteAllButton, &QPushButton::clicked, this, &ZQShareUsersView::deleteAllButtonClicked);

  shareUsersTableView = new platform::ui::TableView(shareView);
  shareUsersTableView->setObjectName("shareUsersTableView");
  shareUsersTableView->setRowHeight(kShareUsersRowHeight);
  shareUsersTableView->setFrameShape(QFrame::NoFrame);
  shareUsersTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  cancelButton = new QPushButton(localizedText(ZQShareUsersPanelState::kCancelKey), shareView);
  cancelButton->setObjectName("cancelButton");
  // The borders come in a later rule of equal weight, which wins over the border: none of
  // plainButtonStyle.
  cancelButton->setStyleSheet(plainButtonStyle(ZQKitStyle::hex(ZQKitPalette::kSecondaryText)) +
                              ZQKitStyle::sheet("QPushButton { border-top: 1px solid $paleBlue;"
                                                " border-right: 1px solid $paleBlue; }"));
  connect(cancelButton, &QPushButton::clicked, this, &ZQShareUsersView::cancelButtonClicked);

  suerButton = new QPushButton(localizedText(ZQShareUsersPanelState::kSureKey), shareView);
  suerButton->setObjectName("suerButton");
  suerButton->setStyleSheet(
      plainButtonStyle(themeColorWithName("navigation.backgroundcolor.portrait").name()) +
      ZQKitStyle::sheet("QPushButton { border-top: 1px solid $paleBlue; }"));
  connect(suerButton, &QPushButton::clicked, this, &ZQShareUsersView::sureButtonClicked);
  // The panel hides itself before it tells the delegate.
  state.sureShareUser = [this] {
    // Uses hidden as the state left it, so the state has to set it before it calls back.
    setVisible(!state.hidden);
    if (delegate) delegate->sureShareUser();
  };
  state.cancelShareUser = [this] {
    setVisible(!state.hidden);
    if (delegate) delegate->cancelShareUser();
  };
  // Visibility is left alone here: after clear-all the panel stays up until its owner hides it.
  state.deleteAllShareUser = [this] {
    if (delegate) delegate->deleteAllShareUser();
  };
  // Gives the children their frames at once, from the default size at 0, 0, without waiting for a
  // resize.
  updateInsideView();
}

// Call this after changing any insideView field: they are plain ints that nothing watches. At 290
// x 320 the title takes the top 48, the table the next 228 and the buttons the last 44, from 276
// down.
void ZQShareUsersView::updateInsideView() {
  const int w = insideViewWidthConstraint;
  const int h = insideViewHeightConstraint;
  shareView->setGeometry(insideViewLeftConstraint, insideViewTopConstraint, w, h);
  tableTitleLabel->setGeometry(60, 0, w - 120, 48);
  deleteAllButton->setGeometry(w - 60, 0, 56, 48);
  shareUsersTableView->setGeometry(0, 48, w, std::max(0, h - 48 - kShareUsersBarHeight));
  cancelButton->setGeometry(0, h - kShareUsersBarHeight, w / 2, kShareUsersBarHeight);
  // Takes what w / 2 leaves over, so an odd width shows no gap: 291 gives 145 and 146.
  suerButton->setGeometry(w / 2, h - kShareUsersBarHeight, w - w / 2, kShareUsersBarHeight);
}

void ZQShareUsersView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  updateInsideView();
}

void ZQShareUsersView::sureButtonClicked() { state.sureButtonClicked(); }

void ZQShareUsersView::cancelButtonClicked() { state.cancelButtonClicked(); }

void ZQShareUsersView::deleteAllButtonClicked() { state.deleteAllButtonClicked(); }
