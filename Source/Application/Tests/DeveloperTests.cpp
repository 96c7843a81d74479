/*
 * Exercises two CAN adapters against each other, fills a growable array past its first capacity,
 * and turns toolkit event types into readable traces. The adapter test runs numbered passes in
 * both directions: a pass sends its whole load first and then reads it back in order, and the
 * first failed check ends it. The event trace looks names up in a table at the end of the file,
 * reached through two small functions declared ahead of it.
 */
#include "Application/Tests/DeveloperTests.h"

#include "CAN/BrannocConnector.h"
#include "CAN/PCAN/PeakConnector.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Platform/Clock.h"

#include <array>

namespace
{

// Test frames and markers carry this id, which is also the low end of the acceptance range 20 to
// 23, so both adapters let them through.
constexpr uint32_t testId = 20;
constexpr uint32_t lastAcceptedId = 23;
// With a marker after frames 3, 19, 35 and so on up to 2547, a pass holds 2560 / 16 = 160 markers,
// or 2720 frames in all.
constexpr int framesPerPass = 2560;
constexpr int markerEvery = 16;
constexpr int markerAt = 3;
// This limits a single read, not the whole pass.
constexpr int readTimeoutMs = 500;
// `onePass` checks these bytes by value, so a change here needs the same change there.
constexpr std::array<uint8_t, 4> marker{0x19, 0x77, 0x00, 0x03};

// A failed check is traced where it failed, and ends the test.
bool check(bool holds, const char* expression, int line)
{
    if (!holds)
        debugTrace("myassertFailed\n\texpr: %s\n\tline: %i\n\tfile: %s\n", expression, line, __FILE__);
    return holds;
}
// The macro makes the enclosing function return false, so it fits only functions whose result can
// be false. It expands to an unbraced `if`, so it must stand as a statement of its own and not
// directly before an `else`. The expression is evaluated once.
#define CROSS_CHECK(expression)                                                                                        \
    if (!check((expression), #expression, __LINE__))                                                                   \
    return false

// Both numbers are split high byte first, the repeat into bytes 2 and 3 and the sequence into
// bytes 6 and 7. Sequence 2559 is 0x09FF and travels as 0x09, 0xFF. Sixteen bits hold values up to
// 65535.
eCanFrame testFrame(int repeat, int sequence)
{
    const std::array<uint8_t, 8> bytes{0xE3, 0x00, uint8_t(repeat >> 8),   uint8_t(repeat),
                                       0x00, 0x00, uint8_t(sequence >> 8), uint8_t(sequence)};
    return eCanFrame::withData(testId, bytes);
}

// Nothing is read until everything has been sent, so the receiver has to hold the 2720 frames of a
// pass. A lost, doubled or reordered frame shows up as a wrong sequence number or as a marker in
// the wrong place.
bool onePass(UsbInterface& sender, UsbInterface& receiver, int repeat)
{
    for (int i = 0; i < framesPerPass; ++i)
    {
        const bool isOkay = sender.writeDataN(testFrame(repeat, i));
        CROSS_CHECK(isOkay);
        // The marker follows the frame it belongs to; the reading loop uses the same condition,
        // and the two must stay alike.
        if (i % markerEvery == markerAt)
        {
            const bool isOkay2 = sender.writeDataN(eCanFrame::withData(testId, marker));
            CROSS_CHECK(isOkay2);
        }
    }
    for (int seq = 0; seq < framesPerPass; ++seq)
    {
        std::array<eCanFrame, 1> frames{};
        const bool isOkay = bool(receiver.read(frames, false, readTimeoutMs));
        // This is a reference into `frames`, not a copy, so after the marker has been read below
        // it shows the marker's bytes.
        const std::array<uint8_t, 8>& buffer = frames[0].data;
        CROSS_CHECK(isOkay);
        CROSS_CHECK(buffer[0] == 0xE3);
        CROSS_CHECK(buffer[1] == 0x00);
        CROSS_CHECK(buffer[4] == 0x00);
        CROSS_CHECK(buffer[5] == 0x00);
        // The high byte is shifted back into place: 0x09 and 0xFF give 2559 again.
        const int packetRepeat = buffer[2] << 8 | buffer[3];
        const int packetSeq = buffer[6] << 8 | buffer[7];
        // The check below traces only its expression, so the two numbers are traced here first.
        if (packetSeq != seq)
            debugTrace("wrong seq: %4i vs packet %i\n", seq, packetSeq);
        CROSS_CHECK(repeat == packetRepeat);
        CROSS_CHECK(seq == packetSeq);
        if (seq % markerEvery == markerAt)
        {
            const bool isOkay2 = bool(receiver.read(frames, true, readTimeoutMs));
            CROSS_CHECK(isOkay2);
            CROSS_CHECK(buffer[0] == 0x19);
            CROSS_CHECK(buffer[1] == 0x77);
            CROSS_CHECK(buffer[2] == 0x0);
            CROSS_CHECK(buffer[3] == 0x3);
        }
    }
    return true;
}

// Pairs an event type with its spelling in the source, so a name in the table cannot drift from
// its type.
#define NAMED(type)                                                                                                    \
    {                                                                                                                  \
        type, #type                                                                                                    \
    }
struct eNamedEventType
{
    wxEventType type;
    const char* name;
};

// Declared ahead because `eventTypeName` is defined before the table; the unnamed namespace is
// reopened below for the definitions.
const eNamedEventType& namedTypes(size_t index);
size_t namedTypeCount();

} // namespace

bool crossTestAdapters(UsbInterface& brannoc, UsbInterface& peak, int repeats)
{
    peak.open();
    brannoc.open();
    peak.setAcceptanceRange(testId, lastAcceptedId);
    brannoc.setAcceptanceRange(testId, lastAcceptedId);
    // Timing starts after both adapters are open and filtered, so setup is not counted.
    const uint64_t start = getPerfCounter();
    for (int repeat = 0; repeat < repeats; ++repeat)
    {
        debugTrace("-------- repeat: #%u brannoc -> peak -------\n", unsigned(repeat));
        // The way back is tried only when the way out has passed. The repeat number travels in
        // each numbered frame, so one left over from an earlier repeat fails the check.
        bool passed = onePass(brannoc, peak, repeat);
        if (passed)
        {
            debugTrace("-------- repeat: #%u peak -> brannoc -------\n", unsigned(repeat));
            passed = onePass(peak, brannoc, repeat);
        }
        if (!passed)
        {
            brannoc.close();
            peak.close();
            return false;
        }
    }
    debugTrace("ds = %.3f s\n", getElapsedSeconds(start));
    brannoc.close();
    peak.close();
    return true;
}

void test_canbusAdapters()
{
    BrannocConnector brannoc;
    PeakConnector peak;
    // Both adapters have been closed by the time the result is turned into an exit code.
    quitProgram(crossTestAdapters(brannoc, peak) ? 0 : 1);
}

eArray<wxString> fillStringArray()
{
    constexpr int adds = 100;
    eArray<wxString> texts;
    for (int i = 0; i < adds; ++i)
    {
        // A full array means that the next add has to grow it. The empty array is left out, so the
        // first allocation is not traced.
        if (texts.count() > 0 && texts.count() == texts.capacity())
            debugTrace("now\n");
        texts.add("a_lbWm");
    }
    // Reads each element back after the growth. The texts all start with "a", so nothing is traced
    // here.
    for (const wxString& text : texts)
        if (text.StartsWith("-"))
            debugTrace("---------\n");
    return texts;
}

wxString eventTypeName(wxEventType type)
{
    // The toolkit's event types are variables numbered at run time, not constants, so a search
    // takes the place of a `switch`.
    for (size_t i = 0; i < namedTypeCount(); ++i)
        if (namedTypes(i).type == type)
            return namedTypes(i).name;
    return wxString::Format("custom=%i", int(type));
}

void printEvent(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // These types come so often that they would bury the others in the trace.
    if (type == wxEVT_ERASE_BACKGROUND || type == wxEVT_SET_CURSOR || type == wxEVT_TIMER || type == wxEVT_IDLE ||
        type == wxEVT_PAINT || type == wxEVT_NC_PAINT || type == wxEVT_UPDATE_UI)
        return;
    debugTrace("filterEvent: eventType=%s\n", eventTypeName(type));
}

namespace
{
// In the order of the toolkit's event header.
const eNamedEventType eventTypes[] = {
    NAMED(wxEVT_NULL),
    NAMED(wxEVT_ANY),
    NAMED(wxEVT_BUTTON),
    NAMED(wxEVT_CHECKBOX),
    NAMED(wxEVT_CHOICE),
    NAMED(wxEVT_LISTBOX),
    NAMED(wxEVT_LISTBOX_DCLICK),
    NAMED(wxEVT_CHECKLISTBOX),
    NAMED(wxEVT_MENU),
    NAMED(wxEVT_SLIDER),
    NAMED(wxEVT_RADIOBOX),
    NAMED(wxEVT_RADIOBUTTON),
    NAMED(wxEVT_SCROLLBAR),
    NAMED(wxEVT_VLBOX),
    NAMED(wxEVT_COMBOBOX),
    NAMED(wxEVT_TOOL_RCLICKED),
    NAMED(wxEVT_TOOL_DROPDOWN),
    NAMED(wxEVT_TOOL_ENTER),
    NAMED(wxEVT_COMBOBOX_DROPDOWN),
    NAMED(wxEVT_COMBOBOX_CLOSEUP),
    NAMED(wxEVT_THREAD),
    NAMED(wxEVT_LEFT_DOWN),
    NAMED(wxEVT_LEFT_UP),
    NAMED(wxEVT_MIDDLE_DOWN),
    NAMED(wxEVT_MIDDLE_UP),
    NAMED(wxEVT_RIGHT_DOWN),
    NAMED(wxEVT_RIGHT_UP),
    NAMED(wxEVT_MOTION),
    NAMED(wxEVT_ENTER_WINDOW),
    NAMED(wxEVT_LEAVE_WINDOW),
    NAMED(wxEVT_LEFT_DCLICK),
    NAMED(wxEVT_MIDDLE_DCLICK),
    NAMED(wxEVT_RIGHT_DCLICK),
    NAMED(wxEVT_SET_FOCUS),
    NAMED(wxEVT_KILL_FOCUS),
    NAMED(wxEVT_CHILD_FOCUS),
    NAMED(wxEVT_MOUSEWHEEL),
    NAMED(wxEVT_AUX1_DOWN),
    NAMED(wxEVT_AUX1_UP),
    NAMED(wxEVT_AUX1_DCLICK),
    NAMED(wxEVT_AUX2_DOWN),
    NAMED(wxEVT_AUX2_UP),
    NAMED(wxEVT_AUX2_DCLICK),
    NAMED(wxEVT_CHAR),
    NAMED(wxEVT_CHAR_HOOK),
    NAMED(wxEVT_NAVIGATION_KEY),
    NAMED(wxEVT_KEY_DOWN),
    NAMED(wxEVT_KEY_UP),
    NAMED(wxEVT_SET_CURSOR),
    NAMED(wxEVT_SCROLL_TOP),
    NAMED(wxEVT_SCROLL_BOTTOM),
    NAMED(wxEVT_SCROLL_LINEUP),
    NAMED(wxEVT_SCROLL_LINEDOWN),
    NAMED(wxEVT_SCROLL_PAGEUP),
    NAMED(wxEVT_SCROLL_PAGEDOWN),
    NAMED(wxEVT_SCROLL_THUMBTRACK),
    NAMED(wxEVT_SCROLL_THUMBRELEASE),
    NAMED(wxEVT_SCROLL_CHANGED),
    NAMED(wxEVT_SPIN_UP),
    NAMED(wxEVT_SPIN_DOWN),
    NAMED(wxEVT_SPIN),
    NAMED(wxEVT_SCROLLWIN_TOP),
    NAMED(wxEVT_SCROLLWIN_BOTTOM),
    NAMED(wxEVT_SCROLLWIN_LINEUP),
    NAMED(wxEVT_SCROLLWIN_LINEDOWN),
    NAMED(wxEVT_SCROLLWIN_PAGEUP),
    NAMED(wxEVT_SCROLLWIN_PAGEDOWN),
    NAMED(wxEVT_SCROLLWIN_THUMBTRACK),
    NAMED(wxEVT_SCROLLWIN_THUMBRELEASE),
    NAMED(wxEVT_SIZE),
    NAMED(wxEVT_MOVE),
    NAMED(wxEVT_CLOSE_WINDOW),
    NAMED(wxEVT_END_SESSION),
    NAMED(wxEVT_QUERY_END_SESSION),
    NAMED(wxEVT_ACTIVATE_APP),
    NAMED(wxEVT_ACTIVATE),
    NAMED(wxEVT_CREATE),
    NAMED(wxEVT_DESTROY),
    NAMED(wxEVT_SHOW),
    NAMED(wxEVT_ICONIZE),
    NAMED(wxEVT_MAXIMIZE),
    NAMED(wxEVT_MOUSE_CAPTURE_CHANGED),
    NAMED(wxEVT_MOUSE_CAPTURE_LOST),
    NAMED(wxEVT_PAINT),
    NAMED(wxEVT_ERASE_BACKGROUND),
    NAMED(wxEVT_NC_PAINT),
    NAMED(wxEVT_MENU_OPEN),
    NAMED(wxEVT_MENU_CLOSE),
    NAMED(wxEVT_MENU_HIGHLIGHT),
    NAMED(wxEVT_CONTEXT_MENU),
    NAMED(wxEVT_SYS_COLOUR_CHANGED),
    NAMED(wxEVT_DISPLAY_CHANGED),
    NAMED(wxEVT_QUERY_NEW_PALETTE),
    NAMED(wxEVT_PALETTE_CHANGED),
    NAMED(wxEVT_JOY_BUTTON_DOWN),
    NAMED(wxEVT_JOY_BUTTON_UP),
    NAMED(wxEVT_JOY_MOVE),
    NAMED(wxEVT_JOY_ZMOVE),
    NAMED(wxEVT_DROP_FILES),
    NAMED(wxEVT_INIT_DIALOG),
    NAMED(wxEVT_IDLE),
    NAMED(wxEVT_UPDATE_UI),
    NAMED(wxEVT_SIZING),
    NAMED(wxEVT_MOVING),
    NAMED(wxEVT_MOVE_START),
    NAMED(wxEVT_MOVE_END),
    NAMED(wxEVT_HIBERNATE),
    NAMED(wxEVT_TEXT_COPY),
    NAMED(wxEVT_TEXT_CUT),
    NAMED(wxEVT_TEXT_PASTE),
    NAMED(wxEVT_COMMAND_LEFT_CLICK),
    NAMED(wxEVT_COMMAND_LEFT_DCLICK),
    NAMED(wxEVT_COMMAND_RIGHT_CLICK),
    NAMED(wxEVT_COMMAND_RIGHT_DCLICK),
    NAMED(wxEVT_COMMAND_SET_FOCUS),
    NAMED(wxEVT_COMMAND_KILL_FOCUS),
    NAMED(wxEVT_COMMAND_ENTER),
    NAMED(wxEVT_HELP),
    NAMED(wxEVT_DETAILED_HELP),
    NAMED(wxEVT_WINDOW_MODAL_DIALOG_CLOSED),
};

// The index must be below `namedTypeCount()`; it is not checked here.
const eNamedEventType& namedTypes(size_t index)
{
    return eventTypes[index];
}

size_t namedTypeCount()
{
    // Taken from the table itself, so a new row needs no other change.
    return std::size(eventTypes);
}
} // namespace
