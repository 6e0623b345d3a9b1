#pragma once
// What the files manager's panels need of their screen, answered from the
// screen's lists, its selection and its other panels: one object the
// screen owns and hands each panel, so that the screen keeps the model,
// the lists, the selection and its life cycle.

#include "app/files/screens/zq_files_manager_delete_panel.h"
#include "app/files/screens/zq_files_manager_edit_panel.h"
#include "app/files/screens/zq_files_manager_export_panel.h"
#include "app/files/screens/zq_files_manager_filter_bar_panel.h"
#include "app/files/screens/zq_files_manager_grid_panel.h"
#include "app/files/screens/zq_files_manager_share_panel.h"

class ZQFilesManagerViewController;

class ZQFilesManagerHosts : public ZQFilesManagerGridPanel::Host,
                            public ZQFilesManagerFilterBarPanel::Host,
                            public ZQFilesManagerEditPanel::Host,
                            public ZQFilesManagerSharePanel::Host,
                            public ZQFilesManagerExportPanel::Host,
                            public ZQFilesManagerDeletePanel::Host {
 public:
  // The screen outlives this object.
  explicit ZQFilesManagerHosts(ZQFilesManagerViewController &screen) : s_(screen) {}

  // The grid.
  const std::vector<ZQDateOrderDataBean> &sections() override;
  bool editing() override;
  void didSelectItemAtIndexPath(size_t section, size_t item) override;
  int screenWidth() override;
  bool landscape() override;
  // The filter bar.
  void filterChanged() override;
  // Edit mode.
  std::vector<ZQFileRef> &selection() override;
  std::vector<ZQFileRef> filterFiles() override;
  size_t filterCount() override;
  std::vector<ZQFileRef> allFiles() override;
  void editModeChanged() override;
  void setTitle(const QString &title) override;
  void refreshView() override;
  // Share, export and delete.
  std::shared_ptr<ZQFilesManagerModel> model() override;
  platform::ui::ViewController *screen() override;
  QWidget *shareAnchor() override;
  void filesRemoved(int64_t count) override;
  void filesReloaded() override;
  void showFiles() override;

 private:
  ZQFilesManagerViewController &s_;
};
