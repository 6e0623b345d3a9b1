#pragma once
// What the live screen's spine panels (the entries, the page's streams, the
// notices, the launch prompts and the bars) are handed instead of the
// screen: the screen as a widget (the views' parent, what presents, pushes
// and lays out), its state, its model, its views and their reload; the
// other panels they reach through the links (zq_live_panel_commands.h).
// The screen implements it; a panel's header names only this, so the
// screen's header and its panels' do not include each other.

#include <cstdint>
#include <memory>

class ZQBaseHomeViewController;
struct ZQLiveScreenViews;
namespace zq_live {
class ZQLiveModel;
class ZQVideoScreenState;
using ZQLiveScreenState = ZQVideoScreenState;
}  // namespace zq_live

class ZQLiveScreenPanels {
 public:
  // The screen itself: the widget the panels' views go in and their
  // connections live on, and which presents, pushes and lays out.
  virtual ZQBaseHomeViewController &screenView() = 0;
  virtual zq_live::ZQLiveScreenState &screenState() = 0;
  virtual std::shared_ptr<zq_live::ZQLiveModel> &model() = 0;
  // The views the layout and bars panels make, as every panel reads them.
  virtual ZQLiveScreenViews &views() = 0;
  // The panes' views reloaded; the current page's panes dropped.
  virtual void reloadAllView() = 0;
  virtual void clearNowCellList() = 0;
  // The page's pane views brought up to their panes (after a turn).
  virtual void refreshPaneViews(int64_t page) = 0;

 protected:
  ~ZQLiveScreenPanels() = default;
};
