#include "app/share/screens/zq_share_recent_users_panel.h"

#include <QPointer>

#include "app/kit/screens/zq_custom_alert_view.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/share/screens/zq_share_device_view_parts.h"
#include "app/share/zq_share_targets_model.h"

using namespace zqshareui;

ZQShareRecentUsersPanel::ZQShareRecentUsersPanel(QWidget *screen, ZQShareTargetsModel &targets,
                                                 std::unique_ptr<Host> host)
    : screen_(screen), targets_(targets), host_(std::move(host)) {
  shareUsersView = ZQShareUsersView::initWithNib(screen);
  shareUsersView->delegate = this;
  platform::ui::TableView *table = shareUsersView->shareUsersTableView;
  table->setSeparatorColor(Qt::transparent);
  table->registerCell(ZQShareUsersTableViewCell::kReuseIdentifier,
                      [] { return new ZQShareUsersTableViewCell; });
  table->setDataSource(this);
  table->setDelegate(this);
  zqSetRole(shareUsersView->shareView, "shareCard");
}

ZQShareRecentUsersPanel::~ZQShareRecentUsersPanel() {
  // The view is the screen's child and outlives the panel by a moment.
  shareUsersView->delegate = nullptr;
  shareUsersView->shareUsersTableView->setDelegate(nullptr);
  shareUsersView->shareUsersTableView->setDataSource(nullptr);
}

void ZQShareRecentUsersPanel::refresh() {
  shareUsersView->setVisible(targets_.recentPanelShown());
  shareUsersView->shareUsersTableView->reloadData();
}

void ZQShareRecentUsersPanel::layout(const QRect &screen, int top, int left) {
  shareUsersView->setGeometry(screen);
  shareUsersView->insideViewTopConstraint = top;
  shareUsersView->insideViewLeftConstraint = left;
  shareUsersView->updateInsideView();
}

void ZQShareRecentUsersPanel::sureShareUser() {
  targets_.sureShareUser();
  host_->modelChanged();
}

void ZQShareRecentUsersPanel::cancelShareUser() {
  targets_.cancelShareUser();
  host_->modelChanged();
}

void ZQShareRecentUsersPanel::deleteAllShareUser() {
  QPointer<ZQShareRecentUsersPanel> self(this);
  ZQCustomAlertView::initAlertControllerWithTitle(
      QString(), localizedText("确定要清空已分享的账号记录？"), 1, screen_, localizedText("取消"),
      nullptr, localizedText("删除"),
      [self] {
        if (!self) return;
        self->targets_.deleteAllShareUser();
        self->host_->modelChanged();
      },
      ZQCustomAlertView::Action::Destroys);
}

void ZQShareRecentUsersPanel::selectShareUsersForCell(ZQShareUsersTableViewCell *cell,
                                                      bool isSave) {
  targets_.selectShareUsersForRow(cell->row.toULongLong(), isSave);
}

void ZQShareRecentUsersPanel::deleteShareUsersForCell(ZQShareUsersTableViewCell *cell) {
  targets_.deleteShareUsersForRow(cell->row.toULongLong());
  host_->modelChanged();
}

int ZQShareRecentUsersPanel::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(targets_.shareUsers().size());
}

platform::ui::TableViewCell *ZQShareRecentUsersPanel::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath path) {
  const auto row = static_cast<std::size_t>(path.row);
  auto *cell = static_cast<ZQShareUsersTableViewCell *>(
      table->dequeueReusableCell(ZQShareUsersTableViewCell::kReuseIdentifier));
  cell->delegate = this;
  cell->shareUsersLabel->setText(QString::fromStdString(targets_.shareUsers().at(row)));
  cell->row = QString::number(path.row);
  cell->selectButton->setChecked(targets_.rowChosen(row));
  return cell;
}

int ZQShareRecentUsersPanel::heightForRowAtIndexPath(platform::ui::TableView *,
                                                     platform::ui::IndexPath) {
  return kShareRowHeight;
}
