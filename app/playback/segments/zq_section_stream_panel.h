#pragma once
// The segment playing screen's stream switch as a panel of its own: the
// stream button's tap between the main and the third stream, its selected
// state for the stream playing, and the pane's restart on the new stream
// from where it was. The switch shares its running flag with the time
// line's drag play, one of them at a time. The screen owns it, hands it
// its stream button and answers ZQSectionStreamHost.
//
// The restart stops and searches on the global queue (the device calls
// block); its success comes back on the main queue while the panel lives.

#include <QObject>
#include <QPushButton>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/zq_find_data.h"
#include "app/playback/segments/zq_section_records_search.h"
#include "app/playback/zq_playback_model.h"
#include "app/playback/zq_recording_view_data_bean.h"

class ZQLiveCollectionViewCell;

// What the stream switch reads of the segment playing screen and asks of it.
class ZQSectionStreamHost {
 public:
  using Pane = std::shared_ptr<ZQRecordingViewDataBean>;
  using Model = std::shared_ptr<zq_playback::ZQPlaybackModel>;
  using Records = ZQFindData::List;

  virtual ~ZQSectionStreamHost() = default;
  virtual Pane sectionPane() const = 0;
  virtual Model sectionModel() const = 0;
  // With the time slider open a tap only closes it: true then.
  virtual bool controlsSliderCloses_() = 0;
  // The pane cell (null before the grid made it).
  virtual ZQLiveCollectionViewCell *controlsCell_() const = 0;
  // The running local recording ended as the record button ends it.
  virtual void controlsEndRecording_() = 0;
  // What it needs of the screen's other panels, which the screen's hosts
  // (zq_section_playing_hosts.h) reach for it: no panel includes another.
  // The bar buttons' states follow the pane.
  virtual void controlsUpdateBarStatus() = 0;
  // The target of the last drag play.
  virtual std::optional<double> driveToDate() const = 0;
  // A search to send off the main thread.
  virtual ZQSectionRecordsSearch recordsSearch() = 0;
};

class ZQSectionStreamPanel : public QObject {
  Q_OBJECT

 public:
  using Pane = ZQSectionStreamHost::Pane;

  ZQSectionStreamPanel(QObject *parent, ZQSectionStreamHost &host);
  ~ZQSectionStreamPanel() override;

  // The restarts running find the panel gone: the screen calls it first
  // as it goes.
  void leave() { life_.reset(); }

  // The screen's stream button.
  void setButton(QPushButton *button) { streamButton_ = button; }

  // Selected while the main or the sub stream plays, not for the third.
  void updateStreamStatus();
  void onStreamButtonClick(QPushButton *sender);
  // One switch at a time, and none to the stream already playing.
  void actionStreamButton(QPushButton *sender, int32_t streamType);
  // On the global queue: `success` then on the main queue, `error` where
  // it failed.
  void restartRecord(const Pane &pane, std::function<void()> success, std::function<void()> error);

  // A stream change or drag play runs (a failed change clears it on the
  // global queue).
  std::atomic<bool> isChangingStream{false};

 private:
  ZQSectionStreamHost &host_;
  QPushButton *streamButton_ = nullptr;
  // The restarts hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
