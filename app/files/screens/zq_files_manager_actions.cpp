// The files manager's taps that open the picture viewer and the recording
// player, and the calls they make back, which the export and delete panels
// answer.
#include "app/file_cells/screens/zq_file_manger_collection_view_cell.h"
#include "app/files/screens/zq_files_manager_delete_panel.h"
#include "app/files/screens/zq_files_manager_edit_panel.h"
#include "app/files/screens/zq_files_manager_export_panel.h"
#include "app/files/screens/zq_files_manager_grid_panel.h"
#include "app/files/screens/zq_files_manager_view_controller.h"
#include "app/files/screens/zq_picture_view_controller.h"
#include "app/files/screens/zq_video_view_controller.h"
#include "app/kit/screens/zq_open.h"
#include "app/kit/zq_screen_inputs_files.h"
#include "platform/ui/navigation_controller.h"

// A tap means one of two things: outside edit mode it opens the file, in edit mode it flips the
// file's pick. Indices beyond the current lists are ignored, since reading there would be
// undefined.
void ZQFilesManagerViewController::didSelectItemAtIndexPath(size_t section, size_t item) {
  const auto &sections = currentSections();
  if (section >= sections.size() || item >= sections[section].list.size()) return;
  // A copy of the shared reference keeps the record alive even if the lists are rebuilt while the
  // tap is handled.
  const ZQFileRef file = sections[section].list[item];
  if (!edit->isEdit) {
    platform::ui::NavigationController *nav = navigationController();
    if (!nav) return;
    if (file->isVideo) {
      auto *player = dynamic_cast<ZQVideoViewController *>(ZQOpen(ZQVideoInput{*file}));
      if (!player) return;
      nav->pushViewController(player, true);
      return;
    }
    // The viewer also gets the picture array, while the player above gets only its one file.
    auto *viewer =
        dynamic_cast<ZQPictureViewController *>(ZQOpen(ZQPictureInput{file, fileByPictureArray}));
    if (!viewer) return;
    nav->pushViewController(viewer, true);
    return;
  }
  // The grid's cells are a collection apart from the sections, so the same indices are checked
  // again before use. Cell and file must stand at the same place in both.
  const auto &cells = grid->sectionCells();
  if (section >= cells.size() || item >= cells[section].size()) return;
  edit->toggle(cells[section][item], file);
}

void ZQFilesManagerViewController::exportFile(const ZQFileBean &file) {
  if (albumExport) albumExport->exportFile(file);
}

// False also when there is no delete panel.
bool ZQFilesManagerViewController::deleteFile(const ZQFileBean &file) {
  return deletion && deletion->deleteFile(file);
}

void ZQFilesManagerViewController::onLeftBarBackButtonClick() {
  if (platform::ui::NavigationController *nav = navigationController())
    nav->popViewControllerAnimated(true);
}
