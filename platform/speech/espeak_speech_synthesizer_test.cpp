#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech/speech_synthesizer.h"

namespace {

using namespace platform::speech;

class Collector : public SpeechSynthesizerDelegate {
public:
    void synthesizerStartWorkingSentence(int) override { note("start"); }
    void synthesizerNewDataArrived(const std::vector<uint8_t> &data, int format, int,
                                   int) override {
        std::lock_guard<std::mutex> lock(m);
        pcm.insert(pcm.end(), data.begin(), data.end());
        formats.push_back(format);
        pieces.push_back(data.size());
        if (std::this_thread::get_id() == caller) onCaller = true;
    }
    void synthesizerFinishWorkingSentence(int) override { note("finish", true); }
    void synthesizerErrorOccurred(int code, int) override {
        note("error " + std::to_string(code), true);
    }
    void synthesizerdidCancel() override { note("cancel", true); }

    // Waits for the sentence's end; the engine's pace is not under test.
    bool waitEnd() {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(60), [&] { return ended; });
    }

    void note(const std::string &e, bool end = false) {
        std::lock_guard<std::mutex> lock(m);
        events.push_back(e);
        if (end) ended = true;
        cv.notify_all();
    }

    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    bool onCaller = false;
    std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> events;
    std::vector<uint8_t> pcm;
    std::vector<int> formats;
    std::vector<size_t> pieces;
};

TEST(EspeakSpeech, SentenceArrivesAs16kPiecesFromItsThread) {
    auto client = makeEspeakSpeechSynthesizer();
    auto collector = std::make_shared<Collector>();
    client->setDelegate(collector);
    client->setApiKey("key-not-used-by-espeak", "secret-not-used");
    client->setParameter(SpeechParameter::Speaker, "0");
    for (const std::string text : {"hello from the audio import", "报警音一"}) {
        collector->ended = false;
        collector->events.clear();
        collector->pcm.clear();
        ASSERT_EQ(client->synthesizeSentence(text), 0);
        ASSERT_TRUE(collector->waitEnd());
        ASSERT_EQ(collector->events.size(), 2u) << text;
        EXPECT_EQ(collector->events.front(), "start");
        EXPECT_EQ(collector->events.back(), "finish");
        EXPECT_FALSE(collector->onCaller);
        // Half a second or more of 16 kHz s16 mono, in pieces of 100 ms.
        EXPECT_GT(collector->pcm.size(), 16000u) << text;
        EXPECT_EQ(collector->pcm.size() % 2, 0u);
        EXPECT_GT(collector->pieces.size(), 1u);
        EXPECT_EQ(collector->pieces.front(), 3200u);
        for (int f : collector->formats) EXPECT_EQ(f, kSpeechFormat16k);
    }
}

TEST(EspeakSpeech, BlankTextIsRefusedAtOnce) {
    auto client = makeEspeakSpeechSynthesizer();
    auto collector = std::make_shared<Collector>();
    client->setDelegate(collector);
    EXPECT_EQ(client->synthesizeSentence("  "), kSpeechErrorEmptyText);
    EXPECT_EQ(client->speakSentence(""), kSpeechErrorEmptyText);
    client->cancel();  // nothing runs: the cancel is told at once
    EXPECT_EQ(collector->events, std::vector<std::string>{"cancel"});
}

}  // namespace
