#pragma once
// Runs the process's main queue on Qt's event loop: a task posted from any
// thread wakes the GUI thread, which runs what is due and arms a timer for
// the next delayed task. Call once, on the GUI thread, after the
// QApplication exists.

namespace platform::ui {

void driveMainQueue();
// Takes the main queue off Qt's loop again (before the QApplication goes).
void stopDrivingMainQueue();

// Pumps Qt's events and the main queue on the GUI thread until `predicate`
// holds or `timeoutSeconds` have passed; answers the predicate's last value.
template <class Predicate>
bool pumpUntil(Predicate predicate, double timeoutSeconds);
bool pumpUntilImpl(bool (*call)(void *), void *context, double timeoutSeconds);
// Pumps for `seconds` without a condition.
void pumpFor(double seconds);

template <class Predicate>
bool pumpUntil(Predicate predicate, double timeoutSeconds) {
    return pumpUntilImpl(
        [](void *p) { return static_cast<bool>((*static_cast<Predicate *>(p))()); }, &predicate,
        timeoutSeconds);
}

}  // namespace platform::ui
