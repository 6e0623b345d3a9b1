#include "app/main/zq_app_about.h"

#include "app/settings/screens/zq_about_prompts.h"
#include "app/shell/zq_shell_services.h"

void zqInstallAbout() {
  // The launch makes it on a background thread; its alerts come up later,
  // on the main queue, when a screen asks for them.
  zqAppShellServices().makeVersionCheck = [] { return zqMakeScreenVersionCheck(); };
  zqInstallNoticePopup();
}
