#include "UI/wx/DistinctNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One unit a character, so that the room reads as a number of characters.
int characters(const wxString& text)
{
    return static_cast<int>(text.length());
}

const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");

wxString shortened(const wxString& name, const std::vector<wxString>& rows, int room)
{
    return shortenDistinctly(name, rows, room, characters);
}
} // namespace

TEST(DistinctNames, RowsThatShareABeginningKeepWhatTellsThemApart)
{
    const std::vector<wxString> cylinders = {"Misfire detection Cylinder 1", "Misfire detection Cylinder 2",
                                             "Misfire detection Cylinder 12"};
    struct eCase
    {
        wxString name;
        int room;
        wxString shown;
    };
    const eCase cases[] = {
        // It fits: as it is.
        {cylinders[0], 40, cylinders[0]},
        // The number keeps the word that it counts.
        {cylinders[0], 20, "Misfire d" + ellipsis + "Cylinder 1"},
        {cylinders[2], 20, "Misfire" + ellipsis + "Cylinder 12"},
        // Too narrow for that: the number alone, after as much of the beginning as fits.
        {cylinders[1], 10, "Misfire" + ellipsis + "2"},
        // Narrower still: the end.
        {cylinders[2], 3, ellipsis + "12"},
    };
    for (const eCase& test : cases)
    {
        const wxString shown = shortened(test.name, cylinders, test.room);
        EXPECT_EQ(shown, test.shown) << test.name << " in " << test.room;
        EXPECT_LE(characters(shown), test.room) << test.name;
    }
}

TEST(DistinctNames, TheWordWhereNamesPartIsKept)
{
    const std::vector<wxString> trigger = {"Primary Pulse width", "Primary Tooth count", "Primary Revolution time"};
    EXPECT_EQ(shortened(trigger[0], trigger, 14), "Pr" + ellipsis + "Pulse width");
    // Too narrow for a letter of the beginning besides: the word where they part comes first.
    EXPECT_EQ(shortened(trigger[2], trigger, 14), ellipsis + "Revolution t" + ellipsis);
    const std::vector<wxString> elements = {"Global_PATS_enable", "Global_PATS_key"};
    EXPECT_EQ(shortened(elements[0], elements, 12), "Globa" + ellipsis + "enable");
    // Every shortened row differs from the others.
    for (int room = 4; room < 20; ++room)
        EXPECT_NE(shortened(trigger[0], trigger, room), shortened(trigger[1], trigger, room)) << room;
}

TEST(DistinctNames, ANameLikeNoOtherIsCutAtItsEnd)
{
    const std::vector<wxString> rows = {"Engine speed", "Coolant temperature"};
    EXPECT_EQ(shortened(rows[1], rows, 10), "Coolant t" + ellipsis);
    // Not after a space.
    EXPECT_EQ(shortened(rows[1], rows, 9), "Coolant" + ellipsis);
    EXPECT_EQ(shortened(rows[1], rows, 0), ellipsis);
    EXPECT_EQ(shortened({}, rows, 0), wxString{});
}
