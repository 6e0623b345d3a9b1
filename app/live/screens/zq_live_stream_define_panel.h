#pragma once
// The live screen's user-defined (third) stream panel: the checks before
// the sheet opens, the capability read, the lists narrowed to what the
// channel can encode, the resolution labels and the write on confirm
// (zq_live_stream_define_panel.cpp); the sheet, a dimmed cover with four
// folding sections (stream type, resolution, frame rate, bit rate) and the
// confirm button (zq_live_stream_define_panel_sheet.cpp). The screen opens
// it from the stream options' fourth button. Main thread only.

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/live/zq_live_screen_state.h"
#include "app/live/screens/zq_live_panel_commands.h"
#include "app/live/screens/zq_stream_define_views.h"
#include "platform/ui/table_view.h"

namespace zq_live {
class ZQLiveModel;
}
class ZQLiveStreamDefine;

class ZQLiveStreamDefinePanel : public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate {
 public:
  // What the panel needs of its screen.
  class Host {
   public:
    virtual ~Host() = default;
    // The widget the sheet covers; its cover is a child of it.
    virtual QWidget *panelParent() = 0;
    virtual std::shared_ptr<zq_live::ZQLiveModel> liveModel() = 0;
    // Takes down what the screen presents; hides the stream options.
    virtual void dismissPresented() = 0;
    virtual void addPanelTapRecognizer(QWidget *background, std::function<void(QPoint)> action) = 0;
  };

  // It hides the stream options through the grid (links: views, grid).
  ZQLiveStreamDefinePanel(std::unique_ptr<Host> host, zq_live::ZQLiveScreenState &state,
                          const ZQLivePanelLinks &links);
  ~ZQLiveStreamDefinePanel() override;

  // The stream options' fourth button.
  void onstreamButton4Click();
  void refreshUserDefineFrameRate();
  bool updateUserDefineStreamData();
  void okAction();
  // A row's choice.
  void selectCellWithIndexPath(platform::ui::IndexPath indexPath);
  void refreshSection(QWidget *headerButton);  // tagged section + 10
  void scrollToHeader(int section);

  std::vector<std::string> headTitleList, resolutionList, allFrameRateList, frameRateList,
      allBitRateList, bitRateList;
  std::vector<std::string> headDisplayList;                // resolution label, "%d", "%dK"
  bool sections[5] = {false, false, false, false, false};  // open sections
  int64_t userDefinedWidth = 0, userDefinedHeight = 0, userDefinedFrameRate = 0,
          userDefinedBitRate = 0;
  // The cover, on the screen: the views record's (zq_live_screen_views.h).
  QWidget *&markView;
  QWidget *selectSheetView = nullptr;  // on markView
  platform::ui::TableView *defineTableView = nullptr;
  // What reads and writes the third stream; tests replace its services.
  std::shared_ptr<ZQLiveStreamDefine> streamDefine_;

  int numberOfSectionsInTableView(platform::ui::TableView *table) override;
  int numberOfRowsInSection(platform::ui::TableView *table, int section) override;
  platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *table,
                                                     platform::ui::IndexPath indexPath) override;
  int heightForRowAtIndexPath(platform::ui::TableView *table,
                              platform::ui::IndexPath indexPath) override;
  int heightForHeaderInSection(platform::ui::TableView *table, int section) override;
  QWidget *viewForHeaderInSection(platform::ui::TableView *table, int section) override;

 private:
  void getUserDefineDataFromModel();
  void setUserDefineDataFromModel();
  // With a text: takes it as the chosen resolution. Without and `flag`: the
  // label of the current size when offered, else "". Without and not
  // `flag`: labels every offered resolution. Answers the label.
  std::string updateResolutionListHead(bool flag, const std::string *selectResolution);
  void userDefineStreamView();
  void removeUserDefineStreamViewAction(QPoint locationInMarkView);
  std::vector<std::string> *streamDefineList_(int section);

  std::unique_ptr<Host> host_;

  // The screen's state (zq_live_screen_state.h), which outlives the panel.

  zq_live::ZQLiveScreenState &state_;
  // The views and the other panels it reads and tells (zq_live_panel_commands.h).
  const ZQLivePanelLinks &links_;
  // Titles of sections 1 to 3 to the lists themselves, so that narrowing a
  // list changes what the table shows.
  std::vector<std::pair<std::string, std::vector<std::string> *>> streamDefineDic;
  std::unique_ptr<ZQStreamDefineTableViewCellDelegate> defineRowDelegate_;
  // The write's answer finds a destroyed panel gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
