/*
 * Numbers devices from 1, so a cached serial of 0 matches no device.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {
std::uint64_t nextDeviceSerial = 1;
}

AudioDevice::AudioDevice() : serial_(nextDeviceSerial++) {}

}  // namespace engine
