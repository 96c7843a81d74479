#include "Support/ExtendedDescription.h"

#include "Model/Description/DescriptionLoader.h"
#include "Platform/Folders.h"

void loadExtendedDescription(const eSandbox& sandbox, std::string_view structs, std::string_view scopes)
{
    constexpr int version = 90;
    std::string project = eSandbox::readFile(projectDescriptionPath(getDataFolder(), version));
    project.insert(project.find("</structures>"), structs);
    project.insert(project.find("</configuration>"), scopes);

    sandbox.writeFile(projectDescriptionPath("extended", version), project);
    sandbox.writeFile(logDescriptionPath("extended", version),
                      eSandbox::readFile(logDescriptionPath(getDataFolder(), version)));
    loadFirmwareConfiguration({sandbox.tempPath("extended")}, version);
}
