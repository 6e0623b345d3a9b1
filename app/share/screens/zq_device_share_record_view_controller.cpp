#include "app/share/screens/zq_device_share_record_view_controller.h"

#include <QMessageBox>
#include <QPointer>

#include "app/foundation/qmtk_presenter.h"
#include "app/foundation/zq_notched_screen.h"
#include "app/kit/screens/zq_alert_controller.h"
#include "app/kit/screens/zq_base_neighbours.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_share.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/registry.h"
#include "platform/ui/screen_metrics.h"

namespace {

std::optional<ZQShareRecordServices> &shareRecordServicesOverride() {
  static std::optional<ZQShareRecordServices> services;
  return services;
}

struct ShareRecordScreenKind {
  bool notched = false, tablet = false;
};

ShareRecordScreenKind shareRecordScreenKind() {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  ShareRecordScreenKind k;
  if (!mode) return k;
  k.notched = zqIsNotchedScreenPixelSize(mode->width(), mode->height());
  const QSize m = *mode;
  k.tablet = m == QSize(1668, 2388) || m == QSize(2048, 2732) || m == QSize(2388, 1668) ||
             m == QSize(2732, 2048);
  return k;
}

QPushButton *shareRecordBarButton(QWidget *parent, const char *name, const char *titleKey) {
  auto *b = new QPushButton(localizedText(titleKey), parent);
  b->setObjectName(name);
  b->setFlat(true);
  b->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; border: none; font-size: $detailSize; }"));
  return b;
}

}  // namespace

void ZQDeviceShareRecordViewController::setServicesForTests(
    std::optional<ZQShareRecordServices> services) {
  shareRecordServicesOverride() = std::move(services);
}

ZQDeviceShareRecordViewController::ZQDeviceShareRecordViewController(QWidget *parent)
    : ZQBaseViewController(parent),
      model_(std::make_unique<ZQShareRecordListModel>(shareRecordServicesOverride()
                                                          ? *shareRecordServicesOverride()
                                                          : ZQShareRecordServices::cloud())) {
  setObjectName("ZQDeviceShareRecordViewController");
}

ZQDeviceShareRecordViewController::~ZQDeviceShareRecordViewController() = default;

void ZQDeviceShareRecordViewController::initViews() {
  ZQBaseViewController::initViews();
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("ZQDeviceShareRecordViewController { background: $groundGrey; }"));
  headView = new ZQBaseNavigationItemView(this);
  headView->setObjectName("headView");
  backBUtton = makeNavigationBackButton(headView);
  backBUtton->setObjectName("backBUtton");
  connect(backBUtton, &QPushButton::clicked, this, [this] { onBackButtonClicked(); });
  titleLabel = new QLabel(localizedText("共享记录"), headView);
  titleLabel->setObjectName("titleLabel");
  titleLabel->setAlignment(Qt::AlignCenter);
  titleLabel->setStyleSheet(
      ZQKitStyle::sheet("color: $white; font-size: $buttonSize; font-weight: bold;"));
  editButton = shareRecordBarButton(headView, "editButton", "编辑");
  connect(editButton, &QPushButton::clicked, this, [this] { onEditButtonClick(); });
  endEditButton = shareRecordBarButton(headView, "endEditButton", "完成");
  connect(endEditButton, &QPushButton::clicked, this, [this] { onEndEditButtonClick(); });

  searchBgView = new QWidget(this);
  searchBgView->setObjectName("searchBgView");
  searchTFBackGroundView = new QWidget(searchBgView);
  searchTFBackGroundView->setObjectName("searchTFBackGroundView");
  searchTFBackGroundView->setAttribute(Qt::WA_StyledBackground);
  searchTFBackGroundView->setStyleSheet(ZQKitStyle::sheet(
      "#searchTFBackGroundView { background: $line; border-radius: $searchRadius; }"));
  searchTextField = new QLineEdit(searchTFBackGroundView);
  searchTextField->setObjectName("searchTextField");
  searchTextField->setPlaceholderText(localizedText("搜索"));
  searchTextField->setClearButtonEnabled(true);
  zqSetRole(searchTextField, "clearField");
  connect(searchTextField, &QLineEdit::textChanged, this,
          [this](const QString &text) { searchTextEditingChange(text); });

  refreshHeader = new QLabel(this);
  refreshHeader->setObjectName("refreshHeader");
  refreshHeader->setAlignment(Qt::AlignCenter);
  zqSetRole(refreshHeader, "mutedCaption");
  refreshHeader->hide();

  shareCollectionView = new platform::ui::TableView(this);
  shareCollectionView->setObjectName("shareCollectionView");
  shareCollectionView->setFrameShape(QFrame::NoFrame);
  shareCollectionView->setRowHeight(80);
  shareCollectionView->registerCell(
      "ZQShareTableViewCell", [] { return new ZQShareTableViewCell("ZQShareTableViewCell"); });
  shareCollectionView->setTableFooterView(new QWidget);
  shareCollectionView->setDataSource(this);
  shareCollectionView->setDelegate(this);

  noRecordBgView = new QLabel(localizedText("暂无共享记录"), this);
  noRecordBgView->setObjectName("noRecordBgView");
  noRecordBgView->setAlignment(Qt::AlignCenter);
  zqSetRole(noRecordBgView, "hintDetail");

  bottomFunctionBarView = new QWidget(this);
  bottomFunctionBarView->setObjectName("bottomFunctionBarView");
  bottomFunctionBarView->setAttribute(Qt::WA_StyledBackground);
  bottomFunctionBarView->setStyleSheet(ZQKitStyle::sheet(
      "#bottomFunctionBarView { background: $white; border-top: 1px solid $fieldBorder; }"
      "QPushButton { border: none; font-size: $detailSize; color: $listText; }"
      "QPushButton:checked { color: $accent; }"));
  selectedAllButton = new QPushButton(localizedText("全选"), bottomFunctionBarView);
  selectedAllButton->setObjectName("selectedAllButton");
  selectedAllButton->setCheckable(true);
  connect(selectedAllButton, &QPushButton::clicked, this, [this] {
    selectedAllButton->setChecked(!selectedAllButton->isChecked());
    onAllSelectButtonClick();
  });
  deleteButton = new QPushButton(localizedText("删除"), bottomFunctionBarView);
  deleteButton->setObjectName("deleteButton");
  connect(deleteButton, &QPushButton::clicked, this, [this] { onDelectButtonClick(); });
}

void ZQDeviceShareRecordViewController::loadData() {
  ZQBaseViewController::loadData();
  model_->isEdit = false;
  updateEditViews();
}

void ZQDeviceShareRecordViewController::viewWillAppear(bool animated) {
  ZQBaseViewController::viewWillAppear(animated);
  // Fetched anew on every appearance, also back from the share screen.
  if (!model_->isEdit) headerRereshing();
}

void ZQDeviceShareRecordViewController::headerRereshing() {
  isRefreshing = true;
  refreshHeader->setText(localizedText("正在刷新数据中..."));
  refreshHeader->setVisible(!model_->isEdit);
  QPointer<ZQDeviceShareRecordViewController> self(this);
  model_->refresh([self](std::vector<std::string> errors) {
    for (const std::string &error : errors) {
      QMTKProgressHUD::dismiss();
      if (error == "当前网络不可用")
        QMTKToast::showWithText(localizedText(error.c_str()).toStdString());
      else
        QMTKToast::showErrorWithText(error);
    }
    if (!self) return;
    self->isRefreshing = false;
    self->refreshHeader->hide();
    self->reload();
    self->viewDidLayoutSubviews();
  });
}

void ZQDeviceShareRecordViewController::reload() {
  noRecordBgView->setVisible(model_->showsNoRecord());
  selectedAllButton->setChecked(model_->hasAllCellSelected);
  shareCollectionView->reloadData();
}

void ZQDeviceShareRecordViewController::updateEditViews() {
  const bool edit = model_->isEdit;
  editButton->setVisible(!edit);
  backBUtton->setVisible(!edit);
  endEditButton->setVisible(edit);
  bottomFunctionBarView->setVisible(edit);
  searchBgView->setVisible(!edit);
  if (edit) refreshHeader->hide();
}

void ZQDeviceShareRecordViewController::viewDidLayoutSubviews() {
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!shareCollectionView) return;
  using platform::ui::ScreenMetrics;
  const auto o = ScreenMetrics::statusBarOrientation(window());
  const bool portrait = ScreenMetrics::isPortrait(o), land = ScreenMetrics::isLandscape(o);
  const ShareRecordScreenKind k = shareRecordScreenKind();
  const int W = width(), H = height();
  const int navH = portrait && k.notched ? 88 : 64;
  const int top = portrait && k.notched ? 44 : 20;
  const int barInset = land && k.notched ? 44 : 0;
  const int searchInset = land && k.notched ? 71 : 27;
  if (portrait || land) {
    const int inset = k.tablet ? 20 : k.notched ? (portrait ? 34 : 21) : 0;
    currentbottomButtonHight = inset + (model_->isEdit ? 49 : 0);
  }
  headView->setGeometry(0, 0, W, navH);
  // A plain list keeps the themed bar in a wide window too: the dark,
  // see-through one belongs over a video picture.
  headView->setStyleWithIsLand(false);
  backBUtton->setGeometry(barInset, top, 44, 44);
  titleLabel->setGeometry((W - 180) / 2, top, 180, 44);
  editButton->setGeometry(W - barInset - 64, top, 60, 44);
  endEditButton->setGeometry(W - barInset - 64, top, 60, 44);
  searchBgView->setGeometry(0, navH, W, 49);
  searchTFBackGroundView->setGeometry(searchInset, 10, std::max(0, W - 2 * searchInset), 29);
  const bool searching = model_->isSearchState() || searchTextField->hasFocus();
  const int fieldLeft = searching ? 28 : searchTFBackGroundView->width() / 2 - 20;
  searchTextField->setGeometry(fieldLeft, 0,
                               std::max(0, searchTFBackGroundView->width() - fieldLeft - 8), 29);
  const int listTop = navH + (model_->isEdit ? 0 : 49);
  const int refreshH = refreshHeader->isVisible() ? 30 : 0;
  refreshHeader->setGeometry(0, listTop, W, refreshH);
  shareCollectionView->setGeometry(0, listTop + refreshH, W,
                                   std::max(0, H - listTop - refreshH - currentbottomButtonHight));
  noRecordBgView->setGeometry(0, listTop + (portrait ? 120 : 10), W, 40);
  bottomFunctionBarView->setGeometry(0, H - currentbottomButtonHight, W, currentbottomButtonHight);
  selectedAllButton->setGeometry(0, 0, W / 2, 49);
  deleteButton->setGeometry(W / 2, 0, W - W / 2, 49);
  shareCollectionView->reloadData();
}

void ZQDeviceShareRecordViewController::onBackButtonClicked() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

void ZQDeviceShareRecordViewController::onEditButtonClick() {
  model_->setAllRecordInfosSelected(false);
  model_->isEdit = true;
  isRefreshing = false;
  updateEditViews();
  reload();
  viewDidLayoutSubviews();
}

void ZQDeviceShareRecordViewController::onEndEditButtonClick() {
  model_->isEdit = false;
  updateEditViews();
  reload();
  viewDidLayoutSubviews();
}

void ZQDeviceShareRecordViewController::onAllSelectButtonClick() {
  if (model_->shownGroups().empty()) return;
  model_->setAllRecordInfosSelected(!selectedAllButton->isChecked());
  reload();
}

void ZQDeviceShareRecordViewController::onDelectButtonClick() {
  if (!model_->hasCellSelected) {
    QMTKToast::showWithText(localizedText("您未选择任何项目！").toStdString());
    return;
  }
  auto *alert = new ZQAlertController(this);
  alert->setObjectName("deleteAlert");
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setText(localizedText("确定取消共享吗"));
  alert->addButton(localizedText("否"), QMessageBox::RejectRole);
  QPushButton *yes = alert->addButton(localizedText("是"), QMessageBox::AcceptRole);
  yes->setObjectName("deleteAlertYes");
  connect(yes, &QPushButton::clicked, this, [this] { deleteAllSelectedShareRecordInfo(); });
  alert->open();
}

void ZQDeviceShareRecordViewController::deleteAllSelectedShareRecordInfo() {
  QMTKProgressHUD::showLoading();
  QPointer<ZQDeviceShareRecordViewController> self(this);
  const bool started = model_->deleteAllSelectedShareRecordInfo(
      [](const std::string &text, bool error) {
        if (error)
          QMTKToast::showErrorWithText(text);
        else
          QMTKToast::showWithText(localizedText(text.c_str()).toStdString());
      },
      [self] {
        if (self) self->reload();
        QMTKProgressHUD::dismiss();
      });
  if (!started) QMTKProgressHUD::dismiss();
}

void ZQDeviceShareRecordViewController::jumpToShareRecordInfoConfigViewWithIndexPath(
    platform::ui::IndexPath path) {
  std::string error;
  const auto change = model_->changeFor(path.section, path.row, error);
  if (!change) {
    if (!error.empty()) QMTKToast::showWithText(localizedText(error.c_str()).toStdString());
    return;
  }
  ZQShareDeviceInput input;
  input.mode = change->mode;
  input.target = change->type;
  input.deviceJqName = change->deviceJqName;
  if (change->chlId > 0) {
    input.channelIndex = change->chlId;
    input.channelName = change->chlName;
  }
  input.record.account = change->currentRecordAccount;
  input.record.permission = change->currentRecordPermission;
  input.record.expired = change->currentRecordExpired;
  input.record.date = change->currentRecordDate;
  input.record.secName = change->currentRecordSecName;
  platform::ui::ViewController *screen = ZQOpenOrStandIn(input);
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(screen, true);
}

void ZQDeviceShareRecordViewController::selectShareRecordInfoWithIndexPath(
    platform::ui::IndexPath path, bool selected) {
  model_->selectRow(path.section, path.row, selected);
  reload();
}

void ZQDeviceShareRecordViewController::selectShareRecordInfosWithSection(int section,
                                                                          bool selected) {
  model_->selectSection(section, selected);
  reload();
}

void ZQDeviceShareRecordViewController::searchTextEditingChange(const QString &text) {
  if (text.toStdString() == model_->searchKeyWord()) return;
  model_->filterKeyWord(text.toStdString());
  reload();
  viewDidLayoutSubviews();
}

int ZQDeviceShareRecordViewController::numberOfSectionsInTableView(platform::ui::TableView *) {
  return static_cast<int>(model_->shownGroups().size());
}

int ZQDeviceShareRecordViewController::numberOfRowsInSection(platform::ui::TableView *,
                                                             int section) {
  return static_cast<int>(model_->shownRows(section).size());
}

platform::ui::TableViewCell *ZQDeviceShareRecordViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath path) {
  auto *cell =
      static_cast<ZQShareTableViewCell *>(table->dequeueReusableCell("ZQShareTableViewCell"));
  const auto rows = model_->shownRows(path.section);
  if (path.row < static_cast<int>(rows.size()))
    cell->setCellWithCellInfo(*rows[path.row], path, model_->isEdit);
  cell->selectDelegate = [this](platform::ui::IndexPath p, bool selected) {
    selectShareRecordInfoWithIndexPath(p, selected);
  };
  return cell;
}

QWidget *ZQDeviceShareRecordViewController::viewForHeaderInSection(platform::ui::TableView *,
                                                                   int section) {
  const auto &shown = model_->shownGroups();
  if (section >= static_cast<int>(shown.size())) return nullptr;
  auto *header = new ZQShareRecordSecHearderView;
  header->section = section;
  header->shareRecordSecNameLabel->setText(QString::fromStdString(shown[section]->sectionName()));
  header->setIsEditModel(model_->isEdit);
  header->setSecViewSelectedBtnStatus(
      shown[section]->secInfoSelectedStatusWithSearchStatus(model_->isSearchState()));
  header->delegate = [this](int s, bool selected) {
    selectShareRecordInfosWithSection(s, selected);
  };
  return header;
}

void ZQDeviceShareRecordViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                                platform::ui::IndexPath path) {
  if (model_->isEdit) {
    const auto rows = model_->shownRows(path.section);
    if (path.row < static_cast<int>(rows.size()))
      selectShareRecordInfoWithIndexPath(path, !rows[path.row]->isSelected);
  } else {
    jumpToShareRecordInfoConfigViewWithIndexPath(path);
  }
}

void registerShareRecordListScreens() {
  platform::ui::ScreenRegistry::add("ZQDeviceShareRecordViewController",
                                    [] { return new ZQDeviceShareRecordViewController; });
}
