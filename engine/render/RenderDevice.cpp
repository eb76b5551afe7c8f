/*
 * Keeps a table of live render devices by serial number, which the constructor enters and the
 * destructor leaves.
 */
#include "engine/render/RenderDevice.h"

#include <map>

namespace engine {

namespace {
std::map<std::uint64_t, RenderDevice*>& liveDevices() {
  static std::map<std::uint64_t, RenderDevice*> m;
  return m;
}
// Serials start at 1 and are not reused, so a destroyed device's serial finds nothing.
std::uint64_t nextSerial = 1;
}  // namespace

RenderDevice::RenderDevice() : serial_(nextSerial++) { liveDevices()[serial_] = this; }

RenderDevice::~RenderDevice() { liveDevices().erase(serial_); }

RenderDevice* RenderDevice::find(std::uint64_t serial) {
  auto it = liveDevices().find(serial);
  return it == liveDevices().end() ? nullptr : it->second;
}

}  // namespace engine
