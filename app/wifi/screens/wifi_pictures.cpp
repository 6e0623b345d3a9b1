/*
 * Finds pictures by file name in a compiled-in table and gives them out as bytes, pixmap or movie;
 * the last two add the extension and use the byte lookup.
 */
#include "app/wifi/screens/wifi_pictures.h"

#include <QBuffer>
#include <QMovie>
#include <cstddef>
#include <cstring>

struct WifiPictureBytes {
  const char *name;
  const unsigned char *data;
  std::size_t size;
};
extern const WifiPictureBytes kWifiPictures[];

QByteArray wifiPictureBytes(const QString &fileName) {
  const QByteArray wanted = fileName.toUtf8();
  // An entry with a null name ends the table; the loop has no other bound.
  for (const WifiPictureBytes *p = kWifiPictures; p->name; ++p)
    if (std::strcmp(p->name, wanted.constData()) == 0)
      return QByteArray::fromRawData(reinterpret_cast<const char *>(p->data),
                                     static_cast<qsizetype>(p->size));
  return {};
}

QPixmap wifiPicture(const QString &name) {
  QPixmap out;
  out.loadFromData(wifiPictureBytes(name + ".png"), "PNG");
  return out;
}

QMovie *wifiMovie(const QString &name, QObject *parent) {
  // QMovie reads from the buffer without owning it, so both get the same parent.
  auto *buffer = new QBuffer(parent);
  buffer->setData(wifiPictureBytes(name + ".gif"));
  buffer->open(QIODevice::ReadOnly);
  auto *movie = new QMovie(buffer, "GIF", parent);
  movie->setCacheMode(QMovie::CacheAll);
  return movie;
}
