#pragma once
// The pictures of the alarm picture pager by name, drawn here (the app ships
// no picture files): "warning_notice_bitmap" (the missing-picture
// placeholder), "guide_the_figure" (a hand swiping between two pictures) and
// the bar icons "pager_back", "pager_share", "pager_export",
// "pager_playback", "pager_catch".

#include <QImage>
#include <QSize>
#include <QString>

QImage zqAlarmPagerPicture(const QString &name, QSize size);
