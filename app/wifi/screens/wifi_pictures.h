#pragma once
// The set-up pages' pictures, compiled into the library: the searching GIF
// ("loading_wifi"), the failed and the added pictures.

#include <QByteArray>
#include <QPixmap>
#include <QString>

class QMovie;
class QObject;

// The bytes of the picture of that name ("loading_wifi.gif"); empty when none.
QByteArray wifiPictureBytes(const QString &fileName);
// A PNG of the library by its name without extension; null when none.
// Screens ask zqWiFiPicture, which looks here after the theme and bundle.
QPixmap wifiPicture(const QString &name);
// The GIF of that name as a movie owned by `parent` (not started).
QMovie *wifiMovie(const QString &name, QObject *parent);
