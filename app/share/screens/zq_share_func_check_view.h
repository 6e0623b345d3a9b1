#pragma once
// The rights grid of a function share: one cell per offered right (icon,
// check box, name), three to a row. The grid shows a ZQShareFuncCheckState
// (app/share) — the share screen's own, or one of its own when made from a
// list of positions — and every tap goes to that state, which keeps live
// view on and flips only the tapped cell. It sends no notice of a change:
// the share screen composes the string when it needs it. Main thread.

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/share/zq_share_func_check_state.h"

class ZQShareFuncCheckViewCell : public QWidget {
  Q_OBJECT

 public:
  explicit ZQShareFuncCheckViewCell(int permissionType, QWidget *parent = nullptr);

  const int permissionType;
  QPushButton *cellCheckImageBtn = nullptr;
  QPushButton *cellCheckStateBtn = nullptr;  // none for live view
  QPushButton *cellCheckCoverBtn = nullptr;
  QLabel *cellCheckNameLabel = nullptr;
  // What a tap on the cover does (the grid hands it to its state).
  std::function<void()> onTap;

  bool isChecked() const { return isChecked_; }
  // Shows the flag (the check box follows it).
  void setIsChecked(bool checked);
  void updateShareFuncCheckViewCellSubViewsFrame();
  void onFuncShareCheckSubBtnClicked();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  bool isChecked_ = false;
};

class ZQShareFuncCheckView : public QWidget {
  Q_OBJECT

 public:
  // A grid over a state of its own with these positions.
  explicit ZQShareFuncCheckView(std::vector<int> funcPermissionArray, QWidget *parent = nullptr);
  // A grid over `state`, which outlives it (the share screen's model).
  explicit ZQShareFuncCheckView(ZQShareFuncCheckState *state, QWidget *parent = nullptr);

  std::vector<ZQShareFuncCheckViewCell *> funcShareCheckViewCells;
  QWidget *sepLine = nullptr;
  ZQShareFuncCheckState &state() { return *state_; }

  void upadteFuncShareCheckSubViewsFrame(const QRect &rect);
  // A missing string or one of fewer than six fields changes nothing.
  void setSubViewsCheckedStatusWithFuncSharePermissionStr(const std::optional<std::string> &text);
  std::string getFuncSharePermissionStrWithSubViewsCheckedStatus() const;
  // The cells show the state's flags again.
  void reloadCheckedStatus();

 private:
  void buildCells();
  std::unique_ptr<ZQShareFuncCheckState> own_;
  ZQShareFuncCheckState *state_;
};
