/*
 * Gives an element dialog its tool bar, its fixed keys and the reading and writing of parameter
 * files. Setting up stores plain pointers to the element, the dialog and the adapter, and the
 * bound handlers use them later, so these and the helper itself must live as long as the dialog
 * handles events. A key is tried as Ctrl+Enter, then against the table of fixed keys, then as F1,
 * and otherwise goes on to the focused control. The tool bar and the Ctrl+Enter handler can also
 * be used on their own.
 */
#include "UI/Dialogs/ToolBarHelper.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Xml.h"
#include "Core/DeviceManager.h"
#include "Model/Elements/Adapter.h"
#include "Model/Project/VersionAttributes.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace
{
struct eTool
{
    int id;
    const char* label;
    const char* iconName;
};

constexpr const char* elementDialogPlace = "Element dialogs";
// Ctrl+Enter. The key handler and the command list both take it from here, so the list names the
// key that works.
constexpr eShortcut okKey{WXK_RETURN, true};

constexpr eTool elementTools[] = {
    {elementTool::openParameters, "Open parameters", "open"},
    {elementTool::saveParameters, "Save parameters", "save"},
    {elementTool::restoreDefaults, "Restore to defaults", "default"},
};
}

// The table above decides the order of the tools, not the order of the ids passed in. An id that
// the table lacks adds nothing.
wxToolBar* makeElementToolBar(wxWindow* parent, std::initializer_list<int> tools)
{
    auto* toolBar = new wxToolBar{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT};
    for (const eTool& tool : elementTools)
    {
        if (std::ranges::count(tools, tool.id) > 0)
            toolBar->AddTool(tool.id, tool.label, theIconLibrary->getBundle(tool.iconName), tool.label);
    }
    toolBar->Realize();
    return toolBar;
}

void bindOkShortcut(wxDialog* dialog)
{
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        // Whatever else is held.
        if (const eShortcut pressed = eShortcut::fromEvent(event); pressed.key != okKey.key || !pressed.ctrl)
            return event.Skip();
        // As a click on the OK button, so that handlers bound on the button check and store as for a click. A
        // disabled or missing OK button is not pressed.
        wxWindow* button = dialog->FindWindow(wxID_OK);
        // The key is used up even then, so that it does not reach the focused control as an Enter.
        if (button == nullptr || !button->IsEnabled())
            return;
        wxCommandEvent ok{wxEVT_BUTTON, wxID_OK};
        ok.SetEventObject(button);
        // Sent from the button, the event meets the button's own handlers first and then climbs to
        // the dialog, where handlers bound for wxID_OK see it too.
        button->ProcessWindowEvent(ok);
    });
}

void eToolBarHelper::createForElementDialog(eIElementDialog* element, wxDialog* dialog, const eAdapter& adapter,
                                            const wxString& elementName)
{
    m_element = element;
    m_dialog = dialog;
    m_adapter = &adapter;
    m_elementName = elementName;

    wxToolBar* toolBar = makeElementToolBar(dialog, {elementTool::openParameters, elementTool::saveParameters});
    appendHelpTool(toolBar);
    // Needed a second time: the help tool was added after the tool bar had been realized.
    toolBar->Realize();
    // Without an element there is nothing to open into or save from, so both tools are greyed;
    // help still works.
    toolBar->EnableTool(elementTool::openParameters, element != nullptr);
    toolBar->EnableTool(elementTool::saveParameters, element != nullptr);
    toolBar->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { loadElementFile(); }, elementTool::openParameters);
    toolBar->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { saveElementFile(); }, elementTool::saveParameters);
    toolBar->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { showHelpTopic(m_dialog, helpTopic()); }, wxID_HELP);
    dialog->Bind(wxEVT_CHAR_HOOK, &eToolBarHelper::onKey, this);
    // wxWidgets calls the handler bound last first, so Ctrl+Enter is looked at before onKey, which
    // gets the keys skipped there.
    bindOkShortcut(dialog);

    // Each call puts its item on top, so the line goes in before the tool bar that should stand
    // above it. The dialog must already have a sizer.
    dialog->GetSizer()->Prepend(new wxStaticLine{dialog}, wxSizerFlags().Expand());
    dialog->GetSizer()->Prepend(toolBar, wxSizerFlags().Expand());
    scaleDialogLayout(dialog);
}

// One table both runs the keys and lists them among the commands. It is static because the span
// only refers to it.
std::span<const eToolBarHelper::eDialogKey> eToolBarHelper::dialogKeys()
{
    static constexpr eDialogKey keys[] = {
        {fixedKey::capture, "Capture the dialog", [](wxDialog& dialog) { exportWindowToPng(&dialog); }, nullptr, true},
    };
    return keys;
}

void eToolBarHelper::onKey(wxKeyEvent& event)
{
    if (runFixedKey(dialogKeys(), event, *m_dialog))
        return;
    if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
        showHelpTopic(m_dialog, helpTopic());
    else
        event.Skip();
}

// A kind without a name of its own (the program blocks) is named by the dialog: "Edit Number" is "Number".
wxString eToolBarHelper::helpTopic() const
{
    return m_adapter->plainLabel().empty() ? m_dialog->GetTitle() : m_adapter->plainLabel();
}

void addElementDialogCommands(eCommandTable& commands)
{
    // Listed by hand, as bindOkShortcut handles this key and it is not in the table of dialog
    // keys.
    commands.add({.label = "OK", .fixedKey = okKey, .place = elementDialogPlace});
    addFixedKeys(commands, elementDialogPlace, eToolBarHelper::dialogKeys());
}

eFileRequest eToolBarHelper::fileRequest(const wxString& title) const
{
    // The kind code is part of the extension, so the file dialog offers only files of the same
    // kind of element. The suggested name is made from the element's name, changed where it would
    // not do as a file name.
    const wxString extension = ".vellixe" + m_adapter->kindCode();
    return {title, "Parameters files (*" + extension + ")|*" + extension, theDeviceManager->getCurrentDeviceDir(),
            safePathComponent(m_elementName) + extension};
}

// An element file holds only its version, so a sound one leaves the dialog as it is.
void eToolBarHelper::loadElementFile() const
{
    const auto path = thePrompter->askFileToOpen(fileRequest("Open parameters"));
    if (!path)
        return;
    const auto document = loadXmlFile(*path);
    if (!document)
        showMessageBox(wxString::Format("Failed to load xml file '%s'", *path));
    else if (document->GetRoot()->GetName() != "element")
        showMessageBox("'element' node not found");
}

void eToolBarHelper::saveElementFile() const
{
    // Checked before a file is asked for, so an element with invalid entries never gets as far as
    // the file dialog.
    if (!m_element || !m_element->validate())
        return;
    const auto path = thePrompter->askFileToSave(fileRequest("Save Parameters"));
    if (!path)
        return;

    wxXmlDocument document;
    // The node is created without a parent, and the document takes ownership of it.
    document.SetRoot(addXmlChild(nullptr, "element"));
    writeVersionAttributes(document.GetRoot());
    // The first binding names the type. An adapter without bindings gets no such attribute, since
    // front() needs at least one.
    if (!m_adapter->bindings().empty())
        document.GetRoot()->AddAttribute("type", m_adapter->bindings().front().array->structName);
    if (!saveXmlFile(document, *path))
        showMessageBox(wxString::Format("Failed to save file '%s'", *path));
}
