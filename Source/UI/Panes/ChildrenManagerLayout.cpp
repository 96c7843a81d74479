// The desktop manager's part in layout files: the desktops, and the sections that features keep there.

#include "Common/Prompter.h"
#include "Common/Xml.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/ContainerWindow.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/LayoutFile.h"
#include "UI/Panes/LayoutSection.h"

#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

namespace
{
constexpr const char* layoutVersion = "2.1";
constexpr const char* desktopsElementName = "desktops";

// Gives null when the element is missing. It only logs that; loadDesktops tells the user.
const wxXmlNode* findDesktopsElement(const wxXmlDocument& document, const wxString& path)
{
    const wxXmlNode* desktops = findXmlChild(document.GetRoot(), desktopsElementName);
    if (!desktops)
        wxLogStatus("Desktops file %s does not contain 'desktops' subnode - probably loading obsolete file version! ",
                    path);
    return desktops;
}
} // namespace

eLayoutSection::eLayoutSection(const wxString& elementName) : m_elementName{elementName}
{
    // Sections register themselves, so the manager must exist before the first section and outlive
    // the last. They are loaded and saved in the order of their construction.
    theChildrenManager->m_sections.push_back(this);
}

eLayoutSection::~eLayoutSection()
{
    std::erase(theChildrenManager->m_sections, this);
}

void eChildrenManager::rebindChannels()
{
    std::ranges::for_each(m_sections, &eLayoutSection::rebindChannels);
}

void eChildrenManager::rebindChannelsByName()
{
    std::ranges::for_each(m_sections, &eLayoutSection::rebindChannelsByName);
}

bool eChildrenManager::loadDesktops(const wxString& path, const wxString& instead)
{
    const std::unique_ptr<wxXmlDocument> document = loadXmlFile(path);
    // Points into the document, which therefore has to live until the last section has read its
    // element.
    const wxXmlNode* desktops = document ? findDesktopsElement(*document, path) : nullptr;
    if (!desktops)
    {
        showMessageBox(wxString::Format("Failed to load desktop template '%s'. %s", path, instead),
                       wxOK | wxICON_WARNING);
        return false;
    }

    const wxBusyCursor busy;
    const wxXmlNode* root = document->GetRoot();
    // Only now, with a usable file at hand, are the old panes destroyed. The sections load after
    // that, so no old pane sees their new state.
    closeAllPanes();

    m_foreignSections.clear();
    for (const wxXmlNode* node : xmlChildren(root))
    {
        const bool isRead = node->GetName() == desktopsElementName ||
                            std::ranges::count(m_sections, node->GetName(), &eLayoutSection::elementName) > 0;
        // The copy takes attributes and children along, as the document is freed at the end of
        // this function.
        if (!isRead)
            m_foreignSections.push_back(std::make_unique<wxXmlNode>(*node));
    }

    // A section whose element the file lacks is still called, with a null element.
    for (eLayoutSection* section : m_sections)
        section->load(findXmlChild(root, section->elementName()));
    rebindChannelsByName();

    if (m_container)
        m_container->showDesktops(loadDesktopList(*desktops));
    // A second pass, for what a section can only do once the desktops have been built.
    for (eLayoutSection* section : m_sections)
        section->afterDesktopsLoaded(findXmlChild(root, section->elementName()));
    return true;
}

bool eChildrenManager::saveDesktops(const wxString& path)
{
    // Between closing the panes and loading them again there is nothing that should replace a stored layout.
    if (!m_container || !m_container->grid().currentDesktop())
        return false;

    eGridSplitterWindow& grid = m_container->grid();
    // Before the list is written, so that the shown desktop is stored with its current settings.
    grid.saveCurrentSettings();

    wxXmlDocument document;
    wxXmlNode* root = addXmlChild(nullptr, "layout", {{"version", layoutVersion}});
    document.SetRoot(root);
    writeDesktopList(*addXmlChild(root, desktopsElementName), grid.desktops(), grid.currentDesktop());
    for (const eLayoutSection* section : m_sections)
        section->save(*addXmlChild(root, section->elementName()));
    // The root owns what is added to it, so it gets a copy and m_foreignSections stays intact for
    // the next save. These elements end up behind the desktops and the sections, wherever they
    // stood in the loaded file.
    for (const auto& section : m_foreignSections)
        root->AddChild(new wxXmlNode{*section});

    if (saveXmlFile(document, path))
        return true;
    showMessageBox(wxString::Format("Failed to write to file '%s'.", path), wxOK | wxICON_ERROR);
    return false;
}
