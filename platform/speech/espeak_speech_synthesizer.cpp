// libespeak-ng as the speech-synthesis client. The engine is not safe to
// call from two threads, so one worker thread owns it: it takes one sentence
// at a time, lets the engine synthesise it at its own rate (22050 Hz),
// resamples that to 16000 Hz with libswresample and hands the delegate
// pieces of 100 ms. Speaking also plays the sentence on the PCM output.
// The engine is process-wide: it is started once and kept (its own
// termination waits on a thread the synchronous mode never runs), and one
// lock lets one sentence use it at a time.
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "platform/audio/pcm_device.h"
#include "platform/speech/speech_synthesizer.h"

namespace platform::speech {
namespace {

constexpr int kSpeechRate = 16000;

std::mutex gEspeakEngineMutex;

// The engine's rate, started on first use; 0 when it cannot start.
int espeakEngineRate() {
    static const int rate = [] {
        const int r =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        return r > 0 ? r : 0;
    }();
    return rate;
}
constexpr size_t kSpeechPieceBytes = kSpeechRate / 10 * 2;

struct SpeechJob {
    std::string text;
    bool play = false;
    int sentence = 0;
};

struct SpeechSettings {
    bool female = false;
    int speed = 5, volume = 9, pitch = 5;
};

int speechScale(const std::string &value, int fallback) {
    try {
        const int v = std::stoi(value);
        return v < 0 ? 0 : (v > 9 ? 9 : v);
    } catch (...) {
        return fallback;
    }
}

bool speechHasNonAscii(const std::string &text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

class EspeakSpeechSynthesizer : public SpeechSynthesizer,
                                public std::enable_shared_from_this<EspeakSpeechSynthesizer> {
public:
    EspeakSpeechSynthesizer() {
        worker_ = std::thread([this] { run(); });
    }
    ~EspeakSpeechSynthesizer() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            cancelled_ = true;
        }
        wake_.notify_all();
        worker_.join();
        apiKey_.assign(apiKey_.size(), '\0');
        secretKey_.assign(secretKey_.size(), '\0');
    }

    void setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate) override {
        std::lock_guard<std::mutex> lock(mutex_);
        delegate_ = std::move(delegate);
    }
    void setApiKey(const std::string &apiKey, const std::string &secretKey) override {
        // A local engine needs no credentials; they are kept for the interface.
        std::lock_guard<std::mutex> lock(mutex_);
        apiKey_ = apiKey;
        secretKey_ = secretKey;
    }
    void setParameter(SpeechParameter parameter, const std::string &value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        switch (parameter) {
            case SpeechParameter::Speaker: settings_.female = value == "0"; break;
            case SpeechParameter::Speed: settings_.speed = speechScale(value, 5); break;
            case SpeechParameter::Volume: settings_.volume = speechScale(value, 9); break;
            case SpeechParameter::Pitch: settings_.pitch = speechScale(value, 5); break;
            case SpeechParameter::AudioEncoding:
            case SpeechParameter::AudioFormat: break;  // always 16 kHz s16 PCM
        }
    }
    int speakSentence(const std::string &text) override { return queue(text, true); }
    int synthesizeSentence(const std::string &text) override { return queue(text, false); }
    void cancel() override {
        bool wasBusy;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wasBusy = busy_;
            jobs_.clear();
            cancelled_ = true;
        }
        wake_.notify_all();
        if (!wasBusy) {
            if (auto d = delegate()) d->synthesizerdidCancel();
        }
    }

    // The engine's callback: collects the sentence's samples.
    static int collect(short *wav, int count, espeak_EVENT *events) {
        auto *self = static_cast<EspeakSpeechSynthesizer *>(events ? events->user_data : nullptr);
        if (self == nullptr) return 0;
        if (wav != nullptr && count > 0)
            self->engineSamples_.insert(self->engineSamples_.end(), wav, wav + count);
        return self->cancelled_.load() ? 1 : 0;
    }

private:
    int queue(const std::string &text, bool play) {
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return kSpeechErrorEmptyText;
        std::lock_guard<std::mutex> lock(mutex_);
        // A sentence waits for the one running (a cancelled one ends soon).
        jobs_.push_back({text, play, ++sentences_});
        wake_.notify_all();
        return 0;
    }

    std::shared_ptr<SpeechSynthesizerDelegate> delegate() {
        std::lock_guard<std::mutex> lock(mutex_);
        return delegate_.lock();
    }

    void run() {
        const int engineRate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (engineRate > 0) espeak_SetSynthCallback(&EspeakSpeechSynthesizer::collect);
        for (;;) {
            SpeechJob job;
            SpeechSettings settings;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) break;
                job = jobs_.front();
                jobs_.pop_front();
                busy_ = true;
                cancelled_ = false;  // a cancel before this job was for the one before
                settings = settings_;
            }
            {
                std::lock_guard<std::mutex> engine(gEspeakEngineMutex);
                const int engineRate = espeakEngineRate();
                if (engineRate > 0) espeak_SetSynthCallback(&EspeakSpeechSynthesizer::collect);
                sentence(job, settings, engineRate);
            }
            bool cancelled;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                busy_ = false;
                cancelled = cancelled_;
            }
            if (auto d = delegate()) {
                if (cancelled) d->synthesizerdidCancel();
            }
        }
    }

    void sentence(const SpeechJob &job, const SpeechSettings &s, int engineRate) {
        auto d = delegate();
        if (engineRate <= 0) {
            if (d) d->synthesizerErrorOccurred(kSpeechErrorNoEngine, job.sentence);
            return;
        }
        const std::string voice =
            std::string(speechHasNonAscii(job.text) ? "cmn" : "en") + (s.female ? "+f3" : "+m3");
        espeak_SetVoiceByName(voice.c_str());
        espeak_SetParameter(espeakRATE, 100 + s.speed * 15, 0);
        espeak_SetParameter(espeakVOLUME, s.volume * 100 / 9, 0);
        espeak_SetParameter(espeakPITCH, s.pitch * 10, 0);
        engineSamples_.clear();
        if (d) d->synthesizerStartWorkingSentence(job.sentence);
        const espeak_ERROR rc = espeak_Synth(job.text.c_str(), job.text.size() + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, this);
        if (cancelled_) return;
        std::vector<int16_t> pcm;
        if (rc != EE_OK || !resample(engineRate, pcm) || pcm.empty()) {
            if (d)
                d->synthesizerErrorOccurred(
                    rc != EE_OK ? kSpeechErrorEngine + rc : kSpeechErrorEngine, job.sentence);
            return;
        }
        const auto *bytes = reinterpret_cast<const uint8_t *>(pcm.data());
        const size_t total = pcm.size() * 2;
        const int characters = static_cast<int>(job.text.size());
        for (size_t at = 0; at < total && !cancelled_; at += kSpeechPieceBytes) {
            const size_t n = std::min(kSpeechPieceBytes, total - at);
            if (d)
                d->synthesizerNewDataArrived(std::vector<uint8_t>(bytes + at, bytes + at + n),
                                             kSpeechFormat16k, characters, job.sentence);
        }
        if (cancelled_) return;
        if (d) d->synthesizerFinishWorkingSentence(job.sentence);
        if (job.play) {
            play(pcm);
            if (d && !cancelled_) d->synthesizerSpeechEndSentence(job.sentence);
        }
    }

    bool resample(int engineRate, std::vector<int16_t> &out) {
        SwrContext *swr = nullptr;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (swr_alloc_set_opts2(&swr, &mono, AV_SAMPLE_FMT_S16, kSpeechRate, &mono,
                                AV_SAMPLE_FMT_S16, engineRate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        const int in = static_cast<int>(engineSamples_.size());
        out.resize(static_cast<size_t>(swr_get_out_samples(swr, in)) + 256);
        auto *dst = reinterpret_cast<uint8_t *>(out.data());
        const auto *src = reinterpret_cast<const uint8_t *>(engineSamples_.data());
        const int got = swr_convert(swr, &dst, static_cast<int>(out.size()), &src, in);
        int tail = 0;
        if (got >= 0) {
            uint8_t *rest = dst + got * 2;
            tail = swr_convert(swr, &rest, static_cast<int>(out.size()) - got, nullptr, 0);
        }
        swr_free(&swr);
        if (got < 0 || tail < 0) return false;
        out.resize(static_cast<size_t>(got + tail));
        return true;
    }

    void play(const std::vector<int16_t> &pcm) {
        auto output = platform::audio::makePcmOutput();
        if (!output || !output->open(kSpeechRate, 1)) return;
        output->write(pcm.data(), pcm.size());
        while (!cancelled_ && output->queuedBytes() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        output->close();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SpeechJob> jobs_;
    bool stop_ = false;
    bool busy_ = false;
    int sentences_ = 0;
    std::atomic<bool> cancelled_{false};
    SpeechSettings settings_;
    std::weak_ptr<SpeechSynthesizerDelegate> delegate_;
    std::string apiKey_, secretKey_;
    std::vector<int16_t> engineSamples_;  // the worker's only
    std::thread worker_;
};

std::mutex gSpeechMutex;
SpeechSynthesizerFactory gSpeechFactory;
std::shared_ptr<SpeechSynthesizer> gSpeechShared;

}  // namespace

std::shared_ptr<SpeechSynthesizer> makeEspeakSpeechSynthesizer() {
    return std::make_shared<EspeakSpeechSynthesizer>();
}

std::shared_ptr<SpeechSynthesizer> sharedSpeechSynthesizer() {
    std::lock_guard<std::mutex> lock(gSpeechMutex);
    if (!gSpeechShared)
        gSpeechShared = gSpeechFactory ? gSpeechFactory() : makeEspeakSpeechSynthesizer();
    return gSpeechShared;
}

void setSpeechSynthesizerFactory(SpeechSynthesizerFactory factory) {
    std::shared_ptr<SpeechSynthesizer> old;
    {
        std::lock_guard<std::mutex> lock(gSpeechMutex);
        gSpeechFactory = std::move(factory);
        old = std::move(gSpeechShared);
    }
}

}  // namespace platform::speech
