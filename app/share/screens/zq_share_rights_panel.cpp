#include "app/share/screens/zq_share_rights_panel.h"

#include <QMenu>
#include <algorithm>

#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/share/screens/zq_share_device_view_parts.h"
#include "app/share/zq_share_device_model.h"

using namespace zqshareui;

ZQShareRightsPanel::ZQShareRightsPanel(QWidget *screen, ZQShareDeviceModel &model,
                                       std::unique_ptr<Host> host)
    : screen_(screen), model_(model), host_(std::move(host)) {}

ZQShareRightsPanel::~ZQShareRightsPanel() {
  // The list is the screen's child and outlives the panel by a moment.
  if (!userSharePerTypeCheckedTableView) return;
  userSharePerTypeCheckedTableView->setDelegate(nullptr);
  userSharePerTypeCheckedTableView->setDataSource(nullptr);
}

void ZQShareRightsPanel::buildKindRow(QWidget *rows) {
  shareChoosePerTypeBgView =
      shareBox(rows, "shareChoosePerTypeBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  shareLabel(shareChoosePerTypeBgView, "shareChoosePerTypeTitle", localizedText("权限类型"), 14,
             ZQKitStyle::hex(ZQKitPalette::kListText))
      ->setGeometry(15, 0, 120, kShareRowHeight);
  shareChoosePerTypeTextField =
      shareField(shareChoosePerTypeBgView, "shareChoosePerTypeTextField", true);
  shareChoosePerTypeBtn = shareCover(shareChoosePerTypeBgView, "shareChoosePerTypeBtn");
  connect(shareChoosePerTypeBtn, &QPushButton::clicked, this,
          &ZQShareRightsPanel::onChangeShareTypeButtonClick);
}

void ZQShareRightsPanel::buildEditor(QWidget *content) {
  sharePerTypeTitleLab = shareLabel(content, "sharePerTypeTitleLab", QString(), 14,
                                    ZQKitStyle::hex(ZQKitPalette::kMutedText));
  funcSharePerTypeNoticeLab = shareLabel(content, "funcSharePerTypeNoticeLab",
                                         localizedText("勾选要共享的功能，实况为必选项"), 12,
                                         ZQKitStyle::hex(ZQKitPalette::kMutedText));
  funcSharePerTypeNoticeLab->setWordWrap(true);

  userShareTypePerTableBgView =
      shareBox(content, "userShareTypePerTableBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  userShareTypePerTableBgView->setStyleSheet(ZQKitStyle::sheet(
      "#userShareTypePerTableBgView { background: $white; border-radius: $boxRadius; }"));
  userSharePerTypeCheckedTableView = new platform::ui::TableView(userShareTypePerTableBgView);
  userSharePerTypeCheckedTableView->setObjectName("userSharePerTypeCheckedTableView");
  userSharePerTypeCheckedTableView->setFrameShape(QFrame::NoFrame);
  userSharePerTypeCheckedTableView->setSeparatorColor(Qt::transparent);
  auto *roleFooter = new QWidget;
  roleFooter->setFixedHeight(0);
  userSharePerTypeCheckedTableView->setTableFooterView(roleFooter);
  userSharePerTypeCheckedTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  zqSetRole(userSharePerTypeCheckedTableView, "clear");
  userSharePerTypeCheckedTableView->registerCell(kRoleCellId, [] { return new ZQShareRoleCell; });
  userSharePerTypeCheckedTableView->setDataSource(this);
  userSharePerTypeCheckedTableView->setDelegate(this);

  funcSharePerTypeCheckBgView =
      shareBox(content, "funcSharePerTypeCheckBgView", ZQKitStyle::hex(ZQKitPalette::kWhite));
  funcSharePerTypeCheckBgView->setStyleSheet(ZQKitStyle::sheet(
      "#funcSharePerTypeCheckBgView { background: $white; border-radius: $boxRadius; }"));
}

void ZQShareRightsPanel::buildGrid() {
  if (!model_.controls().gridBuilt || funcSharePerTypeCheckView) return;
  funcSharePerTypeCheckView = new ZQShareFuncCheckView(&model_.grid(), funcSharePerTypeCheckBgView);
  funcSharePerTypeCheckView->show();
}

void ZQShareRightsPanel::refresh() {
  const bool role = model_.kind() == ZQShareDeviceModel::Kind::Role;
  shareChoosePerTypeBgView->setVisible(model_.controls().kindRowShown);
  const QString kind = shareText(model_.kindTitleKey());
  shareChoosePerTypeTextField->setText(kind);
  sharePerTypeTitleLab->setText(kind);
  userShareTypePerTableBgView->setVisible(role);
  funcSharePerTypeCheckBgView->setVisible(!role);
  funcSharePerTypeNoticeLab->setVisible(model_.noticeShown());
  userSharePerTypeCheckedTableView->reloadData();
  if (funcSharePerTypeCheckView) funcSharePerTypeCheckView->reloadCheckedStatus();
}

int ZQShareRightsPanel::kindRowHeight() const {
  return shareChoosePerTypeBgView->isVisibleTo(screen_) ? qRound(model_.controls().kindRowHeight)
                                                        : 0;
}

void ZQShareRightsPanel::layoutKindRow(const QRect &row) {
  shareChoosePerTypeBgView->setGeometry(row);
  shareChoosePerTypeTextField->setGeometry(130, 0, std::max(0, row.width() - 145), kShareRowHeight);
  shareChoosePerTypeBtn->setGeometry(0, 0, row.width(), row.height());
}

int ZQShareRightsPanel::layoutEditor(int top, int left, int width) {
  int y = top;
  sharePerTypeTitleLab->setGeometry(left, y, width, kShareHeadingHeight);
  y += kShareHeadingHeight;
  if (funcSharePerTypeNoticeLab->isVisibleTo(screen_)) {
    const int notice = funcSharePerTypeNoticeLab->heightForWidth(width) > 0
                           ? funcSharePerTypeNoticeLab->heightForWidth(width) + 1
                           : 17;
    funcSharePerTypeNoticeLab->setGeometry(left, y, width, notice);
    y += notice + 8;
  }
  const int roles = static_cast<int>(model_.roleNames().size()) * kShareRowHeight;
  userShareTypePerTableBgView->setGeometry(left, y, width, roles);
  userSharePerTypeCheckedTableView->setGeometry(userShareTypePerTableBgView->rect());
  userSharePerTypeCheckedTableView->reloadData();
  funcSharePerTypeCheckBgView->setGeometry(left, y, width, kShareGridHeight);
  if (funcSharePerTypeCheckView)
    funcSharePerTypeCheckView->upadteFuncShareCheckSubViewsFrame(
        funcSharePerTypeCheckBgView->rect());
  return y + (funcSharePerTypeCheckBgView->isVisibleTo(screen_)
                  ? kShareGridHeight
                  : userShareTypePerTableBgView->height());
}

void ZQShareRightsPanel::chooseKind(bool role) {
  if (role)
    model_.chooseShareUserPerType();
  else
    model_.chooseShareFuncPerType();
  host_->modelChanged();
  host_->relayout();
}

void ZQShareRightsPanel::onChangeShareTypeButtonClick() {
  auto *sheet = new QMenu(screen_);
  sheet->setObjectName("shareKindSheet");
  sheet->setTitle(localizedText("权限类型"));
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  // Answered by the panel, so a sheet outliving it reaches nothing.
  connect(sheet->addAction(localizedText("角色权限")), &QAction::triggered, this,
          [this] { chooseKind(true); });
  connect(sheet->addAction(localizedText("功能权限")), &QAction::triggered, this,
          [this] { chooseKind(false); });
  sheet->addAction(localizedText("取消"));
  QMTKActionSheet::show(sheet);
}

int ZQShareRightsPanel::numberOfRowsInSection(platform::ui::TableView *, int) {
  return static_cast<int>(model_.roleNames().size());
}

platform::ui::TableViewCell *ZQShareRightsPanel::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath path) {
  auto *cell = static_cast<ZQShareRoleCell *>(table->dequeueReusableCell(kRoleCellId));
  // The table's own width: set at once, where its viewport follows later.
  cell->fill(model_.roleRow(static_cast<std::size_t>(path.row), table->width()));
  return cell;
}

int ZQShareRightsPanel::heightForRowAtIndexPath(platform::ui::TableView *,
                                                platform::ui::IndexPath) {
  return kShareRowHeight;
}

void ZQShareRightsPanel::didSelectRowAtIndexPath(platform::ui::TableView *table,
                                                 platform::ui::IndexPath path) {
  if (table != userSharePerTypeCheckedTableView) return;
  model_.selectRole(static_cast<std::size_t>(path.row));
  host_->modelChanged();
}

QWidget *ZQShareRightsPanel::getSubViewWithTag(int tag, QWidget *cell) {
  if (!cell) return nullptr;
  for (QWidget *child : cell->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    if (child->property("tag").toInt() == tag && tag >= 10000 && tag <= 10002) return child;
  return nullptr;
}
