#pragma once
// The version check's and the cloud notice's prompts on screen: the update
// and quit alerts as platform alerts over the key window, the notice as the
// kit's notice popup; both wait while the launch advertisement is up.

#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "app/settings/zq_app_notice_check.h"
#include "app/settings/zq_app_version_check.h"

class ZQNoticeAlertView;

// A version check whose alerts go on screen; missing services are the app's.
std::shared_ptr<ZQAppVersionCheck> zqMakeScreenVersionCheck(ZQVersionCheckServices services = {});
// The alert as a platform alert over `over`: the title (when there is one)
// leads, the message under it; `clicked` gets the button's index.
QMessageBox *zqShowVersionAlertBox(const ZQVersionAlert &alert, QWidget *over,
                                   std::function<void(int index)> clicked);
// The version alert on screen now, or null.
QPointer<QMessageBox> zqVersionAlertOnScreen();

// Installs the notice checker and the presenter of its popup.
void zqInstallNoticePopup(ZQNoticeCheckServices services = {});
// The popup for the account `uid` (what the live screen asks for through
// zqAlertNewNoticeDetailWithAccountUid): null while one was shown since the
// last check, or without an installed checker.
ZQNoticeAlertView *zqAlertNoticePopup(const std::string &uid);
