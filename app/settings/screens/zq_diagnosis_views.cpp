/*
 * Builds the diagnosis export page, places its parts by hand and turns taps into calls on a shared
 * view model. Results come back through blocks that the views register with that view model; they
 * set the labels, refill the history table or change the loading card. The history parts are made
 * just for a device that is not an IPC, so their pointers stay null for a camera.
 * initSubViewsWithViewModel has to run before the loading card is first shown, because the card
 * takes its view model from the page at that moment.
 */
#include "app/settings/screens/zq_diagnosis_views.h"

#include <algorithm>

#include <QResizeEvent>

#include "app/kit/screens/zq_kit_colors.h"
#include "app/kit/screens/zq_kit_pictures.h"
#include "app/kit/screens/zq_kit_style.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"

namespace {

// The third slot is left empty for normal weight, which is still valid style text. The transparent
// background lets the row's own colour show through.
QString diagnosisLabelStyle(int points, std::uint32_t colour, bool bold = false) {
  return QString("color: %1; font-size: %2px; %3 background: transparent;")
      .arg(ZQKitStyle::hex(colour))
      .arg(points)
      .arg(bold ? "font-weight: bold;" : "");
}

QLabel *diagnosisLabel(QWidget *parent, const char *name, int points, std::uint32_t colour,
                       Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto *label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet(diagnosisLabelStyle(points, colour));
  label->setAlignment(align);
  return label;
}

// The 50 x 25 export button in the theme colour.
QPushButton *diagnosisExportButton(QWidget *parent) {
  auto *button = new QPushButton(localizedText("导出"), parent);
  button->setObjectName("exportButton");
  // name() gives the colour as "#rrggbb", and the single arg() below fills both %1 places, text
  // and border.
  const QString theme = themeColorWithName("navigation.backgroundcolor.portrait").name();
  button->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: %1; font-size: $detailSize; border: 1px solid %1;"
                        " border-radius: $cornerRadius; background: $white; }")
          .arg(theme));
  // The resize handlers of the head row and the history row set the same 50 x 25 again, so a new
  // size has to be changed there too.
  button->resize(50, 25);
  return button;
}

// The app's picture of `name`; without one in the bundle, a drawn one of
// the same meaning, so that the card never shows an empty space.
QPixmap diagnosisArtwork(const QString &name, QSize size) {
  // A bundled picture comes back at its own size and the size asked for is ignored; the label
  // scales it to fit.
  QPixmap bundled = imageNamed(name);
  if (!bundled.isNull()) return bundled;
  // A page with lines for a history pack, or (grey, large) for no history.
  ZQKitIcon glyph = ZQKitIcon::kDiagnosisPack;
  // These defaults also serve names not listed below. "message", used by the history rows, gets
  // the pack glyph in the theme colour.
  QColor ink = themeColorWithName("navigation.backgroundcolor.portrait");
  if (name == "diagnosis_loading") {
    glyph = ZQKitIcon::kDiagnosisLoading;
  } else if (name == "success") {
    glyph = ZQKitIcon::kDiagnosisSuccess;
    ink = ZQKitStyle::colour(ZQKitPalette::kCheckGreen);
  } else if (name == "defeated") {
    glyph = ZQKitIcon::kDiagnosisFailure;
    ink = ZQKitStyle::colour(ZQKitPalette::kDestructive);
  } else if (name == "noHistory_diagnosis") {
    glyph = ZQKitIcon::kDiagnosisNoHistory;
    ink = ZQKitStyle::colour(ZQKitPalette::kIdleRing);
  }
  return ZQKitPictures::icon(glyph, size, ink, 3);
}

QLabel *diagnosisPicture(QWidget *parent, const char *objectName) {
  auto *label = new QLabel(parent);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignCenter);
  // The picture is stretched to the label's rectangle without keeping its proportions, so whoever
  // sets the geometry must keep the right ratio.
  label->setScaledContents(true);
  return label;
}

}  // namespace

// ---- head row

ZQDiagnosisHeaderView::ZQDiagnosisHeaderView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQDiagnosisHeaderView");
  // A QWidget subclass does not paint a style sheet background without this attribute. The "#"
  // selector below also depends on the object name just set.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("#ZQDiagnosisHeaderView { background: $white; }"));
  titleLabel = diagnosisLabel(this, "titleLabel", 13, ZQKitPalette::kListText);
  subLabel = diagnosisLabel(this, "subLabel", 9, ZQKitPalette::kHint);
  subLabel->setText(localizedText("未下载"));
  exportButton = diagnosisExportButton(this);
  connect(exportButton, &QPushButton::clicked, this, [this] { exportDiagnosisButtonClick(); });
}

// The title is chosen once, here, while the download text follows the block. A null view model is
// stored, and the labels stay as they are.
void ZQDiagnosisHeaderView::bingViewModel(const std::shared_ptr<ZQDiagnosisViewModel> &vm) {
  viewModel_ = vm;
  if (!vm) return;
  titleLabel->setText(localizedText(vm->isIPC() ? "诊断信息" : "当日诊断信息"));
  // The block goes to the view model itself, so a strong pointer in it could keep the view model
  // alive through its own block. The QPointer covers the other case, a head row deleted before the
  // block runs.
  std::weak_ptr<ZQDiagnosisViewModel> weak = vm;
  QPointer<ZQDiagnosisHeaderView> self(this);
  vm->initHeaderWithBlock([self, weak](int64_t) {
    auto model = weak.lock();
    if (!self || !model) return;
    // The block's number is not used; the state is read again from the view model, so the label
    // shows what holds at this moment.
    self->subLabel->setText(localizedText(model->hasDownLoad() ? "已下载" : "未下载"));
  });
}

void ZQDiagnosisHeaderView::exportDiagnosisButtonClick() {
  auto vm = viewModel_.lock();
  if (!vm) {
    APP_LOG_ERROR("[Diagnosis] [Error] HeaderView ViewModel Is Nil");
    return;
  }
  // "header" stands for the current pack, in the argument where a history row passes its file
  // name.
  vm->exportDiagnosisButtonClick(exportButton, "header");
}

void ZQDiagnosisHeaderView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  exportButton->setGeometry(w - 15 - 50, (h - 25) / 2, 50, 25);
  // Leaves 10 px between text and button. At width 375 the button starts at 310 and the text is
  // 287 wide, from 13 to 300.
  const int textWidth = exportButton->x() - 10 - 13;
  titleLabel->setGeometry(13, 6, textWidth, 17);
  subLabel->setGeometry(13, 6 + 17 + 2, textWidth, 12);
}

// ---- history row

const char *const ZQDiagnosisTableViewCell::kIdentifier = "ZQDiagnosisTableViewCell";

ZQDiagnosisTableViewCell::ZQDiagnosisTableViewCell(QWidget *parent)
    : platform::ui::TableViewCell(kIdentifier, parent) {
  setObjectName("ZQDiagnosisTableViewCell");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("#ZQDiagnosisTableViewCell { background: $white; }"));
  fileImage = diagnosisPicture(this, "fileImage");
  fileImage->setPixmap(diagnosisArtwork("message", QSize(20, 20)));
  titleLabel = diagnosisLabel(this, "titleLabel", 13, ZQKitPalette::kListText);
  sizeLabel = diagnosisLabel(this, "sizeLabel", 9, ZQKitPalette::kHint);
  subLabel = diagnosisLabel(this, "subLabel", 9, ZQKitPalette::kHint);
  exportButton = diagnosisExportButton(this);
  separateLine = new QWidget(this);
  separateLine->setObjectName("separateLine");
  separateLine->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(separateLine, "diagnosisRule");
  connect(exportButton, &QPushButton::clicked, this, [this] { exportDiagnosisCellButtonClick(); });
}

// Sets all the texts on each call, so a reused row keeps nothing from the entry it showed before.
void ZQDiagnosisTableViewCell::setCellWithViewModel(const std::shared_ptr<ZQDiagnosisViewModel> &vm,
                                                    const QString &name, const QString &size,
                                                    bool downloadStatus) {
  // The lock does not make this callable from other threads: the labels are widgets and belong to
  // the main thread.
  std::lock_guard<std::mutex> g(mutex_);
  viewModel_ = vm;
  titleLabel->setText(name);
  sizeLabel->setText(size);
  subLabel->setText(localizedText(downloadStatus ? "已下载" : "未下载"));
}

void ZQDiagnosisTableViewCell::exportDiagnosisCellButtonClick() {
  auto vm = viewModel_.lock();
  if (!vm) {
    APP_LOG_ERROR("[Diagnosis] [Error] TableViewCell ViewModel Is Nil");
    return;
  }
  // The file name is read back from the title label, so that label must hold the exact name.
  // Shortening or decorating it would ask for a different file.
  vm->exportDiagnosisButtonClick(exportButton, titleLabel->text().toStdString());
}

void ZQDiagnosisTableViewCell::resizeEvent(QResizeEvent *event) {
  platform::ui::TableViewCell::resizeEvent(event);
  const int w = width(), h = height();
  fileImage->setGeometry(13, (h - 20) / 2, 20, 20);
  exportButton->setGeometry(w - 15 - 50, (h - 25) / 2, 50, 25);
  // At width 375 the text runs from 46 to 300. The size takes 50 px, and after a gap of 14 the
  // download text starts at 110 with 190 px left.
  const int left = 13 + 20 + 13;
  const int right = exportButton->x() - 10;
  titleLabel->setGeometry(left, 6, right - left, 17);
  sizeLabel->setGeometry(left, 6 + 17 + 2, 50, 12);
  subLabel->setGeometry(left + 50 + 14, 6 + 17 + 2, right - left - 64, 12);
  separateLine->setGeometry(0, h - 1, w, 1);
}

// ---- loading card

ZQLoadingView::ZQLoadingView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQLoadingView");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      ZQKitStyle::sheet("#ZQLoadingView { background: $white; border-radius: $pillRadius; }"));
  // showLoadingView centres the card with these same numbers, 270 and 215, so they must change
  // together.
  resize(270, 215);
  loadStateImageView = diagnosisPicture(this, "loadStateImageView");
  loadDescirptionLabel =
      diagnosisLabel(this, "loadDescirptionLabel", 15, ZQKitPalette::kListText, Qt::AlignCenter);
  separateLine = new QWidget(this);
  separateLine->setObjectName("separateLine");
  separateLine->setAttribute(Qt::WA_StyledBackground);
  zqSetRole(separateLine, "diagnosisRule");
  loadButton = new QPushButton(localizedText("取消"), this);
  loadButton->setObjectName("loadButton");
  loadButton->setFlat(true);
  loadButton->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: %1; font-size: $buttonSize; border: none; "
                        "background: transparent; }")
          .arg(themeColorWithName("navigation.backgroundcolor.portrait").name()));
  connect(loadButton, &QPushButton::clicked, this, [this] { loadButtonClick(); });
  // Must come after the children are created: setPicture lays the card out again and touches the
  // label, the line and the button.
  setPicture("diagnosis_loading", QSize(90, 88));
  loadDescirptionLabel->setText(localizedText("下载中，请稍候…"));
}

ZQLoadingView::~ZQLoadingView() { APP_LOG_INFO("[Diagnosis] ZQLoadingView -- Dealloc"); }

void ZQLoadingView::setPicture(const QString &name, QSize size) {
  picture_ = name;
  pictureSize_ = size;
  loadStateImageView->setPixmap(diagnosisArtwork(name, size));
  // The picture's size may have changed while the card's has not, so Qt would send no resize
  // event. The null event asks for the layout alone.
  resizeEvent(nullptr);
}

void ZQLoadingView::bindViewModel(const std::shared_ptr<ZQDiagnosisViewModel> &vm) {
  viewModel_ = vm;
  if (!vm) return;
  QPointer<ZQLoadingView> self(this);
  vm->initLoadingViewWithBlock([self](int64_t state) {
    if (self) self->showState(state);
  });
}

void ZQLoadingView::showState(int64_t state) {
  // Matters for a state not listed below: the old picture and text stay, laid out at 66 x 66. The
  // listed states set their own size through setPicture.
  pictureSize_ = QSize(66, 66);
  switch (state) {
    case kDiagnosisCardDownloading:
      setPicture("diagnosis_loading", QSize(90, 88));
      separateLine->show();
      loadDescirptionLabel->setText(localizedText("下载中，请稍候…"));
      break;
    case kDiagnosisCardSuccess:
      setPicture("success", QSize(66, 66));
      loadDescirptionLabel->setText(localizedText("下载成功！"));
      break;
    case kDiagnosisCardBusy:
      setPicture("defeated", QSize(66, 66));
      loadDescirptionLabel->setText(localizedText("设备正忙，请稍候再试"));
      break;
    case kDiagnosisCardFailure:
      setPicture("defeated", QSize(66, 66));
      loadDescirptionLabel->setText(localizedText("下载失败！"));
      break;
    default: resizeEvent(nullptr); break;
  }
}

void ZQLoadingView::loadButtonClick() {
  auto vm = viewModel_.lock();
  if (!vm) {
    APP_LOG_ERROR("[Diagnosis] [Error] LoadingView ViewModel Is Nil");
    return;
  }
  // The card does not hide itself. The view model decides whether to close at once or to ask
  // first.
  vm->closeLoadingViewAlertView();
}

void ZQLoadingView::resizeEvent(QResizeEvent *event) {
  // setPicture and showState pass null, which the base handler must not receive.
  if (event) QWidget::resizeEvent(event);
  const int w = width(), h = height();
  loadButton->setGeometry(0, h - 44, w, 44);
  separateLine->setGeometry(0, h - 44, w, 1);
  loadDescirptionLabel->setGeometry(5, h - 44 - 24 - 20, w - 10, 20);
  // For 270 x 215 the centre is (135, 64). The 90 x 88 loading picture then covers y 20 to 108,
  // and the text starts at 127, 24 px above the button.
  const QPoint centre(w / 2, h / 2 - 43);
  loadStateImageView->setGeometry(centre.x() - pictureSize_.width() / 2,
                                  centre.y() - pictureSize_.height() / 2, pictureSize_.width(),
                                  pictureSize_.height());
}

// ---- page

ZQDiagnosisPageView::ZQDiagnosisPageView(QWidget *parent) : QWidget(parent) {
  setObjectName("ZQDiagnosisPageView");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZQKitStyle::sheet("#ZQDiagnosisPageView { background: $groundGrey; }"));
}

ZQDiagnosisPageView::~ZQDiagnosisPageView() {
  // Drops the table's model while the table still exists; the child widgets are deleted later, by
  // the QWidget destructor.
  tableViewModel.reset();
  APP_LOG_INFO("[Diagnosis] PageView -- Dealloc");
}

// Meant to be called once per page: it creates new child views each time and does not remove
// earlier ones.
void ZQDiagnosisPageView::initSubViewsWithViewModel(
    const std::shared_ptr<ZQDiagnosisViewModel> &vm) {
  viewModel_ = vm;
  headerView = new ZQDiagnosisHeaderView(this);
  headerView->bingViewModel(vm);
  if (vm && !vm->isIPC()) {
    historyViewHeader = new QWidget(this);
    historyViewHeader->setObjectName("historyViewHeader");
    historyViewHeader->setAttribute(Qt::WA_StyledBackground);
    historyViewHeader->setStyleSheet(
        ZQKitStyle::sheet("#historyViewHeader { background: $groundGrey; }"));
    auto *band = diagnosisLabel(historyViewHeader, "historyLabel", 13, ZQKitPalette::kListText);
    band->setText(localizedText("历史诊断信息"));
    band->setGeometry(13, 0, 300, 40);

    tableView = new platform::ui::TableView(this);
    tableView->setObjectName("tableView");
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->setStyleSheet(ZQKitStyle::sheet("#tableView { background: $groundGrey; }"));
    tableView->setSeparatorColor(Qt::transparent);
    // The identifier must be the one given to the table model below, as that is how the rows find
    // their cell type.
    tableView->registerCell(ZQDiagnosisTableViewCell::kIdentifier,
                            [] { return new ZQDiagnosisTableViewCell; });
    std::weak_ptr<ZQDiagnosisViewModel> weak = vm;
    tableViewModel = std::make_unique<ZQTableViewModel>(
        ZQDiagnosisTableViewCell::kIdentifier, tableView,
        [weak](platform::ui::TableViewCell *cell, const std::any *item,
               ZQTableViewModel::IndexPath) {
          auto *row = dynamic_cast<ZQDiagnosisTableViewCell *>(cell);
          // The pointer form of any_cast gives null for another type instead of throwing. Such a
          // row is still filled, with empty texts, so a reused cell does not show an old entry.
          const auto *entry = item ? std::any_cast<ZQDiagnosisHistoryBean>(item) : nullptr;
          if (!row) return;
          row->setCellWithViewModel(
              weak.lock(), entry ? QString::fromStdString(entry->name) : QString(),
              entry ? QString::fromStdString(entry->size) : QString(), entry && entry->hasDown);
        },
        nullptr, nullptr);
    noHistoryImage = diagnosisPicture(this, "noHistoryImage");
    noHistoryImage->setPixmap(diagnosisArtwork("noHistory_diagnosis", QSize(315, 230)));
    noHistoryLabel =
        diagnosisLabel(this, "noHistoryLabel", 15, ZQKitPalette::kListText, Qt::AlignCenter);
    noHistoryLabel->setText(localizedText("无历史诊断信息"));

    QPointer<ZQDiagnosisPageView> self(this);
    // Result 0 brings a new list, while -1 and 1 just change the wording of the notice and leave
    // the rows alone.
    vm->initCellWithBlock([self, weak](int64_t result) {
      auto model = weak.lock();
      if (!self || !model) return;
      if (result == 0) {
        self->tableViewModel->dataSource.clear();
        // The entries are copied into the table's list, so a change in the view model, such as a
        // finished download, shows after this block runs again.
        for (const auto &entry : model->dataSource())
          self->tableViewModel->dataSource.emplace_back(entry);
        self->tableView->reloadData();
        self->noHistoryImage->hide();
        self->noHistoryLabel->hide();
      } else if (result == -1) {
        self->noHistoryLabel->setText(localizedText("获取历史诊断信息出错！"));
      } else if (result == 1) {
        self->noHistoryLabel->setText(localizedText("无历史诊断信息"));
      }
    });
  }
  // The page may have had its resize event before these views existed, so they are placed once by
  // hand.
  place();
  // A recorder's history is asked for as soon as the page is up.
  if (vm && !vm->isIPC()) vm->headerRereshing();
}

void ZQDiagnosisPageView::showLoadingView() {
  if (!maskView) {
    // The parent is chosen once, when the mask is first made, so maskParent has to be set before
    // the first call. Later calls reuse the same mask and card.
    maskView = new QWidget(maskParent ? maskParent : this);
    maskView->setObjectName("maskView");
    maskView->setAttribute(Qt::WA_StyledBackground);
    maskView->setStyleSheet(
        QString("#maskView { background: %1; }").arg(ZQKitStyle::cover(ZQKitPalette::kMaskAlpha)));
    loadingView = new ZQLoadingView(maskView);
    loadingView->bindViewModel(viewModel_.lock());
  }
  QWidget *over = maskView->parentWidget();
  maskView->setGeometry(over->rect());
  // On a 375 x 667 parent the card's corner lands at (52, 226).
  loadingView->move((over->width() - 270) / 2, (over->height() - 215) / 2);
  maskView->show();
  maskView->raise();
}

void ZQDiagnosisPageView::dismissLoadingView() {
  if (maskView) maskView->hide();
}

// isVisible() is also false while a parent is hidden, so this answers whether the card can be
// seen, not just whether it was asked for.
bool ZQDiagnosisPageView::isLoadingShown() const { return maskView && maskView->isVisible(); }

void ZQDiagnosisPageView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

void ZQDiagnosisPageView::place() {
  const int w = width(), h = height();
  if (headerView) headerView->setGeometry(0, 0, w, 44);
  if (historyViewHeader) historyViewHeader->setGeometry(0, 44, w, 40);
  // A page lower than 84 px would give a negative height, so it stops at 0.
  if (tableView) tableView->setGeometry(0, 84, w, std::max(0, h - 84));
  if (noHistoryImage) {
    const int side = std::min(315, w - 20);
    // Keeps the picture's 315 : 230 shape. At width 375 it is 315 x 230; at width 320 the side is
    // 300 and the height 300 * 230 / 315 = 219.
    const int pictureHeight = side * 230 / 315;
    noHistoryImage->setGeometry((w - side) / 2, (h - pictureHeight) / 2, side, pictureHeight);
    // QRect::bottom() is the last row inside the rectangle, so + 1 puts the label directly under
    // the picture.
    noHistoryLabel->setGeometry(0, noHistoryImage->geometry().bottom() + 1, w, 20);
    // The table covers the same area, so the picture and its text are lifted above it.
    noHistoryImage->raise();
    noHistoryLabel->raise();
  }
  // Fits a visible mask to the new size. The check keeps a resize from bringing back a card that
  // was dismissed.
  if (maskView && maskView->isVisible()) showLoadingView();
}
