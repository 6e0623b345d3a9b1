#include "app/favorites/screens/zq_favorites_camera_list_view_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/zq_theme_manager.h"
#include "app/favorites/screens/zq_favorites_pictures.h"
#include "app/favorites/screens/zq_favorites_screen_services.h"

namespace {

using Presenter = ZQFavoritesCameraListPresenter;
constexpr int kSearchHeight = 30;
constexpr int kSearchIcon = 18;
constexpr int kBarButtonRoom = 60;

QPixmap favPickTinted(QPixmap picture, const QColor &ink) {
  if (picture.isNull()) return picture;
  QPainter p(&picture);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), ink);
  return picture;
}

}  // namespace

// ---------------------------------------------------------------- adapter

ZQCameraListTree::Node ZQFavoritesCameraListTreeAdapter::nodeOf(const RADataObject &object) {
  return Node{static_cast<int32_t>(object.cellType), object.deviceId, object.chlId};
}

std::vector<ZQCameraListTree::Node> ZQFavoritesCameraListTreeAdapter::checkBoxArray() const {
  std::vector<Node> nodes;
  for (const auto &object : screen_.checkBoxArray)
    if (object) nodes.push_back(nodeOf(*object));
  return nodes;
}

std::vector<std::string> ZQFavoritesCameraListTreeAdapter::selectDeviceList() const {
  std::vector<std::string> ids;
  for (const auto &object : screen_.selectDeviceList)
    if (object) ids.push_back(object->deviceId);
  return ids;
}

std::vector<ZQCameraListTree::Channel> ZQFavoritesCameraListTreeAdapter::existingChannelList()
    const {
  return screen_.existingChannelList;
}

void ZQFavoritesCameraListTreeAdapter::constructDeviceTreesMainWithKeyWord(
    const std::string &keyWord) {
  screen_.constructDeviceTreesMainWithKeyWord(keyWord);
}

void ZQFavoritesCameraListTreeAdapter::reloadTreeViewWithAnimationDisabled() {
  screen_.reloadTreeViewWithAnimationDisabled();
}

void ZQFavoritesCameraListTreeAdapter::selectSender(const Node &node) {
  const auto &rows = screen_.shownRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto &object = rows[i];
    if (!object || object->cellType != RADataObject::kCellChannel ||
        object->deviceId != node.deviceId || object->chlId != node.chlId)
      continue;
    auto *cell = dynamic_cast<RATableViewCell *>(
        screen_.treeView()->cellForRowAtIndexPath({0, static_cast<int>(i)}));
    if (cell && cell->selectBtn && cell->selectBtn->isVisible() && cell->selectBtn->isEnabled())
      cell->selectBtn->click();
    return;
  }
}

// ----------------------------------------------------------------- screen

ZQFavoritesCameraListViewController::ZQFavoritesCameraListViewController(QWidget *parent)
    : ZQCameraListViewController(parent) {
  setObjectName("ZQFavoritesCameraListViewController");
}

ZQFavoritesCameraListViewController::~ZQFavoritesCameraListViewController() = default;

void ZQFavoritesCameraListViewController::initData() {
  ZQCameraListViewController::initData();
  treeAdapter = std::make_unique<ZQFavoritesCameraListTreeAdapter>(*this);
  Presenter::Routes routes;
  routes.popViewControllerAnimated = [this] {
    if (platform::ui::NavigationController *nav = navigationController())
      nav->popViewControllerAnimated(true);
  };
  routes.focusSearchField = [this] {
    if (searchTextField && !searchTextField->hasFocus()) searchTextField->setFocus();
  };
  presenter = std::make_unique<Presenter>(
      *treeAdapter, ZQFavoritesScreenServices::current().channelList(), std::move(routes));
  presenter->initData();
  presenter->cameraListMode = cameraListMode;
  cameraListTypeMode = presenter->cameraListTypeMode;
}

void ZQFavoritesCameraListViewController::initViews() {
  ZQCameraListViewController::initViews();
  ZQBaseNavigationBar *bar = installNavigationBar();
  bar->titleLabel->hide();
  saveButton = new QPushButton(localizedText("保存"), bar);
  saveButton->setObjectName("saveButton");
  saveButton->setFont(systemFontOfSize(16));
  saveButton->setFlat(true);
  zqSetRole(saveButton, "onDarkButton");
  connect(saveButton, &QPushButton::clicked, this, [this] { onSaveButtonClick(); });

  const QColor ink = themeColorWithName(Presenter::kSearchTextColour);
  QColor ground = themeColorWithName(Presenter::kSearchBackgroundColour);
  ground.setAlphaF(static_cast<float>(
      ZQThemeManager::sharedInstance().themeAlphaWithName(Presenter::kSearchBackgroundAlpha)));
  bgView = new QWidget(bar);
  bgView->setObjectName("bgView");
  bgView->setAttribute(Qt::WA_StyledBackground);
  bgView->setStyleSheet(
      ZQKitStyle::searchBarGround(ground.name(QColor::HexArgb), kSearchHeight / 2));
  bgView->installEventFilter(this);
  searchImage = new QLabel(bgView);
  searchImage->setObjectName("searchImage");
  searchImage->setAlignment(Qt::AlignCenter);
  searchImage->setPixmap(
      favPickTinted(zqFavoritesPicture(Presenter::kSearchImage, {kSearchIcon, kSearchIcon}), ink));
  searchImage->setProperty("image", Presenter::kSearchImage);
  searchTextField = new QLineEdit(bgView);
  searchTextField->setObjectName("searchTextField");
  searchTextField->setFrame(false);
  searchTextField->setPlaceholderText(localizedText(Presenter::kPlaceholderKey));
  searchTextField->setFont(systemFontOfSize(Presenter::kPlaceholderFontSize, true));
  searchTextField->setStyleSheet(ZQKitStyle::clearFieldText(ink.name()));
  QPalette palette = searchTextField->palette();
  palette.setColor(QPalette::Text, ink);
  palette.setColor(QPalette::PlaceholderText, ink);
  searchTextField->setPalette(palette);
  searchTextField->installEventFilter(this);

  conTainerView = new QWidget(this);
  conTainerView->setObjectName("conTainerView");
  treeView()->setParent(conTainerView);
  treeView()->show();
  presenter->initViews(width(), placeholderWidth(), width() - 2 * kBarButtonRoom);
}

void ZQFavoritesCameraListViewController::initListener() {
  ZQCameraListViewController::initListener();
  connect(searchTextField, &QLineEdit::textEdited, this,
          [this] { searchTextEditingChange(searchTextField); });
  connect(searchTextField, &QLineEdit::returnPressed, this,
          [this] { searchTextField->clearFocus(); });
}

void ZQFavoritesCameraListViewController::viewDidLoad() {
  ZQCameraListViewController::viewDidLoad();
  presenter->viewDidLoad();
  reloadTreeViewWithAnimationDisabled();
  updateEmptyState();
}

double ZQFavoritesCameraListViewController::placeholderWidth() const {
  return QFontMetricsF(searchTextField->font())
      .horizontalAdvance(searchTextField->placeholderText());
}

void ZQFavoritesCameraListViewController::viewDidLayoutSubviews() {
  ZQCameraListViewController::viewDidLayoutSubviews();
  if (!conTainerView) return;
  const int top = contentTop();
  conTainerView->setGeometry(0, top, width(), std::max(0, height() - top));
  treeView()->setGeometry(conTainerView->rect());
  if (ZQBaseNavigationBar *bar = navigationBar()) {
    const int rowTop = bar->height() - 44;
    const int left = bar->leftInset(), right = bar->rightInset();
    saveButton->setGeometry(bar->width() - right - kBarButtonRoom, rowTop, kBarButtonRoom, 44);
    const int fieldWidth = std::max(0, bar->width() - left - right - 2 * kBarButtonRoom);
    bgView->setGeometry(left + kBarButtonRoom, rowTop + (44 - kSearchHeight) / 2, fieldWidth,
                        kSearchHeight);
    // The centring counts from the field's own width.
    presenter->setFrame(fieldWidth + 2 * kBarButtonRoom, placeholderWidth());
  }
  placeSearchIcon();
  // The empty-state views sit over the container.
  for (QWidget *w : {static_cast<QWidget *>(noDeviceImage), static_cast<QWidget *>(noDeviceLabel),
                     static_cast<QWidget *>(noDataLabel)})
    if (w) w->raise();
}

void ZQFavoritesCameraListViewController::placeSearchIcon() {
  const int x = static_cast<int>(presenter->searchImageLeftConstant);
  searchImage->setGeometry(x, (kSearchHeight - kSearchIcon) / 2, kSearchIcon, kSearchIcon);
  const int fieldX = x + kSearchIcon + 5;
  searchTextField->setGeometry(fieldX, 0, std::max(0, bgView->width() - fieldX - 8), kSearchHeight);
}

bool ZQFavoritesCameraListViewController::eventFilter(QObject *watched, QEvent *event) {
  if (watched == searchTextField && event->type() == QEvent::FocusIn) textFieldDidBeginEditing();
  if (watched == searchTextField && event->type() == QEvent::FocusOut) textFieldDidEndEditing();
  if (watched == bgView && event->type() == QEvent::MouseButtonRelease) textFieldDidBeginEditing();
  return ZQCameraListViewController::eventFilter(watched, event);
}

// ----------------------------------------------------------------- search

void ZQFavoritesCameraListViewController::textFieldDidBeginEditing() {
  presenter->textFieldDidBeginEditing();
  placeSearchIcon();
}

void ZQFavoritesCameraListViewController::textFieldDidEndEditing() {
  presenter->textFieldDidEndEditing(searchTextField->text().trimmed().toStdString());
  placeSearchIcon();
}

void ZQFavoritesCameraListViewController::searchTextEditingChange(QObject *sender) {
  if (sender != searchTextField) return;
  if (presenter->searchTextEditingChange(searchTextField->text().toStdString())) updateEmptyState();
}

// ---------------------------------------------------------------- picking

void ZQFavoritesCameraListViewController::treeViewDidSelectRowForItem(const Node &item) {
  if (!item) return;
  presenter->cameraListMode = cameraListMode;
  presenter->treeViewDidSelectRowForItem(ZQFavoritesCameraListTreeAdapter::nodeOf(*item));
}

void ZQFavoritesCameraListViewController::onSaveButtonClick() {
  presenter->cameraListMode = cameraListMode;
  presenter->onSaveButtonClick();
}
