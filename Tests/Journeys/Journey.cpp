/*
 * Runs the built program as a child process and judges it by what can be seen from outside: exact
 * pixel colours on the screen, window geometry from xdotool, its output file and the frame counter
 * of the simulated unit. start() has to come before quit(), which waits for the process that
 * start() created and reads the output file named there.
 */
#include "Journeys/Journey.h"

#include "Model/Channels/LogFrequency.h"
#include "Support/Windows/Display.h"
#include "UI/Graphs/GraphStyle.h"

#include <wx/image.h>

#include <map>
#include <ranges>
#include <sstream>

eRgb colourAt(wxPoint point)
{
    const wxImage picture = screenPicture({point, wxSize{1, 1}});
    return {picture.GetRed(0, 0), picture.GetGreen(0, 0), picture.GetBlue(0, 0)};
}

std::optional<bool> curveEndsHigh(const wxRect& row, eRgb colour)
{
    const wxImage picture = screenPicture(row);
    const auto isColour = [&picture](int x, int y, eRgb wanted) {
        return eRgb{picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)} == wanted;
    };
    constexpr int scaleWidth = 50;
    int top = 0;
    // Skips the legend: a pixel row counts once one of its 50 leftmost pixels has exactly the
    // background colour. If none does, top ends at the row's height, nothing is scanned and the
    // answer is none.
    while (top < row.height && std::ranges::none_of(std::views::iota(0, scaleWidth),
                                                    [&](int x) { return isColour(x, top, graphStyle::background); }))
        ++top;

    std::optional<int> newestTop;
    int lowest = -1;
    // From right to left and top down, so the first hit is the highest pixel of the newest visible
    // column, and value_or keeps it.
    for (int x = row.width - 1; x >= 0; --x)
    {
        for (int y = top; y < row.height; ++y)
        {
            if (isColour(x, y, colour))
            {
                newestTop = newestTop.value_or(y);
                lowest = std::max(lowest, y);
            }
        }
    }
    if (!newestTop)
        return std::nullopt;
    // Screen y grows downwards. In a row 172 high the limit is 43: a lowest pixel at 150 and a
    // newest at 100 differ by 50, which gives true.
    return lowest - *newestTop > row.height / 4;
}

void eJourney::clickUntilDialog(wxPoint tool, const std::string& title) const
{
    waitFor("the dialog " + title, [&] {
        if (isActiveWindow(mainWindow))
            clickOn(tool);
        return isActiveWindow(title);
    });
}

wxPoint eJourney::pointInActiveWindow(wxPoint offset) const
{
    const wxString answer = tempPath("geometry");
    eChildProcess{{"xdotool", "getactivewindow", "getwindowgeometry", "--shell"}, answer.utf8_string()}.wait();
    std::istringstream lines{readFile(answer)};
    std::map<std::string, int> values;
    for (std::string line; std::getline(lines, line);)
    {
        if (const size_t equals = line.find('='); equals != std::string::npos)
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    // A negative offset counts from the far edge: -10 in a window 800 wide at X 100 gives 890.
    return {values["X"] + (offset.x >= 0 ? offset.x : values["WIDTH"] + offset.x),
            values["Y"] + (offset.y >= 0 ? offset.y : values["HEIGHT"] + offset.y)};
}

void eJourney::start()
{
    program.emplace(std::vector{builtProgram("vellix")}, tempPath("output").utf8_string());
    waitForWindow(mainWindow);
}

void eJourney::quit()
{
    press({"alt+x"});
    waitForWindow("^Halvorn VELLIX Client$");
    press({"alt+y"});
    EXPECT_EQ(program->wait(), 0);
    EXPECT_EQ(readFile(tempPath("output")), "");
}

void eJourney::letEngineRun()
{
    const uint64_t last = bus.unit()->framesSent() + 2 * framesPerSecond;
    waitFor("log frames", [&] { return bus.unit()->framesSent() >= last; });
}
