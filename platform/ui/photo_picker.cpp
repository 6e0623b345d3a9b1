/*
 * Lists the pictures of one folder as square thumbnails and hands the tapped one to a completion.
 * Loading the view fills paths_ and then the grid in the same order, so a grid row is also an
 * index into paths_. A tap goes through choose and the button through cancel; both end in answer,
 * which lets just the first one through. The layout step needs the widgets to exist, so a resize
 * before loading skips it.
 */
#include "platform/ui/photo_picker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kPickerBarHeight = 64;
constexpr int kPickerThumbSide = 120;

// Decoded at about the thumbnail's size, so that a 12-megapixel photo costs
// no more than a small one.
QIcon pickerThumbnail(const QString &path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file while reading, so a photo taken sideways comes
    // out upright.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // The scaled size covers a square of 240 instead of fitting inside it, so the shorter side
    // keeps 240 pixels for the crop: 4000 x 3000 becomes 320 x 240. When the reader can't tell the
    // size beforehand, the picture is decoded in full.
    if (full.isValid() &&
        (full.width() > kPickerThumbSide * 2 || full.height() > kPickerThumbSide * 2))
        reader.setScaledSize(full.scaled(kPickerThumbSide * 2, kPickerThumbSide * 2,
                                         Qt::KeepAspectRatioByExpanding));
    const QImage image = reader.read();
    // An undecodable file gives an empty icon, yet still gets its grid item, which keeps rows and
    // paths_ in step.
    if (image.isNull()) return {};
    // For 320 x 240 the side is 240, cut from x = 40 and y = 0.
    const int side = std::min(image.width(), image.height());
    // Square thumbnails, cut from the middle.
    return QIcon(QPixmap::fromImage(
        image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side)));
}

}  // namespace

PhotoPickerController::PhotoPickerController(QString folder, QWidget *parent)
    : ImagePickerController(parent), folder_(std::move(folder)) {}

void PhotoPickerController::viewDidLoad() {
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet("background: white;");
    QFileInfoList files = QDir(folder_).entryInfoList(
        {"*.jpg", "*.jpeg", "*.png", "*.JPG", "*.JPEG", "*.PNG"}, QDir::Files | QDir::Readable);
    // Stable, so files with equal times keep the order the directory listing gave them.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    for (const QFileInfo &file : files) paths_ << file.absoluteFilePath();

    bar_ = new QWidget(this);
    bar_->setAttribute(Qt::WA_StyledBackground, true);
    bar_->setObjectName("photoPickerBar");
    bar_->setStyleSheet(
        "#photoPickerBar { background: #F7F7F7; border-bottom: 1px solid #DDDDDD; }");
    title_ = new QLabel(QString::fromUtf8("照片"), bar_);
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet("font-size: 17px; color: black; background: transparent;");
    cancel_ = new QPushButton(QString::fromUtf8("取消"), bar_);
    cancel_->setFlat(true);
    cancel_->setStyleSheet(
        "font-size: 17px; color: #007AFF; border: none; background: transparent;");
    QObject::connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });

    grid_ = new QListWidget(this);
    grid_->setViewMode(QListView::IconMode);
    grid_->setIconSize(QSize(kPickerThumbSide, kPickerThumbSide));
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    grid_->setSpacing(2);
    grid_->setStyleSheet("border: none;");
    for (const QString &path : paths_) {
        auto *item = new QListWidgetItem(pickerThumbnail(path), QString());
        item->setToolTip(QFileInfo(path).fileName());
        grid_->addItem(item);
    }
    QObject::connect(grid_, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem *item) { choose(grid_->row(item)); });
    empty_ = new QLabel(QString::fromUtf8("没有照片"), this);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet("font-size: 15px; color: #999999;");
    empty_->setVisible(paths_.isEmpty());
    place();
}

void PhotoPickerController::resizeEvent(QResizeEvent *event) {
    ImagePickerController::resizeEvent(event);
    if (isViewLoaded()) place();
}

void PhotoPickerController::place() {
    bar_->setGeometry(0, 0, width(), kPickerBarHeight);
    // The title keeps 80 free on both sides: it stays centred and clear of the button, which ends
    // at 8 + 64 = 72.
    title_->setGeometry(80, 20, width() - 160, kPickerBarHeight - 20);
    cancel_->setGeometry(8, 20, 64, kPickerBarHeight - 20);
    grid_->setGeometry(0, kPickerBarHeight, width(), height() - kPickerBarHeight);
    empty_->setGeometry(0, kPickerBarHeight, width(), 120);
}

void PhotoPickerController::choose(int index) {
    if (index < 0 || index >= paths_.size()) return;
    QFile file(paths_[index]);
    if (!file.open(QIODevice::ReadOnly)) return;  // gone meanwhile: stay open
    answer(Picked{paths_[index], file.readAll()});
}

void PhotoPickerController::cancel() { answer(std::nullopt); }

void PhotoPickerController::answer(std::optional<Picked> picked) {
    if (answered_) return;
    // Set before the completion runs, so a choose or cancel called from inside it is dropped.
    answered_ = true;
    // The completion comes before the dismissal, so it still sees the picker presented.
    if (completion_) completion_(this, std::move(picked));
    if (presentingViewController()) dismissViewControllerAnimated(true);
}

}  // namespace platform::ui
