/*
 * Sends files by the system share sheet or through the installed shareByPlatform entry. The
 * selection is the host's own list, held by reference: a single-file share overwrites it, and the
 * answer to the type sheet reads it back later. What is sent is therefore whatever is selected
 * when the answer comes, not what was selected when the sheet opened.
 */
#include "app/files/screens/zq_files_manager_share_panel.h"

#include <QMenu>

#include "app/file_cells/screens/zq_system_share_util.h"
#include "app/files/screens/zq_files_manager_services.h"
#include "app/kit/screens/qmtk_action_sheet.h"
#include "app/kit/screens/zq_kit_text.h"
#include "platform/foundation/logger.h"

ZQFilesManagerSharePanel::ZQFilesManagerSharePanel(Host &host) : host_(host) {}

// A sheet still up is the screen's child and goes with it.
ZQFilesManagerSharePanel::~ZQFilesManagerSharePanel() = default;

void ZQFilesManagerSharePanel::onShareButtonClick() {
  APP_LOG_INFO("");
  const std::vector<ZQFileRef> &selection = host_.selection();
  if (selection.empty()) return;
  std::vector<ZQShareItem> items;
  for (const ZQFileRef &f : selection) items.emplace_back(*f);
  ZQSystemShareUtil::sharePictureAndVideoWithFileList(items, host_.screen(), host_.shareAnchor());
}

void ZQFilesManagerSharePanel::shareFile(const ZQFileBean &file) {
  const std::shared_ptr<ZQFilesManagerModel> model = host_.model();
  if (!model) return;
  std::vector<ZQFileRef> &selection = host_.selection();
  // The beans are shared with whoever else holds them, so their flags must be cleared before the
  // list lets go of them.
  for (const ZQFileRef &f : selection) f->isSelected = false;
  selection = {std::make_shared<ZQFileBean>(file)};
  if (file.isVideo) {
    zqFilesManagerServices().shareByPlatform(*model, {ZQShareItem(file)}, 1, host_.screen());
    return;
  }
  // A sheet still unanswered is replaced, so at most one exists; deleting null does nothing.
  delete shareSheet;
  shareSheet = new QMenu(host_.screen());
  shareSheet->setObjectName("shareSheet");
  shareSheet->setTitle(localizedText("请选择分享类型"));
  QAction *title = shareSheet->addAction(localizedText("请选择分享类型"));
  title->setEnabled(false);
  connect(shareSheet->addAction(localizedText("邮件")), &QAction::triggered, this,
          [this] { answerShareSheet(1); });
  connect(shareSheet->addAction(localizedText("短信")), &QAction::triggered, this,
          [this] { answerShareSheet(2); });
  shareSheet->addSeparator();
  connect(shareSheet->addAction(localizedText("取消")), &QAction::triggered, this,
          [this] { answerShareSheet(0); });
  QMTKActionSheet::show(shareSheet);
}

void ZQFilesManagerSharePanel::answerShareSheet(int index) {
  if (shareSheet) {
    shareSheet->hide();
    // The call can come from a triggered signal of the sheet's own action, so deletion waits for
    // the event loop.
    shareSheet->deleteLater();
    shareSheet = nullptr;
  }
  if (index != 1 && index != 2) return;
  const std::shared_ptr<ZQFilesManagerModel> model = host_.model();
  if (!model) return;
  std::vector<ZQShareItem> items;
  for (const ZQFileRef &f : host_.selection()) items.emplace_back(*f);
  // Answer 1 stays platform 1, and answer 2 becomes platform 0.
  zqFilesManagerServices().shareByPlatform(*model, items, index == 1 ? 1 : 0, host_.screen());
}
