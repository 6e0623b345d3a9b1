#pragma once
// The recording player's pictures by name: the bundle's when it has one,
// else drawn here in white (the play and pause marks, share, save, delete,
// the back arrow) and the two shades behind the header and the bars
// ("遮罩上", "遮罩下"). A highlighted picture is the theme's, else the drawn
// one dimmed.

#include <QPixmap>
#include <QSize>
#include <QString>

QPixmap zqVideoPicture(const QString &name, QSize size);
QPixmap zqVideoHighlightedPicture(const QString &themeName, const QString &normalName, QSize size);
