/*
 * Runs edit mode by keeping each pick in two places that must agree: the screen's selection vector
 * and the record's isSelected flag. Entering edit mode empties both; taps on cells and select all
 * then change them together. The bar's buttons and the title are derived from the selection, so
 * they have to be updated after it changes. The host is told of a mode change only once isEdit and
 * the panel's own widgets are set.
 */
#include "app/files/screens/zq_files_manager_edit_panel.h"

#include <QLayout>
#include <QPushButton>
#include <algorithm>

#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/file_cells/screens/zq_files_bar_buttons.h"
#include "app/files/screens/zq_files_manager_filter_bar_panel.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"

ZQFilesManagerEditPanel::ZQFilesManagerEditPanel(Host &host, QWidget *topBar, QWidget *parent)
    : host_(host) {
  editButton = zqFilesNavButton(topBar, "editButton", "编辑");
  shutDownButton = zqFilesNavButton(topBar, "shutDownButton", "取消");
  connect(editButton, &QPushButton::clicked, this, [this] { onEditButtonClick(); });
  connect(shutDownButton, &QPushButton::clicked, this, [this] { shutDownEditButtonClick(); });
  shutDownButton->hide();

  bottomView = zqFilesManagerBar(parent, "bottomView");
  bottomSelectedAllButton = zqFilesBarButton(bottomView, "bottomSelectedAllButton",
                                             "selectall_selected", "全选", ZQFilesBarStyle::Toggle);
  bottomSelectedAllButton->setCheckable(true);
  bottomShareButton = zqFilesBarButton(bottomView, "bottomShareButton", "share_selected", "分享",
                                       ZQFilesBarStyle::Toggle);
  bottomExportButton = zqFilesBarButton(bottomView, "bottomExportButton", "export_selected", "导出",
                                        ZQFilesBarStyle::Toggle);
  bottomDeleteButton = zqFilesBarButton(bottomView, "bottomDeleteButton", "delete_selected", "删除",
                                        ZQFilesBarStyle::Toggle);
  for (QPushButton *b :
       {bottomSelectedAllButton, bottomShareButton, bottomExportButton, bottomDeleteButton})
    bottomView->layout()->addWidget(b);
  // Share, export and delete are the screen's to connect: their panels act.
  connect(bottomSelectedAllButton, &QPushButton::clicked, this,
          [this] { onSelectedAllButtonClick(); });
  bottomView->hide();
}

// The buttons are the screen's children and go with it.
ZQFilesManagerEditPanel::~ZQFilesManagerEditPanel() = default;

// The x given is the right edge: 375 puts both buttons at 311, 64 wide. They share one place
// because only one of them is shown at a time.
void ZQFilesManagerEditPanel::placeButtons(int x, int y) {
  const int w = 64, h = 44;
  editButton->setGeometry(x - w, y, w, h);
  shutDownButton->setGeometry(x - w, y, w, h);
  editButton->raise();
  shutDownButton->raise();
}

void ZQFilesManagerEditPanel::onEditButtonClick() {
  std::vector<ZQFileRef> &selection = host_.selection();
  // The flags are cleared through the selection, so this has to come before the vector is emptied.
  for (const ZQFileRef &f : selection) f->isSelected = false;
  selection.clear();
  isEdit = true;
  editButton->hide();
  shutDownButton->show();
  navigationTitle = localizedText("已选择");
  bottomView->show();
  bottomView->raise();
  host_.editModeChanged();
}

// The picks are not touched here; whatever remains of them is dropped on the next entry into edit
// mode.
void ZQFilesManagerEditPanel::shutDownEditButtonClick() {
  shutDownButton->hide();
  editButton->show();
  bottomView->hide();
  isEdit = false;
  host_.editModeChanged();
}

void ZQFilesManagerEditPanel::toggle(ZQFileMangerCollectionViewCell *cell, const ZQFileRef &file) {
  std::vector<ZQFileRef> &selection = host_.selection();
  // The new state is the opposite of what the cell shows, not of the record's flag: a checked cell
  // gives false, and its file is let go.
  const bool picked = !cell->selectedButton->isChecked();
  file->isSelected = picked;
  if (picked)
    selection.push_back(file);
  else
    selection.erase(std::remove(selection.begin(), selection.end(), file), selection.end());
  cell->setSelectionButton(true, picked);
  cell->setBrightness(picked);
  updateEditButtons();
  updateTitle();
}

void ZQFilesManagerEditPanel::onSelectedAllButtonClick() {
  APP_LOG_INFO("");
  std::vector<ZQFileRef> &selection = host_.selection();
  // The button's own click flips it; the panel sets it from the selection.
  const bool wasSelected = selection.size() == host_.filterCount();
  // Only the sizes are compared: with 3 files in the filter, 3 picks mean unselect and 2 mean
  // select the rest.
  if (wasSelected) {
    bottomSelectedAllButton->setChecked(false);
    // Every file is cleared, not just the filter's, because picks may have been made under another
    // filter.
    for (const ZQFileRef &f : host_.allFiles()) f->isSelected = false;
    selection.clear();
  } else {
    const std::vector<ZQFileRef> list = host_.filterFiles();
    if (list.empty()) {
      bottomSelectedAllButton->setChecked(false);
      return;  // nothing at all happens
    }
    for (const ZQFileRef &f : list) {
      // A file already picked is skipped, or it would stand in the selection twice. With one of
      // three picked, two are added after it.
      if (f->isSelected) continue;
      f->isSelected = true;
      selection.push_back(f);
    }
  }
  host_.refreshView();
}

void ZQFilesManagerEditPanel::updateEditButtons() {
  const std::vector<ZQFileRef> &selection = host_.selection();
  const bool any = !selection.empty();
  bottomShareButton->setEnabled(any);
  bottomExportButton->setEnabled(any);
  bottomDeleteButton->setEnabled(any);
  bottomSelectedAllButton->setChecked(selection.size() == host_.filterCount());
}

void ZQFilesManagerEditPanel::updateTitle() {
  // Three picks give "已选择(3)". Outside edit mode the screen's title is left alone.
  if (isEdit) host_.setTitle(QString("%1(%2)").arg(navigationTitle).arg(host_.selection().size()));
}
