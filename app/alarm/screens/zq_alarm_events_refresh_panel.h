#pragma once
// The events list's refresh: the header over the list while a manual query
// of every device runs (the cloud alarm settings fetched first when logged
// in), started by the first load, the notice, an appearance after the time
// settings changed and the desktop's input: a press dragged down at least
// kPullToRefresh points or the wheel turned up while the list is at its
// top, and F5 (the platform's Refresh key). Edit mode has no header and so
// no refresh. Without network the query still goes, the header ends at
// once. Main thread only.

#include <QLabel>
#include <QObject>
#include <memory>

namespace platform::ui {
class TableView;
}
struct ZQAlarmEventsScreenServices;

class ZQAlarmEventsRefreshPanel : public QObject {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The screen: F5 is its window's, input counts while it shows.
    virtual QWidget *panelParent() = 0;
    // The list whose top the pull and the wheel start from.
    virtual platform::ui::TableView *listView() = 0;
    virtual const ZQAlarmEventsScreenServices &services() = 0;
    // A refresh begins: the new-event notice steps aside.
    virtual void refreshStarting() = 0;
    // The header came or went: what is under it moves.
    virtual void headerShownChanged() = 0;
  };

  static constexpr int kPullToRefresh = 60;
  static constexpr int kRefreshHeight = 44;

  explicit ZQAlarmEventsRefreshPanel(std::unique_ptr<Host> host);
  ~ZQAlarmEventsRefreshPanel() override;

  // The header inside `content` and the desktop's ways in.
  void makeViews(QWidget *content);
  // Shows the header and sends the query, unless one runs or edit mode
  // took the header away.
  void beginRefreshing();
  // The query's end (or no network): the header goes.
  void endRefreshing();
  void headerRereshing();
  void queryAlarmSettingAndAlarmEvent();
  // Edit mode takes the header away (and ends a refresh) and brings it
  // back; the caller lays out.
  void setHeaderPresent(bool present);
  bool hasRefreshHeader() const { return hasRefreshHeader_; }
  bool isRefreshing() const { return refreshing_; }
  // The header at `y` while refreshing; answers where the list begins.
  int layout(int y, int width);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::unique_ptr<Host> host_;
  QLabel *refreshHeader_ = nullptr;
  bool hasRefreshHeader_ = true;
  bool refreshing_ = false;
  int pressY_ = -1;  // where a press on the list began, -1 without one
};
