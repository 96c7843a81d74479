/*
 * Turns a page template into a finished page by looking up each $(name) in a map of texts. The map
 * is built afresh from the given values on every call, so filling a page keeps no state. The two
 * CAN2 functions stand apart: they read the memory map, and their texts reach the page only when
 * the caller puts them into the values.
 */
#include "Model/Keypads/PinoutPage.h"

#include "Common/Html.h"
#include "Model/Image/MemoryMap.h"

#include <map>

namespace
{
constexpr int shownKeyboards = 2;
const wxString notAvailable = "n/a";

std::map<wxString, wxString> placeholderValues(const ePinoutValues& values)
{
    std::map<wxString, wxString> texts;
    for (int k = 0; k < shownKeyboards; ++k)
    {
        // A missing keyboard still gets its keys, with empty texts, so that its placeholders
        // vanish from the page instead of staying in it. The identifier needs the explicit test
        // because a default keyboard would format as ", CAN1, 0x000".
        const bool present = k < static_cast<int>(values.keyboards.size());
        const ePinoutKeyboard keyboard = present ? values.keyboards[k] : ePinoutKeyboard{};
        texts[wxString::Format("keyboard%i.id", k + 1)] = present ? pinoutKeyboardId(keyboard) : wxString{};
        texts[wxString::Format("keyboard%i.type", k + 1)] = keyboard.type;
        texts[wxString::Format("keyboard%i.name", k + 1)] = keyboard.name;
    }
    texts["can1.speed"] = "1 Mbps";
    texts["can2.speed"] = values.can2Speed;
    texts["can2.terminator"] = values.can2Terminator;
    const wxDateTime& t = values.created;
    // wxDateTime counts months from 0, hence the 1 added. The getters need a valid date, so
    // `created` must be set beforehand.
    texts["timeCreated"] = wxString::Format("%d/%02d/%02d %02d:%02d", t.GetYear(), static_cast<int>(t.GetMonth()) + 1,
                                            t.GetDay(), t.GetHour(), t.GetMinute());
    texts["clientVersion"] = values.clientVersion;
    const bool hasDevice = !values.serial.empty();
    texts["serial"] = hasDevice ? values.serial : notAvailable;
    texts["model"] = hasDevice ? values.model : notAvailable;
    texts["firmwareVersion"] = hasDevice ? values.firmwareVersion : notAvailable;
    return texts;
}

const eMapVariable* generalParameter(const wxString& id)
{
    return theMemoryMap->findVar("general", id);
}
} // namespace

wxString pinoutKeyboardId(const ePinoutKeyboard& keyboard)
{
    constexpr uint32_t extended = 0x20000000;
    // The flag bit is taken out before printing: 0x38FF0001 shows as 0x18FF0001.
    if (keyboard.canId & extended)
        return wxString::Format("%s, CAN%i, 0x%08X", keyboard.type, keyboard.bus + 1, keyboard.canId & ~extended);
    return wxString::Format("%s, CAN%i, 0x%03X", keyboard.type, keyboard.bus + 1, keyboard.canId);
}

wxString fillPinoutPlaceholders(const wxString& page, const ePinoutValues& values)
{
    const std::map<wxString, wxString> texts = placeholderValues(values);
    wxString out;
    out.reserve(page.length());
    size_t from = 0;
    while (from < page.length())
    {
        const size_t open = page.find("$(", from);
        const size_t close = open == wxString::npos ? wxString::npos : page.find(')', open + 2);
        if (close == wxString::npos)
            break;
        const auto found = texts.find(page.substr(open + 2, close - open - 2));
        if (found == texts.end())
        {
            // Only the text through "$(" is copied, so a placeholder inside the unknown name is
            // still found: in "$(x $(serial)" the serial is filled in.
            out += page.substr(from, open + 2 - from);
            from = open + 2;
            continue;
        }
        out += page.substr(from, open - from);
        out += escapeHtml(found->second);
        from = close + 1;
    }
    out += page.substr(from);
    return out;
}

wxString pinoutCan2Speed()
{
    const eMapVariable* speed = generalParameter("speedCAN2");
    if (!speed)
        return "500 Kbps";
    const eParamList* list = speed->getParamList();
    return list ? list->getValueName(speed->getRawValueAt(), "Invalid") : wxString{"???"};
}

wxString pinoutCan2Terminator()
{
    const eMapVariable* terminator = generalParameter("terminatorCAN2");
    if (!terminator)
        return "???";
    return terminator->getRawValueAt() != 0 ? "yes" : "no";
}
