// What a simulated small device sends on its own: the frames of its CAN stream, laid out by its descriptor and
// addressed by its variables (the slots' base ids and id offsets, the bank selector), as the client wrote them.
#pragma once

#include "Common/Bytes.h"
#include "Common/CanFrame.h"

#include <map>
#include <vector>

// One frame for each frame number that the active bank's items use in each slot whose base id is set, by slot and
// frame number. `values` holds raw values by the item's index in the stream section; others stream as 0.
std::vector<eCanFrame> simStreamFrames(eByteSpan descriptor, eByteSpan variables,
                                       const std::map<size_t, int32_t>& values);
