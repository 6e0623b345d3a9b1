/*
 * Shows a list of texts with one ticked and reports the row the user picks, then leaves the
 * screen. openWith() fills in the title, texts and choice, initData() corrects the choice,
 * initViews() builds the table and initListener() connects it, so openWith() has to come before
 * the views are built. A tap on a row and a tap on its button both end in report().
 */
#include "app/kit/screens/zq_base_select_view_controller.h"

#include "platform/foundation/logger.h"

ZQBaseSelectViewController::ZQBaseSelectViewController(QWidget *parent)
    : ZQBaseViewController(parent) {
  // The selector names the class, so the white background does not spread to the child widgets.
  setStyleSheet("ZQBaseSelectViewController { background: white; }");
}

void ZQBaseSelectViewController::openWith(const ZQBaseSelectInput &input) {
  navigationTitle = QString::fromStdString(input.title);
  // Emptied first, so a second call replaces the texts instead of adding to them.
  stringList.clear();
  for (const std::string &text : input.texts) stringList << QString::fromStdString(text);
  selectedIndex = input.selectedIndex;
}

void ZQBaseSelectViewController::initData() {
  ZQBaseViewController::initData();
  // With three texts the valid choices are 0 to 2, so -1 and 3 both become 0. An empty list also
  // ends at 0, but then there are no rows to tick.
  if (selectedIndex < 0 || selectedIndex >= stringList.size()) {
    APP_LOG_INFO("Select subscript to cross border");
    selectedIndex = 0;
  }
}

void ZQBaseSelectViewController::initViews() {
  ZQBaseViewController::initViews();
  installNavigationBar();
  tableView = new platform::ui::TableView(this);
  tableView->setObjectName("tableView");
  tableView->setFrameShape(QFrame::NoFrame);
  tableView->registerCell(UISelectedTableViewCell::kReuseIdentifier,
                          [] { return new UISelectedTableViewCell; });
  // An empty footer: no separators under the last row; separators and
  // margins from edge to edge.
  for (bool footer : {false, true}) {
    // The first pass makes the header and the second the footer; each needs a widget of its own.
    auto *empty = new QWidget;
    empty->setFixedHeight(0);
    footer ? tableView->setTableFooterView(empty) : tableView->setTableHeaderView(empty);
  }
  tableView->setSeparatorInset(QMargins());
  navigationTitleLabel->setText(navigationTitle);
}

void ZQBaseSelectViewController::initListener() {
  ZQBaseViewController::initListener();
  // Needs the table that initViews() makes.
  tableView->setDelegate(this);
  tableView->setDataSource(this);
}

int ZQBaseSelectViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(stringList.size());
}

platform::ui::TableViewCell *ZQBaseSelectViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  // The cast relies on initViews() having registered this cell class under the same identifier.
  auto *cell = static_cast<UISelectedTableViewCell *>(
      table->dequeueReusableCell(UISelectedTableViewCell::kReuseIdentifier));
  cell->setLayoutMargins(QMargins(15, 0, 15, 0));
  // A reused cell still carries another row's state, so text, path, delegate and tick are all set
  // every time. value() gives an empty text for a row out of range instead of failing.
  cell->titleLable()->setText(stringList.value(indexPath.row));
  cell->setIndexPath(indexPath);
  cell->setDelegate(this);
  cell->showButton()->setChecked(indexPath.row == selectedIndex);
  return cell;
}

void ZQBaseSelectViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                         platform::ui::IndexPath indexPath) {
  APP_LOG_INFO("");
  report(indexPath.row);
}

void ZQBaseSelectViewController::selectTableViewCellAlarmWithIndexPath(
    platform::ui::IndexPath indexPath) {
  report(indexPath.row);
}

// Works without a delegate, and without a navigation stack, in which case the screen stays where
// it is.
void ZQBaseSelectViewController::report(int row) {
  // The choice is told before the screen starts to leave.
  if (delegate) delegate->didSelectRow(row);
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQBaseSelectViewController::viewDidLayoutSubviews() {
  // When there are no metrics, the values from the previous layout stay in use.
  if (auto metrics = currentNavigationBarMetrics(this)) {
    navigtionHightConstraint = metrics->height;
    leftBarBtnLeftConstrait = metrics->sideInset;
    rightSpace = metrics->sideInset;
  }
  if (ZQBaseNavigationBar *bar = navigationBar())
    bar->setMetrics(navigtionHightConstraint, leftBarBtnLeftConstrait, rightSpace);
  ZQBaseViewController::viewDidLayoutSubviews();
  // A layout pass can come before initViews() has made the table.
  if (tableView) {
    // The table fills what the bar and side insets leave: a width of 390 with 10 on each side
    // gives 370. The lower limit of 0 keeps a very small window from producing a negative size.
    tableView->setGeometry(leftBarBtnLeftConstrait, navigtionHightConstraint,
                           std::max(0, width() - leftBarBtnLeftConstrait - rightSpace),
                           std::max(0, height() - navigtionHightConstraint));
  }
}
