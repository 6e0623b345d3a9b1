// The rights grid and the recent users panel alone: the grid of a whole
// device with PTZ and playback ticked, and the panel with three accounts,
// one chosen.
#include <QStringList>

#include "app/share/shots/share_shots.h"
#include "app/share/screens/zq_share_func_check_view.h"
#include "app/share/screens/zq_share_users_view.h"
#include "platform/ui/registry.h"

namespace {

// The box and the grid are children of the page, so whoever deletes the returned page frees them
// as well.
QWidget *rightsGridShot() {
  auto *page = new QWidget;
  page->setObjectName("shareRightsGridShot");
  page->setStyleSheet("#shareRightsGridShot { background: #F5F6FA; }");
  page->resize(375, 280);
  auto *box = new QWidget(page);
  box->setObjectName("funcSharePerTypeCheckBgView");
  // Lets the style sheet paint the box's background, including its round corners.
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet("#funcSharePerTypeCheckBgView { background: white; border-radius: 10px; }");
  // The box leaves 15 points on both sides: 15 + 345 + 15 = 375.
  box->setGeometry(15, 20, 345, 228);
  auto *grid = new ZQShareFuncCheckView(std::vector<int>{0, 1, 2, 3, 4}, box);
  // The grid takes its frames from the box's rectangle, so this has to come after setGeometry.
  grid->upadteFuncShareCheckSubViewsFrame(box->rect());
  // The flags are read by position; the ones stand at positions 0, 1 and 4.
  grid->setSubViewsCheckedStatusWithFuncSharePermissionStr("1;1;0;0;1;0");
  return page;
}

// Fills the picker's rows from a fixed list, the third row chosen.
class ShotShareUsersSource : public platform::ui::TableViewDataSource {
 public:
  // The row count follows this list and each row indexes it directly, so a new name is a new row.
  QStringList names{"alice@example.com", "13800001111", "王小明"};
  int numberOfRowsInSection(platform::ui::TableView *, int) override {
    return static_cast<int>(names.size());
  }
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath path) override {
    // The cast is unchecked. It relies on pickerShot registering a creator of this very cell type
    // under the same identifier.
    auto *cell = static_cast<ZQShareUsersTableViewCell *>(
        table->dequeueReusableCell(ZQShareUsersTableViewCell::kReuseIdentifier));
    cell->shareUsersLabel->setText(names[path.row]);
    cell->row = QString::number(path.row);
    // Set for every row, ticked or not, because a reused cell would keep its former tick.
    cell->selectButton->setChecked(path.row == 2);
    return cell;
  }
};

QWidget *pickerShot() {
  auto *page = new QWidget;
  page->setObjectName("sharePickerShot");
  page->setStyleSheet("#sharePickerShot { background: rgba(0, 0, 0, 128); }");
  page->resize(375, 667);
  auto *panel = ZQShareUsersView::initWithNib(page);
  panel->setGeometry(page->rect());
  // Centres a 290×320 panel by whole-number division: 347 / 2 gives 173 from the top, 85 / 2 gives
  // 42 from the left.
  panel->insideViewTopConstraint = (667 - 320) / 2;
  panel->insideViewLeftConstraint = (375 - 290) / 2;
  panel->updateInsideView();
  auto *source = new ShotShareUsersSource;
  // The source has no parent, so its life is tied to the page's; the table refers to it as long as
  // it is shown.
  QObject::connect(page, &QObject::destroyed, [source] { delete source; });
  // The creator must be known before reloadData asks the source for cells.
  panel->shareUsersTableView->registerCell(ZQShareUsersTableViewCell::kReuseIdentifier,
                                           [] { return new ZQShareUsersTableViewCell; });
  auto *footer = new QWidget;
  footer->setFixedHeight(0);
  panel->shareUsersTableView->setTableFooterView(footer);
  panel->shareUsersTableView->setSeparatorColor(Qt::transparent);
  panel->shareUsersTableView->setDataSource(source);
  panel->shareUsersTableView->reloadData();
  return page;
}

}  // namespace

void registerShareViewsShots() {
  using platform::ui::ShotRegistry;
  // The registered sizes repeat the resize calls in the two builders and must change with them.
  ShotRegistry::add({"share.device-rights-grid", [] { return rightsGridShot(); }, {375, 280}});
  ShotRegistry::add({"share.device-recent-users", [] { return pickerShot(); }, {375, 667}});
}
