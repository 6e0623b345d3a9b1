/*
 * Reads and writes the draw-area flag on the shared app delegate.
 */
#include "app/shell/zq_app_delegate.h"

namespace zqh5 {

void setDrawArea(bool on) { ZQAppDelegate::sharedAppDelegate().setIsDrawArea(on); }
bool isDrawArea() { return ZQAppDelegate::sharedAppDelegate().isDrawArea(); }

}  // namespace zqh5
