#pragma once
// The choice sheets the device forms share (manual add, LAN edit, cloud
// edit): a titled action sheet of options ending with a cancel row, the
// stream and protocol choices each of them offers, and the edits' question
// before a change that ends the device's talk.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QMessageBox;
class QWidget;
class ZQDeviceInfoBean;

using ZQSheetOptions = std::vector<std::pair<QString, int>>;

// Shows the sheet over `owner`; `chosen` gets the picked row's value, and
// `after` runs once any row, cancel included, was tapped (the forms redraw
// their choices then). The sheet deletes itself when it closes.
QMenu *zqShowChoiceSheet(QWidget *owner, const QString &title, const ZQSheetOptions &options,
                         std::function<void(int)> chosen, std::function<void()> after);

// "请选择码流": automatic 4, high 1, standard 2, fluent 3.
QMenu *zqShowLiveStreamSheet(QWidget *owner, std::function<void(int)> chosen,
                             std::function<void()> after);
// "请选择码流": clear 1, fluent 3.
QMenu *zqShowPlaybackStreamSheet(QWidget *owner, std::function<void(int)> chosen,
                                 std::function<void()> after);
// "选择协议": the protocol text stored with the device ("Default", "SDK2",
// "SDK3").
QMenu *zqShowProtocolSheet(QWidget *owner, std::function<void(const char *)> chosen,
                           std::function<void()> after);

// "切换媒体流协议后，将关闭语音对讲，是否继续？" over `owner`: on `confirmKey`
// the device's open talk is closed, then `next` runs while `owner` lives.
QMessageBox *zqConfirmClosingTalk(QWidget *owner, const char *confirmKey,
                                  std::shared_ptr<ZQDeviceInfoBean> device,
                                  std::function<void()> next);
