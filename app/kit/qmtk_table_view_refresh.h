#pragma once
// The six prompt texts of a list's pull-to-refresh header and footer, each a
// localisation key looked up when asked for.

#include <string>

struct QMTKRefreshPrompts {
  std::string headerIdle;        // pulling
  std::string headerPulling;     // ready to release
  std::string headerRefreshing;  // refreshing
  std::string footerIdle;
  std::string footerPulling;
  std::string footerRefreshing;
};

// A list (table or collection) that shows the prompts.
class QMTKRefreshPromptTarget {
 public:
  virtual ~QMTKRefreshPromptTarget() = default;
  virtual void setRefreshPrompts(const QMTKRefreshPrompts &prompts) = 0;
};

class QMTKTableViewRefresh {
 public:
  static QMTKRefreshPrompts prompts();
  static void initPrompt(QMTKRefreshPromptTarget &tableView) {
    tableView.setRefreshPrompts(prompts());
  }
  static void initPromptCollectionView(QMTKRefreshPromptTarget &collectionView) {
    collectionView.setRefreshPrompts(prompts());
  }
};
