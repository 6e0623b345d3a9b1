/*
 * Runs the picker over real temporary folders: once presented over a screen, where a choice must
 * deliver the file's bytes and dismiss it, and once standing alone, where cancelling must deliver
 * an empty answer. A call counter in each completion shows that one picker answers once.
 */
#include "platform/ui/photo_picker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

using platform::ui::PhotoPickerController;

namespace {

void writePicture(const QString &path, QColor colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

}  // namespace

TEST(PhotoPicker, OffersTheFoldersPicturesAndHandsOverTheChosenOne) {
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), Qt::red);
    writePicture(dir.filePath("b.jpg"), Qt::blue);
    // Opening for writing creates the file; its extension is not a picture's, so the count below
    // stays 2.
    QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);

    platform::ui::ViewController base;
    base.resize(platform::ui::kDefaultWindowSize);
    base.show();
    auto *picker = new PhotoPickerController(dir.path());
    int calls = 0;
    std::optional<PhotoPickerController::Picked> got;
    picker->setCompletion([&](PhotoPickerController *from, auto picked) {
        EXPECT_EQ(from, picker);
        got = std::move(picked);
        ++calls;
    });
    base.presentViewController(picker, true);
    ASSERT_EQ(picker->picturePaths().size(), 2);
    EXPECT_EQ(picker->grid()->count(), 2);
    EXPECT_FALSE(picker->emptyLabel()->isVisible());
    EXPECT_EQ(picker->cancelButton()->text(), QString::fromUtf8("取消"));
    EXPECT_FALSE(picker->shouldAutorotate());

    // The row is looked up, not assumed: the two files are written moments apart and the grid is
    // ordered by modification time.
    const int row = picker->picturePaths().indexOf(dir.filePath("b.jpg"));
    ASSERT_GE(row, 0);
    picker->choose(row);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    QFile file(dir.filePath("b.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared with the stored bytes, since decoding and saving a JPEG again would change them.
    EXPECT_EQ(got->data, file.readAll());
    EXPECT_EQ(base.presentedViewController(), nullptr);  // dismissed itself
    picker->cancel();                                    // answered already
    EXPECT_EQ(calls, 1);
}

TEST(PhotoPicker, CancelAndAnEmptyFolderHandOverNothing) {
    QTemporaryDir dir;
    // This folder is never created, and its listing is simply empty.
    PhotoPickerController picker(dir.filePath("none"));
    int calls = 0;
    picker.setCompletion([&](PhotoPickerController *, auto picked) {
        EXPECT_FALSE(picked);
        ++calls;
    });
    picker.resize(platform::ui::kDefaultWindowSize);
    picker.show();
    EXPECT_TRUE(picker.picturePaths().isEmpty());
    EXPECT_TRUE(picker.emptyLabel()->isVisible());
    picker.choose(0);  // nothing there
    EXPECT_EQ(calls, 0);
    // Goes through the button's signal, so the connection is tested too.
    picker.cancelButton()->click();
    EXPECT_EQ(calls, 1);
}
