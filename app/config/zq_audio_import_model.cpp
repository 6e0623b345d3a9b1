/*
 * Turns typed text or a microphone recording into an audio clip and sends it to a device channel.
 * Both sources collect PCM in one buffer and write it to their own file in the work folder; the
 * existence of that file is what marks a clip as ready. An export picks the source used last,
 * waits for speech synthesis if the text has no clip yet, then converts, checks the device's
 * limits and uploads on a background thread. Wait state belongs to the main thread, while the PCM
 * buffer and the capabilities have a mutex each. The model has to be owned by a shared_ptr, since
 * its callbacks reach it through weak pointers.
 */
#include "app/config/zq_audio_import_model.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/foundation/zq_key_chain.h"
#include "platform/foundation/defaults.h"

namespace {

// Base names without extension, as the audio unit's converters take them. Text and recording have
// separate names, so both clips can exist side by side.
constexpr const char *kTextPcmName = "8KTextPCM";
constexpr const char *kRecordPcmName = "8KAudioRecordPCM";
constexpr const char *kTextG711Name = "8KtextG711";
constexpr const char *kRecordG711Name = "8KAudioRecordG711";

bool importFileExists(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Empty text counts as blank too. Just these four ASCII characters are skipped, so a full-width
// space counts as text.
bool importBlank(const std::string &text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Writes `data` whole through a work file renamed into place.
bool importWriteFile(const std::string &path, const std::vector<uint8_t> &data) {
  const std::string work = path + ".work";
  {
    // The inner scope closes the stream before the rename. If the file could not be opened, the
    // write sets no data and the flush check below reports it.
    std::ofstream f(work, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(work, path, ec);
  return !ec;
}

// Takes a number or a text that starts with digits: 12, "12" and "12KB" all give 12. A missing
// key, another type or an unreadable text gives 0, so callers can't tell these from a real 0.
int64_t importNumber(const nlohmann::json &o, const char *key) {
  if (!o.is_object() || !o.contains(key)) return 0;
  const auto &v = o[key];
  if (v.is_number()) return v.get<int64_t>();
  if (v.is_string()) {
    // stoll throws on text without digits and on overflow; both end in the 0 below.
    try {
      return std::stoll(v.get<std::string>());
    } catch (...) {
    }
  }
  return 0;
}

// True just when g711a is the single format on offer. A list of two or more formats gives false,
// and the clip then goes out as PCM.
bool importAsksForAlaw(const nlohmann::json &cap) {
  if (!cap.is_object() || !cap.contains("FormatList")) return false;
  const auto &f = cap["FormatList"];
  if (f.is_string()) return f.get<std::string>() == "g711a";
  // A list holding the one format.
  return f.is_array() && f.size() == 1 && f[0].is_string() && f[0].get<std::string>() == "g711a";
}

}  // namespace

ZQTTSConfig &ZQTTSConfig::sharedInstance() {
  static ZQTTSConfig config;
  return config;
}

// Speaker 1 is the male voice: load() takes 0 as female.
void ZQTTSConfig::defaultSetting() {
  speed = "5";
  volume = "9";
  pitch = "5";
  speaker = 1;
  AudioEncode = 2;
  AudioFormat = 1;
}

std::string ZQTTSConfig::apiKey() {
  return platform::Defaults::standard().stringFor("TTSApiKey").value_or("");
}

std::string ZQTTSConfig::secretKey() {
  const auto v = ZQKeyChain::load("TTSSecretKey");
  return v ? v->asString() : "";
}

// Stores its parts and starts nothing. The speech engine and the audio unit may be null; the
// methods test for them before use.
ZQAudioImportModel::ZQAudioImportModel(std::string workFolder, ZQAudioImportServices services,
                                       std::shared_ptr<platform::speech::SpeechSynthesizer> speech,
                                       std::shared_ptr<ZQAudioUnitManager> unit)
    : folder_(std::move(workFolder)),
      s_(std::move(services)),
      speech_(std::move(speech)),
      unit_(std::move(unit)) {}

ZQAudioImportModel::~ZQAudioImportModel() = default;

std::string ZQAudioImportModel::textPcmPath() const {
  return folder_ + "/" + kTextPcmName + ".pcm";
}
std::string ZQAudioImportModel::recordPcmPath() const {
  return folder_ + "/" + kRecordPcmName + ".pcm";
}

// Starts a page visit: voice settings to the engine, an empty work folder and an early request for
// the device's limits.
void ZQAudioImportModel::load(int channel) {
  channel_ = channel;
  auto &config = ZQTTSConfig::sharedInstance();
  if (speech_) {
    // Done here and not in the constructor, where weak_from_this() would still be empty.
    speech_->setDelegate(weak_from_this());
    speech_->setApiKey(ZQTTSConfig::apiKey(), ZQTTSConfig::secretKey());
    using P = platform::speech::SpeechParameter;
    speech_->setParameter(P::Speaker, std::to_string(config.speaker));
    speech_->setParameter(P::Speed, config.speed);
    speech_->setParameter(P::Volume, config.volume);
    speech_->setParameter(P::Pitch, config.pitch);
    speech_->setParameter(P::AudioEncoding, std::to_string(config.AudioEncode));
    speech_->setParameter(P::AudioFormat, std::to_string(config.AudioFormat));
  }
  female_ = config.speaker == 0;
  std::error_code ec;
  // Clips left from an earlier visit would otherwise be exported as ready and make
  // isCanBackToOtherController() return false.
  std::filesystem::remove_all(folder_, ec);
  std::weak_ptr<ZQAudioImportModel> weak = weak_from_this();
  // The task holds a weak pointer, so a model that is gone by then is simply skipped. Once the
  // request is under way, its callback keeps the model alive.
  s_.background([weak, channel] {
    auto self = weak.lock();
    if (!self || !self->s_.capabilities) return;
    self->s_.capabilities(channel, [self](int64_t code, const nlohmann::json &reply) {
      if (code != 0 || !reply.is_object() || !reply.contains("Data")) return;
      const auto &data = reply["Data"];
      std::lock_guard<std::mutex> lock(self->capMutex_);
      // A reply without AudioFile stores a JSON null. The pointer is then set all the same, so
      // prepare() does not ask a second time.
      self->capabilities_ = std::make_shared<nlohmann::json>(
          data.is_object() && data.contains("AudioFile") ? data["AudioFile"] : nlohmann::json());
    });
  });
}

std::string ZQAudioImportModel::limitText(const std::string &text, size_t limit) {
  // Counts UTF-16 code units: a 4-byte UTF-8 sequence counts two.
  size_t units = 0, at = 0;
  // With limit 3, "a" plus a four-byte emoji plus "b" counts 1, then 3, and stops before "b",
  // returning five bytes.
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    // The lead byte's top bits give the length: 0xE5 >> 4 is 14, so three bytes. A stray
    // continuation byte counts as one.
    const size_t len = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 1;
    const size_t u = len == 4 ? 2 : 1;
    // Stops before the character that would pass the limit, so a pair of units is never cut in
    // half.
    if (units + u > limit) break;
    units += u;
    // Keeps the position inside the text when the last sequence is cut short.
    at += std::min(len, text.size() - at);
  }
  return text.substr(0, at);
}

// Both files go together, because the G711 one is made from the PCM.
void ZQAudioImportModel::dropTextClip() {
  ::unlink(textPcmPath().c_str());
  ::unlink((folder_ + "/" + kTextG711Name + ".G711").c_str());
}

void ZQAudioImportModel::setFemale(bool female) {
  if (s_.log) s_.log(female ? "TTS:Female voice" : "TTS:Man");
  // The clip was spoken by the other voice, and exportClip() would reuse it as long as the file
  // exists.
  if (female != female_) dropTextClip();
  female_ = female;
  if (speech_)
    speech_->setParameter(platform::speech::SpeechParameter::Speaker, female ? "0" : "1");
}

// Ties the clip to its text. It must run before a check for the clip file, or an export could send
// the previous wording.
void ZQAudioImportModel::textChanged(const std::string &text) {
  if (text != lastText_) dropTextClip();
  lastText_ = text;
}

void ZQAudioImportModel::stopAudio() {
  if (speech_) speech_->cancel();
  // The unit is stopped only while recording_ is set, so a caller that clears the flag has to call
  // this first, as clearCurrentConfiguration() does.
  if (unit_ && recording_) unit_->stopAudioImportRecord();
}

// The mode changes before the checks, so even a refused listen makes text the source of the next
// export.
void ZQAudioImportModel::listenText(const std::string &text) {
  stopAudio();
  mode_ = Mode::Text;
  if (s_.networkAvailable && !s_.networkAvailable())
    return s_.toast("网络不可用，请检查网络设置", "");
  if (importBlank(text)) return s_.toast("请输入文本信息", "");
  textChanged(text);
  const int rc = speech_ ? speech_->speakSentence(text) : platform::speech::kSpeechErrorNoEngine;
  if (rc != 0) s_.toast("生成语音失败", std::to_string(rc));
}

void ZQAudioImportModel::listenRecording(const std::function<void(const std::string &)> &play) {
  stopAudio();
  mode_ = Mode::Record;
  if (!importFileExists(recordPcmPath())) return s_.toast("请您长按录音按钮进行音频录制", "");
  play(recordPcmPath());
}

// Synthesis and recording share this buffer, so each new sentence starts by emptying it.
void ZQAudioImportModel::synthesizerStartWorkingSentence(int) {
  std::lock_guard<std::mutex> lock(dataMutex_);
  recordPcmData_.clear();
}

void ZQAudioImportModel::synthesizerNewDataArrived(const std::vector<uint8_t> &data, int dataFormat,
                                                   int, int) {
  std::lock_guard<std::mutex> lock(dataMutex_);
  recordPcmData_.insert(recordPcmData_.end(), data.begin(), data.end());
  if (dataFormat == platform::speech::kSpeechFormat16k && s_.log)
    s_.log("The audio format is 16K sampling rate");
}

// Turns the collected sentence into the text clip, then reports to the main thread, where the wait
// state is handled.
void ZQAudioImportModel::synthesizerFinishWorkingSentence(int) {
  std::vector<uint8_t> pcm;
  {
    std::lock_guard<std::mutex> lock(dataMutex_);
    // Copied under the lock so that the file work below does not hold up arriving data.
    pcm = recordPcmData_;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const bool written = importWriteFile(textPcmPath(), pcm);
  if (s_.log) s_.log("Audio File Wrire is " + std::to_string(written ? 1 : 0));
  bool ok = written && unit_ && unit_->changeSmaplingRate16Kto8KWithPath(folder_, kTextPcmName);
  // A file that failed conversion must not stay, since its mere existence would count as a
  // finished clip.
  if (!ok) ::unlink(textPcmPath().c_str());
  std::weak_ptr<ZQAudioImportModel> weak = weak_from_this();
  s_.main([weak, ok] {
    if (auto self = weak.lock()) self->synthesisEnded(ok);
  });
}

void ZQAudioImportModel::synthesizerErrorOccurred(int code, int) {
  std::weak_ptr<ZQAudioImportModel> weak = weak_from_this();
  s_.main([weak, code] {
    auto self = weak.lock();
    if (!self) return;
    // Read first, because synthesisEnded() clears the flag.
    const bool wasWaiting = self->waiting_;
    self->synthesisEnded(false);
    // A waiting export has said so already.
    if (!wasWaiting) self->s_.toast("生成语音失败", std::to_string(code));
  });
}

// Sets the engine's voice back to the chosen one after speaking; a cancel ends here as well.
void ZQAudioImportModel::synthesizerSpeechEndSentence(int) {
  if (speech_)
    speech_->setParameter(platform::speech::SpeechParameter::Speaker, female_ ? "0" : "1");
}

void ZQAudioImportModel::synthesizerdidCancel() { synthesizerSpeechEndSentence(0); }

// Does nothing unless an export is waiting, so the end of a plain listen uploads nothing. Raising
// the token disarms the export's timer.
void ZQAudioImportModel::synthesisEnded(bool ok) {
  if (!waiting_) return;
  waiting_ = false;
  ++waitToken_;
  if (!ok) return fail("生成语音失败");
  prepare(waitClip_, waitName_);
}

void ZQAudioImportModel::AudioCallBack(const std::vector<uint8_t> &data) {
  std::lock_guard<std::mutex> lock(dataMutex_);
  recordPcmData_.insert(recordPcmData_.end(), data.begin(), data.end());
}

// Removes the whole folder, so starting a recording discards the text clip as well.
void ZQAudioImportModel::clearCurrentConfiguration() {
  recordTime_ = 0;
  stopAudio();
  recording_ = false;
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void ZQAudioImportModel::beginRecord() {
  mode_ = Mode::Record;
  clearCurrentConfiguration();
  {
    std::lock_guard<std::mutex> lock(dataMutex_);
    recordPcmData_.clear();
  }
  if (unit_) {
    unit_->setDelegate(weak_from_this());
    unit_->setIsAuidoTTSRecording(true);
    unit_->startRecord();
  }
  recording_ = true;
  recordTime_ = 0;
  // The first tick is counted right away, so the label starts at 00:01.
  countVoiceTime();  // the count-down fires once at once
}

// Driven from outside, one call per tick. At kRecordTicks it ends the recording itself; later
// ticks find the flag cleared and do nothing.
void ZQAudioImportModel::countVoiceTime() {
  if (!recording_) return;
  ++recordTime_;
  if (recordTime_ >= kRecordTicks) endRecord();
}

std::string ZQAudioImportModel::timeLabel() const {
  // The fixed "00:0" leaves room for one digit: 3 gives 00:03. kRecordTicks has to stay below 10
  // for the label to keep its shape.
  return "00:0" + std::to_string(std::min<int64_t>(recordTime_, kRecordTicks));
}

void ZQAudioImportModel::endRecord() {
  // The count-down and the user can both end a recording; the second call returns here and leaves
  // the file alone.
  if (!recording_) return;
  recording_ = false;
  if (unit_) unit_->stopAudioImportRecord();
  std::vector<uint8_t> pcm;
  {
    std::lock_guard<std::mutex> lock(dataMutex_);
    pcm = recordPcmData_;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  importWriteFile(recordPcmPath(), pcm);
}

bool ZQAudioImportModel::isCanBackToOtherController() const {
  return !importFileExists(textPcmPath()) && !importFileExists(recordPcmPath());
}

// For failures after showLoading(): it takes the loading view away before the message. Earlier
// checks call toast directly.
void ZQAudioImportModel::fail(const std::string &key, const std::string &suffix) {
  s_.dismissLoading();
  s_.toast(key, suffix);
}

// Returns before the upload is done. Either a ready clip goes straight to prepare(), or synthesis
// is started and synthesisEnded() carries on with the saved clip and name.
void ZQAudioImportModel::exportClip(const std::string &name, const std::string &text) {
  if (s_.networkAvailable && !s_.networkAvailable())
    return s_.toast("网络不可用，请检查网络设置", "");
  if (importBlank(name)) return s_.toast("输入项不能为空", "");
  s_.showLoading();
  if (mode_ == Mode::Record) {
    if (!importFileExists(recordPcmPath())) return fail("请您长按录音按钮进行音频录制");
    return prepare({kRecordPcmName, kRecordG711Name}, name);
  }
  if (importBlank(text)) return fail("请输入文本信息");
  const Clip clip{kTextPcmName, kTextG711Name};
  textChanged(text);
  if (importFileExists(textPcmPath())) return prepare(clip, name);
  if (speech_) speech_->cancel();
  const int rc =
      speech_ ? speech_->synthesizeSentence(text) : platform::speech::kSpeechErrorNoEngine;
  if (rc != 0) return fail("生成语音失败", std::to_string(rc));
  // Only this export's synthesis releases the wait, and not after 30 s.
  waiting_ = true;
  waitClip_ = clip;
  waitName_ = name;
  // Say this export gets token 1. Its end raises it to 2 and the next export takes 3, so the first
  // timer, still holding 1, no longer matches and leaves the new wait alone.
  const uint64_t token = ++waitToken_;
  std::weak_ptr<ZQAudioImportModel> weak = weak_from_this();
  s_.after(kSynthesisWaitSeconds, [weak, token] {
    auto self = weak.lock();
    if (!self || !self->waiting_ || self->waitToken_ != token) return;
    if (self->speech_) self->speech_->cancel();
    self->synthesisEnded(false);
  });
}

void ZQAudioImportModel::prepare(const Clip &clip, const std::string &name) {
  std::weak_ptr<ZQAudioImportModel> weak = weak_from_this();
  // Requests and the conversion run off the main thread; each decision
  // comes back to it.
  s_.background([weak, clip, name] {
    // Held for the whole task, so the model and the services referred to below stay alive until
    // the last step.
    auto self = weak.lock();
    if (!self) return;
    auto &s = self->s_;
    auto onMain = [&s](std::function<void()> f) { s.main(std::move(f)); };
    auto failOnMain = [self, onMain](std::string key, std::string suffix = "") {
      onMain([self, key, suffix] { self->fail(key, suffix); });
    };
    std::shared_ptr<nlohmann::json> cap;
    {
      std::lock_guard<std::mutex> lock(self->capMutex_);
      // Copying the pointer is enough: the JSON behind it is replaced as a whole and never edited
      // in place.
      cap = self->capabilities_;
    }
    if (!cap && s.capabilities) {
      // The callback writes to a local by reference, so the service has to call it before
      // returning. The info and upload requests below depend on the same.
      s.capabilities(self->channel_, [&cap](int64_t code, const nlohmann::json &reply) {
        if (code == 0 && reply.is_object() && reply.contains("Data")) {
          const auto &d = reply["Data"];
          cap = std::make_shared<nlohmann::json>(
              d.is_object() && d.contains("AudioFile") ? d["AudioFile"] : nlohmann::json());
        }
      });
      // Locked after the request, not around it, so a slow device does not block other users of
      // the capabilities.
      std::lock_guard<std::mutex> lock(self->capMutex_);
      if (cap) self->capabilities_ = cap;
    }
    if (!cap) return failOnMain("音频下发失败");
    ZQFileBean file;
    std::string path;
    if (importAsksForAlaw(*cap)) {
      path = self->folder_ + "/" + clip.g711 + ".G711";
      file.fileName = name + ".G711";
      if (!self->unit_ ||
          !self->unit_->PcmAudioToG711AudioWithPath(self->folder_, clip.pcm, clip.g711))
        return failOnMain("未知错误");
    } else {
      path = self->folder_ + "/" + clip.pcm + ".pcm";
      file.fileName = name + ".pcm";
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return failOnMain("未知错误");
    // MaxSize is counted in units of 1024 bytes: 100 allows 102400 bytes, and one more is refused.
    if (static_cast<int64_t>(size) > importNumber(*cap, "MaxSize") * 1024)
      return failOnMain("文件大小超出限制，请重新录制");
    {
      std::ifstream f(path, std::ios::binary);
      file.audioData.assign(std::istreambuf_iterator<char>(f), {});
      // Catches a file that was cut short or changed between measuring and reading.
      if (file.audioData.size() != size) return failOnMain("未知错误");
    }
    // Starts as a failure, so a request that never calls back is not taken for success.
    int64_t infoCode = -1;
    nlohmann::json info;
    s.info(self->channel_, [&](int64_t code, const nlohmann::json &reply) {
      infoCode = code;
      info = reply;
    });
    if (infoCode != 0 || !info.is_object() || !info.contains("Data"))
      return failOnMain("音频下发失败");
    const int64_t maxNum = importNumber(*cap, "MaxNum");
    // Tested before the count, because 0 >= 0 would otherwise report a full device instead of an
    // unsupported one.
    if (maxNum == 0) return failOnMain("该设备不支持此功能");
    // With MaxNum 10, a device holding 9 clips takes one more and a device holding 10 is refused.
    if (importNumber(info["Data"], "Num") >= maxNum)
      return failOnMain("音频数量已达到上限，无法导入");
    int64_t uploadCode = -1;
    s.upload(self->channel_, file,
             [&](int64_t code, const nlohmann::json &) { uploadCode = code; });
    onMain([self, uploadCode] {
      if (uploadCode != 0)
        return self->fail("音频下发失败", "(" + std::to_string(uploadCode) + ")");
      self->s_.exportStatus(std::to_string(uploadCode));
      self->s_.dismissLoading();
      self->s_.toast("音频下发成功", "");
      // Leaving comes last, after the status, the loading view and the message have been dealt
      // with.
      self->s_.leave();
    });
  });
}
