#pragma once
// The share QR code list's three views: the row (role and expiry, a QR icon
// in browse mode, a check box in edit mode), the section header (device name
// and the section's check box: all, some or none selected) and the
// pill-shaped search field whose icon and placeholder sit centred until the
// user types. They show what the list screen hands them and hold no list
// state.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <optional>

#include "app/cloud/zq_cloud_records.h"
#include "platform/ui/table_view.h"

// The list's pictures by name: the theme's or the bundle's, else drawn here
// ("勾选框", "checked_selected", "不完全选中", "qrcode_picture", "云设备",
// "qrcode_search").
QPixmap zqQRListPicture(const QString &name, QSize size);

class ZQQRCodeTableVIewHeaderFooterViewDelegate {
 public:
  virtual ~ZQQRCodeTableVIewHeaderFooterViewDelegate() = default;
  virtual void didSelectHeaderWithSection(size_t section) = 0;
};

class ZQSearchUtilDelegate {
 public:
  virtual ~ZQSearchUtilDelegate() = default;
  virtual void searchResultWithTextChange(const std::string &text) = 0;
};

class ZQQRCodeTableViewCell : public platform::ui::TableViewCell {
  Q_OBJECT
 public:
  static constexpr const char *kReuseIdentifier = "ZQQRCodeTableViewCell";
  static constexpr int kRowHeight = 58;
  explicit ZQQRCodeTableViewCell(QWidget *parent = nullptr);

  void setCellWithDelegate(QObject *delegate, bool isEdit, std::shared_ptr<ZQQRCodeInfoBean> bean,
                           platform::ui::IndexPath indexPath);
  void updateFrame();

  std::shared_ptr<ZQQRCodeInfoBean> qrCodeBean;
  platform::ui::IndexPath cellIndexPath;
  bool isEdit = false;
  QObject *delegate = nullptr;  // not owned

  QWidget *bgView = nullptr;
  QLabel *permissionTitleLabel = nullptr;
  QLabel *permissionLabel = nullptr;
  QLabel *timeTitleLabel = nullptr;
  QLabel *expirationTimeLabel = nullptr;
  QPushButton *selectButton = nullptr;  // checked: selected
  QLabel *qrCodeImageView = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override;
};

class ZQQRCodeTableVIewHeaderFooterView : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char *kReuseIdentifier = "ZQQRCodeTableVIewHeaderFooterView";
  static constexpr int kHeight = 44;
  // Which picture the check box shows.
  enum class Mark { None, Some, All };
  explicit ZQQRCodeTableVIewHeaderFooterView(QWidget *parent = nullptr);

  void setHeaderWithDelegate(ZQQRCodeTableVIewHeaderFooterViewDelegate *delegate, bool isEdit,
                             const std::vector<std::shared_ptr<ZQQRCodeInfoBean>> &qrCodeArray,
                             size_t section);
  void didSelectHeader();

  size_t section = 0;
  ZQQRCodeTableVIewHeaderFooterViewDelegate *delegate = nullptr;
  // Clear space above the white header: the previous section's footer.
  int topGap = 0;
  QWidget *bgView = nullptr;
  QLabel *iconView = nullptr;
  QLabel *label = nullptr;
  QPushButton *headerSelectBtn = nullptr;
  Mark mark() const { return mark_; }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  Mark mark_ = Mark::None;
};

class ZQSearchUtilView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 28;
  explicit ZQSearchUtilView(QWidget *parent = nullptr);

  void textFieldDidBeginEditing();
  void textFieldDidEndEditing();
  void searchTextEditingChange();
  // The icon's left inset that centres icon and placeholder together.
  double leftConstraint() const;
  int iconLeft() const { return iconLeft_; }
  bool isEditing() const { return isEditing_; }
  const std::optional<std::string> &tempKeyword() const { return tempKeyword_; }

  QLineEdit *textField = nullptr;
  QLabel *imageView = nullptr;
  ZQSearchUtilDelegate *delegate = nullptr;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void placeIcon(int left);
  int placeholderWidth() const;
  std::optional<std::string> tempKeyword_;
  bool isEditing_ = false;
  int iconLeft_ = 18;
};
