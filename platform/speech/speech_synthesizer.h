#pragma once
// The speech-synthesis client the audio import speaks texts with: one shared
// client turns a sentence into 16000 Hz, 16-bit, mono PCM and hands it to its
// delegate in pieces, from a thread of its own, between a "started" and a
// "finished" (or an error) callback. Speaking also plays the sentence;
// synthesizing only delivers it. The desktop's client is libespeak-ng's
// (makeEspeakSpeechSynthesizer); tests install a scripted one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::speech {

// The data-format code of delivered pieces: 16000 Hz s16 mono.
constexpr int kSpeechFormat16k = 1;
// Error codes of the client (besides the engine's own).
constexpr int kSpeechErrorEmptyText = 1001;
constexpr int kSpeechErrorEngine = 1003;
constexpr int kSpeechErrorNoEngine = 1004;

class SpeechSynthesizerDelegate {
public:
    virtual ~SpeechSynthesizerDelegate() = default;
    virtual void synthesizerStartWorkingSentence(int sentence) = 0;
    virtual void synthesizerNewDataArrived(const std::vector<uint8_t> &data, int dataFormat,
                                           int characterCount, int sentence) = 0;
    virtual void synthesizerFinishWorkingSentence(int sentence) = 0;
    virtual void synthesizerErrorOccurred(int code, int sentence) = 0;
    virtual void synthesizerSpeechEndSentence(int /*sentence*/) {}
    virtual void synthesizerdidCancel() {}
};

enum class SpeechParameter { Speaker, Speed, Volume, Pitch, AudioEncoding, AudioFormat };

class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;
    virtual void setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate) = 0;
    // The service's credentials. Kept in memory only and never logged.
    virtual void setApiKey(const std::string &apiKey, const std::string &secretKey) = 0;
    // Speaker "1" male, "0" female; speed, volume, pitch on the 0..9 scale.
    virtual void setParameter(SpeechParameter parameter, const std::string &value) = 0;
    // 0 when the sentence was taken, else an error code (nothing is called).
    // A sentence taken while another runs follows it.
    virtual int speakSentence(const std::string &text) = 0;
    virtual int synthesizeSentence(const std::string &text) = 0;
    // Stops the running sentence; synthesizerdidCancel follows.
    virtual void cancel() = 0;
};

using SpeechSynthesizerFactory = std::function<std::shared_ptr<SpeechSynthesizer>()>;
// The one client, made by the installed factory on first use (libespeak-ng's
// unless a factory was installed). Installing a factory drops the client.
std::shared_ptr<SpeechSynthesizer> sharedSpeechSynthesizer();
void setSpeechSynthesizerFactory(SpeechSynthesizerFactory factory);
std::shared_ptr<SpeechSynthesizer> makeEspeakSpeechSynthesizer();

}  // namespace platform::speech
