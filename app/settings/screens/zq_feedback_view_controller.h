#pragma once
// The feedback form: a description of at most 200 characters, a contact and
// up to four pictures from the photo album, mailed over SMTP to the
// diagnostic mailbox with the facts about the app, the phone and the cloud
// user. A failed send, or one still going after 8 seconds, offers the mail
// composer with the same text and pictures instead. Pictures live only in
// the screen.

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/foundation/zq_file_bean.h"
#include "app/kit/screens/zq_base_view_controller.h"
#include "app/settings/zq_mail_send_session.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/photo_picker.h"

class QMenu;
namespace platform::ui {
class MailComposer;
}

// One picture of the grid, or the add cell (a dashed square, no delete
// button) after the pictures.
class ZQHelpFeedBackCollectionViewCell : public QWidget {
  Q_OBJECT

 public:
  explicit ZQHelpFeedBackCollectionViewCell(QWidget *parent = nullptr);

  QLabel *selectedPicture = nullptr;
  QLabel *cachePicture = nullptr;  // kept hidden; nothing draws into it
  QPushButton *deleteButton = nullptr;
  uint64_t index = 0;
  std::function<void(ZQHelpFeedBackCollectionViewCell *)> tapped;

  // A picture shows it with the delete button; none makes the add cell.
  void setCellWithImage(const QImage *image, QRect frame);
  void addBorderLineWithFrame(QRect frame);
  // Posts "deletePicture" with "index".
  void deletePictureClickButton();
  bool hasBorderLine() const { return border_.has_value(); }
  QImage picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  std::optional<QRect> border_;
  QImage picture_;
};

class ZQFeedBackViewController : public ZQBaseViewController {
  Q_OBJECT

 public:
  static constexpr int kTextLimit = 200;
  static constexpr int kMaxPictures = 4;

  explicit ZQFeedBackViewController(QWidget *parent = nullptr);
  ~ZQFeedBackViewController() override;

  std::vector<ZQFileBean> imageArray;
  ZQHelpFeedBackCollectionViewCell *selectedCell = nullptr;
  bool openAlbum = false;
  QRect frame;  // the picture area inside a cell

  QScrollArea *scrollView = nullptr;
  QPlainTextEdit *textView = nullptr;
  QLabel *placeholderLabel = nullptr;
  QLabel *textLength = nullptr;
  QWidget *pictureCollectionView = nullptr;
  int pictureHeightConstrant = 0;
  QLineEdit *contactTextField = nullptr;
  QPushButton *submitButton = nullptr;
  QPointer<QMenu> mailSheet;

  // The grid's cells in row order (pictures, then the add cell).
  std::vector<ZQHelpFeedBackCollectionViewCell *> cells() const { return cells_; }
  bool isEnd() const { return send_ ? send_->isEnd() : true; }
  bool timerRunning() const { return send_ && send_->timerRunning(); }

  void collectionViewDidSelectItem(size_t row);
  void requestPhotoAuthorization();
  void enterImagePickerController();
  // The picker's answer: the file's bytes and its name.
  void didFinishPickingPhoto(const std::optional<platform::ui::PhotoPickerController::Picked> &p);
  void deletePicture(const platform::Notification &notification);
  void submitButtonToClick();
  void startSendMail();
  void clearData();
  void sendMail();
  void displayMailComposerSheet();
  void mailComposeFinished(int result);
  // The description's edit check and what follows each change.
  bool textViewShouldChange(int position, int length, const QString &replacement);
  void textViewDidChange();
  void refreshView();

  // Where the photo picker looks (tests); empty: the photo album.
  static void usePickerFolder(const std::string &folder);

 protected:
  void initViews() override;
  void initListener() override;
  void loadData() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 private:
  void outcome(ZQMailSendSession::Outcome outcome, int code);
  void layoutGrid();
  std::vector<ZQHelpFeedBackCollectionViewCell *> cells_;
  std::unique_ptr<ZQMailSendSession> send_;
  platform::ObserverToken deleteObserver_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
