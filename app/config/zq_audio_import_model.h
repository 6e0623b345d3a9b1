#pragma once
// The audio import page's model, Qt-free: a short clip is made by speech
// synthesis of a text (16000 Hz, resampled to 8000 Hz) or recorded from the
// microphone (8000 Hz), kept as a PCM file in the work folder, and exported
// to a device channel over ZEZE as A-law (".G711") when the channel asks
// for "g711a", else as the PCM itself (".pcm"), within the channel's size
// and count limits.
//
// Threads: the page calls in on the main thread and every answer (toasts,
// the loading indicator, leaving) comes back on it through the services.
// The ZEZE requests and the file conversion of an export run on the
// background queue; synthesis pieces arrive on the synthesizer's thread and
// captured audio on the audio unit's.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/facade/zq_zeze_api.h"
#include "app/files/zq_audio_unit_manager.h"
#include "platform/speech/speech_synthesizer.h"

// The synthesis settings, on the service's scales.
class ZQTTSConfig {
 public:
  static ZQTTSConfig &sharedInstance();
  ZQTTSConfig() { defaultSetting(); }
  void defaultSetting();

  std::string speed, volume, pitch;
  int speaker = 1;  // 1 male, 0 female
  int AudioEncode = 2;
  int AudioFormat = 1;

  // The service's credentials from the app's configuration: the API key in
  // the settings ("TTSApiKey"), the secret in the secure store
  // ("TTSSecretKey"). Neither is ever logged.
  static std::string apiKey();
  static std::string secretKey();
};

struct ZQAudioImportServices {
  using Task = std::function<void()>;
  std::function<bool()> networkAvailable;
  // A toast of the translated `key` followed by `suffix` (a code).
  std::function<void(const std::string &key, const std::string &suffix)> toast;
  std::function<void()> showLoading;
  std::function<void()> dismissLoading;
  std::function<void()> leave;
  // The H5 page's export status (ZQPlugin audioExportStatusCallBackWithJson).
  std::function<void(const std::string &json)> exportStatus;
  // Blocking ZEZE requests, run on the background queue.
  std::function<void(int channel, ZQZezeApi::ResultHandler)> capabilities;
  std::function<void(int channel, ZQZezeApi::ResultHandler)> info;
  std::function<void(int channel, const ZQFileBean &, ZQZezeApi::ResultHandler)> upload;
  std::function<void(Task)> background;
  std::function<void(Task)> main;
  // A main-queue task after `seconds` on the app's clock.
  std::function<void(double seconds, Task)> after;
  std::function<void(const std::string &)> log;
};

class ZQAudioImportModel : public platform::speech::SpeechSynthesizerDelegate,
                           public AudioCallBackDelegate,
                           public std::enable_shared_from_this<ZQAudioImportModel> {
 public:
  enum class Mode { Text, Record };
  static constexpr size_t kTextLimit = 25;
  static constexpr size_t kNameLimit = 64;
  static constexpr double kSynthesisWaitSeconds = 30;
  static constexpr int kRecordTicks = 6;

  ZQAudioImportModel(std::string workFolder, ZQAudioImportServices services,
                     std::shared_ptr<platform::speech::SpeechSynthesizer> speech,
                     std::shared_ptr<ZQAudioUnitManager> unit);
  ~ZQAudioImportModel() override;

  // Loading: the client's settings, the work folder emptied, the channel's
  // capabilities asked for on the background queue.
  void load(int channel);

  Mode mode() const { return mode_; }
  void selectMode(Mode mode) { mode_ = mode; }
  bool female() const { return female_; }
  // A voice change drops the text clip made with the other voice.
  void setFemale(bool female);
  // A text change drops the clip of the earlier text.
  void textChanged(const std::string &text);
  // The text cut to at most `limit` UTF-16 code units.
  static std::string limitText(const std::string &text, size_t limit);

  void listenText(const std::string &text);
  void listenRecording(const std::function<void(const std::string &path)> &play);
  void beginRecord();
  void countVoiceTime();
  void endRecord();
  bool recording() const { return recording_; }
  int64_t recordTime() const { return recordTime_; }
  std::string timeLabel() const;

  void exportClip(const std::string &name, const std::string &text);
  bool isCanBackToOtherController() const;
  void clearCurrentConfiguration();

  std::string textPcmPath() const;
  std::string recordPcmPath() const;
  const std::string &workFolder() const { return folder_; }

  // Speech and capture callbacks.
  void synthesizerStartWorkingSentence(int sentence) override;
  void synthesizerNewDataArrived(const std::vector<uint8_t> &data, int dataFormat,
                                 int characterCount, int sentence) override;
  void synthesizerFinishWorkingSentence(int sentence) override;
  void synthesizerErrorOccurred(int code, int sentence) override;
  // After a spoken sentence and after a cancel the chosen voice is set again.
  void synthesizerSpeechEndSentence(int sentence) override;
  void synthesizerdidCancel() override;
  void AudioCallBack(const std::vector<uint8_t> &data) override;

 private:
  struct Clip {
    std::string pcm, g711;
  };
  void stopAudio();
  void dropTextClip();
  void synthesisEnded(bool ok);
  void prepare(const Clip &clip, const std::string &name);
  void fail(const std::string &key, const std::string &suffix = "");

  std::string folder_;
  ZQAudioImportServices s_;
  std::shared_ptr<platform::speech::SpeechSynthesizer> speech_;
  std::shared_ptr<ZQAudioUnitManager> unit_;
  int channel_ = 0;
  Mode mode_ = Mode::Text;
  std::atomic<bool> female_{false};
  std::string lastText_;
  bool recording_ = false;
  int64_t recordTime_ = 0;

  std::mutex dataMutex_;
  std::vector<uint8_t> recordPcmData_;
  std::mutex capMutex_;
  std::shared_ptr<nlohmann::json> capabilities_;

  // The export waiting for the synthesis it asked for; a token so that a
  // late end after the 30 s limit, or a listen's synthesis, releases nothing.
  uint64_t waitToken_ = 0;
  bool waiting_ = false;
  Clip waitClip_;
  std::string waitName_;
};
