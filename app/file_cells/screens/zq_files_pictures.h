#pragma once
// The pictures of the files grids by name, and the aspect fill of thumbnails.

#include <QLabel>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <string>

// The theme's picture when it has one, else the kit's drawn icon: "warning_notice_bitmap.png",
// "placeholder", "selected_file_2", "selectall_selected", "share_selected",
// "export_selected", "delete_selected", the filters' "time_alarm_selected",
// "picture_alarm_selected" and "video_alarm_selected" (each also "_normal",
// grey), the empty view's "no_file" and the play mark "play_mark".
QPixmap zqGalleryPicture(const QString &name, QSize size);
// The picture scaled to fill `size`, cut to it (aspect fill).
QPixmap zqAspectFill(const QPixmap &picture, QSize size);
