#pragma once
// What the device forms build alike (manual add, LAN edit, cloud edit): the
// rows with their caption, field or value and chooser, the typing limits of
// the name and address fields, the check toasts, the edits' Save button,
// unsaved-change question and device hand-over, and the layout under the bar.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QVariant;
class QWidget;
namespace platform::ui {
class ViewController;
}
class ZQBaseNavigationBar;
class ZQBaseViewController;
class ZQDeviceInfoBean;

// A frameless text field of a row; `greyWhenDisabled` draws a field the form
// turned off in the hint colour.
QLineEdit *zqFormField(const char *objectName, const char *placeholderKey,
                       bool greyWhenDisabled = false);
// A row's chosen value or read-only text.
QLabel *zqFormValue(const char *objectName);
// The edits' "›" at a row's end that opens a chooser.
QPushButton *zqFormChooser(QPushButton *button = nullptr);
// A form's column of rows, without margins or spacing.
QWidget *zqFormColumn(const char *objectName, QWidget *parent = nullptr);
// The edits' scroll content: the sheet's background (it names the content
// `contentName`), the device's name centred at the top; rows go below in
// the column returned.
QVBoxLayout *zqMakeEditContent(QScrollArea *scroll, const char *contentName, const QString &sheet,
                               QLabel **deviceName);
// One row of `form`: the caption on the left, the control filling the rest
// (a stretch without one), the trailing button, a hairline below.
QWidget *zqFormRow(QWidget *form, const QString &objectName, const char *captionKey,
                   int captionWidth, QWidget *control, QPushButton *trailing = nullptr);

// The note under a password field that comes filled with the devices'
// factory password, in `parent`; `zqShowFactoryPasswordHint` shows it while
// the field still holds that password (a person who changed the device's
// password knows to type it).
QLabel *zqFactoryPasswordHint(QWidget *parent, const QString &objectName);
void zqShowFactoryPasswordHint(QLabel *hint, const QLineEdit *field, const QString &factory);

// A name field: typing stops at `limit`, and a text set whole past it is cut
// to its first `limit` (composed text is not in the field until committed).
void zqLimitNameField(QLineEdit *field, int64_t limit);
// The address field: only Latin letters, digits, '-' and '.', any other
// character refusing the whole change; a paste that does not fit is cut.
void zqLimitAddressField(QLineEdit *field, int64_t limit);

// The forms' checks speak through the app's toasts.
void zqInstallFormToasts();

// The edits' "保存" at the bar's right end.
QPushButton *zqMakeEditSaveButton(QWidget *bar);
// "配置已更改，是否保存？" over `owner`: "不保存" runs `discard`, "保存" `save`,
// each only while `owner` lives.
QMessageBox *zqAskSavingChanges(QWidget *owner, std::function<void()> discard,
                                std::function<void()> save);
// The device of an opener's `deviceId` text, looked up in the device
// manager; null for no text.
std::shared_ptr<ZQDeviceInfoBean> zqDeviceOfId(const std::string &deviceId);

// The owner of the fisheye view stops the device's streams (off the main
// queue), then runs the completion.
using ZQFormStopPlay =
    std::function<void(const std::shared_ptr<ZQDeviceInfoBean> &, std::function<void()>)>;
// `update` after the owner's stop when there is one, else at once.
void zqAfterStoppingPlay(const ZQFormStopPlay &stop,
                         const std::shared_ptr<ZQDeviceInfoBean> &device,
                         std::function<void()> update);
// The edit goes back to the screen below it.
void zqCloseFormScreen(platform::ui::ViewController *screen);

// Before the base layout: the bar follows the notch and the orientation.
ZQBaseNavigationBar *zqFitFormBar(ZQBaseViewController *screen);
// After it: Save at the bar's right end, the form's scroll area from `top`
// down.
void zqPlaceFormSaveAndScroll(QWidget *screen, ZQBaseNavigationBar *bar, QPushButton *save,
                              QScrollArea *scroll, int top);
