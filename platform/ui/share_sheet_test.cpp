// The share sheet's activities and the mail composer on screen: what is
// offered with and without a mail account, saving into a folder, copying,
// closing, and mail handing the items to the composer, whose draft is kept.

#include "platform/ui/share_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/foundation/defaults.h"
#include "platform/foundation/foundation_test_support.h"
#include "platform/foundation/paths.h"
#include "platform/foundation/secure_store.h"
#include "platform/ui/mail_composer.h"

using namespace platform::ui;

namespace {

// Records what the completion handler reported. The activity starts as "none" because a closed
// sheet reports "", and the two cases must be told apart.
struct SheetRun {
    std::string activity = "none";
    bool completed = false;
    int calls = 0;
};

// Gives each test a scratch app home and a host controller to present from. The app home and the
// folder chooser are process-wide, so both have to be put back or they would leak into later
// tests.
class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = platform::Paths::appHome();
        platform::Paths::setAppHome(folder_.path());
        host_.resize(375, 667);
        host_.show();
    }
    void TearDown() override {
        // Drops choosers that captured a test's local variables by reference, which are gone by
        // now.
        ShareSheet::setFolderChooser(nullptr);
        platform::Paths::setAppHome(home_);
    }
    // Presents a sheet whose handler writes into run_. The returned pointer is for use until the
    // sheet is dismissed. The account exists only in memory and points at the local machine; the
    // tests save a draft and never send.
    ShareSheet *present(std::vector<ShareSheetItem> items, bool withMail) {
        std::optional<platform::SmtpAccount> account;
        if (withMail) {
            account.emplace();
            account->host = "127.0.0.1";
            account->address = "me@talvex.test";
            account->password = "pw";
        }
        auto *sheet = new ShareSheet(std::move(items), account);
        sheet->setCompletion(
            [this](const std::string &activity, bool completed, const std::string &) {
                run_.activity = activity;
                run_.completed = completed;
                ++run_.calls;
            });
        host_.presentViewController(sheet, false);
        return sheet;
    }
    // One item of each kind, in an order the expected names rely on: the text at index 0 becomes
    // "text-1.txt" and the nameless picture at index 2 "picture-3.png". The picture's bytes aren't
    // a decodable image, which is enough for saving and mailing since both pass bytes through
    // untouched.
    static std::vector<ShareSheetItem> sample(const std::string &file) {
        return {{ShareSheetItem::kText, "alarm text", "", "", "", ""},
                {ShareSheetItem::kFile, "", file, "", "", ""},
                {ShareSheetItem::kPicture, "", "", "\x89PNG-bytes", "", "image/png"}};
    }
    std::string writeFile(const std::string &name, const std::string &bytes) {
        const std::string path = folder_.path() + "/" + name;
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    foundation_test::ScratchFolder folder_;
    std::string home_;
    ViewController host_;
    SheetRun run_;
};

TEST_F(ShareSheetTest, OffersMailOnlyWithAnAccount) {
    ShareSheet *sheet = present({}, false);
    EXPECT_EQ(sheet->activities(),
              (std::vector<std::string>{"talvex.activity.SaveToFolder", "talvex.activity.Copy"}));
    // Closing reports an empty activity and not completed, and must leave the host presenting
    // nothing so that the second sheet can be shown from it.
    sheet->close();
    EXPECT_EQ(run_.activity, "");
    EXPECT_FALSE(run_.completed);
    EXPECT_EQ(host_.presentedViewController(), nullptr);
    sheet = present({}, true);
    EXPECT_EQ(sheet->activities(),
              (std::vector<std::string>{"talvex.activity.SaveToFolder", "talvex.activity.Mail",
                                        "talvex.activity.Copy"}));
    EXPECT_EQ(sheet->activityButtons.size(), 3u);
}

TEST_F(ShareSheetTest, SavesEveryItemIntoTheChosenFolder) {
    const std::string file = writeFile("20240102101112.mp4", "movie");
    const std::string out = folder_.path() + "/out";
    // The sheet doesn't create the folder it writes into, so the test makes it first.
    std::filesystem::create_directories(out);
    ShareSheet::setFolderChooser([&](QWidget *) { return out; });
    present(sample(file), false)->perform("talvex.activity.SaveToFolder");
    EXPECT_EQ(run_.activity, "talvex.activity.SaveToFolder");
    EXPECT_TRUE(run_.completed);
    EXPECT_TRUE(std::filesystem::exists(out + "/20240102101112.mp4"));
    EXPECT_TRUE(std::filesystem::exists(out + "/picture-3.png"));
    EXPECT_TRUE(std::filesystem::exists(out + "/text-1.txt"));
    // No folder picked: not completed.
    ShareSheet::setFolderChooser([](QWidget *) { return std::string(); });
    present(sample(file), false)->perform("talvex.activity.SaveToFolder");
    EXPECT_FALSE(run_.completed);
    // One report from each of the two sheets; a cancelled folder choice still reaches the handler.
    EXPECT_EQ(run_.calls, 2);
}

// Without a chooser the sheet asks in Qt's own folder dialog, whose words
// are the app's, the picture's own name kept for the file it writes.
TEST_F(ShareSheetTest, TheFolderDialogSpeaksTheAppsLanguage) {
    const std::string out = folder_.path() + "/out";
    std::filesystem::create_directories(out);
    QStringList seen;
    QString column;
    // perform() blocks inside the dialog's own event loop, so the answer has to be queued
    // beforehand and run from a timer there. It is a std::function held by name so that it can
    // schedule itself again.
    std::function<void()> answer = [&] {
        QFileDialog *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) dialog = d;
        if (!dialog) {
            // The dialog may not be visible yet when the timer fires, so look again every 10 ms.
            QTimer::singleShot(10, answer);
            return;
        }
        // The words are collected before the dialog is accepted, since it is destroyed as soon as
        // it returns.
        for (QLabel *label : dialog->findChildren<QLabel *>()) seen << label->text();
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            seen << button->text() << button->toolTip();
        if (auto *tree = dialog->findChild<QTreeView *>("treeView"))
            column = tree->model()->headerData(0, Qt::Horizontal).toString();
        dialog->setDirectory(QString::fromStdString(out));
        dialog->selectFile(QString::fromStdString(out));
        // QFileDialog declares accept() protected, but it is public in QDialog. The call is
        // virtual, so the file dialog's own version still runs and checks the selection.
        static_cast<QDialog *>(dialog)->accept();
        // A dialog that does not take the folder is closed, not waited on.
        QTimer::singleShot(2000, [still = QPointer<QFileDialog>(dialog)] {
            if (still) still->reject();
        });
    };
    QTimer::singleShot(0, answer);
    // The picture carries its own name, so the file must keep it and not become "picture-1.jpg".
    present({{ShareSheetItem::kPicture, "", "", "jpeg-bytes", "2024-04-15-09-05-01-234.jpg",
              "image/jpeg"}},
            false)
        ->perform("talvex.activity.SaveToFolder");
    // The joined text lets the check for English below catch a word inside a longer label, such as
    // "Look in:", where the list's contains() would match only whole entries.
    const QString all = seen.join("|");
    EXPECT_TRUE(seen.contains("查找范围：")) << all.toStdString();
    EXPECT_TRUE(seen.contains("选择")) << all.toStdString();
    EXPECT_TRUE(seen.contains("取消")) << all.toStdString();
    EXPECT_TRUE(seen.contains("新建文件夹")) << all.toStdString();
    EXPECT_EQ(column, "名称");
    for (const char *english : {"Look in", "Choose", "Cancel", "Back", "Directory"})
        EXPECT_FALSE(all.contains(english)) << english << ": " << all.toStdString();
    EXPECT_TRUE(run_.completed);
    EXPECT_TRUE(std::filesystem::exists(out + "/2024-04-15-09-05-01-234.jpg"));
}

TEST_F(ShareSheetTest, CopiesTextAndFiles) {
    const std::string file = writeFile("a.jpg", "jpeg");
    present(sample(file), false)->perform("talvex.activity.Copy");
    EXPECT_TRUE(run_.completed);
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    // The text item stays the clipboard's plain text even though a file address is set beside it.
    EXPECT_EQ(mime->text(), "alarm text");
    // Only the file item becomes an address. The picture adds none, and its undecodable bytes
    // don't hinder the copy.
    ASSERT_EQ(mime->urls().size(), 1);
    EXPECT_EQ(mime->urls()[0].toLocalFile().toStdString(), file);
}

TEST_F(ShareSheetTest, MailOpensTheComposerAndItsDraftIsKept) {
    const std::string file = writeFile("20240102101112.mp4", "movie");
    present(sample(file), true)->perform("talvex.activity.Mail");
    auto *composer = dynamic_cast<MailComposer *>(host_.presentedViewController());
    ASSERT_TRUE(composer);
    // The sheet has gone but nothing is reported yet: the handler now waits for the composer to
    // finish.
    EXPECT_EQ(run_.calls, 0);
    const platform::MailMessage &draft = composer->draft();
    EXPECT_EQ(draft.body, "alarm text");
    // Three items make two attachments, because the text goes into the body.
    ASSERT_EQ(draft.attachments.size(), 2u);
    EXPECT_EQ(draft.attachments[0].fileName, "20240102101112.mp4");
    EXPECT_EQ(draft.attachments[0].mimeType, "video/mp4");
    // Numbered by its place among the items, not among the attachments, where it comes second.
    EXPECT_EQ(draft.attachments[1].fileName, "picture-3.png");
    // Taken from the item itself, whereas the movie's type above was worked out from its file
    // name.
    EXPECT_EQ(draft.attachments[1].mimeType, "image/png");
    composer->toField->setText("friend@talvex.test");
    // Saving ends the composer with a result the sheet counts as completed, and that runs the
    // handler and dismisses the composer from the host.
    composer->saveDraft();
    EXPECT_EQ(run_.activity, "talvex.activity.Mail");
    EXPECT_TRUE(run_.completed);
    EXPECT_EQ(host_.presentedViewController(), nullptr);
    const auto drafts = platform::Paths::documentsPath() + "/MailDrafts";
    ASSERT_TRUE(std::filesystem::exists(drafts));
    // Counts the directory's entries: one save must leave exactly one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drafts), {}), 1);
}

// Builds the account up in steps: nothing stored, then host and address alone, then the password.
// Mail becomes available only at the last step, since the settings and the secure store each hold
// a part of the account.
TEST(MailComposerAccount, NoneWithoutSettingsOrPassword) {
    foundation_test::ScratchFolder folder;
    platform::Defaults settings(folder.path() + "/settings.json");
    platform::SecureStore store(folder.path() + "/keychain");
    EXPECT_FALSE(MailComposer::canSendMail(settings, store));
    EXPECT_FALSE(MailComposer::canSendText());
    platform::SmtpAccount a;
    a.host = "smtp.talvex.test";
    a.address = "me@talvex.test";
    a.write(settings);
    EXPECT_FALSE(MailComposer::canSendMail(settings, store));
    ASSERT_TRUE(platform::SmtpAccount::savePassword(store, "pw"));
    EXPECT_TRUE(MailComposer::canSendMail(settings, store));
    EXPECT_EQ(platform::SmtpAccount::read(settings, store)->password, "pw");
    // The password must reach the secure store alone. Both its key and its value are looked for in
    // the settings, so storing it there under another name would fail too.
    EXPECT_FALSE(settings.snapshot().count(platform::SmtpAccount::kPasswordService));
    for (const auto &[key, value] : settings.snapshot()) EXPECT_NE(value.asString(), "pw") << key;
}

}  // namespace
