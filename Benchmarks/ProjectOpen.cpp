// Opening a project, against only unzipping and parsing it.
#include "Bench.h"
#include "Common/Product.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/ModelObjects.h"
#include "Model/Project/ProjectFile.h"
#include "Platform/Folders.h"
#include "Support/Sandbox.h"

#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

namespace
{

// Throwing ends the measurement at a failed step, so a failed load can't pass for a quick one.
void require(bool condition)
{
    if (!condition)
        throw std::runtime_error{"The project could not be saved or read."};
}

void unzipAndParse(const wxString& path)
{
    wxFFileInputStream file{path};
    wxZipInputStream archive{file};
    // Moves the stream to the first entry's data, which the parser then reads, so it must come
    // before the load. The caller owns the returned entry.
    const std::unique_ptr<wxZipEntry> entry{archive.GetNextEntry()};
    require(wxXmlDocument{}.Load(archive));
}

double measure()
{
    constexpr int runs = 20;
    const eSandbox sandbox;
    const eModelObjects model;
    loadFirmwareConfiguration({getDataFolder()}, newestFirmwareConfiguration);
    const wxString path = sandbox.tempPath("tune.vellix");
    // Saved once and untimed, so both timings read the same file.
    require(saveProject(path));

    // The quickest of 20 runs each: 30 ms against 10 ms gives 3.
    return bestSeconds([&] { require(loadProject(path)); }, runs) / bestSeconds([&] { unzipAndParse(path); }, runs);
}

const eBenchmark benchmark{"project-open", 5.0, measure};

}
