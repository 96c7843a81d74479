// Loading the firmware description, against only parsing its two files.
#include "Bench.h"
#include "Model/Description/DescriptionLoader.h"
#include "Platform/Folders.h"
#include "Support/ModelTest.h"

#include <wx/xml/xml.h>

namespace
{
void parseBothFiles()
{
    // Each document is a temporary, dropped as soon as it has loaded, so only reading and parsing
    // are timed.
    for (const auto pathOf : {projectDescriptionPath, logDescriptionPath})
        if (!wxXmlDocument{}.Load(pathOf(getDataFolder(), newestFirmwareConfiguration)))
            throw std::runtime_error{"The description could not be read."};
}

double measure()
{
    constexpr int runs = 20;
    const eSandbox sandbox;
    const eModelObjects model;
    // Taking the two in turn gives each an untimed first run, which keeps one-time costs out of
    // the ratio.
    return bestSecondsInTurn(loadShippedDescription, parseBothFiles, runs).ratio();
}

const eBenchmark benchmark{"description-load", 4.0, measure};
} // namespace
