#pragma once
// What the picture pager's panels share: the bars' flat icon buttons and
// the JPEG bytes of a shown picture, which share, export and the download
// check all take.

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <cstdint>
#include <vector>

#include "app/alarm/screens/zq_alarm_pager_pictures.h"
#include "app/kit/screens/zq_kit_style.h"

inline QPushButton *zqPictureDetailIconButton(QWidget *parent, const char *name,
                                              const QString &icon, const QString &title = {}) {
  auto *b = new QPushButton(title, parent);
  b->setObjectName(name);
  b->setIcon(QIcon(QPixmap::fromImage(zqAlarmPagerPicture(icon, {24, 24}))));
  b->setIconSize({24, 24});
  b->setFlat(true);
  b->setStyleSheet(
      ZQKitStyle::sheet("QPushButton { color: $white; background: transparent; border: none; }"
                        "QPushButton:disabled { color: $iconGrey; }"));
  return b;
}

inline std::vector<uint8_t> zqPictureDetailEncoded(const QImage &image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return {data.begin(), data.end()};
}
