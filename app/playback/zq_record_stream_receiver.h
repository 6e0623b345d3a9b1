#pragma once
// The side of the playback engine the streams' callbacks hand their units
// to, and the one process-wide reference through which they reach the
// engine initialised last. The callbacks know the engine only through this
// side, so the engine, its device paths and the callbacks those paths hand
// to the facades do not include one another in a circle.

#include <cstdint>
#include <memory>

struct tagVEXTALPictureData;
struct tagVEXTALWaveData;
struct VexTalFramedVideo;
struct VexTalFramedAudio;
struct tagTALVEXPictureDataV30;

namespace zq_playback {

class ZQRecordStreamReceiver {
 public:
  virtual ~ZQRecordStreamReceiver() = default;

  // A decoded picture and decoded sound of the stream whose handle is given
  // (the other two handles empty); `hardDecode` is the TalVEX record when
  // the picture came from a TalVEX path.
  virtual void callbackVideoDataData(const tagVEXTALPictureData &picture, int32_t handleSDK2,
                                     void *handleSDK3, void *handleVMS,
                                     const tagTALVEXPictureDataV30 *hardDecode) = 0;
  virtual void callbackAudioData(const tagVEXTALWaveData &wave, int32_t handleSDK2,
                                 void *handleSDK3, void *handleVMS) = 0;
  // The VexTal framed units of the stream `handle`.
  virtual void framedVideoSDK2(int32_t handle, const VexTalFramedVideo &unit) = 0;
  virtual void framedAudioSDK2(int32_t handle, const VexTalFramedAudio &unit) = 0;
  // The VexTal player's run message `code` for the stream `handle`.
  virtual void playerRunMessage(int32_t handle, int32_t code) = 0;
  // Framed data of the platform (`vms`) or "SDK3" stream `handle`.
  virtual void framedDataTalvex(void *handle, int32_t videoFormat, bool vms) = 0;

  // The receiver the callbacks reach, held for as long as the caller keeps
  // it, so a newer one never pulls it from under a callback. Null before the
  // first is set.
  static std::shared_ptr<ZQRecordStreamReceiver> current();

 protected:
  // Only the engine sets it (its `init`, and its tests' reset).
  static void setCurrent(std::shared_ptr<ZQRecordStreamReceiver> receiver);
};

}  // namespace zq_playback
