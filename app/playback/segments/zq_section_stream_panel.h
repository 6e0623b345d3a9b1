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
#include "app/playback/segments/zq_section_controls_calls.h"
#include "app/playback/segments/zq_section_drive_calls.h"
#include "app/playback/segments/zq_section_pictures_calls.h"
#include "app/playback/segments/zq_section_records_calls.h"
#include "app/playback/segments/zq_section_records_search.h"
#include "app/playback/segments/zq_section_stream_calls.h"
#include "app/playback/segments/zq_section_views_calls.h"
#include "app/playback/segments/zq_section_zoom_calls.h"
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
};

class ZQSectionStreamPanel : public QObject, public ZQSectionStreamCalls {
  Q_OBJECT

 public:
  using Pane = ZQSectionStreamHost::Pane;

  ZQSectionStreamPanel(QObject *parent, ZQSectionStreamHost &host);
  // The other panels it tells and reads, handed once by the screen at its
  // set-up (null until then).
  struct Peers {
    ZQSectionControlsCalls *controls = nullptr;
    ZQSectionDriveCalls *drive = nullptr;
    ZQSectionPicturesCalls *pictures = nullptr;
    ZQSectionRecordsCalls *records = nullptr;
    ZQSectionViewsCalls *views = nullptr;
    ZQSectionZoomCalls *zoom = nullptr;
  };
  void wire(const Peers &peers) { peers_ = peers; }
  ~ZQSectionStreamPanel() override;

  // The restarts running find the panel gone: the screen calls it first
  // as it goes.
  void leave() { life_.reset(); }

  // The screen's stream button.
  void setButton(QPushButton *button) { streamButton_ = button; }

  // Selected while the main or the sub stream plays, not for the third.
  void updateStreamStatus() override;
  void onStreamButtonClick(QPushButton *sender);
  // One switch at a time, and none to the stream already playing.
  void actionStreamButton(QPushButton *sender, int32_t streamType);
  // On the global queue: `success` then on the main queue, `error` where
  // it failed.
  void restartRecord(const Pane &pane, std::function<void()> success, std::function<void()> error);

  // A stream change or drag play runs (a failed change clears it on the
  // global queue).
  std::atomic<bool> isChangingStream{false};

  // ZQSectionStreamCalls, as its peers ask.
  bool takeChangingStream() override { return isChangingStream.exchange(true); }
  void setChangingStream(bool changing) override { isChangingStream = changing; }

 private:
  ZQSectionStreamHost &host_;
  Peers peers_;
  QPushButton *streamButton_ = nullptr;
  // The restarts hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  const std::weak_ptr<int> lifeWeak_ = life_;
};
