#pragma once

#include "Model/Channels/ChannelSelection.h"

#include <wx/string.h>

#include <span>

// Writes logged samples to a file for other programs to read.
class eGraphLogExporter
{
public:
    eGraphLogExporter();
    virtual ~eGraphLogExporter() = default;

    // The time at which the exporter was made, without an extension.
    const wxString& defaultFileName() const { return m_defaultFileName; }

    // One column for each bound selection, over the ticks from startTick up to but not including endTick.
    // False when the file cannot be written; an older file of that name is then left as it was.
    [[nodiscard]] virtual bool exportToFile(const wxString& path, std::span<const eChannelSelection> channels,
                                            int startTick, int endTick) const = 0;

private:
    wxString m_defaultFileName;
};

// "TIME;name;name", then a line for each tick at which a column has a sample. Numbers take the locale's separator.
class eExportCSV : public eGraphLogExporter
{
public:
    bool exportToFile(const wxString& path, std::span<const eChannelSelection> channels, int startTick,
                      int endTick) const override;
};
