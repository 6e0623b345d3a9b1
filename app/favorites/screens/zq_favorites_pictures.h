#pragma once
// The favourites screens' pictures by name: the empty-list picture
// "no_item" drawn here, the device tree's "通道灰", "收藏夹" and "箭头右",
// and the devices manager's "search_2". A picture of the theme or the
// bundle wins.

#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <string>

QPixmap zqFavoritesPicture(const std::string &name, QSize size);
// Shows the picture on `label` and keeps its name in the "image" property.
void zqFavoritesSetPicture(QLabel *label, const std::string &name, QSize size);
// The text on `label`, shortened with an ellipsis to the label's width.
void zqFavoritesSetElidedText(QLabel *label, const QString &text);
