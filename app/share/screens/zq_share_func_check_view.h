#pragma once
// The rights grid of a function share: one cell per offered right (icon,
// check box, name), three to a row, each tap flipping only its own cell
// (live view stays on). The grid reads and writes the share permission
// string of app/foundation/zq_share_beans.h; it sends no notice of a change,
// the share screen composes the string when it needs it. Main thread.

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class ZQShareFuncCheckViewCell : public QWidget {
  Q_OBJECT

 public:
  explicit ZQShareFuncCheckViewCell(unsigned permissionType, QWidget *parent = nullptr);
  static ZQShareFuncCheckViewCell *initWithPermissionType(unsigned permissionType,
                                                          QWidget *parent = nullptr) {
    return new ZQShareFuncCheckViewCell(permissionType, parent);
  }

  const unsigned permissionType;
  QPushButton *cellCheckImageBtn = nullptr;
  QPushButton *cellCheckStateBtn = nullptr;  // none for live view
  QPushButton *cellCheckCoverBtn = nullptr;
  QLabel *cellCheckNameLabel = nullptr;

  bool isChecked() const { return isChecked_; }
  void setIsChecked(bool checked);
  void updateShareFuncCheckViewCellSubViewsFrame();
  void onFuncShareCheckSubBtnClicked();

  // The picture and name key of a position; empty past position 5.
  static QString iconNameForPosition(unsigned position);
  static const char *nameKeyForPosition(unsigned position);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  bool isChecked_ = false;
};

class ZQShareFuncCheckView : public QWidget {
  Q_OBJECT

 public:
  explicit ZQShareFuncCheckView(std::vector<unsigned> funcPermissionArray,
                                QWidget *parent = nullptr);
  static ZQShareFuncCheckView *initWithFuncPermissionArray(std::vector<unsigned> positions,
                                                           QWidget *parent = nullptr) {
    return new ZQShareFuncCheckView(std::move(positions), parent);
  }

  const std::vector<unsigned> funcPermissionType;
  std::vector<ZQShareFuncCheckViewCell *> funcShareCheckViewCells;
  QWidget *sepLine = nullptr;

  void upadteFuncShareCheckSubViewsFrame(const QRect &rect);
  // A missing string or one of fewer than six fields changes nothing.
  void setSubViewsCheckedStatusWithFuncSharePermissionStr(const std::optional<std::string> &text);
  std::string getFuncSharePermissionStrWithSubViewsCheckedStatus() const;

  // Cell frames of the grid in a rectangle `width` wide: three to a row,
  // rows 114 high; the separator lies under the first row.
  static QRect cellFrame(int index, int width);
  static QRect sepLineFrame(int width);
  static constexpr int kRowHeight = 114;
};
