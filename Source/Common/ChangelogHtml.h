// Change logs in the help markup, one section per version under a heading line. This sink of the markup converter
// leaves out the sections of experimental and beta versions unless the reader asks for them.
#pragma once

#include "Common/HelpMarkup.h"

// True when the text ends with "-experimental", "_experimental", "-beta" or "_beta", as written.
bool isPreReleaseName(const wxString& text);

// True when a word of the heading's text (its HTML without tags), lower-cased, is a pre-release name.
bool isPreReleaseHeading(std::wstring_view headingHtml);

class eTSChangelogHtmlExporter : public eHelpHtmlSink
{
public:
    explicit eTSChangelogHtmlExporter(bool showPreRelease) : showPreRelease(showPreRelease) {}

    void beginHeading() override;
    void write(std::wstring_view text) override;
    void endHeading() override;
    void writeWithHeadings(std::wstring_view text, std::span<const eHeadingEdge> edges, bool plain) override;
    // A heading only matters when it may hide its section.
    bool hearsHeadings() const override { return !showPreRelease; }

    bool inHeading = false;
    bool hideSection = false;
    size_t headingStart = 0; // Where the heading that is being written starts in the output.
    bool showPreRelease;

private:
    // `marked`: false when the heading holds no name's mark.
    void endHeading(bool marked);
};
