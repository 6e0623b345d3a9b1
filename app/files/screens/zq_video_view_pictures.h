#pragma once
// The recording player's pictures by name: the bundle's when it has one,
// else drawn here in white (the play and pause marks, share, save, delete,
// the back arrow) and the two shades behind the header and the bars
// ("遮罩上", "遮罩下"). A highlighted picture is the theme's, else the drawn
// one dimmed.

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "app/files/zq_video_player_rules.h"

class QLabel;
class QPushButton;
class QWidget;

QPixmap zqVideoPicture(const QString &name, QSize size);
QPixmap zqVideoHighlightedPicture(const QString &themeName, const QString &normalName, QSize size);

// The player's panels build their controls alike: a flat button of a
// picture with its pressed look, `inset` points around it, and a white label.
QPushButton *zqVideoButton(QWidget *parent, const char *normal, const char *highlighted, int inset,
                           int side);
QLabel *zqVideoLabel(QWidget *parent, const QFont &font, Qt::Alignment alignment);
// A rule's frame, in whole points (none for a missing view).
void zqVideoSetFrame(QWidget *view, const ZQPlayerRect &frame);
