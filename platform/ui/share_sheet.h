#pragma once
// The desktop's share sheet: a panel over the sharing screen that offers what
// this computer can do with the items: save them into a folder, mail them
// (with an account, through MailComposer), or copy them to the clipboard.
// The activities go by our own identifiers. The completion handler gets the
// activity (empty when the user closed the sheet), whether it completed, and
// an error text; it runs once, on the main queue, after the sheet is gone.

#include <QPushButton>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/smtp_session.h"
#include "platform/ui/view_controller.h"

namespace platform::ui {

inline constexpr const char *kShareActivitySaveToFolder = "talvex.activity.SaveToFolder";
inline constexpr const char *kShareActivityMail = "talvex.activity.Mail";
inline constexpr const char *kShareActivityCopy = "talvex.activity.Copy";

// One thing to share.
struct ShareSheetItem {
    enum Kind { kText, kFile, kPicture };
    Kind kind = kText;
    std::string text;      // kText
    std::string path;      // kFile: a local file
    std::string data;      // kPicture: encoded bytes (PNG or JPEG)
    std::string name;      // kPicture: file name; empty: "picture-<n>.<png|jpg>"
    std::string mimeType;  // kPicture: "image/png" or "image/jpeg"
};

class ShareSheet : public ViewController {
public:
    using Completion =
        std::function<void(const std::string &activity, bool completed, const std::string &error)>;
    // Where "save to a folder" writes; empty: the user picks one (a test or
    // the app may answer instead).
    using FolderChooser = std::function<std::string(QWidget *over)>;

    // `mailAccount`: the account mail goes with; nothing: no mail activity.
    ShareSheet(std::vector<ShareSheetItem> items, std::optional<SmtpAccount> mailAccount,
               QWidget *parent = nullptr);
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    static void setFolderChooser(FolderChooser chooser);

    // The activities offered, in order.
    std::vector<std::string> activities() const;
    // Runs one as if its button were pressed.
    void perform(const std::string &activity);
    void close();

    const std::vector<ShareSheetItem> &items() const { return items_; }
    // The name an item gets as a file or an attachment.
    static std::string fileNameOf(const ShareSheetItem &item, size_t index);
    // The item's bytes (a file read whole; nothing when unreadable).
    static std::optional<std::string> bytesOf(const ShareSheetItem &item);

    std::vector<QPushButton *> activityButtons;
    QPushButton *cancelButton = nullptr;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void done(const std::string &activity, bool completed, const std::string &error);
    void saveToFolder();
    void mail();
    void copy();
    QWidget *panel_ = nullptr;
    std::vector<ShareSheetItem> items_;
    std::optional<SmtpAccount> mailAccount_;
    Completion completion_;
    bool finished_ = false;
};

}  // namespace platform::ui
