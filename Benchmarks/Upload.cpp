// The frames on the bus for a full upload, against the fewest that could carry its bytes.
#include "Model/Image/Upload.h"
#include "Bench.h"
#include "Core/CommThread.h"
#include "Model/Image/UberBuffer.h"
#include "Support/ConnectedTest.h"

namespace
{
double measure()
{
    const eSandbox sandbox;
    const eModelObjects modelObjects;
    loadShippedDescription();
    int frames = 0;
    eTestBus simulator;
    const eCoreObjects coreObjects;
    if (!connectClient())
        throw std::runtime_error("The client did not connect.");

    // The live log is no part of the upload.
    theCommThread->stop();
    simulator.bus()->monitor = [&](const eCanFrame&) { ++frames; };
    if (!sendAllDataToQARNO())
        throw std::runtime_error("The upload failed.");
    const auto quiet = simulator.bus();
    const size_t payload = theMemoryMap->variableEnd + theUberBuffer->getImageSize();
    return frames / (payload / 8.0);
}

const eBenchmark benchmark{"upload", 1.05, measure};
}
