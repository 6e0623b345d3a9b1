#pragma once
// The files manager's edit mode: the top bar's edit and close buttons, the
// edit bar (select all, share, export, delete), the picks made by tapping
// cells and by select all per filter, and the "已选择(n)" title. The
// selection itself is the screen's: share, export and delete act on it.
// Main thread only.

#include <QObject>
#include <QString>
#include <vector>

#include "app/files/zq_files_manager_model.h"

class QPushButton;
class QWidget;
class ZQFileMangerCollectionViewCell;

class ZQFilesManagerEditPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The selection, in the order of picking.
    virtual std::vector<ZQFileRef> &selection() = 0;
    // The files select all takes in the current filter, and their number
    // as the counts have it.
    virtual std::vector<ZQFileRef> filterFiles() = 0;
    virtual size_t filterCount() = 0;
    // Every recording and snapshot, which unselecting all clears.
    virtual std::vector<ZQFileRef> allFiles() = 0;
    // Edit mode began or ended: the screen's other bar buttons and the
    // filter bar follow, and it shows itself anew.
    virtual void editModeChanged() = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void refreshView() = 0;
  };

  // The edit and close buttons on `topBar`, the edit bar on `parent`.
  ZQFilesManagerEditPanel(Host &host, QWidget *topBar, QWidget *parent);
  ~ZQFilesManagerEditPanel() override;

  // The edit and close buttons at the top bar's right end.
  void placeButtons(int x, int y);

  void onEditButtonClick();
  void shutDownEditButtonClick();
  void onSelectedAllButtonClick();
  // A cell tapped in edit mode: its file picked or let go.
  void toggle(ZQFileMangerCollectionViewCell *cell, const ZQFileRef &file);
  // Share, export and delete only with a selection; select all checked
  // when the whole filter is picked.
  void updateEditButtons();
  // In edit mode the title counts the picks.
  void updateTitle();

  bool isEdit = false;
  QString navigationTitle;  // the edit mode's title before the count
  QPushButton *editButton = nullptr;
  QPushButton *shutDownButton = nullptr;
  QWidget *bottomView = nullptr;  // the edit bar
  QPushButton *bottomSelectedAllButton = nullptr;
  QPushButton *bottomShareButton = nullptr;
  QPushButton *bottomExportButton = nullptr;
  QPushButton *bottomDeleteButton = nullptr;

 private:
  Host &host_;
};
