#pragma once
// The start-up notice of a store kept aside as damaged (the settings file,
// the database; platform/foundation/damaged_store.h): one alert over the
// window saying what could not be read, where it is kept and what the app
// goes on with. A notice is a store's until it is shown: one taken by a
// start that never showed it is told at the next.

#include <string>
#include <vector>

#include "platform/foundation/damaged_store.h"

class QMessageBox;
class QWidget;

// The alert's text for these stores, in the string table's words.
std::string zqDamagedStoresText(const std::vector<platform::DamagedStore> &stores);

// Takes the stores set aside so far and tells them in one alert owned by
// `owner`, at once when it is shown (the alert), else once it is (null);
// null when there was none. Each store is told once.
QMessageBox *zqTellDamagedStores(QWidget *owner);

// Tells, over `owner`, each store noted while it lives (a database found
// read-only or torn during the run), as zqTellDamagedStores does.
void zqWatchDamagedStores(QWidget *owner);
