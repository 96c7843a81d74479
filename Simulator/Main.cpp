// vellix-sim: one or two engine control units on a virtual bus, until the program is told to end.
#include "Common/CommonObjects.h"
#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/ModelObjects.h"
#include "Platform/Folders.h"
#include "Simulator/Simulator.h"

#include <wx/cmdline.h>
#include <wx/init.h>
#include <wx/log.h>

#include <csignal>

namespace
{
const wxCmdLineEntryDesc options[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "show this text", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "two-units", "put a second unit on the bus"},
    {wxCMD_LINE_OPTION, nullptr, "memory", "keep the units' permanent memory in this folder"},
    {wxCMD_LINE_OPTION, nullptr, "firmware", "the firmware of new units, such as 90.2", wxCMD_LINE_VAL_STRING},
    {wxCMD_LINE_OPTION, nullptr, "password", "protect new units with this password"},
    {wxCMD_LINE_SWITCH, nullptr, "small-devices", "put the sample small devices on the bus"},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "socket"},
    wxCMD_LINE_DESC_END,
};

std::vector<eUnitSettings> unitsFrom(const wxCmdLineParser& commandLine)
{
    eUnitSettings first;
    // The version is held in tenths: 90.2 becomes 902, and rounding absorbs the binary error of
    // the multiplication. A result of 0 would start the unit in its bootloader, since
    // isInBootloader tests for that number.
    if (wxString version; commandLine.Found("firmware", &version))
        first.firmwareVersion = roundTo<uint16_t>(parseDouble(version, 0) * 10);
    if (wxString password; commandLine.Found("password", &password))
        first.password = password.utf8_string();
    if (!commandLine.Found("two-units"))
        return {first};

    // The copy carries the firmware and password over. The serial must differ, 0x20260002 after
    // 0x20260001, because the identity a select frame is matched against is built from it.
    eUnitSettings second = first;
    second.name = "Bench";
    ++second.serial;
    return {first, second};
}

void keepFlashInFile(eSimulatedUnit& unit, const wxString& path)
{
    // The unit has already booted from its factory flash, so a restored one takes effect only
    // through another boot. When there is no file, or restore turns it down, the unit goes on as
    // it was.
    if (const auto saved = tryReadFile(path); saved && unit.flash.restore(*saved))
        unit.boot();
    // The path is captured by value because the callback outlives this call; the unit owns the
    // callback, so the reference to it stays valid.
    unit.onFlashChanged = [&unit, path] {
        if (!tryWriteFile(path, unit.flash.save(), eFileAccess::ownerOnly))
            std::fprintf(stderr, "vellix-sim: cannot write %s\n", path.utf8_str().data());
    };
}

eUnitDescription loadDescription()
{
    const eCommonObjects commonObjects;
    const eModelObjects modelObjects;
    loadFirmwareConfiguration({getDataFolder()}, newestFirmwareConfiguration);
    // Built while both object sets still exist, as they are destroyed on return.
    return eUnitDescription::fromModel();
}
}

int main(int argc, char** argv)
try
{
    // Before there are threads, so that only the wait below sees these.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&endSignals, number);
    // Threads started later inherit this mask. A signal that comes during start-up stays pending,
    // and sigwait then returns at once.
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    useUtf8Everywhere();
    const wxInitializer toolkit;
    wxLog::SetLogLevel(wxLOG_Warning);
    wxCmdLineParser commandLine{options, argc, argv};
    // The parser returns -1 when it has shown the help text, which counts as success, and a
    // positive number for a wrong command line.
    if (const int result = commandLine.Parse())
        return result < 0 ? EXIT_SUCCESS : EXIT_FAILURE;

    const std::vector<eUnitSettings> units = unitsFrom(commandLine);
    // The simulator calls this for each unit before its thread starts. Index 0 gives unit1.flash;
    // if the folder cannot be made, the unit runs without a file.
    const auto prepare = [&](eSimulatedUnit& unit, size_t index) {
        if (wxString folder; commandLine.Found("memory", &folder) && createFolders(folder))
            keepFlashInFile(unit, joinPath(folder, wxString::Format("unit%zu.flash", index + 1)));
    };
    eSimulator simulator{commandLine.GetParam().utf8_string(), loadDescription(), units, prepare};
    if (commandLine.Found("small-devices"))
        simulator.addSampleSmallDevices();

    int received = 0;
    sigwait(&endSignals, &received);
    return EXIT_SUCCESS;
}
catch (const std::exception& failure)
{
    std::fprintf(stderr, "vellix-sim: %s\n", failure.what());
    return EXIT_FAILURE;
}
