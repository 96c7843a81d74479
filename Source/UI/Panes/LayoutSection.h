#pragma once

#include <wx/string.h>

class wxXmlNode;

// View state that outlives a feature's panes and is kept in one top-level element of the layout file:
// the graph log's tabs, the custom text logs, the tune display's grid. A section is known to the
// desktop manager from its construction to its destruction.
class eLayoutSection
{
public:
    explicit eLayoutSection(const wxString& elementName);
    eLayoutSection(const eLayoutSection&) = delete;
    eLayoutSection& operator=(const eLayoutSection&) = delete;
    virtual ~eLayoutSection();

    const wxString& elementName() const { return m_elementName; }

    // Called while no pane exists. The element is null when the file has none.
    virtual void load(const wxXmlNode* element) = 0;
    // Called with the same element once the layout's panes are built and shown.
    virtual void afterDesktopsLoaded(const wxXmlNode* /*element*/) {}
    // Fills the section's element, which is empty.
    virtual void save(wxXmlNode& element) const = 0;

    // The set of channels changed: resolve the stored channel selections again.
    virtual void rebindChannels() {}
    virtual void rebindChannelsByName() {}

private:
    wxString m_elementName;
};
