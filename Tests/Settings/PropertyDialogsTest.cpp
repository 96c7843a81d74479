/*
 * Drives property grids and dialogs as a user does, with real focus, keys and buttons, and checks
 * the variables behind the rows. Each ePropertyItem points to a variable of the test, so an edit
 * shows there once it is taken, and a refused one leaves a message in prompter. withModalDialog()
 * opens a dialog with its first function and acts on it with the second, while the modal loop
 * runs. The meter tests also need a connected unit, because their dialog sends what was entered.
 */
#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Dialogs/SetMetersDialog.h"
#include "UI/Dialogs/SetPasswordDialog.h"
#include "UI/Properties/BaseEditorDialog.h"
#include "UI/Properties/EnumChoice.h"
#include "UI/Properties/QuantityUnitHelper.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/spinctrl.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using PropertyDialogs = eWindowed<eModelTest>;
using MetersDialog = eWindowed<eConnectedTest>;

// Selecting the row opens its editor and ends the edit of the row before, which is how an earlier
// text gets taken. The new text is left uncommitted on purpose, so that the caller can test what
// takes it.
void typeInto(ePropertyGrid& grid, const ePropertyItem& item, const std::string& text)
{
    grid.SelectProperty(item.row, true);
    focusWindow(grid.GetEditorControl());
    pressKey("ctrl+a");
    typeText(text);
}

// As the default button and its mnemonic do: the focus stays where it is.
void pressButton(wxDialog& dialog, wxWindowID id)
{
    wxCommandEvent event{wxEVT_BUTTON, id};
    dialog.ProcessWindowEvent(event);
}

// What the window shows now.
// What the X server shows: the toolkit's own reading of a window can be an older picture.
wxImage pictureOf(wxWindow& window)
{
    return screenPicture({window.ClientToScreen(wxPoint{}), window.GetClientSize()});
}

// Counts exact matches of all three colour parts; a pixel blended at an edge does not count.
int countPixels(const wxImage& image, const wxColour& colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += wxColour{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)} == colour;
    return count;
}

// Lets a test look at its variables at the moment OK is accepted, before the base class goes on.
// Set atOk before the window is shown, as calling an empty std::function throws.
class eRecordingWindow : public ePropertyWindow
{
public:
    eRecordingWindow() : ePropertyWindow(nullptr, "Test") {}

    std::function<void()> atOk;

private:
    void onOK() override
    {
        atOk();
        ePropertyWindow::onOK();
    }
};
}

TEST_F(PropertyDialogs, RowsShowTheirVariables)
{
    double number = 1.5;
    // One index lies beyond the palette and one below it. Adding the rows corrects the variables
    // themselves: size + 2 wraps round to 2, and -3 becomes 0.
    int hex = 0xAB, colour = static_cast<int>(theSettings->getGraphColours().size()) + 2, badColour = -3;
    // Bit 0x20000000 marks an extended identifier. It is not part of the number shown, so
    // 0x20000123 reads 0x0000123.
    int standardId = 5, extendedId = 0x20000123, channel = channelRef::undefined;
    std::array<ePropertyItem, 7> items;
    items[0].initDouble("Same", &number, 0, 10, 1, 2, true);
    items[1].initInt("Same", &hex, 0, 255, 1, true);
    items[2].initCanId("Same", &standardId, false);
    items[3].initCanId("Same", &extendedId, true);
    items[4].initChannel("Same", &channel);
    items[5].initGraphColour("Same", &colour);
    items[6].initGraphColour("Same", &badColour);

    // All rows have the same label, so a row must be found by its item and not by its name.
    ePropertyWindow window{nullptr, "Same"};
    std::vector<std::string> texts;
    for (ePropertyItem& item : items)
    {
        window.addItem(&item);
        texts.push_back(item.row->GetDisplayedString().utf8_string());
    }
    EXPECT_THAT(texts, ElementsAre("1.50", "AB", "0x005   Standard", "0x0000123   Extended", "", "", ""));
    EXPECT_EQ(colour, 2);
    EXPECT_EQ(badColour, 0);

    // Clearing the window also resets the items' row pointers, after which an item can be added
    // again.
    window.clear();
    EXPECT_FALSE(items[0].row);
    window.addItem(&items[0]);
    EXPECT_TRUE(items[0].row);
}

TEST_F(PropertyDialogs, ASelectedGraphColourRowShowsItsColourAsItDidBefore)
{
    int colour = 3;
    ePropertyItem item;
    item.initGraphColour("Graph color", &colour);
    ePropertyWindow window{nullptr, "Channel"};
    window.addItem(&item);
    const wxColour shown{theSettings->getGraphColour(colour)};
    const wxColour background = window.grid()->GetCellBackgroundColour();
    withModalDialog([&] { window.showModal(); },
                    [&](wxDialog&) {
                        // The condition is never true, so this simply lets events and painting run
                        // for 0.2 s before the screen is read.
                        processEventsUntil([] { return false; }, 0.2);
                        // Counted before the row is selected, because selecting puts an editor in
                        // place of the plain cell.
                        const int barBefore = countPixels(pictureOf(*window.grid()), shown);

                        window.grid()->SelectProperty(item.row, true);
                        auto* combo = dynamic_cast<wxComboCtrl*>(window.grid()->GetEditorControl());
                        ASSERT_TRUE(combo);
                        focusWindow(combo);
                        processEventsUntil([] { return false; }, 0.2);
                        const wxImage text = pictureOf(*combo).GetSubImage(combo->GetTextRect());
                        EXPECT_GT(barBefore, 0);
                        EXPECT_EQ(countPixels(text, shown), barBefore);
                        // Colour and background together fill the whole text area, so nothing
                        // else, such as a text, is drawn into it.
                        EXPECT_EQ(countPixels(text, shown) + countPixels(text, background),
                                  text.GetWidth() * text.GetHeight());
                    });
}

// Three attempts at OK: an unknown channel and a number above the limit of 10 each leave a message
// and keep the window open, and the third is accepted. atOk runs only then and already sees 2.5,
// so the cell being typed is taken before onOK().
TEST_F(PropertyDialogs, OkTakesTheCellBeingTypedOrRefusesIt)
{
    float number = 1;
    int channel = channelRef::undefined;
    ePropertyItem numberItem, channelItem;
    numberItem.initFloat("Number", &number, 0, 10, 1, 2);
    channelItem.initChannel("Channel", &channel);
    eRecordingWindow window;
    window.addItem(&numberItem);
    window.addItem(&channelItem);
    std::vector<float> seenAtOk;
    window.atOk = [&] { seenAtOk.push_back(number); };

    withModalDialog([&] { window.showModal(); },
                    [&](wxDialog&) {
                        typeInto(*window.grid(), channelItem, "nonsense");
                        pressButton(window, wxID_OK);
                        typeInto(*window.grid(), channelItem, "engine/rpm");
                        typeInto(*window.grid(), numberItem, "11");
                        pressButton(window, wxID_OK);
                        typeInto(*window.grid(), numberItem, "2.5");
                        pressButton(window, wxID_OK);
                    });
    EXPECT_THAT(prompter.messages, ElementsAre("Channel 'nonsense' not found.", HasSubstr("between")));
    EXPECT_THAT(seenAtOk, ElementsAre(2.5f));
    EXPECT_EQ(channel, theLogMap->findChannel("engine/rpm"));
    EXPECT_TRUE(window.accepted());
}

TEST_F(PropertyDialogs, AStandardIdentifierKeepsElevenBits)
{
    int identifier = 0x20000123;
    ePropertyItem item;
    item.initCanId("Identifier", &identifier, true);
    ePropertyWindow window{nullptr, "Test"};
    window.addItem(&item);
    withModalDialog([&] { window.showModal(); },
                    [&](wxDialog&) {
                        // The digits are read as hexadecimal, and the mark for an extended
                        // identifier stays set: 0x1ABC gives 0x20001ABC.
                        typeInto(*window.grid(), item, "1abc");
                        ASSERT_TRUE(window.grid()->commitEdit());
                        EXPECT_EQ(identifier, 0x20001ABC);
                        // The second editor of the row chooses between standard and extended. Up
                        // selects standard, which drops the mark and keeps the low 11 bits: 0x1ABC
                        // & 0x7FF = 0x2BC.
                        focusWindow(window.grid()->GetEditorControlSecondary());
                        pressKey("Up");
                    });
    EXPECT_EQ(identifier, 0x2BC);
}

TEST_F(PropertyDialogs, AnEditorDialogWritesBackOnlyWhatTheUserChanged)
{
    // Has more digits than the two decimals shown, so writing the shown text back would change it
    // to 1.23.
    double untouched = 1.234;
    float typed = 0;
    int channel = channelRef::undefined;
    uint8_t multiplier = 255;
    std::array<ePropertyItem, 3> items;
    items[0].initDouble("Untouched", &untouched, -10, 10, 1, 2);
    items[1].initFloat("Typed", &typed, -10, 10, 1, 2);
    items[2].initChannel("Channel", &channel, &multiplier);
    eBaseEditorDialog dialog{nullptr, "Test", 100};
    for (ePropertyItem& item : items)
        dialog.addProperty(&item);
    dialog.addOkCancelButtons();
    dialog.fitAndCentre();

    withModalDialog([&] { dialog.showModal(); },
                    [&](wxDialog&) {
                        // Tab leaves the first field without a change and reaches the second, so
                        // the untouched value has had the focus and must still not be written.
                        focusWindow(findWindows<wxSpinCtrlDouble>(&dialog).at(0));
                        pressKey("Tab");
                        typeText("50");
                        // The limit holds while typing: 50 becomes 10 in the variable before any
                        // button is pressed.
                        EXPECT_EQ(typed, 10);
                        // A limit changed in the item reaches the open field only through
                        // refreshProperty(); after that 50.5 is accepted.
                        items[1].maximum = 100;
                        dialog.refreshProperty(&items[1]);
                        pressKey("ctrl+a");
                        // The tab character moves on to the channel field, where the unknown name
                        // makes OK refuse.
                        typeText("50.5\tnonsense");
                        pressButton(dialog, wxID_OK);
                        EXPECT_FALSE(dialog.accepted());

                        wxChoice* choice = findWindows<wxChoice>(&dialog).at(0);
                        // A multiplier of 255 is shown as "raw". Up selects the entry above it,
                        // which is stored as 4.
                        EXPECT_EQ(choice->GetStringSelection(), "raw");
                        focusWindow(choice);
                        pressKey("Up");
                        focusWindow(findWindows<wxTextCtrl>(&dialog).at(0));
                        pressKey("ctrl+a");
                        typeText("engine/rpm");
                        pressButton(dialog, wxID_OK);
                    });
    EXPECT_TRUE(dialog.accepted());
    EXPECT_EQ(untouched, 1.234);
    EXPECT_EQ(typed, 50.5f);
    EXPECT_EQ(multiplier, 4);
    EXPECT_EQ(channel, theLogMap->findChannel("engine/rpm"));
}

TEST_F(PropertyDialogs, TheUnitFollowsTheQuantity)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, {}};
    auto* quantity = new wxChoice{frame, wxID_ANY};
    auto* unit = new wxChoice{frame, wxID_ANY, {0, 50}};
    eQuantityUnitHelper helper;
    // No unit has the id 5000 here, so nothing is selected: the name is "?" and validate() asks
    // for a quantity.
    helper.setupForUnit(true, 5000, quantity, unit);
    EXPECT_EQ(helper.getUnitName(), "?");
    EXPECT_FALSE(helper.validate());
    EXPECT_THAT(prompter.messages, ElementsAre("Please specify quantity."));

    const eUnitRef kilopascal = theUnitRegistry->findUnitByXmlName("kPa");
    const uint16_t id = theUnitRegistry->getUnitId(kilopascal.quantity, kilopascal.unit);
    helper.setupForUnit(true, id, quantity, unit);
    EXPECT_EQ(helper.getUnitIndex(), id);

    // Keys only reach a window that is shown and active, while the checks above need neither.
    showAndActivate(frame);
    focusWindow(quantity);
    pressKey("Down");
    EXPECT_TRUE(helper.validate());
    const eUnitRef chosen = theUnitRegistry->getUnitRefById(helper.getUnitIndex());
    EXPECT_NE(chosen.quantity, kilopascal.quantity);
    // A new quantity brings its own default unit, since a unit of the old quantity would mean
    // nothing there.
    EXPECT_EQ(chosen.unit, theUnitRegistry->quantities().at(chosen.quantity).defaultUnit);
}

TEST_F(PropertyDialogs, AnEnumerationChoiceGivesValuesNotPositions)
{
    eParamList list;
    list.entries = {{.value = 4, .name = "A"}, {.value = 7, .name = "B"}, {.value = 7, .name = "C"}};
    auto* choice = new wxChoice{new wxFrame{nullptr, wxID_ANY, {}}, wxID_ANY};
    // Two entries share the value 7, and the later one, C, is selected.
    fillChoiceWithEnum(choice, &list, 7);
    EXPECT_EQ(choice->GetStringSelection(), "C");
    EXPECT_EQ(getChoiceEnumValue(choice, &list), 7);
    // No entry has the value 5. The plain getter then falls back to the first entry's 4, so only
    // the getter with a default lets a caller tell that nothing fits.
    fillChoiceWithEnum(choice, &list, 5);
    EXPECT_EQ(getChoiceEnumValue(choice, &list), 4);
    EXPECT_EQ(getChoiceEnumValueOr(choice, &list, -1), -1);
}

TEST_F(PropertyDialogs, APasswordMustBeConfirmedUnlessItIsShown)
{
    // The dialog starts with the character 'n' already typed, as when a key opens it; "ew"
    // completes it to "new".
    eSetPasswordDialog dialog{nullptr, "old", false, 'n'};
    withModalDialog([&] { EXPECT_EQ(dialog.ShowModal(), wxID_OK); },
                    [&](wxDialog&) {
                        typeText("ew");
                        click(dialog.FindWindow(wxID_OK));
                        EXPECT_THAT(prompter.messages, ElementsAre("Passwords do not match."));
                        // Ticking the box shows the password, and the second field, still empty,
                        // is no longer compared.
                        click(findWindows<wxCheckBox>(&dialog).at(0));
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_EQ(dialog.getPassword(), "new");
}

TEST_F(MetersDialog, ZeroAllSetsFourMetersInOnePacket)
{
    eRecordingLink link;
    withModalDialog([] { showSetMetersDialog(nullptr); },
                    [](wxDialog& dialog) {
                        // OK stays disabled until at least one meter is to be set.
                        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
                        click(wxWindow::FindWindowByLabel("&Zero all", &dialog));
                        click(dialog.FindWindow(wxID_OK));
                    });
    // Each item is 8 bytes: B0, the length 5, the meter's number from 0 and a value of four bytes.
    // One element in packets means that all four went out together.
    EXPECT_THAT(link.packets, ElementsAre(hexBytes("B0 00 05 00 00 00 00 00  B0 00 05 01 00 00 00 00 "
                                                   "B0 00 05 02 00 00 00 00  B0 00 05 03 00 00 00 00")));
    EXPECT_THAT(prompter.messages, ElementsAre("OK"));
}

TEST_F(MetersDialog, TheDeviceGetsANewValueCutTowardsZero)
{
    eBytes received;
    device()->onItem = [&](eItem, eByteSpan payload) { received.assign(payload.begin(), payload.end()); };
    // Raw value = shown value * divider: 12.39 * 10 = 123.9, cut to 123, which is 7B. The rows
    // count from 1, so "Set 2" is sent as meter 01.
    theLogMap->findChannelByName("ecu/metersDistanceMeter")->divider = 10;
    withModalDialog([] { showSetMetersDialog(nullptr); },
                    [](wxDialog& dialog) {
                        ePropertyGrid& grid = *static_cast<eSetMetersDialog&>(dialog).grid();
                        // ChangePropertyValue() goes the way of a user's edit, with its checks and
                        // events.
                        grid.ChangePropertyValue("Set 2", true);
                        grid.ChangePropertyValue("New value 2", 12.39);
                        pressButton(dialog, wxID_OK);
                    });
    EXPECT_EQ(received, hexBytes("01 00 00 00 7B"));
    EXPECT_THAT(prompter.messages, ElementsAre("OK"));
    // The callback refers to a local variable of this test, so it must be gone before that
    // variable is.
    device()->onItem = nullptr;
}
