#pragma once
// The files manager's and the picture viewer's named shots ("files.").

void zqRegisterFilesManagerShots();
