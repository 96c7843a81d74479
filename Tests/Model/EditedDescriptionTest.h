// The fixture of tests that need a description of their own: the shipped one, with a few edits.
#pragma once

#include "Model/Description/DescriptionLoader.h"
#include "Platform/Folders.h"
#include "Support/ModelTest.h"

class eEditedDescriptionTest : public eTest
{
protected:
    // Replaces the first occurrence in the project description.
    void replace(const std::string& text, const std::string& replacement)
    {
        m_project.replace(m_project.find(text), text.size(), replacement);
    }

    // The scope "test", behind all others.
    void addScope(const std::string& body)
    {
        replace("</configuration>", "<scope id='test' name='Test'>" + body + "</scope></configuration>");
    }

    void load()
    {
        writeFile("Xml/VELLIX/project/project0_090.xml", m_project);
        writeFile("Xml/VELLIX/log/log0_090.xml", readFile(logDescriptionPath(getDataFolder(), 90)));
        m_project = shipped();
        loadFirmwareConfiguration({home.path()}, 90);
    }

    eModelObjects modelObjects;

private:
    static std::string shipped() { return readFile(projectDescriptionPath(getDataFolder(), 90)); }

    std::string m_project = shipped();
};
