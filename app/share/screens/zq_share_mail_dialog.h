#pragma once
// The desktop's mail composer for the share QR cards: a dialog that takes
// the recipients, shows the subject and the attached cards, and sends over
// the SMTP account of the settings (zq_share_mail.h) off the main queue.
// It can send only with an account and its password set.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "app/share/zq_qr_code_model.h"

class ZQShareMailDialog : public QDialog {
  Q_OBJECT
 public:
  ZQShareMailDialog(const zqshare::ZQComposerDraft &draft, zqshare::ZQMailAccount account,
                    std::function<void(int result)> finished, QWidget *parent = nullptr);

  void send();
  void cancel();

  QLineEdit *toField = nullptr;
  QLabel *subjectLabel = nullptr;
  QLabel *attachmentsLabel = nullptr;
  QPushButton *sendButton = nullptr;
  QPushButton *cancelButton = nullptr;

 private:
  void finish(int result);
  zqshare::ZQComposerDraft draft_;
  zqshare::ZQMailAccount account_;
  std::function<void(int)> finished_;
  bool done_ = false;
};

// The desktop's hooks for ZQQRCodeModel: this dialog as the mail composer,
// no message composer able to send, the album folder.
zqshare::ZQQRCodeModelHooks zqQRDesktopModelHooks(QWidget *screen);
