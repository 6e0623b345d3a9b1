/*
 * Builds the share panel and carries out the chosen activity on the sheet's items. Button clicks
 * and outside callers both go through perform(), which hands over to saveToFolder(), mail() or
 * copy(). Saving and mailing take names from fileNameOf() and bytes from bytesOf(), so an item is
 * called the same on disk and as an attachment. Results leave through done(), which finished_
 * limits to one report; mail() instead moves the completion handler into the composer and sets
 * finished_ itself. The folder chooser is shared by all sheets behind a mutex, while the rest of
 * the state belongs to one sheet.
 */
#include "platform/ui/share_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/foundation/application.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/localizer.h"
#include "platform/ui/file_dialog_words.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/screen_metrics.h"

namespace platform::ui {

namespace {

QString sheetText(const char *key) {
    return QString::fromStdString(Localizer::localizedString(key));
}

// Guards sheetChooser(). Being a function-local static, it is built on first use, so it doesn't
// depend on the order in which other files' globals are set up.
std::mutex &sheetChooserMutex() {
    static std::mutex m;
    return m;
}

// Process-wide, not per sheet, and empty until setFolderChooser() fills it. Touch it only with
// sheetChooserMutex() held.
ShareSheet::FolderChooser &sheetChooser() {
    static ShareSheet::FolderChooser chooser;
    return chooser;
}

// The folder "save to a folder" writes into, asked in Qt's own dialog in
// the app's language and titled with the app's name as its other dialogs
// are, opening on the user's pictures; "" when cancelled.
std::string sheetAskFolder(QWidget *over) {
    // Outlives the dialog: the inner block destroys the dialog first, and the words go only when
    // the function returns.
    const FileDialogWords words;
    std::string chosen;
    {
        QFileDialog dialog(over, QString::fromStdString(Application::displayName()),
                           QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        dialog.setObjectName("saveToFolderDialog");
        // Keeps the dialog a tree of Qt widgets, which the folder dialog test searches for its
        // labels, buttons and tree view.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setLabelText(QFileDialog::Accept, sheetText("选择"));
        dialog.setLabelText(QFileDialog::Reject, sheetText("取消"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst().toStdString();
    }
    return chosen;
}

// Judges by the end of the name alone, ignoring ASCII case: "CLIP.MP4" gives video/mp4, and a name
// with no known ending gives the generic binary type. The endings passed to the lambda must be
// lower case, since only the name is lowered.
std::string sheetMimeType(const std::string &name) {
    auto ends = [&](const char *tail) {
        const std::string t(tail);
        // Without this check the unsigned subtraction below would wrap for a name shorter than the
        // ending, and substr() would throw.
        if (name.size() < t.size()) return false;
        std::string end = name.substr(name.size() - t.size());
        for (char &c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return end == t;
    };
    if (ends(".mp4")) return "video/mp4";
    if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
    if (ends(".png")) return "image/png";
    if (ends(".txt") || ends(".log")) return "text/plain";
    return "application/octet-stream";
}

// "/a/b.mp4" gives "b.mp4", a name without a slash comes back whole, and one ending in a slash
// gives "", which fileNameOf() has to allow for in pictures.
std::string sheetBaseName(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Room for the home indicator below the panel on the notched phones' modes.
int sheetBottomInset() {
    static const QSize kNotched[] = {{828, 1792},  {1125, 2436}, {1242, 2688},
                                     {1080, 2340}, {1170, 2532}, {1284, 2778}};
    // A mode counts in either orientation, so 828x1792 and 1792x828 both give 34. With no mode
    // set, or one not in the table, no extra room is added.
    const std::optional<QSize> mode = ScreenMetrics::modePixelSize();
    if (mode)
        for (const QSize &n : kNotched)
            if (*mode == n || *mode == n.transposed()) return 34;
    return 0;
}

}  // namespace

ShareSheet::ShareSheet(std::vector<ShareSheetItem> items, std::optional<SmtpAccount> mailAccount,
                       QWidget *parent)
    : ViewController(parent), items_(std::move(items)), mailAccount_(std::move(mailAccount)) {
    // The style sheet in viewDidLoad() selects by this object name, so the two must change
    // together.
    setObjectName("ShareSheet");
    setIdentifier("ShareSheet");
}

// Applies to every sheet that saves from now on, including one already on screen, because
// saveToFolder() reads the chooser when it runs. Passing nullptr brings the built-in dialog back.
void ShareSheet::setFolderChooser(FolderChooser chooser) {
    std::lock_guard<std::mutex> g(sheetChooserMutex());
    sheetChooser() = std::move(chooser);
}

// Depends only on the mail account, not on the items. viewDidLoad() makes the buttons in this
// order, and an identifier added here also needs a label there and a branch in perform().
std::vector<std::string> ShareSheet::activities() const {
    std::vector<std::string> out = {kShareActivitySaveToFolder};
    if (mailAccount_) out.push_back(kShareActivityMail);
    out.push_back(kShareActivityCopy);
    return out;
}

// The index counts from zero over the whole item list while generated names count from one: a
// nameless PNG at index 2 becomes "picture-3.png". Callers must therefore pass the position in
// items_, not a count of files written.
std::string ShareSheet::fileNameOf(const ShareSheetItem &item, size_t index) {
    switch (item.kind) {
        case ShareSheetItem::kFile: return sheetBaseName(item.path);
        case ShareSheetItem::kPicture: {
            // Only the last path component is kept, so "a/b.png" is written as "b.png" directly in
            // the chosen folder. Names left empty, "." or ".." can't name a file and fall through
            // to the generated one.
            const std::string name = sheetBaseName(item.name);
            if (!name.empty() && name != "." && name != "..") return name;
            return "picture-" + std::to_string(index + 1) +
                   (item.mimeType == "image/png" ? ".png" : ".jpg");
        }
        case ShareSheetItem::kText: break;
    }
    return "text-" + std::to_string(index + 1) + ".txt";
}

std::optional<std::string> ShareSheet::bytesOf(const ShareSheetItem &item) {
    if (item.kind == ShareSheetItem::kPicture) return item.data;
    if (item.kind == ShareSheetItem::kText) return item.text;
    std::ifstream in(item.path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a read error on the file counts as failure. An empty file yields an empty string,
    // because the fail bit that inserting nothing sets lands on the output stream, which isn't
    // tested.
    if (in.bad()) return std::nullopt;
    return bytes.str();
}

void ShareSheet::viewDidLoad() {
    // A plain QWidget subclass doesn't paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet("#ShareSheet { background: rgba(0, 0, 0, 90); }");
    panel_ = new QWidget(this);
    panel_->setObjectName("shareSheetPanel");
    panel_->setAttribute(Qt::WA_StyledBackground, true);
    panel_->setStyleSheet(
        "#shareSheetPanel { background: #f2f2f7; border-top-left-radius: 12px;"
        " border-top-right-radius: 12px; }"
        "QPushButton { background: white; border: none; border-radius: 10px; padding: 10px;"
        " color: #1a73e8; font-size: 15px; }");
    auto *layout = new QVBoxLayout(panel_);
    // The bottom margin is 50 on the notched modes (16 + 34) and 16 elsewhere.
    layout->setContentsMargins(16, 14, 16, 16 + sheetBottomInset());
    layout->setSpacing(10);
    auto *title = new QLabel(sheetText("分享") + QString(" · %1").arg(items_.size()), panel_);
    title->setObjectName("shareSheetTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("color: #6b6b6b; font-size: 13px;");
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    for (const std::string &activity : activities()) {
        const char *key = activity == kShareActivitySaveToFolder ? "存储到文件夹"
                          : activity == kShareActivityMail       ? "邮件"
                                                                 : "拷贝";
        auto *button = new QPushButton(sheetText(key), panel_);
        button->setObjectName(QString::fromStdString(activity));
        button->setMinimumHeight(64);
        // The activity is captured by value: the loop variable refers into the temporary list from
        // activities(), which is gone once the loop ends.
        connect(button, &QPushButton::clicked, this, [this, activity] { perform(activity); });
        row->addWidget(button);
        activityButtons.push_back(button);
    }
    layout->addLayout(row);
    cancelButton = new QPushButton(sheetText("取消"), panel_);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setMinimumHeight(48);
    connect(cancelButton, &QPushButton::clicked, this, [this] { close(); });
    layout->addWidget(cancelButton);
}

void ShareSheet::resizeEvent(QResizeEvent *event) {
    ViewController::resizeEvent(event);
    // A resize can arrive before viewDidLoad() has built the panel.
    if (!panel_) return;
    const int h = panel_->sizeHint().height() + 12;
    panel_->setGeometry(0, height() - h, width(), h);
}

// Setting finished_ before the call means a handler that calls back into close() or perform()
// finds the sheet already finished. Moving the handler to a local keeps it alive for the call,
// whatever it does to the sheet.
void ShareSheet::done(const std::string &activity, bool completed, const std::string &error) {
    if (finished_) return;
    finished_ = true;
    Completion completion = std::move(completion_);
    if (completion) completion(activity, completed, error);
}

void ShareSheet::close() {
    if (finished_) return;
    dismissViewControllerAnimated(true);
    done("", false, "");
}

// Mail without an account, or an unknown identifier, does nothing: the sheet stays up and the
// handler isn't called.
void ShareSheet::perform(const std::string &activity) {
    if (finished_) return;
    if (activity == kShareActivitySaveToFolder) return saveToFolder();
    if (activity == kShareActivityMail && mailAccount_) return mail();
    if (activity == kShareActivityCopy) return copy();
}

void ShareSheet::saveToFolder() {
    FolderChooser chooser;
    {
        // The chooser is copied under the lock and called outside it, so one that blocks on a
        // dialog, or itself calls setFolderChooser(), can't deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> g(sheetChooserMutex());
        chooser = sheetChooser();
    }
    const std::string folder = chooser ? chooser(this) : sheetAskFolder(this);
    dismissViewControllerAnimated(true);
    if (folder.empty()) return done(kShareActivitySaveToFolder, false, "");
    size_t written = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        std::optional<std::string> bytes = bytesOf(items_[i]);
        if (bytes && writeFileAtomically(folder + "/" + fileNameOf(items_[i], i), *bytes, 0644))
            ++written;
    }
    // Completed means every item was written. If two of three succeed, the result is false with
    // the error text and the two files stay; an empty item list counts as completed.
    done(kShareActivitySaveToFolder, written == items_.size(),
         written == items_.size() ? "" : "not every item could be written");
}

void ShareSheet::mail() {
    MailMessage draft;
    draft.subject = Localizer::localizedString("分享");
    for (size_t i = 0; i < items_.size(); ++i) {
        const ShareSheetItem &item = items_[i];
        if (item.kind == ShareSheetItem::kText) {
            draft.body += item.text;
            continue;
        }
        std::optional<std::string> bytes = bytesOf(item);
        if (!bytes) continue;
        const std::string name = fileNameOf(item, i);
        const std::string type = item.kind == ShareSheetItem::kPicture && !item.mimeType.empty()
                                     ? item.mimeType
                                     : sheetMimeType(name);
        draft.attachments.push_back({name, type, std::move(*bytes)});
    }
    // Everything needed after the sheet goes is secured first: the presenter is read while it
    // still presents this sheet, and the handler is taken over with finished_ set, so close() can
    // no longer report a cancel.
    ViewController *presenter = presentingViewController();
    Completion completion = std::move(completion_);
    finished_ = true;
    dismissViewControllerAnimated(false);
    if (!presenter) {
        if (completion) completion(kShareActivityMail, false, "nothing to present from");
        return;
    }
    auto *composer = new MailComposer(*mailAccount_, std::move(draft));
    // A saved draft counts as completed just like a sent mail. Only kFailed carries an error text;
    // any other result reports not completed with an empty one.
    composer->setFinished([presenter, completion](MailComposer *, int result) {
        presenter->dismissViewControllerAnimated(true);
        if (completion)
            completion(kShareActivityMail,
                       result == MailComposer::kSent || result == MailComposer::kSaved,
                       result == MailComposer::kFailed ? "the mail was not sent" : "");
    });
    presenter->presentViewController(composer, true);
}

void ShareSheet::copy() {
    auto *mime = new QMimeData;
    QString text;
    QList<QUrl> urls;
    for (size_t i = 0; i < items_.size(); ++i) {
        const ShareSheetItem &item = items_[i];
        if (item.kind == ShareSheetItem::kText) text += QString::fromStdString(item.text);
        if (item.kind == ShareSheetItem::kFile)
            urls << QUrl::fromLocalFile(QString::fromStdString(item.path));
        // The clipboard data holds one image, so the first picture that decodes wins and later
        // ones are skipped. One that doesn't decode leaves the place free for the next.
        if (item.kind == ShareSheetItem::kPicture && !mime->hasImage()) {
            QImage image;
            if (image.loadFromData(reinterpret_cast<const uchar *>(item.data.data()),
                                   static_cast<int>(item.data.size())))
                mime->setImageData(image);
        }
    }
    if (!text.isEmpty()) mime->setText(text);
    if (!urls.isEmpty()) mime->setUrls(urls);
    // The clipboard takes ownership of the data object, so it must not be deleted or changed after
    // this.
    QApplication::clipboard()->setMimeData(mime);
    dismissViewControllerAnimated(true);
    done(kShareActivityCopy, true, "");
}

}  // namespace platform::ui
