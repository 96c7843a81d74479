#pragma once

#include <memory>

struct eCommandLine;

// Plugs the features into the shell: their single objects, pane types, commands and editors.
class eFeatures
{
public:
    eFeatures();
    ~eFeatures();

private:
    struct eOwners;
    std::unique_ptr<eOwners> m_owners;
};

// Once the main frame is shown: opens the files that the command line names.
void runCommandLine(const eCommandLine& commandLine);
