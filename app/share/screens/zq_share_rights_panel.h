#pragma once
// What a share lets its receiver do, on the share tab: the kind row with
// its chooser sheet (by role or by rights), the editor's title and notice,
// the role list and the rights grid. It reads the kind, the roles and the
// grid of ZQShareDeviceModel and hands each choice to it. Main thread only.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <memory>

#include "app/share/screens/zq_share_func_check_view.h"
#include "platform/ui/table_view.h"

class ZQShareDeviceModel;

class ZQShareRightsPanel : public QObject,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // A choice changed the model: the screen shows it again on every panel.
    virtual void modelChanged() = 0;
    // The kind changed, and with it the editor's height: a layout pass.
    virtual void relayout() = 0;
  };

  // `screen` parents the chooser sheet, and what is laid out is what shows
  // in it.
  ZQShareRightsPanel(QWidget *screen, ZQShareDeviceModel &model, std::unique_ptr<Host> host);
  ~ZQShareRightsPanel() override;

  // Built in two steps so that the rows keep the screen's order: the kind
  // row among the share tab's rows, then the editor under them.
  void buildKindRow(QWidget *rows);
  void buildEditor(QWidget *content);
  // The grid once the model has built its state (the screen's data).
  void buildGrid();

  void refresh();
  // The kind row's height as laid out: none while it does not show.
  int kindRowHeight() const;
  void layoutKindRow(const QRect &row);
  // The editor from `top` in the share tab's content; returns its bottom.
  int layoutEditor(int top, int left, int width);

  void onChangeShareTypeButtonClick();

  // The role list.
  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *, platform::ui::IndexPath) override;
  void didSelectRowAtIndexPath(platform::ui::TableView *table,
                               platform::ui::IndexPath indexPath) override;
  // The role row's parts by tag: 10000 check mark, 10001 name, 10002 line.
  static QWidget *getSubViewWithTag(int tag, QWidget *cell);

  QWidget *shareChoosePerTypeBgView = nullptr;
  QLineEdit *shareChoosePerTypeTextField = nullptr;
  QPushButton *shareChoosePerTypeBtn = nullptr;
  QLabel *sharePerTypeTitleLab = nullptr;
  QWidget *userShareTypePerTableBgView = nullptr;
  platform::ui::TableView *userSharePerTypeCheckedTableView = nullptr;
  QLabel *funcSharePerTypeNoticeLab = nullptr;
  QWidget *funcSharePerTypeCheckBgView = nullptr;
  ZQShareFuncCheckView *funcSharePerTypeCheckView = nullptr;

 private:
  void chooseKind(bool role);

  QWidget *screen_;
  ZQShareDeviceModel &model_;
  std::unique_ptr<Host> host_;
};
