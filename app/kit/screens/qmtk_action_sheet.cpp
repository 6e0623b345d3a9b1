/*
 * Pops a menu up from the middle of the bottom edge of the key window's top view.
 */
#include "app/kit/screens/qmtk_action_sheet.h"

#include <QMenu>
#include <QWidget>

#include "app/kit/screens/zq_kit_view_support.h"

QWidget *QMTKActionSheet::hostView() {
  QWidget *window = zqkit::keyWindow();
  if (!window) return nullptr;
  const QList<QWidget *> children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  // Later children are stacked above earlier ones, so the search runs backwards.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (!(*it)->isWindow() && (*it)->isVisible()) return *it;
  return window;
}

void QMTKActionSheet::show(QMenu *sheet) {
  QWidget *host = hostView();
  if (!sheet || !host) return;
  const QSize size = sheet->sizeHint();
  // A 100 by 80 sheet in a 390 by 844 host lands at (145, 764).
  const QPoint bottom(host->width() / 2 - size.width() / 2, host->height() - size.height());
  sheet->popup(host->mapToGlobal(bottom));
}
