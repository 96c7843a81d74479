#include "Model/Description/DescriptionLoader.h"

#include "Platform/Clock.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/ItemReader.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Description/StructLayoutBuilder.h"
#include "Model/DeviceLink.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/VariableLayout.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

namespace
{
constexpr int defaultVariableQuota = 4096;
constexpr int quotaGranularity = 256;
constexpr int failedLoadExitCode = -1;

[[noreturn]] void quitWithMessage(const wxString& text)
{
    showMessageWithBrowserButton(text + "\nYou can download the latest software from " + getWebAddress(), "Quit");
    quitProgram(failedLoadExitCode);
}

// "20K" is 20480, and "4K512" is 4608.
int parseQuota(const wxString& text)
{
    const auto number = [](const wxString& digits) { return wxAtol(digits.Left(9)); };
    return saturate<int>(text.Contains("K") ? number(text.BeforeFirst('K')) * 1024 + number(text.AfterFirst('K'))
                                            : number(text));
}

int readQuota(const wxXmlNode* quotas, const wxString& name, int fallback, int maximum)
{
    const wxString text = getXmlAttr(findXmlChild(quotas, name), "value").Upper();
    const int value = text.empty() ? fallback : parseQuota(text);
    if (value > maximum)
        debugWarning("project: %ls=%i too large (max: %i)", name, value, maximum);
    if (value % quotaGranularity != 0)
        debugWarning("project: %ls=%i must be multiple of 256", name, value);
    return value;
}

void readQuotas(eMemoryMap& map, const wxXmlNode* quotas)
{
    map.uberBufferQuota =
        readQuota(quotas, "uberBufferQuota", imageLayout::uberBufferSize, imageLayout::uberBufferSize);
    if (map.uberBufferQuota != imageLayout::uberBufferSize)
        debugWarning("uberBufferQuota needs to be %u for now.", imageLayout::uberBufferSize);
    map.variableQuota = readQuota(quotas, "variableQuota", defaultVariableQuota, imageLayout::maxVariableEnd);
    if (!quotas)
        debugWarning("<quotas> tag not found in project.xml");
}

void parseStructures(eMemoryMap& map, const wxXmlNode* structures)
{
    for (const wxXmlNode* element : xmlChildren(structures, "struct"))
    {
        auto structure = std::make_unique<eStructDef>();
        eStructLayoutBuilder{}.parseStruct(*structure, *element);
        map.addStruct(std::move(structure));
    }
    wxLogStatus("%d structures(s) found", static_cast<int>(map.structures.size()));
}

void parseMemoryMap(eMemoryMap& map, const wxXmlNode& root)
{
    wxLogStatus("Start parsing memory map");
    for (const wxXmlNode* element : xmlChildren(findXmlChild(&root, "paramlists"), "paramlist"))
        parseParamList(*element);
    parseStructures(map, findXmlChild(&root, "structures"));
    readQuotas(map, findXmlChild(&root, "quotas"));
    map.family =
        saturate<uint16_t>(parseInt(getXmlAttr(findXmlChild(&root, "family"), "value"), newestFirmwareConfiguration));
}

void forgetDescription(eMemoryMap& map, int nextVersion)
{
    theUndoHistory->clear();
    theProjectStructure->clear();
    theConfigTree->clear();
    map.clear();
    map.configurationVersion = static_cast<uint16_t>(nextVersion);
    map.layoutSignature = 0xFFFF;
    std::fill_n(map.workingImage.data(), imageLayout::uberBuffer, 0);
}

void resolveChannels(eMemoryMap& map)
{
    for (eMapVariable& variable : map.variables)
        variable.resolveChannelDefault();
    for (const std::unique_ptr<eStructDef>& structure : map.structures)
        structure->resolveChannels();

    // The tables that a structure brings along get their channels when its instance is initialised.
    for (eMapTable& table : map.tables)
        if (table.depth == 0)
        {
            bindAxisToLogChannel(table.xAxisRef);
            if (table.defaultHeight != 0)
                bindAxisToLogChannel(table.yAxisRef);
        }
}

// Why the description would overrun the image's fixed areas; empty when it fits.
wxString findOverflow(const eMemoryMap& map)
{
    if (map.variableEnd > std::min(map.variableQuota, imageLayout::maxVariableEnd))
        return wxString::Format("Variable Buffer overflow: %i", map.variableEnd);

    for (const eMapTable& table : map.tables)
    {
        const auto [least, most] = std::minmax(table.defaultWidth, table.defaultHeight);
        if (least < 0 || most > maxTableBins)
            return wxString::Format("Table '%s' has invalid size %i x %i.", table.id, table.defaultWidth,
                                    table.defaultHeight);
        if (eMapTable::cellBits(table.storage) == 0)
            return wxString::Format("Table '%s' cannot have cells of type '%s'.", table.id, table.typeName);
    }
    for (const eLogGroupDef& group : theLogMap->logGroups)
        if (group.groupSlot >= logGroupSlotCount)
            return wxString::Format("Log group '%s' has no entry in the group table.", group.name);
    return {};
}

bool refuse(const wxString& reason)
{
    debugWarning(reason);
    return false;
}

bool readDescription(eMemoryMap& map, const wxString& projectPath, const wxString& logPath)
{
    if (!theLogMap->preParseXMLFile(logPath))
        return false;
    const std::unique_ptr<wxXmlDocument> document = loadXmlFile(projectPath);
    if (!document)
        fatalError("project.xml corrupted");

    parseMemoryMap(map, *document->GetRoot());
    eStructLayoutBuilder builder;
    theConfigTree->parse(*document->GetRoot(), builder);
    layoutVariables(map);
    if (const wxString overflow = findOverflow(map); !overflow.empty())
        return refuse(overflow);
    if (!theLogMap->layoutChannels())
        return false;
    builder.finish();
    resolveChannels(map);
    return true;
}

bool buildImage(eMemoryMap& map)
{
    if (wxString reason; !theUberBuffer->buildRegions(&reason))
        return refuse(reason);
    theAdapterRegistry->build();
    if (!loadDefaultValues(ePasswordReset::reset))
        return refuse("The tables do not fit the uberBuffer.");

    if (!refreshLogRequests("Log request creation failed. Going offline.\n\n"))
    {
        theProductFlags->offline = true;
        deviceLink().goOffline();
    }
    computeLayoutSignature(map);
    theUberBuffer->postOpenProject();
    return true;
}

wxString descriptionPath(const wxString& baseFolder, const wxString& kind, int version)
{
    // Not formatted: the toolkit's formatting costs a tenth of a millisecond a call.
    const std::string number = std::to_string(version);
    return joinPath(baseFolder, "Xml", theProductName, kind,
                    kind + "0_" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number + ".xml");
}
} // namespace

wxString projectDescriptionPath(const wxString& baseFolder, int configurationVersion)
{
    return descriptionPath(baseFolder, "project", configurationVersion);
}

wxString logDescriptionPath(const wxString& baseFolder, int configurationVersion)
{
    return descriptionPath(baseFolder, "log", configurationVersion);
}

void loadFirmwareConfiguration(const std::vector<wxString>& baseFolders, int version)
{
    if (version > newestFirmwareConfiguration)
        quitWithMessage(wxString::Format(
            "Newer Client software is required\n\nConnection to this device requires Client version %d.0 or later.",
            version));

    const auto hasBothFiles = [&](const wxString& folder) {
        return wxFileName::Exists(projectDescriptionPath(folder, version)) &&
               wxFileName::Exists(logDescriptionPath(folder, version));
    };
    const auto folder = std::ranges::find_if(baseFolders, hasBothFiles);
    if (folder == baseFolders.end())
        quitWithMessage(wxString::Format(
            "Missing firmware configuration file for version %i.x.\nPlease reinstall Client software.", version));

    const uint64_t started = getPerfCounter();
    eMemoryMap& map = *theMemoryMap;
    theModelEvents->descriptionClosing.emit();
    forgetDescription(map, version);
    const eWarningLimit fewBoxes;
    if (!readDescription(map, projectDescriptionPath(*folder, version), logDescriptionPath(*folder, version)) ||
        !buildImage(map))
        quitWithMessage(wxString::Format(
            "Corrupted firmware configuration file for version %i.x.\nPlease reinstall Client software.", version));

    theProjectStructure->build();
    theModelEvents->helpWanted.emit();
    debugTrace("description and help %d loaded in %.4f s\n", version, getElapsedSeconds(started));
    theModelEvents->descriptionLoaded.emit();
}

bool isDescriptionInstalled(int configurationVersion)
{
    return configurationVersion <= newestFirmwareConfiguration &&
           wxFileExists(projectDescriptionPath(getDataFolder(), configurationVersion)) &&
           wxFileExists(logDescriptionPath(getDataFolder(), configurationVersion));
}
