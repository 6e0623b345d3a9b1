/*
 * Hands out audio devices through two replaceable factories, held as process-wide state under one
 * mutex. With no factory installed, the SDL devices are made instead.
 */
#include "platform/audio/pcm_device.h"

#include <mutex>

#include "platform/audio/pcm_audio.h"

namespace platform::audio {

namespace {

std::mutex gPcmFactoryMutex;
PcmOutputFactory gPcmOutputFactory;
PcmInputFactory gPcmInputFactory;

}  // namespace

std::unique_ptr<PcmOutput> makePcmOutput() {
    PcmOutputFactory factory;
    {
        std::lock_guard<std::mutex> lock(gPcmFactoryMutex);
        // Copied so that the call below runs unlocked: a factory that installs or makes a device
        // itself would otherwise deadlock on this non-recursive mutex.
        factory = gPcmOutputFactory;
    }
    if (factory) return factory();
    return std::make_unique<PcmSink>();
}

std::unique_ptr<PcmInput> makePcmInput() {
    PcmInputFactory factory;
    {
        std::lock_guard<std::mutex> lock(gPcmFactoryMutex);
        factory = gPcmInputFactory;
    }
    if (factory) return factory();
    return std::make_unique<PcmSource>();
}

void setPcmOutputFactory(PcmOutputFactory factory) {
    std::lock_guard<std::mutex> lock(gPcmFactoryMutex);
    gPcmOutputFactory = std::move(factory);
}

void setPcmInputFactory(PcmInputFactory factory) {
    std::lock_guard<std::mutex> lock(gPcmFactoryMutex);
    gPcmInputFactory = std::move(factory);
}

}  // namespace platform::audio
