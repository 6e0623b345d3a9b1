#pragma once
// The shots of the device header and the channel rows ("devices.rows.*"):
// the rows are views of other screens and register no identifier.

void registerDeviceRowsShots();
