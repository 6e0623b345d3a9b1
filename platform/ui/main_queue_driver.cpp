#include "platform/ui/main_queue_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <thread>

#include "platform/foundation/main_queue.h"

namespace platform::ui {

namespace {

// The run a wake asks for, posted to the pump's thread.
const QEvent::Type kRunEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class Pump : public QObject {
public:
    Pump() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { run(); });
    }
    // Any thread: at most one queued run at a time. A plain event of our
    // own, not a queued functor: once posted, the event belongs to the main
    // thread alone, where a functor's slot object is shared by both threads
    // and freed by whichever lets go last, under Qt's reference count. The
    // exchange comes after the allocation, so that the main thread's acquire
    // in event() orders the event's making before its use and deletion
    // where the hand-over itself goes through Qt's lock.
    void wake() {
        if (queued_.load(std::memory_order_acquire)) return;
        auto *event = new QEvent(kRunEvent);
        if (queued_.exchange(true, std::memory_order_acq_rel)) {
            delete event;
            return;
        }
        QCoreApplication::postEvent(this, event);
    }
    bool event(QEvent *event) override {
        (void)queued_.load(std::memory_order_acquire);
        if (event->type() != kRunEvent) return QObject::event(event);
        run();
        return true;
    }
    void run() {
        // A read-modify-write, not a store: a store would take the place of
        // what a waking thread released here before event() acquires it.
        queued_.exchange(false, std::memory_order_acq_rel);
        mainQueue()->drain();
        double next = mainQueue()->nextDueIn();
        if (next < 0) {
            timer_.stop();
        } else {
            timer_.start(static_cast<int>(std::ceil(next * 1000.0)));
        }
    }

private:
    QTimer timer_;
    std::atomic<bool> queued_{false};
};

Pump *gPump = nullptr;

}  // namespace

void driveMainQueue() {
    if (gPump) return;
    gPump = new Pump;
    Pump *pump = gPump;
    mainQueue()->setDriver(std::this_thread::get_id(), [pump] { pump->wake(); });
    pump->wake();
}

void stopDrivingMainQueue() {
    if (!gPump) return;
    mainQueue()->setDriver(std::thread::id(), nullptr);
    delete gPump;
    gPump = nullptr;
}

bool pumpUntilImpl(bool (*call)(void *), void *context, double timeoutSeconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 limit = static_cast<qint64>(timeoutSeconds * 1000.0);
    for (;;) {
        if (call(context)) return true;
        if (elapsed.elapsed() >= limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside a running event loop, widgets handed to deleteLater() go
        // only when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mainQueue()->drain();
        if (!call(context)) QThread::msleep(1);
    }
}

void pumpFor(double seconds) {
    pumpUntil([] { return false; }, seconds);
}

}  // namespace platform::ui
