#pragma once
// The desktop's mail composer: a screen, presented over the one that shares,
// that takes the recipients and shows the subject and the attachments; it
// sends through the user's SMTP account (SmtpSession, off the main queue) or
// keeps the draft as a ".eml" file in "<documents>/MailDrafts". The account
// is in the settings and its password in the secure store; without both
// there is no composer (canSendMail is NO). The desktop sends no text
// messages (canSendText is NO).

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/smtp_session.h"
#include "platform/ui/view_controller.h"

namespace platform {
class Defaults;
class SecureStore;
}  // namespace platform

namespace platform::ui {

class MailComposer : public ViewController {
public:
    // The composer's outcome, in the order the phone's composers report it.
    enum Result : int { kCancelled = 0, kSaved = 1, kSent = 2, kFailed = 3 };
    using Finished = std::function<void(MailComposer *composer, int result)>;

    static bool canSendMail(const Defaults &settings, const SecureStore &store);
    static bool canSendText() { return false; }

    MailComposer(SmtpAccount account, MailMessage draft, QWidget *parent = nullptr);
    // Called once, on the main queue; the composer stays up until its
    // presenter dismisses it.
    void setFinished(Finished finished) { finished_ = std::move(finished); }
    const MailMessage &draft() const { return draft_; }

    void send();
    void saveDraft();
    void cancel();

    // Presented, the composer turns as the screen under it does (that
    // screen's answer, a container answering for its top), so that writing
    // a mail never turns a window its sharer keeps still; alone, it answers
    // as any screen.
    bool shouldAutorotate() const override;
    unsigned supportedInterfaceOrientations() const override;

    QLineEdit *toField = nullptr;
    QLabel *subjectLabel = nullptr;
    QLabel *attachmentsLabel = nullptr;
    QPushButton *sendButton = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *cancelButton = nullptr;

protected:
    void viewDidLoad() override;

private:
    void finish(int result);
    SmtpAccount account_;
    MailMessage draft_;
    Finished finished_;
    bool done_ = false;
};

}  // namespace platform::ui
