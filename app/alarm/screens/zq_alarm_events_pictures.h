#pragma once
// The events screen's pictures by name: the theme's when it has one, else
// drawn here: "no_events" (an empty list with a bell), "alarm" (a bell),
// "ic_common_next_page" (a chevron to the right), "alarm_close2" (a cross)
// and "selectall_2", "read_2", "share_two_2", "delete_two_2" (the edit
// bar's tick, open envelope, share arrow and bin). Other names are
// zqAlarmPicture's.

#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap zqAlarmEventsPicture(const QString &name, QSize size);
