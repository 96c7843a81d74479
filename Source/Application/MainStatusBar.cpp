#include "Application/MainStatusBar.h"

#include "Core/Communication.h"
#include "UI/wx/Theme.h"

namespace
{
constexpr int noticeMs = 500;
constexpr int largestMinorVersion = 9;

struct eFieldDef
{
    int width;
    const char* prefix;
    const char* tooltip;
    wxAlignment alignment = wxALIGN_LEFT;
    bool visible = true;
};

// In the order of eStatusField.
constexpr eFieldDef fields[] = {
    {88, "", "Connection status", wxALIGN_CENTRE},
    {85, "TS: ", "Trigger sync state", wxALIGN_CENTRE},
    {85, "ES: ", "Engine state", wxALIGN_CENTRE},
    {85, "", "USB to CAN adapter", wxALIGN_CENTRE},
    {150, "CAN1: ", "CAN1 status (seen from PC)"},
    {150, "CAN2: ", "CAN2 status (seen from device)"},
    {160, "USB: ", "USB logger state"},
    {75, "GRADE: ", "USB buffer usage"},
    {55, "T: ", "Board temperature", wxALIGN_RIGHT},
    {100, "SL ",
     "Saving log in progress, how many frames of this connection arrived damaged, or STOPPED while a log file is "
     "shown"},
    {60, "FW: ", "Device firmware version"},
    {36, "", "Device type", wxALIGN_CENTRE},
    {380, "", "Used resources"},
    {100, "STACK: ", "Stack", wxALIGN_LEFT, false},
    {350, "MEM: ", "Used Windows memory", wxALIGN_LEFT, false},
};

// None for the plain level.
wxColour colourOf(eStatusLevel level)
{
    switch (level)
    {
    case eStatusLevel::Good: return themeColour(eThemeColour::good);
    case eStatusLevel::Warning: return themeColour(eThemeColour::warning);
    case eStatusLevel::Bad: return themeColour(eThemeColour::error);
    case eStatusLevel::Plain: break;
    }
    return {};
}
}

eMainStatusBar::eMainStatusBar(wxWindow* parent) : eStatusBar{parent}
{
    for (int index = 0; const eFieldDef& def : fields)
    {
        addField({def.width, def.prefix, def.tooltip, def.alignment, def.visible, {}, {}, {}});
        const auto field = static_cast<eStatusField>(index++);
        showStatus(field, theCommManager->getStatus(field));
    }
    m_statusChanged = theCommManager->statusChanged.subscribe(
        [this](eStatusField field, const eStatusText& status) { showStatus(field, status); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_holdingNotice = false;
        theCommManager->updateConnectionField();
    });
}

// The connection's state fills its field, to be seen from afar; the other fields colour their text.
void eMainStatusBar::showStatus(eStatusField field, const eStatusText& status)
{
    if (field == eStatusField::Connection && m_holdingNotice)
        return;
    const wxColour colour = colourOf(status.level);
    wxColour text = colour, background;
    if (field == eStatusField::Connection && colour.IsOk())
    {
        // The light theme's levels are dark, to read as text on its bars, and take white text when they fill a field.
        text = contrastingTextColour(colour);
        background = colour;
    }
    // The link puts some fields back at each of its ticks: what they show already is left alone.
    const eStatusBarField& shown = this->field(static_cast<int>(field));
    if (shown.text == status.text && shown.textColour == text && shown.background == background)
        return;
    setFieldTextColours(static_cast<int>(field), status.text, text, background);
}

void eMainStatusBar::showFirmwareVersion(int major, int minor)
{
    showStatus(eStatusField::Firmware, {minor > largestMinorVersion ? wxString::Format("%i.x", major)
                                                                    : wxString::Format("%i.%i", major, minor)});
}

void eMainStatusBar::showUsedResources(const wxString& text)
{
    setFieldText(usedResourcesField, text);
}

void eMainStatusBar::restoreConnectionFieldSoon()
{
    m_holdingNotice = true;
    m_connectionFieldTimer.StartOnce(noticeMs);
}

eMainStatusBar::eLoadNotice::eLoadNotice(eMainStatusBar& bar) : m_bar{bar}
{
    m_bar.setFieldTextColours(static_cast<int>(eStatusField::Connection), "LOAD",
                              drawnColour(eDrawnColour::statusFieldText), drawnColour(eDrawnColour::statusLoading));
    m_bar.Update();
}

// The state may have changed meanwhile: a failed upload ends the connection.
eMainStatusBar::eLoadNotice::~eLoadNotice()
{
    m_bar.showStatus(eStatusField::Connection, theCommManager->getStatus(eStatusField::Connection));
}
