#pragma once
// What the screens with alarm push switches share: the alert that too many
// older devices of a large list are on, and a switch's change run under the
// loading indicator. Main thread.

#include <QMessageBox>
#include <functional>

// Shows the limit alert over `over`, window-modal, deleted when closed;
// `answered` gets YES when the person chose "继续开启", NO for "取消".
QMessageBox *zqShowPushLimitAlert(QWidget *over, std::function<void(bool go)> answered);

// Runs `change` (which hands the engine's answer to the callback it is
// given) under the loading indicator; a failure says "设置失败"; `then` runs
// after either answer, on the main queue as the answer comes.
void zqRunPushChange(const std::function<void(std::function<void(bool ok)>)> &change,
                     std::function<void()> then);
