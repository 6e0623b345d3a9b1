/*
 * Answers every name and size with a null QPixmap, drawing nothing.
 */
#include "app/live/screens/zq_live_view_pictures.h"

QPixmap zqLiveViewPicture(const std::string &, QSize) { return {}; }
