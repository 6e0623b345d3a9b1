#pragma once
// The desktop's hooks for ZQQRCodeModel: the platform's mail composer
// (platform/ui/mail_composer.h) over the SMTP account of the settings
// (zq_share_mail.h), no message composer able to send, the album folder.

#include <QWidget>

#include "app/share/zq_qr_code_model.h"

zqshare::ZQQRCodeModelHooks zqQRDesktopModelHooks(QWidget *screen);
