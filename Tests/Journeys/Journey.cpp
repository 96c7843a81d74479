#include "Journeys/Journey.h"

#include "Model/Channels/LogFrequency.h"
#include "Platform/Clock.h"
#include "Support/Windows/Display.h"
#include "UI/Graphs/GraphStyle.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <ranges>
#include <regex>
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
    while (top < row.height && std::ranges::none_of(std::views::iota(0, scaleWidth),
                                                    [&](int x) { return isColour(x, top, graphStyle::background); }))
        ++top;

    std::optional<int> newestTop;
    int lowest = -1;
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
    return lowest - *newestTop > row.height / 4;
}

void eJourney::waitFor(const std::string& what, const std::function<bool()>& condition, double seconds)
{
    if (holdsWithin(seconds, condition))
        return;
    // What the screen showed, for whoever looks into it: VELLIX_TEST_SCREENSHOTS names a folder for the pictures.
    if (const char* folder = std::getenv("VELLIX_TEST_SCREENSHOTS"))
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const wxString name = wxString::Format("%s.%s.png", test->test_suite_name(), test->name());
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        screenPicture({0, 0, 1920, 1080})
            .SaveFile(wxFileName{wxString::FromUTF8(folder), name}.GetFullPath(), wxBITMAP_TYPE_PNG);
    }
    throw std::runtime_error{"Waited in vain for " + what};
}

bool eJourney::holdsWithin(double seconds, const std::function<bool()>& condition)
{
    for (const uint64_t start = getPerfCounter(); !condition(); wxMilliSleep(10))
    {
        if (getElapsedSeconds(start) > seconds)
            return false;
    }
    return true;
}

std::string eJourney::activeWindowTitle() const
{
    const wxString answer = tempPath("title");
    eChildProcess{{"xdotool", "getactivewindow", "getwindowname"}, answer.utf8_string()}.wait();
    return readFile(answer);
}

bool eJourney::isActiveWindow(const std::string& title) const
{
    return std::regex_search(activeWindowTitle(), std::regex{title, std::regex::multiline});
}

void eJourney::waitForWindow(const std::string& title) const
{
    waitFor("the window " + title, [&] { return isActiveWindow(title); });
}

void eJourney::clickUntilDialog(wxPoint tool, const std::string& title) const
{
    waitFor("the dialog " + title, [&] {
        if (isActiveWindow(mainWindow))
            clickOn(tool);
        return isActiveWindow(title);
    });
}

void eJourney::press(std::vector<std::string> keys)
{
    keys.insert(keys.begin(), "key");
    xdotool(keys);
}

void eJourney::type(const wxString& text)
{
    xdotool({"type", "--", text.utf8_string()});
}

void eJourney::clickOn(wxPoint point, int button)
{
    xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", std::to_string(button)});
}

wxPoint eJourney::pointInWindow(wxPoint offset) const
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
    const int x = offset.x >= 0 ? values["X"] + offset.x : values["X"] + values["WIDTH"] + offset.x;
    const int y = offset.y >= 0 ? values["Y"] + offset.y : values["Y"] + values["HEIGHT"] + offset.y;
    return {x, y};
}

void eJourney::clickUntilClosed(const std::string& title, wxPoint offset, double seconds) const
{
    constexpr double answerSeconds = 2;
    const auto closed = [&] { return !isActiveWindow(title); };
    waitFor(
        "the end of " + title,
        [&] {
            if (closed())
                return true;
            clickInWindow(offset);
            return holdsWithin(answerSeconds, closed);
        },
        seconds);
}

void eJourney::saveAs(const std::string& dialogTitle, const wxString& path)
{
    waitForWindow(dialogTitle);
    press({"ctrl+a"});
    type(path);
    // The dialog ignores the key until it has read the folder.
    waitFor("the end of " + dialogTitle, [&] {
        const bool open = isActiveWindow(dialogTitle);
        if (open)
            press({"alt+s"});
        return !open;
    });
    waitFor(path.utf8_string(), [&] { return wxFileExists(path); });
    waitForWindow(mainWindow);
}

void eJourney::openFile(const std::string& dialogTitle, const wxString& path)
{
    waitForWindow(dialogTitle);
    // The location field takes a whole path.
    press({"ctrl+l"});
    type(path);
    waitFor("the end of " + dialogTitle, [&] {
        const bool open = isActiveWindow(dialogTitle);
        if (open)
            press({"Return"});
        return !open;
    });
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
