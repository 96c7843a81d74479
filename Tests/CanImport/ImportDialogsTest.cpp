// The CANX and DBC import dialogs as a user works them: ticks, keys, the base identifier, the unit mapping rules.
#include "Elements/DialogUser.h"
#include "Model/CanFiles/CanxImport.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Undo/UndoHistory.h"
#include "Support/ModelTest.h"
#include "UI/CanFiles/ImportCanxDialog.h"
#include "UI/CanFiles/ImportDbcDialog.h"
#include "UI/CanFiles/ImportTreeView.h"
#include "UI/CanFiles/UnitRuleDialogs.h"

#include "Common/ScopeExit.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/WorkBehindProgress.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <malloc.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Five channels, which become inputs 0 to 4 in the order written here, so flag3 is input 4. The
// four frame offsets are added to the base identifier, which is hexadecimal in this format.
const std::string engineCanx = R"(<?xml version="1.0" encoding="UTF-8"?>
<CANbuseXport><mob id="engine" canbusID="600" ext="0" width="4">
  <frame id="f0" offset="0"><channel id="rpm0" type="u16-be"/><channel id="temp0" type="s8" byteOffset="2"/></frame>
  <frame id="f1" offset="1"><channel id="rpm1" type="u16-le"/></frame>
  <frame id="f2" offset="2"><channel id="map2" type="u32-be" byteOffset="4"/></frame>
  <frame id="f3" offset="3"><channel id="flag3" type="u8" byteOffset="3" bitPosition="4" bitCount="1"/></frame>
</mob></CANbuseXport>
)";

// Temp occurs in both messages, so the import has to number the two channels. Identifiers are
// decimal in this format, and degC is a spelling that the unit registry does not know.
const std::string carDbc = "BO_ 256 Engine: 8 ECU\n"
                           " SG_ Temp : 0|8@1+ (1,-40) [0|0] \"degC\" X\n"
                           " SG_ Oil : 8|8@1+ (1,-40) [0|0] \"degC\" X\n"
                           "BO_ 257 Gearbox: 8 ECU\n"
                           " SG_ Temp : 8|8@1- (0.5,0) [0|0] \"degC\" X\n";

// The texts of the frame rows, as the first column shows them.
std::vector<std::string> frameHeadings(eImportTreeView& view, const eImportTree& tree)
{
    std::vector<std::string> headings;
    for (const int node : tree.topNodes())
    {
        // The first column's value carries a tick state and an icon besides its text, so the
        // variant has to be unpacked into wxDataViewCheckIconText before the text can be read.
        wxVariant text;
        view.GetModel()->GetValue(text, view.itemOf(node), 0);
        wxDataViewCheckIconText heading;
        heading << text;
        headings.push_back(heading.GetText().utf8_string());
    }
    return headings;
}

class ImportDialogs : public eWindowed<eModelTest>
{
protected:
    eCanbusReceiveFrameAdapter& frames = theAdapterRegistry->receiveFrames();

    uint32_t canIdOf(int frame) const
    {
        // Reads the identifier straight from the project's image, where it is the first four bytes
        // of a receive frame's item. The tests thus see what was stored and not what a dialog
        // claims.
        return loadU32(&theUberBuffer->itemBytes(*frames.bindings()[0].array, frame)[0]);
    }
};
}

TEST_F(ImportDialogs, TheCanxDialogImportsTheTickedFramesAtTheBaseThatTheUserTyped)
{
    const wxString path = writeFile("engine.canx", engineCanx);
    // Starts at -2, which is neither the 0 of this successful import nor the -1 that an import
    // returns when nothing was loaded. A callback that never ran is therefore noticed.
    int lowest = -2;
    withModalDialog([&] { lowest = loadCANXFile(path); },
                    [&](wxDialog& shown) {
                        // The cast to a reference throws if another kind of dialog opens, so the
                        // steps below cannot run against the wrong window.
                        auto& dialog = dynamic_cast<eImportCANXDialog&>(shown);
                        EXPECT_FALSE(dialog.isOkEnabled()) << "Nothing is ticked yet.";
                        EXPECT_EQ(shown.GetTitle(), "Import CANX file: engine.canx");
                        // Space ticks the selected row.
                        eImportTreeView* view = dialog.treeView();
                        // Keys go to the focused window, so the view needs the focus before the
                        // row is selected and Space is pressed.
                        focusWindow(view);
                        view->Select(view->itemOf(dialog.tree().topNodes().front()));
                        pressKey("space");
                        // The view is sorted by name while inputs keep the order of the file: the
                        // top row is flag3, which is input 4.
                        EXPECT_TRUE(dialog.tree().inputs()[4].checked) << "flag3 comes first by name.";
                        EXPECT_TRUE(dialog.isOkEnabled());
                        pressKey("space");
                        EXPECT_FALSE(dialog.isOkEnabled());

                        click(buttonOf(shown, "Select all"));
                        EXPECT_TRUE(dialog.isOkEnabled());
                        auto* base = dynamic_cast<wxSpinCtrl*>(controlAfter(shown, "Base ID (hex):"));
                        ASSERT_TRUE(base);
                        EXPECT_EQ(base->GetTextValue().Upper(), "0X0600") << "Shown in hexadecimal.";
                        focusWindow(base);
                        // Selecting the old text first makes the typed digits replace it. They are
                        // read as hexadecimal although no 0x is typed.
                        pressKey("ctrl+a");
                        typeText("610");
                        clickOk(shown);
                    });
    EXPECT_EQ(lowest, 0);
    ASSERT_EQ(frames.count(), 4);
    // Each frame gets base plus offset: 0x610 + 0 for the first and 0x610 + 3 = 0x613 for the
    // last.
    EXPECT_EQ(canIdOf(0), 0x610u);
    EXPECT_EQ(canIdOf(3), 0x613u);
    EXPECT_EQ(theUndoHistory->stepName(0), "Load CANX File");
}

TEST_F(ImportDialogs, ARuleAddedForAUnitResolvesEveryRowOfItAndIsSavedForTheNextImport)
{
    const wxString dbcPath = writeFile("car.dbc", carDbc);
    const wxString mapPath = tempPath("car.unitmap");
    // The answers are laid out before the dialog opens, because the file choice and the question
    // about saving come up while the import is still running.
    prompter.answers = {wxYES};
    prompter.files = {mapPath};
    int result = -2;
    withModalDialog([&] { result = importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportDbcDialog&>(shown);
                        eImportTree& tree = dialog.tree();
                        ASSERT_EQ(tree.inputs().size(), 3u);
                        for (const eImportTreeInput& row : tree.inputs())
                            EXPECT_TRUE(row.warnings[2]) << row.name << ": degC is no unit of the registry.";
                        // The rows are in order of name, with Oil as row 0 and the two Temp
                        // signals as rows 1 and 2. Equal names from different messages get a
                        // running number, so that the channels can be told apart.
                        EXPECT_EQ(tree.text(1, 1), "Temp-1");
                        EXPECT_EQ(tree.text(2, 1), "Temp-2");

                        // The first row of the first frame.
                        const int row = tree.childrenOf(tree.topNodes()[0])[0];
                        dialog.treeView()->Select(dialog.treeView()->itemOf(row));
                        // The rule dialog opens on top of the import dialog, so this second modal
                        // step is nested in the first and must end before the outer one goes on.
                        withModalDialog([&] { dialog.addUnit(); },
                                        [&](wxDialog& ruleShown) {
                                            auto& rule = dynamic_cast<eDbcEditRuleDialog&>(ruleShown);
                                            EXPECT_EQ(ruleShown.GetTitle(), "New unit mapping");
                                            // The rule dialog selects by position, so the unit is
                                            // first looked up by its name in the registry, which
                                            // yields the indices of its quantity and of the unit
                                            // within it.
                                            const eUnitRef celsius =
                                                theUnitRegistry->findUnitByXmlName(wxString::FromUTF8("°C"));
                                            rule.selectUnit(celsius.quantity, celsius.unit);
                                            clickOk(ruleShown);
                                        });
                        // One row was selected, but the rule belongs to the unit text degC, so the
                        // warning goes from all three rows, also from the one in the other frame.
                        for (const eImportTreeInput& input : tree.inputs())
                            EXPECT_FALSE(input.warnings[2]) << input.name;
                        EXPECT_EQ(tree.text(0, 3), wxString::FromUTF8("°C"));
                        // The selected row now has a known unit, so there is nothing left to add
                        // for it.
                        EXPECT_FALSE(dialog.isAddUnitEnabled());
                        dialog.selectAll(true);
                        clickOk(shown);
                    });
    EXPECT_EQ(result, 0);
    // The question comes because the rule map differs from its file. The prepared yes and the
    // prepared path then let it be written to mapPath.
    EXPECT_THAT(prompter.messages, testing::Contains("Unit mapping file has been changed.\nDo you want to save it?"));
    ASSERT_THAT(readFile(mapPath), HasSubstr("degC"));
    EXPECT_EQ(frames.count(), 2);
    EXPECT_EQ(theUndoHistory->stepName(0), "Load DBC File");

    // The next import starts with the saved rules.
    withModalDialog([&] { importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportDbcDialog&>(shown);
                        // No file was prepared for this second import: the path comes from what
                        // the program kept of the first one.
                        EXPECT_EQ(dialog.unitMap().path(), mapPath);
                        EXPECT_FALSE(dialog.tree().inputs()[0].warnings[2]);
                        shown.EndModal(wxID_CANCEL);
                    });
}

TEST_F(ImportDialogs, AFailedLoadOfARuleFileEmptiesTheFieldAndTheUnits)
{
    const wxString dbcPath = writeFile("car.dbc", carDbc);
    // The degree sign is spelled as its two UTF-8 bytes, and the literal ends right after them.
    // Otherwise the C that follows would be read as one more hexadecimal digit of the escape.
    const wxString good = writeFile("good.unitmap", std::string{"<?xml version=\"1.0\"?>\n<UnitMap><unit from=\"degC\" "
                                                                "to=\"\xC2\xB0"
                                                                "C\" caseSensitive=\"0\" scale=\"1\" "
                                                                "offset=\"0\"/></UnitMap>\n"});
    const wxString broken = writeFile("broken.unitmap", "<unitmap");
    // The two calls of loadUnitMap below take these in order: first the good file, then the one
    // whose XML breaks off.
    prompter.files = {good, broken};
    withModalDialog([&] { importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportDbcDialog&>(shown);
                        dialog.setWarningsOnly(true);
                        // Five nodes are two frame headings and three signals. A frame heading
                        // counts as a node as well, so the numbers below are higher than the
                        // number of rows that carry a warning.
                        EXPECT_EQ(dialog.tree().nodes().size(), 5u)
                            << "Two frames, and no rule for the unit of any row.";
                        dialog.loadUnitMap();
                        EXPECT_FALSE(dialog.tree().inputs()[0].warnings[2]);
                        EXPECT_EQ(dialog.tree().text(0, 3), wxString::FromUTF8("\u00B0C"));
                        EXPECT_EQ(dialog.unitMap().path(), good);
                        // The two signals named Temp keep the warning of their renamed channels; Oil goes.
                        ASSERT_EQ(dialog.tree().nodes().size(), 4u) << "The row that the rule resolved went.";
                        // The node after the first frame heading is its first child. It now shows
                        // input 1, the first Temp, because Oil, input 0, is filtered out.
                        EXPECT_EQ(dialog.tree().shownInputIndex(dialog.tree().topNodes()[0] + 1), 1u);
                        // A failed load does not fall back to the rules of the good file: path,
                        // unit texts and warnings return to the state without rules, and the
                        // filter shows all five nodes again.
                        dialog.loadUnitMap();
                        EXPECT_TRUE(dialog.unitMap().path().empty());
                        EXPECT_TRUE(dialog.tree().inputs()[0].warnings[2]) << "The rows show that the rules are gone.";
                        EXPECT_EQ(dialog.tree().text(0, 3), "");
                        EXPECT_EQ(dialog.tree().nodes().size(), 5u);
                        EXPECT_THAT(prompter.messages.back(), HasSubstr("broken.unitmap"));
                        shown.EndModal(wxID_CANCEL);
                    });
    EXPECT_EQ(frames.count(), 0);
}

TEST_F(ImportDialogs, TheRuleListShowsEditsDeletesAndClearsItsCopy)
{
    eUnitMap map;
    for (const char* from : {"a", "b", "c"})
        map.addRule({.from = from, .to = "", .caseSensitive = false, .scale = 0.5, .offset = -40});
    // The rules were added by hand, so the flag is cleared first. When it is seen set further
    // down, the deletion in the dialog has set it.
    map.clearModified();
    eDbcAllRulesDialog dialog{nullptr, map};
    EXPECT_EQ(dialog.GetTitle(), "Unit Mapping file: <untitled>");
    wxListCtrl* list = dialog.list();
    ASSERT_EQ(list->GetItemCount(), 3);
    // Scale and offset are shown with six decimals whatever was entered, and the case column is in
    // words.
    EXPECT_EQ(list->GetItemText(0, 3), "0.500000");
    EXPECT_EQ(list->GetItemText(0, 4), "-40.000000");
    EXPECT_EQ(list->GetItemText(0, 2), "no");
    // Edit and Delete wait for a rule to be chosen.
    EXPECT_FALSE(dialog.FindWindow(wxID_EDIT)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(wxID_DELETE)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(wxID_CLEAR)->IsEnabled());

    // Deleting the last row selects the new last one.
    selectListItem(list, 2, true);
    EXPECT_TRUE(dialog.FindWindow(wxID_EDIT)->IsEnabled());
    dialog.deleteSelectedRow();
    EXPECT_EQ(list->GetItemCount(), 2);
    // Row 2 is gone and two rows are left, so the selection moves to index 1 and Delete can be
    // used again at once.
    EXPECT_EQ(getSelectedListItem(list), 1);
    EXPECT_TRUE(dialog.unitMap.isModified());
    EXPECT_EQ(map.rules().size(), 3u) << "Only the copy changes.";

    dialog.clearRules();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(dialog.unitMap.rules().empty());
    // Clearing leaves an empty map that counts as unmodified, although the deletion before it had
    // set the flag.
    EXPECT_FALSE(dialog.unitMap.isModified());
    for (const int button : {wxID_EDIT, wxID_DELETE, wxID_CLEAR})
        EXPECT_FALSE(dialog.FindWindow(button)->IsEnabled()) << button;
    dialog.deleteSelectedRow(); // Nothing selected: nothing happens.
    dialog.Destroy();
}

TEST_F(ImportDialogs, ARuleDialogWantsAQuantityAndAUnitAndKeepsNineDecimals)
{
    eDbcEditRuleDialog dialog{nullptr, "Edit unit mapping"};
    // The target is written as a small v, so loading has to find the unit in spite of its case.
    // The scale 0.001 must come through the dialog's text field without being rounded away.
    dialog.loadRule({.from = "mV", .to = "v", .caseSensitive = true, .scale = 0.001, .offset = 0});
    EXPECT_TRUE(dialog.caseControl()->GetValue());
    eUnitMapRule stored;
    // Nothing is typed between loading and storing, so a difference between the two rules would
    // come from the dialog's own conversion to text and back.
    dialog.storeRule(stored);
    EXPECT_EQ(stored.from, "mV");
    EXPECT_EQ(stored.to, "V") << "The registry's spelling of the unit.";
    EXPECT_DOUBLE_EQ(stored.scale, 0.001);
    EXPECT_TRUE(stored.caseSensitive);
    EXPECT_TRUE(dialog.validate().empty());

    dialog.selectUnit(0, 0);
    // A valid pair is chosen first and then just the quantity is taken away, so the message can be
    // about nothing else. An empty string from validate means that the rule is complete.
    dialog.quantityChoice()->SetSelection(wxNOT_FOUND);
    EXPECT_EQ(dialog.validate(), "Please specify quantity.");
    dialog.Destroy();
}

// A CAN FD file whose signals lie beyond the 8 data bytes: one message for the file, its first lines and a count.
TEST_F(ImportDialogs, SignalsBeyondTheDataBytesAreListedInOneMessage)
{
    // The message announces 64 bytes, yet only bits 0 to 63 can be used. Far0 starts at 64 + 8 * 0
    // = 64, the first bit beyond them, and each further signal lies one byte higher.
    std::string text = "BO_ 256 Wide: 64 ECU\n SG_ Inside : 0|8@1+ (1,0) [0|0] \"\" X\n";
    for (int i = 0; i < 100; ++i)
        text += " SG_ Far" + std::to_string(i) + " : " + std::to_string(64 + 8 * i) + "|8@1+ (1,0) [0|0] \"\" X\n";
    const wxString dbcPath = writeFile("fd.dbc", text);
    withModalDialog([&] { importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportDbcDialog&>(shown);
                        EXPECT_EQ(dialog.tree().inputs().size(), 1u) << "Only the signal inside.";
                        shown.EndModal(wxID_CANCEL);
                    });
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The 0 switches off the escape character of wxSplit, so that a backslash in a message would
    // stay as it is.
    const wxArrayString lines = wxSplit(prompter.messages[0], '\n', 0);
    // Fifteen signals are named and one line counts the rest: 100 - 15 = 85.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "Signal 'Far0' of message 'Wide' was left out: 8 bits from bit 64 do not lie inside the 8 data "
                        "bytes.");
    EXPECT_EQ(lines[15], "... and 85 more.");
}

// What no channel can hold, beyond the data bytes or 64 bits wide, is named in the one message of the file and is not
// offered.
TEST_F(ImportDialogs, EverySignalThatIsLeftOutIsNamedInTheFilesOneMessage)
{
    // SIG_VALTYPE_ 1 marks a 32-bit float and 2 a 64-bit one. Double and Count are equally wide,
    // but each is refused with its own reason. Ratio can be held with limits, so it is offered and
    // still mentioned.
    const wxString dbcPath = writeFile("mixed.dbc", "BO_ 256 Mixed: 16 ECU\n"
                                                    " SG_ Inside : 0|8@1+ (0.5,0) [0|0] \"\" X\n"
                                                    " SG_ Beyond : 80|8@1+ (1,0) [0|0] \"\" X\n"
                                                    "BO_ 512 Wide: 8 ECU\n"
                                                    " SG_ Double : 0|64@1- (1,0) [0|0] \"\" X\n"
                                                    " SG_ Count : 0|64@1+ (1,0) [0|0] \"\" X\n"
                                                    " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" X\n"
                                                    "SIG_VALTYPE_ 512 Double : 2;\n"
                                                    "SIG_VALTYPE_ 512 Ratio : 1;\n");
    withModalDialog([&] { importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportDbcDialog&>(shown);
                        std::vector<std::string> offered;
                        for (size_t row = 0; row < dialog.tree().inputs().size(); ++row)
                            offered.push_back(dialog.tree().text(row, 0).utf8_string());
                        EXPECT_THAT(offered, testing::ElementsAre("Inside", "Ratio"));
                        shown.EndModal(wxID_CANCEL);
                    });
    // Within a message the signals are named in alphabetical order: Count comes before Double
    // although the file has them the other way round. The range given for Ratio is that of a
    // signed 32-bit number in thousandths, 2147483647 * 0.001.
    EXPECT_THAT(prompter.messages,
                testing::ElementsAre(
                    "Signal 'Beyond' of message 'Mixed' was left out: 8 bits from bit 80 do not lie inside the 8 data "
                    "bytes.\n"
                    "Signal 'Count' of message 'Wide' was left out: it has 64 bits, a channel at most 32.\n"
                    "Signal 'Double' of message 'Wide' was left out: it is a 64-bit floating-point number, which a "
                    "channel cannot hold.\n"
                    "Signal 'Ratio' of message 'Wide' is a floating-point number: its channel carries it only from "
                    "-2147483.647 to 2147483.647, in steps of 0.001."));
}

TEST_F(ImportDialogs, TheDbcDialogOpensAsWideAsItsNamesAndAsTheUserLastLeftIt)
{
    const wxString dbcPath = writeFile("long.dbc", "BO_ 1059 Global_Powertrain_Anti_Theft_Control_Module: 8 ECU\n"
                                                   " SG_ Global_PATS_Cntrl_Indicator_Request_State : 0|8@1+ (1,0) "
                                                   "[0|0] \"degC\" X\n"
                                                   " SG_ AC_Compressor_Request_From_Climate_Unit : 8|8@1+ (1,0) "
                                                   "[0|0] \"rpm\" X\n");
    // Filled while the first dialog is open and compared in the second, so it has to outlive both.
    wxSize left;
    withModalDialog([&] { importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportDbcDialog&>(shown);
                        eImportTreeView& view = *dialog.treeView();
                        for (unsigned column = 0; column < view.GetColumnCount(); ++column)
                        {
                            int widest = 0;
                            for (size_t row = 0; row < dialog.tree().inputs().size(); ++row)
                                widest = std::max(widest, view.GetTextExtent(dialog.tree().text(row, column)).x);
                            // Strictly wider than the longest text, because a cell also needs room
                            // around it. An equal width would cut the text off.
                            EXPECT_GT(view.GetColumn(column)->GetWidth(), widest) << "column " << column;
                        }
                        EXPECT_GE(view.GetClientSize().x, view.GetColumn(0)->GetWidth() + view.GetColumn(1)->GetWidth())
                            << "the names show without scrolling";
                        // Growing with the names has a limit: the whole window, frame included,
                        // must stay within the usable area of its display.
                        EXPECT_TRUE(wxDisplay{&dialog}.GetClientArea().Contains(dialog.GetScreenRect()));
                        // Made smaller than it opened, so the size found the second time cannot be
                        // the one worked out from the names. The events are processed before the
                        // size is read, so that the change has taken effect.
                        dialog.SetClientSize(dialog.GetClientSize() + wxSize{-40, -60});
                        processEvents();
                        left = dialog.GetClientSize();
                        // The dialog is left with Cancel, so its size is kept even when nothing
                        // was imported.
                        dialog.EndModal(wxID_CANCEL);
                    });
    withModalDialog([&] { importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        EXPECT_EQ(shown.GetClientSize(), left);
                        shown.EndModal(wxID_CANCEL);
                    });
}

// Grouped by frame, each frame is headed by the name that its received frame gets, and its own label when it has one.
TEST_F(ImportDialogs, TheCanxDialogNamesEachFrameThatItShows)
{
    // One case for each form of heading: engine has two frames, so the offset tells them apart;
    // temperatures adds its own label; gearbox has a single frame and needs no offset; the last
    // mob has no name, which leaves just its offset.
    const wxString path = writeFile("two.canx", R"(<?xml version="1.0" encoding="UTF-8"?>
<CANbuseXport><mob id="engine" canbusID="600">
  <frame offset="0"><channel id="rpm" type="u16-be"/></frame>
  <frame id="temperatures" offset="1"><channel id="rpm" type="u16-le"/></frame>
</mob><mob id="gearbox" canbusID="700"><frame offset="0"><channel id="gear" type="u8"/></frame></mob>
<mob canbusID="710"><frame offset="3"><channel id="clutch" type="u8"/></frame></mob></CANbuseXport>
)");
    withModalDialog([&] { loadCANXFile(path); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportCANXDialog&>(shown);
                        // The rows start out without frames, so the box is looked up by its label
                        // and ticked. Without that the top nodes would be channels and not the
                        // headings to be compared.
                        for (wxCheckBox* box : findWindows<wxCheckBox>(&shown))
                            if (box->GetLabelText() == "Show frames")
                                click(box);
                        EXPECT_THAT(frameHeadings(*dialog.treeView(), dialog.tree()),
                                    ElementsAre("engine+0", "engine+1: temperatures", "gearbox", "Frame at offset 3"));
                        click(shown.FindWindow(wxID_CANCEL));
                    });
}

// Each frame row gives the message's identifier as the frame lists write it, extended ones with eight digits.
TEST_F(ImportDialogs, TheDbcDialogHeadsEachFrameWithItsIdentifierAndName)
{
    // In a DBC file bit 31 of the number marks an extended identifier. 2566834709 is 0x98FECA15,
    // and without that bit it is 0x18FECA15; 1059 is 0x423 and stays a standard one.
    const wxString dbcPath = writeFile("ids.dbc", "BO_ 1059 Global_Powertrain_Anti_Theft_Control_Module: 8 ECU\n"
                                                  " SG_ Request : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                                  "BO_ 2566834709 Cabin: 8 ECU\n"
                                                  " SG_ Light : 0|8@1+ (1,0) [0|0] \"\" X\n");
    withModalDialog([&] { importDbcFile(dbcPath); },
                    [&](wxDialog& shown) {
                        auto& dialog = dynamic_cast<eImportDbcDialog&>(shown);
                        eImportTreeView& view = *dialog.treeView();
                        const std::vector<std::string> headings = frameHeadings(view, dialog.tree());
                        EXPECT_THAT(headings, ElementsAre("0x423: Global_Powertrain_Anti_Theft_Control_Module",
                                                          "0x18FECA15: Cabin"));
                        int widest = 0;
                        // Measured in bold, which is wider than the view's normal font, so the
                        // column must have room for a heading drawn that way.
                        const wxFont bold = view.GetFont().Bold();
                        view.GetTextExtent(wxString::FromUTF8(headings[0]), &widest, nullptr, nullptr, nullptr, &bold);
                        EXPECT_GT(view.GetColumn(0)->GetWidth(), widest) << "the heading shows whole";
                        shown.EndModal(wxID_CANCEL);
                    });
}

namespace
{
// Answers any dialog that would open with Cancel, before it shows, and counts it.
class eDialogCounter : public wxModalDialogHook
{
public:
    // Registers on construction, and the base class takes the hook out again on destruction. Its
    // scope is therefore the stretch in which no dialog can open.
    eDialogCounter() { Register(); }
    int opened = 0;

private:
    // A result other than wxID_NONE keeps the dialog from showing and becomes what ShowModal
    // returns. The comma counts first and then hands back Cancel.
    int Enter(wxDialog*) override { return ++opened, wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

// So many messages of so many signals, with names of ordinary length.
std::string manySignals(int messages, int signalsEach)
{
    std::string text;
    for (int m = 0; m < messages; ++m)
    {
        // The remainder keeps identifiers between 256 and 1791, within the 11 bits of a standard
        // one. Beyond 1536 messages they repeat, while the names stay distinct.
        text += "BO_ " + std::to_string(256 + m % 1536) + " Message_" + std::to_string(m) + ": 8 ECU\n";
        // Each signal takes one whole byte, so eight of them fill the data bytes; a ninth would
        // start at bit 64, outside of them.
        for (int s = 0; s < signalsEach; ++s)
            text += " SG_ Signal_" + std::to_string(m) + "_" + std::to_string(s) + " : " + std::to_string(8 * s) +
                    "|8@1+ (0.1,-40) [-40|215] \"degC\" GW\n";
    }
    return text;
}

// What the heap holds, in bytes.
size_t heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped outside the ordinary heap and counted apart, so both figures are
    // added. Without hblkhd a buffer of several megabytes could go unseen.
    return heap.uordblks + heap.hblkhd;
}
}

// The file is read, and its list built, on a thread of its own behind a progress: its Cancel opens no dialog and
// tells nothing more, and without it the dialog opens with the file's rows.
// A file that cannot be read, or that has nothing to choose from, says why in one message and opens no list,
// through the program's own import of each kind; the project stays as it was.
TEST_F(ImportDialogs, ABadFileSaysWhyInOneMessageAndOpensNoList)
{
    ASSERT_EQ(frames.count(), 0);
    // One character more than the 30 that a name may have.
    const std::string longName(31, 'n');
    const auto nothingIn = [](const char* name) {
        return "The file '" + std::string{name} + "' holds no CAN channels to import.";
    };
    const struct
    {
        wxString path;
        // Both imports take a path and return an int, so one loop can drive either format through
        // the same function type.
        std::function<int(const wxString&)> import;
        std::string message;
    } files[] = {
        {writeFile("empty.canx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CANbuseXport></CANbuseXport>\n"),
         loadCANXFile, nothingIn("empty.canx")},
        {writeFile("nothing.canx", R"(<?xml version="1.0"?><CANbuseXport><mob id="m" canbusID="600"/></CANbuseXport>)"),
         loadCANXFile, nothingIn("nothing.canx")},
        {writeFile("cut.canx", "<CANbuseXport><mob>"), loadCANXFile,
         "CANX '" + tempPath("cut.canx").utf8_string() + "' load failure.\nCheck XML syntax."},
        {writeFile("other.canx", "<?xml version=\"1.0\"?><other/>"), loadCANXFile,
         "File '" + tempPath("other.canx").utf8_string() + "' is not valid CANX File."},
        {writeFile("long.canx",
                   "<?xml version=\"1.0\"?><CANbuseXport><mob id=\"m\" canbusID=\"100\"><frame><channel id=\"" +
                       longName + "\"/></frame></mob></CANbuseXport>"),
         loadCANXFile, "Name '" + longName + "' too long. Max 30 characters."},
        {tempPath("missing.canx"), loadCANXFile,
         "CANX '" + tempPath("missing.canx").utf8_string() + "' load failure.\nCheck XML syntax."},
        {tempPath("missing.dbc"), importDbcFile, "Failed to open file '" + tempPath("missing.dbc").utf8_string() + "'"},
        {writeFile("noise.dbc", std::string(4096, '\x9c')), importDbcFile, nothingIn("noise.dbc")},
        {writeFile("empty.dbc", "VERSION \"\"\n\nBU_: ECU\n"), importDbcFile, nothingIn("empty.dbc")},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.path.utf8_string());
        prompter.messages.clear();
        // Made afresh for each file, so a dialog opened by one file is not counted against the
        // next. If one did open, it would be cancelled instead of holding up the test.
        eDialogCounter dialogs;
        EXPECT_EQ(file.import(file.path), -1);
        EXPECT_EQ(dialogs.opened, 0);
        // Asserted before the message is read: with none, indexing would go past the end, and with
        // two, the user would be told twice.
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_THAT(prompter.messages[0], HasSubstr(file.message));
        EXPECT_EQ(theUndoHistory->count(), 0);
        EXPECT_EQ(frames.count(), 0);
    }
}

TEST_F(ImportDialogs, TheFileIsReadBehindAProgressWithCancel)
{
    // With no quiet time even the five-channel file, which is read in an instant, goes through its
    // progress. The value is global, so the guard below restores it however the test ends.
    workQuietSeconds = 0;
    const eScopeExit quiet{[] { workQuietSeconds = 0.2; }};
    const struct
    {
        wxString path;
        std::function<int(const wxString&)> import;
        std::string title;
        // 100 messages with 8 signals each make 800 rows; the CANX text above has 5 channels.
        size_t rows;
    } files[] = {
        {writeFile("car.dbc", manySignals(100, 8)), importDbcFile,
         "Import DBC file: " + tempPath("car.dbc").utf8_string(), 800},
        {writeFile("engine.canx", engineCanx), loadCANXFile, "Import CANX file: engine.canx", 5},
    };
    for (const auto& file : files)
    {
        prompter.progressTitles.clear();
        // Returning false is the user's Cancel, given at the first report of progress.
        prompter.onProgress = [](int, int) { return false; };
        {
            // The inner block ends the hook before the second import, whose dialog has to open for
            // real.
            eDialogCounter dialogs;
            EXPECT_EQ(file.import(file.path), -1);
            EXPECT_EQ(dialogs.opened, 0);
        }
        EXPECT_THAT(prompter.progressTitles, ElementsAre(file.title));
        EXPECT_THAT(prompter.messages, testing::IsEmpty());

        prompter.onProgress = {};
        withModalDialog([&] { file.import(file.path); },
                        [&](wxDialog& shown) {
                            // The pointer cast gives null for the other kind of dialog, so it
                            // picks the type here, and the reference cast then fetches that
                            // dialog's tree.
                            eImportTree& tree = dynamic_cast<eImportDbcDialog*>(&shown)
                                                    ? dynamic_cast<eImportDbcDialog&>(shown).tree()
                                                    : dynamic_cast<eImportCANXDialog&>(shown).tree();
                            EXPECT_EQ(tree.inputs().size(), file.rows);
                            shown.EndModal(wxID_CANCEL);
                        });
        // The titles were not cleared between the two runs: one belongs to the cancelled import
        // and one to the completed import.
        EXPECT_EQ(prompter.progressTitles.size(), 2u);
    }
}

// A name of ten million characters is cut, and the user told; the dialog's list and its file's messages take a small
// multiple of the file, whether a file is one long name or many short ones.
TEST_F(ImportDialogs, TheDbcDialogTakesASmallMultipleOfItsFileAndSaysWhatItCut)
{
    const std::string longName(10'000'000, 'N');
    const struct
    {
        std::string text;
        // The limit is relative to the file's size. Many short names are allowed more than one
        // long one, as each row has a cost of its own besides its text.
        size_t mostTimesTheFile;
    } files[] = {
        {"BO_ 256 " + longName + ": 8 ECU\n SG_ Speed : 0|8@1+ (1,0) [0|0] \"km/h\" X\n", 3},
        {manySignals(6000, 8), 9},
    };
    for (const auto& file : files)
    {
        const wxString path = writeFile("big.dbc", file.text);
        // Taken once the text and the file exist, so the test's own copy is not charged to the
        // dialog.
        const size_t before = heapInUse();
        withModalDialog([&] { importDbcFile(path); },
                        [&](wxDialog& shown) {
                            // Read while the dialog is open, so it counts what the dialog keeps
                            // and not what was freed again after reading.
                            const size_t taken = heapInUse() - before;
                            EXPECT_LE(taken, file.mostTimesTheFile * file.text.size())
                                << taken / file.text.size() << " times the file";
                            shown.EndModal(wxID_CANCEL);
                        });
    }
    ASSERT_FALSE(prompter.messages.empty());
    // The messages of both files are kept together, and the first one belongs to the long name.
    // The text quotes only 32 characters of it, so the message itself stays short as well.
    EXPECT_EQ(prompter.messages.front(), "The name of message '" + std::string(32, 'N') +
                                             "...' has 10000000 characters: it was cut to its first 255.");
}
