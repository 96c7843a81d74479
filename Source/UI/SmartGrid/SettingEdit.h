#pragma once

#include "Model/DeviceLink.h"

#include <cstdint>

struct ePProperty;

// Writes a setting into the image, updates whatever shows it or depends on it, and sends it to the device in one
// packet. An output that is taken already is stored with the conflict mark; giving an output up clears the mark of
// whoever was waiting for it. The packet is queued (`eIDeviceLink::queuePacket`): false when it could not be, or, where
// no event loop turns, when a connected device did not acknowledge it; a later failure goes to `onFailure`.
[[nodiscard]] bool applyEdit(ePProperty& setting, int32_t raw, eSendFailure onFailure = {});
