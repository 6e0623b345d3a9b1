/*
 * Checks how call events and audio route changes reach their listeners, using the process-wide
 * shared objects. Since that state outlives a test, each test starts by clearing what it relies on
 * and drops its callbacks before the locals they capture go out of scope.
 */
#include "platform/foundation/call_center.h"

#include <gtest/gtest.h>

#include <vector>

using platform::AudioPortOverride;
using platform::AudioSession;
using platform::CallCenter;
using platform::CallState;

TEST(CallCenter, EachCallEventReachesTheHandlerInstalledLast) {
    auto &center = CallCenter::shared();
    center.setCallEventHandler(nullptr);
    center.deliver(CallState::Incoming);  // no handler: nothing happens
    std::vector<CallState> first, second;
    center.setCallEventHandler([&](CallState s) { first.push_back(s); });
    center.deliver(CallState::Incoming);
    // Installing replaces rather than adds: `first` must keep its single Incoming, while `second`
    // gets the three later events in order.
    center.setCallEventHandler([&](CallState s) { second.push_back(s); });
    for (auto s : {CallState::Dialing, CallState::Connected, CallState::Disconnected})
        center.deliver(s);
    // The handler holds references to `first` and `second`, so it must not stay installed after
    // the test returns.
    center.setCallEventHandler(nullptr);
    EXPECT_EQ(first, std::vector<CallState>{CallState::Incoming});
    EXPECT_EQ(second, (std::vector<CallState>{CallState::Dialing, CallState::Connected,
                                              CallState::Disconnected}));
}

TEST(AudioSession, RouteChangesCarryTheirReasonToEachObserverUntilRemoved) {
    auto &session = AudioSession::shared();
    session.reset();
    session.setCategory("playback");
    EXPECT_EQ(session.category(), "playback");
    std::vector<int64_t> a, b;
    const auto idA = session.addRouteChangeObserver([&](const platform::Value::Dict &info) {
        auto it = info.find(AudioSession::kRouteChangeReasonKey);
        // The -1 turns a missing key into a failed comparison below instead of reading past the
        // end of the dictionary.
        a.push_back(it == info.end() ? -1 : it->second.asInt());
    });
    session.addRouteChangeObserver([&](const platform::Value::Dict &info) {
        b.push_back(info.at("OutputDeviceDidChange_Reason").asInt());
    });
    session.postRouteChange(AudioSession::kReasonNewDeviceAvailable);
    // Only the first observer goes, so `a` ends with reason 1 alone and `b` with 1 and 2.
    session.removeRouteChangeObserver(idA);
    session.postRouteChange(AudioSession::kReasonOldDeviceUnavailable);
    EXPECT_EQ(a, std::vector<int64_t>{1});
    EXPECT_EQ(b, (std::vector<int64_t>{1, 2}));

    EXPECT_EQ(session.outputAudioPortOverride(), AudioPortOverride::None);
    session.overrideOutputAudioPort(AudioPortOverride::Speaker);
    EXPECT_EQ(session.outputAudioPortOverride(), AudioPortOverride::Speaker);
    // Clears the observers along with the settings, so the next post must leave `b` at two
    // entries; it also drops the lambda that refers to `b`.
    session.reset();
    EXPECT_EQ(session.outputAudioPortOverride(), AudioPortOverride::None);
    EXPECT_EQ(session.category(), "");
    session.postRouteChange(AudioSession::kReasonOldDeviceUnavailable);  // nobody listens now
    EXPECT_EQ(b.size(), 2u);
}
