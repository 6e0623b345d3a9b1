#pragma once
// The access-point page's pictures.

#include <QByteArray>

// The working view's animated picture "loading_wifi", as GIF bytes.
QByteArray zqWiFiLoadingGif();
