// The good input that is damaged. It is small, so that many inputs fit into a second.
#pragma once

#include "Support/Sandbox.h"

class wxXmlDocument;

// As eMutator::mutateXml takes it: without comments.
std::string xmlText(const wxXmlDocument& document);

struct eDescriptionTexts
{
    // The shipped description with only the scopes that a device cannot do without, and perhaps one more.
    static eDescriptionTexts small(const wxString& furtherScope = {});

    void load(const eSandbox& sandbox) const;

    std::string project;
    std::string log;
};

// Creates the folders and returns the path. Unlike a user's file it is not forced to the disk.
const wxString& writeInput(const wxString& path, eByteSpan bytes);

eBytes gzipped(eByteSpan bytes);

// Makes the header's CRCs and payload length fit what the file now holds, so that damage gets past them.
void repairFirmwareCrcs(eBytes& file);

// One element of each kind, referring to each other.
void addSampleElements();

// The working image as a project document.
std::string currentProjectXml();

// A project from just before that upgrade step, with a node for each of its rows.
std::string oldProjectXml(size_t stepIndex);
