#pragma once
// The photo picker: the pictures of a folder (the desktop's photo album) as
// a grid of thumbnails, newest first. Choosing one hands its path and its
// bytes to the completion; "取消" hands nothing. Pictures only, one at a
// time, shown as their files say they are turned. It dismisses itself once
// it has answered, when it was presented.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/ui/orientation_rules.h"

class QListWidget;
class QPushButton;
class QLabel;

namespace platform::ui {

class PhotoPickerController : public ImagePickerController {
public:
    struct Picked {
        QString path;
        QByteArray data;  // the file as stored
    };
    // Once per picker: the chosen picture, or nothing when cancelled.
    using Completion = std::function<void(PhotoPickerController *picker, std::optional<Picked>)>;

    explicit PhotoPickerController(QString folder, QWidget *parent = nullptr);

    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    const QString &folder() const { return folder_; }
    // The pictures offered, in the grid's order.
    const QStringList &picturePaths() const { return paths_; }
    QListWidget *grid() const { return grid_; }
    QPushButton *cancelButton() const { return cancel_; }
    QLabel *emptyLabel() const { return empty_; }

    // What a tap on a thumbnail and on "取消" do.
    void choose(int index);
    void cancel();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void answer(std::optional<Picked> picked);
    void place();

    QString folder_;
    QStringList paths_;
    Completion completion_;
    bool answered_ = false;
    QWidget *bar_ = nullptr;
    QLabel *title_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QListWidget *grid_ = nullptr;
    QLabel *empty_ = nullptr;
};

}  // namespace platform::ui
