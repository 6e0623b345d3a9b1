/*
 * Builds the mail screen from a draft and an account, then ends it by one of three ways out:
 * cancelling, writing the draft to disk or sending it. The widgets come into being in viewDidLoad,
 * so the ways out that read the recipients load the view first. Sending works on copies on a
 * global queue and comes back to the main queue with its outcome. Each outcome passes through
 * finish(), which lets the first one through and drops later ones. The draft given at the start is
 * never changed; the typed recipients go into a copy of it.
 */
#include "platform/ui/mail_composer.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <atomic>
#include <ctime>
#include <utility>

#include "platform/foundation/atomic_file.h"
#include "platform/foundation/defaults.h"
#include "platform/foundation/dispatch.h"
#include "platform/foundation/localizer.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/secure_store.h"
#include "platform/ui/orientation_rules.h"
#include "platform/ui/screen_metrics.h"

namespace platform::ui {

namespace {

QString composerText(const char *key) {
    return QString::fromStdString(Localizer::localizedString(key));
}

// Steps are by 1024, with one decimal above bytes: 1023 gives "1023 B", 1536 gives "1.5 KB" and
// 1048576 gives "1.0 MB". The unit is picked before rounding, so one byte under a megabyte reads
// "1024.0 KB".
QString composerSize(size_t bytes) {
    if (bytes >= 1024 * 1024) return QString::number(bytes / 1048576.0, 'f', 1) + " MB";
    if (bytes >= 1024) return QString::number(bytes / 1024.0, 'f', 1) + " KB";
    return QString::number(bytes) + " B";
}

// The status bar's height above the composer's bar: 44 on the notched
// phones' modes, 20 on the others.
int composerTopInset() {
    static const QSize kNotched[] = {{828, 1792},  {1125, 2436}, {1242, 2688},
                                     {1080, 2340}, {1170, 2532}, {1284, 2778}};
    // A mode matches either way up: 2436 x 1125 is found as the transposed 1125 x 2436. With no
    // mode set, or one not in the table, the inset is 20.
    const std::optional<QSize> mode = ScreenMetrics::modePixelSize();
    if (mode)
        for (const QSize &n : kNotched)
            if (*mode == n || *mode == n.transposed()) return 44;
    return 20;
}

}  // namespace

bool MailComposer::canSendMail(const Defaults &settings, const SecureStore &store) {
    return SmtpAccount::read(settings, store).has_value();
}

// Both values are taken over by move and no widget is built here: the field pointers stay null
// until viewDidLoad runs.
MailComposer::MailComposer(SmtpAccount account, MailMessage draft, QWidget *parent)
    : ViewController(parent), account_(std::move(account)), draft_(std::move(draft)) {
    setObjectName("MailComposer");
    setIdentifier("MailComposer");
}

void MailComposer::viewDidLoad() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName("composerBar");
    const int inset = composerTopInset();
    bar->setFixedHeight(44 + inset);
    bar->setStyleSheet("#composerBar { background: #f6f6f6; border-bottom: 1px solid #d8d8d8; }");
    auto *barLayout = new QHBoxLayout(bar);
    // The inset is the top margin as well as part of the fixed height, so the buttons keep the
    // lower 44 whatever the inset: the bar is 64 or 88 high in all.
    barLayout->setContentsMargins(12, inset, 12, 0);
    cancelButton = new QPushButton(composerText("取消"), bar);
    cancelButton->setObjectName("cancelButton");
    saveButton = new QPushButton(composerText("存草稿"), bar);
    saveButton->setObjectName("saveButton");
    sendButton = new QPushButton(composerText("发送"), bar);
    sendButton->setObjectName("sendButton");
    auto *title = new QLabel(composerText("新邮件"), bar);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("font-weight: bold;");
    for (QPushButton *b : {cancelButton, saveButton, sendButton})
        b->setStyleSheet(
            "QPushButton { border: none; color: #1a73e8; padding: 6px; }"
            "QPushButton:disabled { color: #9aa0a6; }");
    barLayout->addWidget(cancelButton);
    barLayout->addWidget(title, 1);
    barLayout->addWidget(saveButton);
    barLayout->addWidget(sendButton);
    layout->addWidget(bar);

    auto *form = new QFormLayout;
    form->setContentsMargins(16, 12, 16, 12);
    form->setVerticalSpacing(12);
    toField = new QLineEdit(this);
    toField->setObjectName("toField");
    toField->setPlaceholderText(composerText("收件人"));
    // Joined with a comma and a space, both of which send() and saveDraft() split on, so a list
    // left untouched comes back as the same entries.
    QStringList to;
    for (const std::string &a : draft_.to) to << QString::fromStdString(a);
    toField->setText(to.join(", "));
    form->addRow(composerText("收件人:"), toField);
    auto *from = new QLabel(QString::fromStdString(account_.address), this);
    from->setObjectName("fromLabel");
    form->addRow(composerText("发件人:"), from);
    subjectLabel = new QLabel(QString::fromStdString(draft_.subject), this);
    subjectLabel->setObjectName("subjectLabel");
    form->addRow(composerText("主题:"), subjectLabel);
    QStringList names;
    // One line for each attachment, its size counted from the bytes held in the draft.
    for (const MailAttachment &a : draft_.attachments)
        names << QString::fromStdString(a.fileName) + "  (" + composerSize(a.data.size()) + ")";
    attachmentsLabel = new QLabel(names.join("\n"), this);
    attachmentsLabel->setObjectName("attachmentsLabel");
    attachmentsLabel->setWordWrap(true);
    form->addRow(composerText("附件:"), attachmentsLabel);
    layout->addLayout(form);
    layout->addStretch(1);

    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveDraft(); });
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
}

// done_ is set before the callback runs, so a callback that calls cancel() gets no second report.
// The composer neither hides nor deletes itself here.
void MailComposer::finish(int result) {
    if (done_) return;
    done_ = true;
    if (finished_) finished_(this, result);
}

void MailComposer::cancel() { finish(kCancelled); }

// Asked through OrientationRules and not of the presenter directly, so that a navigation stack or
// tab container underneath is followed down to the screen that answers for it.
bool MailComposer::shouldAutorotate() const {
    if (const ViewController *under = presentingViewController())
        return OrientationRules::shouldAutorotate(under);
    return ViewController::shouldAutorotate();
}

// OrientationRules::supportedMask intersects the root's answer with the top presented screen's.
// Presented by the root, the composer gives that same answer again, so the intersection stays what
// it was without it.
unsigned MailComposer::supportedInterfaceOrientations() const {
    if (const ViewController *under = presentingViewController())
        return OrientationRules::supportedInterfaceOrientations(under);
    return ViewController::supportedInterfaceOrientations();
}

void MailComposer::saveDraft() {
    // toField is null until the view is loaded, and the draft may be saved before the composer was
    // ever shown.
    loadViewIfNeeded();
    const std::string folder = Paths::documentsPath() + "/MailDrafts";
    // Two drafts in one second keep their own files.
    static std::atomic<unsigned> drafts{0};
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills our own tm, where localtime would share one buffer among threads.
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    MailMessage draft = draft_;
    // The field replaces the draft's recipients, as it was filled from them. Any run of
    // semicolons, commas and white space separates two entries, and empty parts are skipped: "a;
    // b,,c" gives a, b and c. An empty field still saves, with no recipients.
    draft.to.clear();
    for (const QString &to :
         toField->text().split(QRegularExpression("[;,\\s]+"), Qt::SkipEmptyParts))
        draft.to.push_back(to.toStdString());
    const std::string text = smtpMimeText(account_.address, draft, "talvex-draft");
    // The file is written only if the folder could be made; either failure ends as kFailed. The
    // modes leave the folder and the draft to the user alone. The name is the local time and a
    // counter, such as 20240131-090500-1.eml.
    const bool saved =
        makeFolders(folder, 0700) &&
        writeFileAtomically(folder + "/" + stamp + "-" + std::to_string(++drafts) + ".eml", text,
                            0600);
    finish(saved ? kSaved : kFailed);
}

void MailComposer::send() {
    loadViewIfNeeded();
    MailMessage message = draft_;
    message.to.clear();
    for (const QString &to :
         toField->text().split(QRegularExpression("[;,\\s]+"), Qt::SkipEmptyParts))
        message.to.push_back(to.toStdString());
    // With no recipient nothing happens and the composer stays open for one to be typed; once an
    // outcome was reported, nothing more is sent.
    if (message.to.empty() || done_) return;
    // Both go off before the work is queued, so a second click can't send the mail twice or save
    // it while it is on its way.
    sendButton->setEnabled(false);
    saveButton->setEnabled(false);
    QPointer<MailComposer> self(this);
    // The account and the message go along by value, so the worker reads nothing of the composer,
    // which may be destroyed meanwhile. The guarded pointer is only tested back on the main queue,
    // where widgets live, and is null if the composer has gone.
    DispatchQueue::global()->async([self, account = account_, message = std::move(message)] {
        const bool sent = SmtpSession(account).send(message).sent;
        mainQueue()->async([self, sent] {
            if (self) self->finish(sent ? kSent : kFailed);
        });
    });
}

}  // namespace platform::ui
