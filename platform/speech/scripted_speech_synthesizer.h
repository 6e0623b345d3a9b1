#pragma once
// A speech-synthesis client for tests: it records what it was asked and
// delivers nothing by itself; the test ends each sentence with finish()
// (pieces of given PCM, then "finished") or fail(), on its own thread.

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/speech/speech_synthesizer.h"

namespace platform::speech {

class ScriptedSpeechSynthesizer : public SpeechSynthesizer {
public:
    struct Call {
        std::string text;
        bool play = false;
    };

    void setDelegate(std::weak_ptr<SpeechSynthesizerDelegate> delegate) override {
        std::lock_guard<std::mutex> lock(mutex_);
        delegate_ = std::move(delegate);
    }
    void setApiKey(const std::string &key, const std::string &secretKey) override {
        std::lock_guard<std::mutex> lock(mutex_);
        apiKey = key;
        secretKey_ = secretKey;
    }
    void setParameter(SpeechParameter parameter, const std::string &value) override {
        std::lock_guard<std::mutex> lock(mutex_);
        parameters.emplace_back(parameter, value);
    }
    int speakSentence(const std::string &text) override { return take(text, true); }
    int synthesizeSentence(const std::string &text) override { return take(text, false); }
    void cancel() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++cancels;
    }

    // Delivers `pcm` (16 kHz) in pieces of `piece` bytes, then "finished".
    void finish(const std::vector<uint8_t> &pcm, size_t piece = 3200) {
        auto d = delegate();
        if (!d) return;
        d->synthesizerStartWorkingSentence(sentence_);
        for (size_t at = 0; at < pcm.size(); at += piece) {
            const size_t n = std::min(piece, pcm.size() - at);
            d->synthesizerNewDataArrived(
                std::vector<uint8_t>(pcm.begin() + at, pcm.begin() + at + n), kSpeechFormat16k, 1,
                sentence_);
        }
        d->synthesizerFinishWorkingSentence(sentence_);
    }
    void fail(int code) {
        if (auto d = delegate()) d->synthesizerErrorOccurred(code, sentence_);
    }

    std::vector<Call> calls;
    std::vector<std::pair<SpeechParameter, std::string>> parameters;
    int cancels = 0;
    int nextError = 0;   // answered by the next speak or synthesize, once
    std::string apiKey;  // the key only: tests never read the secret back

private:
    int take(const std::string &text, bool play) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back({text, play});
        const int rc = std::exchange(nextError, 0);
        if (rc == 0) ++sentence_;
        return rc;
    }
    std::shared_ptr<SpeechSynthesizerDelegate> delegate() {
        std::lock_guard<std::mutex> lock(mutex_);
        return delegate_.lock();
    }
    std::mutex mutex_;
    std::weak_ptr<SpeechSynthesizerDelegate> delegate_;
    std::string secretKey_;
    int sentence_ = 0;
};

}  // namespace platform::speech
