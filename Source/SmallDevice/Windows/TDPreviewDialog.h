// Shows a change-log file with the sections of every version, experimental and beta ones too: what the mode opens
// in place of its window for a ".td" file on the command line.
#pragma once

#include <wx/dialog.h>

class eTSChangelogView;

class eTSTDPreviewDialogBase : public wxDialog
{
public:
    static constexpr int designedWidth = 778;
    static constexpr int designedHeight = 522;

    explicit eTSTDPreviewDialogBase(wxWindow* parent);

protected:
    eTSChangelogView* m_changelogView;
};

class eTSTDPreviewDialog : public eTSTDPreviewDialogBase
{
public:
    using eTSTDPreviewDialogBase::eTSTDPreviewDialogBase;

    // False when the file could not be read: the view then stays empty.
    bool loadChangelogFile(const wxString& path);
    eTSChangelogView& view() { return *m_changelogView; }
};

// Shows the file in a preview of its own, without a parent, until the user closes it. A file that cannot be read (none,
// a folder, a device, one far too large) is not shown: the user is told why, and the result is false.
bool previewChangelogFile(const wxString& path);
