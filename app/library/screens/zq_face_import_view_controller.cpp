#include "app/library/screens/zq_face_import_view_controller.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include "app/foundation/qmtk_presenter.h"
#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_library.h"
#include "app/library/zq_library_form_rules.h"
#include "app/foundation/zq_public_util.h"
#include "app/text/zq_verify_input_util.h"
#include "platform/ui/text_change_filter.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/main_queue.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen_metrics.h"

namespace {

// How far a drag from the top of the list pulls before it refreshes.
constexpr int kLibraryPullDistance = 60;
constexpr int kLibraryRefreshHeight = 30;

struct LibraryKindTexts {
  const char *title;
  const char *emptyPicture;
  const char *emptyText;
  const char *listKey;
};

LibraryKindTexts libraryKindTexts(ZQLibraryListViewController::Kind kind) {
  if (kind == ZQLibraryListViewController::Kind::Faces)
    return {"人脸库", "无人脸库背景图", "当前无人脸库", "LibList"};
  return {"车牌库", "无车牌库背景图", "当前无车牌库", "VehicleLibList"};
}

int libraryOrientation(const QWidget *w) {
  return static_cast<int>(platform::ui::ScreenMetrics::statusBarOrientation(w));
}

bool libraryNotched() {
  std::optional<std::pair<int, int>> mode;
  if (auto size = platform::ui::ScreenMetrics::modePixelSize())
    mode = std::pair{size->width(), size->height()};
  return ZQNavigationBarMetrics::isNotchedScreen(mode);
}

}  // namespace

QPixmap zqLibraryPicture(const std::string &name, QSize size) {
  const QPixmap themed = themeImageWithName(QString::fromStdString(name));
  if (!themed.isNull()) return themed.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const auto icon = [size](ZQKitIcon glyph, const QColor &ink) {
    return ZQKitPictures::icon(glyph, size, ink, 2.0);
  };
  if (name == "人脸车牌文件夹")
    return icon(ZQKitIcon::kLibraryFolder, ZQKitStyle::colour(ZQKitPalette::kLibraryFolder));
  if (name == "无人脸库背景图" || name == "无车牌库背景图")
    return icon(ZQKitIcon::kNoLibrary, ZQKitStyle::colour(ZQKitPalette::kNoLibrary));
  if (name == "添加人脸照片")
    return icon(ZQKitIcon::kAddFace, ZQKitStyle::colour(ZQKitPalette::kPersonFormGrey));
  QPixmap blank(size * 2);
  blank.setDevicePixelRatio(2);
  blank.fill(Qt::transparent);
  return blank;
}

// ---------------------------------------------------------------- the cell

ZQFaceImportViewControllerCell::ZQFaceImportViewControllerCell(QWidget *parent)
    : platform::ui::TableViewCell(kReuseIdentifier, parent) {
  setObjectName(kReuseIdentifier);
  cellImageView = new QLabel(this);
  cellImageView->setObjectName("cellImageView");
  cellLable = new QLabel(this);
  cellLable->setObjectName("cellLable");
  zqSetRole(cellLable, "body");
  setAttribute(Qt::WA_StyledBackground);
  zqSetRole(this, "panel");
}

void ZQFaceImportViewControllerCell::setCellFileInfo(const std::string &fileName,
                                                     const ZQZezeApi::Device &,
                                                     const QWidget *screen) {
  cellImageView->setPixmap(zqLibraryPicture("人脸车牌文件夹", QSize(26, 26)));
  cellLable->setText(QString::fromStdString(fileName));
  letfBarBtnLeftConstrait = ZQLibraryFormRules::cellLeftInset(
      libraryOrientation(screen ? screen : this), libraryNotched());
  placeCell();
}

void ZQFaceImportViewControllerCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  placeCell();
}

void ZQFaceImportViewControllerCell::placeCell() {
  const int h = height();
  cellImageView->setGeometry(letfBarBtnLeftConstrait, (h - 26) / 2, 26, 26);
  const int x = letfBarBtnLeftConstrait + 26 + rightBarBtnLeftConstrait;
  cellLable->setGeometry(x, 0, std::max(0, width() - x - 16), h);
}

// ---------------------------------------------------------------- services

ZQLibraryImportServices ZQLibraryImportServices::app() {
  ZQLibraryImportServices s;
  s.getPeopleLibrariesBasicInfo = [](const Device &d, Handler h) {
    ZQZezeApi::getPeopleLibrariesBasicInfo(d, std::move(h));
  };
  s.getCarLibrariesBasicInfo = [](const Device &d, Handler h) {
    ZQZezeApi::getCarLibrariesBasicInfo(d, std::move(h));
  };
  s.setPeopleLibrariesInfo = [](const Device &d, int32_t id, const nlohmann::json &body,
                                Handler h) {
    ZQZezeApi::setPeopleLibrariesInfo(d, id, body, std::move(h));
  };
  s.setCarLibrariesInfo = [](const Device &d, int32_t id, const nlohmann::json &body, Handler h) {
    ZQZezeApi::setCarLibrariesInfo(d, id, body, std::move(h));
  };
  return s;
}

ZQLibraryImportServices &ZQLibraryImportServices::current() {
  static ZQLibraryImportServices services = app();
  return services;
}

// ---------------------------------------------------------------- the lists

ZQLibraryListViewController::ZQLibraryListViewController(Kind kind, const char *identifier,
                                                         QWidget *parent)
    : ZQBaseViewController(parent), kind_(kind) {
  setIdentifier(identifier);
}

ZQFaceImportViewController::ZQFaceImportViewController(QWidget *parent)
    : ZQLibraryListViewController(Kind::Faces, "ZQFaceImportViewController", parent) {}

ZQCarImportViewController::ZQCarImportViewController(QWidget *parent)
    : ZQLibraryListViewController(Kind::Vehicles, "ZQCarImportViewController", parent) {}

void ZQLibraryListViewController::setFileList(const nlohmann::json &libraries) {
  const LibraryKindTexts texts = libraryKindTexts(kind_);
  const nlohmann::json response = {{"Data", {{texts.listKey, libraries}}}};
  if (kind_ == Kind::Faces)
    faceFileList = ZQLibraryRecords::faceLibraries(response);
  else
    carFileList = ZQLibraryRecords::carLibraries(response);
  if (folderTableview) folderTableview->reloadData();
}

size_t ZQLibraryListViewController::fileCount() const {
  return kind_ == Kind::Faces ? faceFileList.size() : carFileList.size();
}

std::vector<std::string> ZQLibraryListViewController::fileNames() const {
  std::vector<std::string> names;
  for (const auto &f : faceFileList) names.push_back(f->fileName);
  for (const auto &c : carFileList) names.push_back(c->fileName);
  return names;
}

void ZQLibraryListViewController::openWith(const ZQLibraryListInput &input) {
  if (input.device) setDeviceInfo(input.device);
  const auto list = nlohmann::json::parse(input.fileList, nullptr, false);
  setFileList(list.is_array() ? list : nlohmann::json::array());
}

void ZQLibraryListViewController::initViews() {
  const LibraryKindTexts texts = libraryKindTexts(kind_);
  installNavigationBar();
  navigationTitleLabel->setText(localizedText(texts.title));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("ZQLibraryListViewController { background: $groundLight; }"));

  tipView = new QLabel(localizedText("请选择要导入的库"), this);
  tipView->setObjectName("tipView");
  tipView->setStyleSheet(
      ZQKitStyle::sheet("font-size: $smallSize; color: $hint; padding-left: 12px;"));
  refreshHeader = new QLabel(this);
  refreshHeader->setObjectName("refreshHeader");
  refreshHeader->setAlignment(Qt::AlignCenter);
  zqSetRole(refreshHeader, "mutedCaption");
  refreshHeader->hide();

  folderTableview = new platform::ui::TableView(this);
  folderTableview->setObjectName(kind_ == Kind::Faces ? "faceFolderTableview"
                                                      : "carFolderTableview");
  folderTableview->registerCell(ZQFaceImportViewControllerCell::kReuseIdentifier,
                                [] { return new ZQFaceImportViewControllerCell; });
  folderTableview->setRowHeight(44);
  folderTableview->setSeparatorColor(Qt::transparent);
  folderTableview->setTableFooterView(new QWidget);
  folderTableview->setFrameShape(QFrame::NoFrame);
  folderTableview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  folderTableview->setDataSource(this);
  folderTableview->setDelegate(this);
  folderTableview->viewport()->installEventFilter(this);

  noContentImage()->setPixmap(zqLibraryPicture(texts.emptyPicture, QSize(117, 117)));
  noContentLabel()->setText(localizedText(texts.emptyText));
}

void ZQLibraryListViewController::initListener() {
  ZQBaseViewController::initListener();
  disconnect(navigationBar()->backButton, nullptr, this, nullptr);
  connect(navigationBar()->backButton, &QPushButton::clicked, this,
          [this] { backViewController(); });
}

void ZQLibraryListViewController::backViewController() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}

bool ZQLibraryListViewController::eventFilter(QObject *watched, QEvent *e) {
  // A drag that starts with the list at its top and pulls it down refreshes.
  if (folderTableview && watched == folderTableview->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) {
      pullStartY_ = folderTableview->verticalScrollBar()->value() == 0
                        ? static_cast<QMouseEvent *>(e)->position().toPoint().y()
                        : -1;
    } else if (e->type() == QEvent::MouseButtonRelease && pullStartY_ >= 0) {
      const int pulled = static_cast<QMouseEvent *>(e)->position().toPoint().y() - pullStartY_;
      pullStartY_ = -1;
      if (pulled >= kLibraryPullDistance) headerRereshingWithTimer();
    }
  }
  return ZQBaseViewController::eventFilter(watched, e);
}

void ZQLibraryListViewController::headerRereshingWithTimer() { headerRereshing(); }

void ZQLibraryListViewController::headerRereshing() {
  if (refreshing_) return;
  refreshing_ = true;
  refreshHeader->setText(localizedText("正在刷新数据中..."));
  refreshHeader->show();
  viewDidLayoutSubviews();
  const auto services = ZQLibraryImportServices::current();
  auto query = kind_ == Kind::Faces ? services.getPeopleLibrariesBasicInfo
                                    : services.getCarLibrariesBasicInfo;
  QPointer<ZQLibraryListViewController> self(this);
  const Device device = deviceInfo;
  // The client blocks its thread until the device answers or times out:
  // never the main thread.
  platform::DispatchQueue::global()->async([self, device, query] {
    auto answer = [self](int64_t code, const nlohmann::json &response) {
      platform::mainQueue()->async([self, code, response] {
        if (self) self->applyReply(code, response);
      });
    };
    if (query)
      query(device, answer);
    else
      answer(-1, nullptr);
  });
}

void ZQLibraryListViewController::applyReply(int64_t code, const nlohmann::json &response) {
  if (code == 0) {
    if (kind_ == Kind::Faces)
      faceFileList = ZQLibraryRecords::faceLibraries(response);
    else
      carFileList = ZQLibraryRecords::carLibraries(response);
  }
  endRefreshing();
  if (code == 0) folderTableview->reloadData();
}

void ZQLibraryListViewController::endRefreshing() {
  refreshing_ = false;
  refreshHeader->hide();
  viewDidLayoutSubviews();
}

int ZQLibraryListViewController::numberOfRowsInSection(platform::ui::TableView *, int) {
  const int count = static_cast<int>(fileCount());
  noContentImage()->setVisible(count == 0);
  noContentLabel()->setVisible(count == 0);
  tipView->setVisible(count > 0);
  return count;
}

platform::ui::TableViewCell *ZQLibraryListViewController::cellForRowAtIndexPath(
    platform::ui::TableView *table, platform::ui::IndexPath indexPath) {
  auto *cell = static_cast<ZQFaceImportViewControllerCell *>(
      table->dequeueReusableCell(ZQFaceImportViewControllerCell::kReuseIdentifier));
  const size_t row = static_cast<size_t>(indexPath.row);
  const std::string name =
      kind_ == Kind::Faces ? faceFileList.at(row)->fileName : carFileList.at(row)->fileName;
  cell->setCellFileInfo(name, deviceInfo, this);
  return cell;
}

void ZQLibraryListViewController::didSelectRowAtIndexPath(platform::ui::TableView *,
                                                          platform::ui::IndexPath indexPath) {
  const size_t row = static_cast<size_t>(indexPath.row);
  if (row >= fileCount()) return;
  ZQLibraryImportDetailInput input;
  input.kind = kind_;
  input.device = deviceInfo;
  if (kind_ == Kind::Faces) {
    input.libraryId = faceFileList[row]->ID;
    input.libraryName = faceFileList[row]->fileName;
  } else {
    input.libraryId = carFileList[row]->ID;
    input.libraryName = carFileList[row]->fileName;
  }
  platform::ui::ViewController *form = ZQOpen(input);
  if (!form) return;
  if (platform::ui::NavigationController *nav = navigationController())
    nav->pushViewController(form, true);
  else
    delete form;
}

void ZQLibraryListViewController::viewDidLayoutSubviews() {
  ZQBaseNavigationBar *bar = navigationBar();
  if (bar) {
    auto metrics = currentNavigationBarMetrics(this);
    if (!metrics) return;  // an orientation of no kind keeps the layout
    bar->setMetrics(metrics->height, metrics->sideInset, metrics->sideInset);
    topNavigationViewHight = metrics->height;
    letfBarBtnLeftConstrait = metrics->sideInset;
  }
  ZQBaseViewController::viewDidLayoutSubviews();
  if (!bar || !folderTableview) return;
  int top = contentTop();
  const int left = letfBarBtnLeftConstrait;
  const int w = width() - 2 * left;
  if (refreshHeader->isVisible()) {
    refreshHeader->setGeometry(left, top, w, kLibraryRefreshHeight);
    top += kLibraryRefreshHeight;
  }
  tipView->setVisible(fileCount() > 0);
  tipView->setGeometry(left, top, w, 36);
  if (fileCount() > 0) top += 36;
  folderTableview->setGeometry(left, top, w, std::max(0, height() - top));
  folderTableview->reloadData();
  noContentImage()->raise();
  noContentLabel()->raise();
}

// ---------------------------------------------------------------- form helpers

void zqLibraryPushResultPage(platform::ui::ViewController *form, int64_t code,
                             const std::string &title, std::function<void()> handler) {
  platform::ui::NavigationController *nav = form ? form->navigationController() : nullptr;
  if (!nav) return;
  platform::ui::ViewController *page = ZQOpen(ZQImportResultInput{title, code, std::move(handler)});
  if (!page) return;
  nav->pushViewController(page, true);
}

void zqLibraryLimitBytes(QLineEdit *field, int64_t limit) {
  if (!field || platform::ui::TextChangeFilter::hasMarkedText(field)) return;
  ZQTextInput input;
  input.text = field->text().toStdString();
  const std::string before = input.text;
  ZQVerifyInputUtil::limitInputWithByteTextField(input, limit);
  if (input.text != before) field->setText(QString::fromStdString(input.text));
}

int64_t zqLibraryNow() {
  const std::string stamp = ZQPublicUtil::getNowTimeTimestamp();
  return std::strtoll(stamp.c_str(), nullptr, 10);
}

std::optional<ZQLibraryFormRules::Insets> zqLibraryFormInsets(const QWidget *widget) {
  const auto mode = platform::ui::ScreenMetrics::modePixelSize();
  const bool tablet = mode && (*mode == QSize(1668, 2388) || *mode == QSize(2048, 2732));
  return ZQLibraryFormRules::formInsets(libraryOrientation(widget), libraryNotched(), tablet);
}
