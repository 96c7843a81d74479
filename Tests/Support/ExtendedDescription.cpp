/*
 * Edits the XML of the shipped project description as text, writes it beside an unchanged copy of
 * the log description in the sandbox's "extended" folder, and loads the configuration from there.
 * Both files must be in place before the load.
 */
#include "Support/ExtendedDescription.h"

#include "Model/Description/DescriptionLoader.h"
#include "Platform/Folders.h"

#include <cstring>

namespace
{
constexpr int version = 90;

void loadFromSandbox(const eSandbox& sandbox, const std::string& project)
{
    sandbox.writeFile(projectDescriptionPath("extended", version), project);
    sandbox.writeFile(logDescriptionPath("extended", version),
                      eSandbox::readFile(logDescriptionPath(getDataFolder(), version)));
    loadFirmwareConfiguration({sandbox.tempPath("extended")}, version);
}
}

void loadExtendedDescription(const eSandbox& sandbox, std::string_view structs, std::string_view scopes)
{
    std::string project = eSandbox::readFile(projectDescriptionPath(getDataFolder(), version));
    project.insert(project.find("</structures>"), structs);
    project.insert(project.find("</configuration>"), scopes);
    loadFromSandbox(sandbox, project);
}

void loadDescriptionWithoutTables(const eSandbox& sandbox)
{
    std::string project = eSandbox::readFile(projectDescriptionPath(getDataFolder(), version));
    for (size_t at; (at = project.find("<table ")) != std::string::npos;)
    {
        const size_t end = project.find('>', at);
        // A tag such as <table id="a"/> ends at its own '>', as the '/' before it shows. Any other
        // runs through its </table>, which is erased with it.
        const size_t close = project[end - 1] == '/' ? end + 1 : project.find("</table>", at) + std::strlen("</table>");
        project.erase(at, close - at);
    }
    loadFromSandbox(sandbox, project);
}
