/*
 * Checks the memory report and the firmware memory map, both as plain rows and columns and as the
 * windows that show them. The row functions read the shared model, so tests change a value there,
 * ask for the rows again and compare. The window tests switch views, measure columns against their
 * texts and compare pictures of the screen. Map windows are created with new and end with
 * Destroy().
 */
#include "UI/DevTools/MemoryDump.h"
#include "UI/DevTools/MemoryReport.h"
#include "UI/wx/Theme.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"
#include "Support/Windows/WindowTest.h"

#include <wx/listctrl.h>
#include <wx/toolbar.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

using DeveloperWindows = eWindowed<eModelTest>;

// Gives the first row of that name, or null. The pointer leads into the vector passed in, so it
// holds only while that vector lives unchanged.
const eMemoryReportRow* findRow(const std::vector<eMemoryReportRow>& rows, const wxString& name)
{
    const auto found = std::ranges::find(rows, name, &eMemoryReportRow::name);
    return found == rows.end() ? nullptr : &*found;
}

// Reads the number before the first space: "1234 B" gives 1234. A text that does not start with a
// number leaves the -1.
long bytesOf(const wxString& text)
{
    long bytes = -1;
    text.BeforeFirst(' ').ToLong(&bytes);
    return bytes;
}

TEST_F(DeveloperWindows, TheMemoryReportCountsElementsAndTheBufferTheyFill)
{
    std::vector<eMemoryReportRow> rows = memoryReportRows(false);
    EXPECT_EQ(rows.front().name, "ELEMENTS:");
    EXPECT_TRUE(rows.front().heading);
    int enabled = 0;
    // Each enabled kind adds one to the number of rows expected below.
    for (int i = 0; i < theAdapterRegistry->kindCount(); ++i)
        enabled += theAdapterRegistry->kind(i).isEnabled();
    const eMemoryReportRow* buffer = findRow(rows, "Universal buffer");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->maxCount, wxString::Format("%i B", theMemoryMap->uberBufferQuota));
    // Kept as a number now, to compare with the fill after an element is added.
    const long before = bytesOf(buffer->count);
    EXPECT_GT(before, 0);
    // ELEMENTS:, the kinds, the dashes, the enumeration items, a gap, BUFFERS:, the buffer.
    const bool enumerations = theAdapterRegistry->kind(2).isEnabled();
    // With 10 enabled kinds, the enumerations among them, that is 10 + 5 + 1 = 16 rows.
    EXPECT_EQ(rows.size(), size_t(enabled + 5 + (enumerations ? 1 : 0)));

    ASSERT_TRUE(addNumber("n_report"));
    const std::vector<eMemoryReportRow> after = memoryReportRows(false);
    ASSERT_EQ(after.size(), rows.size());
    int raised = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        long was = 0;
        long now = 0;
        // A count that rose by one adds 1, an unchanged one 0 and any other change 100, so a sum
        // of 1 means that a single row rose by one and the others stayed. Rows with a limit, or
        // without a plain number, are left out.
        if (rows[i].maxCount == "-" && rows[i].count.ToLong(&was) && after[i].count.ToLong(&now))
            raised += now == was + 1 ? 1 : now == was ? 0 : 100;
    }
    EXPECT_EQ(raised, 1);
    EXPECT_GT(bytesOf(findRow(after, "Universal buffer")->count), before);
    // The row that counted the number names the kinds of element that it counts.
    const eMemoryReportRow* blocks = findRow(after, "Table, Number, Logical Function");
    ASSERT_NE(blocks, nullptr);
    EXPECT_NE(blocks->count, findRow(rows, "Table, Number, Logical Function")->count);
}

TEST_F(DeveloperWindows, TheMemoryReportDialogStripesItsRows)
{
    eMemoryReportDialog dialog(nullptr);
    wxListCtrl* list = dialog.list();
    EXPECT_EQ(list->GetColumnCount(), 3);
    ASSERT_GT(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(0), "ELEMENTS:");
    // Under the dark theme the stripe is the theme's, with its text: no light rows with black text.
    const wxColour stripe = list->GetItemBackgroundColour(0);
    EXPECT_EQ(stripe, themeColour(eThemeColour::stripe));
    // The stripes alternate: row 0 has one, heading or not, and row 1 does not.
    EXPECT_NE(list->GetItemBackgroundColour(1), stripe);
    EXPECT_GT(contrastRatio(stripe, list->GetItemTextColour(0)), 4.5);
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1), "Universal buffer");
}

TEST_F(DeveloperWindows, TheMemoryMapHasThirteenColumnsForTablesAndElevenElsewhere)
{
    for (const eMemoryDumpView view :
         {eMemoryDumpView::variables, eMemoryDumpView::structures, eMemoryDumpView::channels})
        EXPECT_EQ(memoryDumpColumns(view).size(), 11U);
    EXPECT_EQ(memoryDumpColumns(eMemoryDumpView::tables).size(), 13U);
    // A width of 0 hides the column but keeps its place, so the cells after it have the same index
    // as in the other eleven-column views.
    EXPECT_EQ(memoryDumpColumns(eMemoryDumpView::structures)[4].width, 0);

    EXPECT_EQ(memoryDumpRows(eMemoryDumpView::variables).size(), theMemoryMap->variables.size());
    EXPECT_EQ(memoryDumpRows(eMemoryDumpView::tables).size(), theMemoryMap->tables.size());
    EXPECT_EQ(memoryDumpRows(eMemoryDumpView::channels).size(), theLogMap->channels.size());
    size_t structureRows = 0;
    for (const std::unique_ptr<eStructDef>& structure : theMemoryMap->structures)
        structureRows += 1 + structure->fields.size();
    EXPECT_EQ(memoryDumpRows(eMemoryDumpView::structures).size(), structureRows);
}

TEST_F(DeveloperWindows, DividersAreWholeUnlessTheyHaveAFraction)
{
    EXPECT_EQ(dividerText(1.0), "1");
    // A fraction is written with two decimals, even where one would do.
    EXPECT_EQ(dividerText(0.1), "0.10");
    EXPECT_EQ(dividerText(1000), "1000");
}

TEST_F(DeveloperWindows, AnEditedVariableShowsItsNewValue)
{
    eMapVariable& variable = variableAt("engine/cylindersCount");
    // Builds the rows anew on each call, so it sees the value just set. The row has to match in
    // both id and offset; without a match the result is empty.
    const auto rowOf = [&] {
        for (const eMemoryDumpRow& row : memoryDumpRows(eMemoryDumpView::variables))
            if (row.cells[0] == variable.id && row.cells[4] == wxString::Format("%d", variable.offset))
                return row.cells;
        return std::vector<wxString>{};
    };
    variable.setRawValue(theMemoryMap->workingImage.data(), 6);
    // Stops the test if the row was not found, before its cells are indexed.
    ASSERT_EQ(rowOf().size(), 11U);
    EXPECT_EQ(rowOf()[6], "6");
    // A second value shows that the cell follows the working image and did not just happen to hold
    // 6.
    variable.setRawValue(theMemoryMap->workingImage.data(), 8);
    EXPECT_EQ(rowOf()[6], "8");
    EXPECT_EQ(rowOf()[7], wxString::Format("%.2f", variable.getScaledValue(theMemoryMap->workingImage.data())));
}

TEST_F(DeveloperWindows, TheMemoryMapWindowSwitchesViewsAndBuildsWithoutAsking)
{
    int builds = 0;
    // The callback stands in for the build and counts how often the window asks for one.
    auto* window = new eMemoryDumpWindow(nullptr, [&] { ++builds; });
    EXPECT_EQ(window->GetTitle(), "Firmware memory map");
    EXPECT_EQ(window->list()->GetColumnCount(), 11);
    // The window opens on the variables.
    EXPECT_EQ(window->list()->GetItemCount(), long(theMemoryMap->variables.size()));

    window->showView(eMemoryDumpView::tables);
    EXPECT_EQ(window->list()->GetColumnCount(), 13);
    window->showView(eMemoryDumpView::channels);
    EXPECT_EQ(window->list()->GetColumnCount(), 11);
    EXPECT_EQ(window->list()->GetItemCount(), long(theLogMap->channels.size()));

    // The tool's event goes straight to the window's handler, without a click on the toolbar.
    wxCommandEvent build(wxEVT_TOOL, eMemoryDumpWindow::idBuild);
    window->GetEventHandler()->ProcessEvent(build);
    EXPECT_EQ(builds, 1);
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());

    // Another version asks first, and Cancel builds nothing.
    theMemoryMap->configurationVersion = 89;
    prompter.answers.push_back(wxCANCEL);
    window->GetEventHandler()->ProcessEvent(build);
    // Still the one build from before the version changed.
    EXPECT_EQ(builds, 1);
    EXPECT_THAT(
        prompter.takeMessages(),
        ElementsAre("Do you want to generate the symbols for version 89?\nThe VERSION of the Client is now 90."));
    window->Destroy();
}

TEST_F(DeveloperWindows, EveryColumnHoldsItsWidestText)
{
    // The build callback is left empty, as nothing here starts a build.
    auto* window = new eMemoryDumpWindow(nullptr, {});
    wxListCtrl* list = window->list();
    for (const eMemoryDumpView view :
         {eMemoryDumpView::variables, eMemoryDumpView::tables, eMemoryDumpView::structures, eMemoryDumpView::channels})
    {
        window->showView(view);
        for (const eMemoryDumpRow& row : memoryDumpRows(view))
            for (int column = 0; column < list->GetColumnCount(); ++column)
            {
                // The cells are indexed by column, hidden ones included, so a row needs as many
                // cells as the list has columns.
                const wxString& text = row.cells[size_t(column)];
                const int width = list->GetColumnWidth(column);
                // A hidden column may be narrower than its text. The assertion ends the test at
                // the first column that is too narrow, instead of reporting it for row after row.
                ASSERT_TRUE(width == 0 || width >= list->GetTextExtent(text).x)
                    << "view " << int(view) << ", column " << column << ": " << text;
            }
    }
    window->Destroy();
}

// The memory map's list as the screen shows it once the paints that were asked for are done.
wxImage listPicture(const eMemoryDumpWindow& window)
{
    // Some wait for the next screen frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        // A little over one frame at 60 Hz, which lasts 16.7 ms; the three rounds wait about 50
        // ms.
        wxMilliSleep(17);
        processEvents();
    }
    return screenPicture(window.list()->GetScreenRect());
}

// A switch repaints all that it changes: what it leaves on the screen is what the list shows when painted whole.
TEST_F(DeveloperWindows, AViewSwitchedToShowsNoTextOfTheViewBefore)
{
    const eMemoryDumpView views[] = {eMemoryDumpView::variables, eMemoryDumpView::tables, eMemoryDumpView::structures,
                                     eMemoryDumpView::channels};
    // In the first row of the variables.
    const auto numeric = std::ranges::find_if(theMemoryMap->variables, [](const eMapVariable& variable) {
        return variable.storage == eStorageType::u8 || variable.storage == eStorageType::u16;
    });
    // The value changed below has to be in the first row, where the picture shows it. This also
    // makes sure that the search found a variable before the iterator is used.
    ASSERT_EQ(numeric, theMemoryMap->variables.begin());
    uint8_t* image = theMemoryMap->workingImage.data();
    auto* window = new eMemoryDumpWindow(nullptr, {});
    showAndActivate(window);
    // From each view to each other, headings, widths and the numbers of rows and columns changing; and to the same
    // view again after a value changed.
    for (const eMemoryDumpView from : views)
        for (const eMemoryDumpView to : views)
        {
            SCOPED_TRACE(testing::Message() << "from view " << int(from) << " to " << int(to));
            window->showView(from);
            // Lets the first view be painted, so that there is something on the screen for the
            // switch to leave behind.
            processEvents();
            // Without a new value, the same view again would have nothing to repaint and the
            // comparison would prove little.
            if (from == to)
                numeric->setRawValue(image, numeric->getRawValue(image) + 1);
            window->showView(to);
            // Has to be taken before waitUntilPainted: a list painted whole by then would hide
            // what the switch left behind.
            const wxImage shown = listPicture(*window);
            waitUntilPainted(window->list());
            const wxImage whole = listPicture(*window);
            // The loop below reads both pictures up to the size of the first, so a smaller second
            // one would be read past its end.
            ASSERT_EQ(shown.GetSize(), whole.GetSize());
            size_t differing = 0;
            // wxImage keeps three bytes a pixel, so 100 by 50 pixels make 15000 comparisons.
            for (size_t byte = 0; byte < size_t(shown.GetWidth()) * size_t(shown.GetHeight()) * 3; ++byte)
                differing += shown.GetData()[byte] != whole.GetData()[byte];
            EXPECT_EQ(differing, 0U);
        }
    window->Destroy();
}

TEST_F(DeveloperWindows, TheMemoryMapOpensAsWideAsItsColumns)
{
    auto* window = new eMemoryDumpWindow(nullptr, {});
    showAndActivate(window);
    int columns = 0;
    for (int column = 0; column < window->list()->GetColumnCount(); ++column)
        columns += window->list()->GetColumnWidth(column);
    // The client area holds the sum of the column widths, so the list opens with no need to scroll
    // sideways.
    EXPECT_GE(window->list()->GetClientSize().x, columns);
    window->Destroy();
}

} // namespace
