#pragma once
// The pictures the alarm-output row and section header show, by name: the
// theme's when it has one, else drawn here (the app ships no picture
// files): "share_line" (a one-point grey rule), "fold_two" / "unfold_two"
// (a chevron down / up), "本地设备" (a recorder) and "output_on_line" (a
// relay output).

#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap zqAlarmPicture(const QString &name, QSize size);

// Lets the event loop turn once, so that what was just shown (the loading
// indicator) is drawn before a call that blocks the main thread.
void zqLetMainLoopDraw();
