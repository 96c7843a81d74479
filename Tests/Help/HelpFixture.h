// The device model with its help content in a folder of the test's own, empty until the test fills it.
#pragma once

#include "Common/Files.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/ModelObjects.h"
#include "Support/ModelTest.h"

class HelpContent : public eTest
{
protected:
    HelpContent()
    {
        theHelpDatabase->setResourceFolders(tempPath("Help"));
        createFolders(contentFolder());
    }

    // A description load, as at start-up: with "-help" or without.
    void load(bool authoring)
    {
        theHelpDatabase->authoringMode = authoring;
        loadShippedDescription();
    }

    wxString contentFolder() const { return theHelpDatabase->contentFolder(); }

    eModelObjects modelObjects;
};
