/*
 * Forwards the window unchanged, sparing callers the advertisement view's own header.
 */
#include "app/main/zq_app_advertisement.h"

#include <QWidget>

#include "app/settings/screens/zq_ad_view.h"

void zqShowLaunchAdvertisement(QWidget *window) { zqShowAdvertisement(window); }
