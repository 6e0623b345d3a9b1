#pragma once
// The launch advertisement over the program's window, once the launch has
// run: shown when its rules allow (not on the first launch, the privacy
// policy accepted for an English interface, portrait), its pictures
// refreshed either way.

class QWidget;

void zqShowLaunchAdvertisement(QWidget *window);
