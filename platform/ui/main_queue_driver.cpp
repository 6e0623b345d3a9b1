#include "platform/ui/main_queue_driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

class Pump : public QObject {
public:
    Pump() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { run(); });
    }
    // Any thread: at most one queued run at a time.
    void wake() {
        if (queued_.exchange(true)) return;
        QMetaObject::invokeMethod(
            this, [this] { run(); }, Qt::QueuedConnection);
    }
    void run() {
        queued_ = false;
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
