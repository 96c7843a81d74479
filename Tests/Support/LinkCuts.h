// The ways in which the link to the unit dies in the middle of something, and how it comes back.
#pragma once

#include "Simulator/Simulator.h"

#include <climits>
#include <functional>

struct eLinkCut
{
    const char* name;
    std::function<void(eSimulator&)> cut;
    std::function<void(eSimulator&)> mend;
};

inline const eLinkCut linkCuts[] = {
    {"the unit is unplugged", [](eSimulator& bus) { bus.unit()->setPluggedIn(false); },
     [](eSimulator& bus) { bus.unit()->setPluggedIn(true); }},
    {"the bus drops every frame",
     [](eSimulator& bus) {
         bus.bus()->addFault(
             {.kind = eFrameFault::eKind::Drop, .matches = [](const eCanFrame&) { return true; }, .count = INT_MAX});
     },
     [](eSimulator& bus) { bus.bus()->clearFaults(); }},
    {"the adapter is pulled out", [](eSimulator& bus) { bus.bus()->setAdaptersPluggedIn(false); },
     [](eSimulator& bus) { bus.bus()->setAdaptersPluggedIn(true); }},
};
