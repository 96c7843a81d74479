/*
 * Draws a round gauge for one log channel in a pane with a caption. refreshLiveValues collects the
 * value at the log cursor and the channel's limits, and setValues stores them and asks for a
 * repaint. The paint handler then calls render, which layers artwork, alarm band, scale, number
 * and needle. Positions on the dial are fractions from 0 to 1, made by fractionOf and turned into
 * angles by degreesAt, so scale, band and needle agree.
 */
#include "UI/Tables/Gauge.h"

#include "Common/ClientSettings.h"
#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Paths.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Tables/GLContext.h"
#include "UI/Tables/GLContextSlot.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <numbers>

namespace
{
struct eGaugeSize
{
    int pixels;
    const char* command;
};

// In the order of the setting "gaugesSize".
constexpr eGaugeSize gaugeSizes[] = {{128, "Make gauge small"}, {198, "Make gauge medium"}, {256, "Make gauge big"}};
// The menu's ids count up from here in the order of gaugeSizes, so an id less this number is the
// index: 8256 is the medium size.
constexpr int firstSizeCommand = 8255;
constexpr int styleCount = 3;
constexpr int artPixels = 256;

constexpr float sweepDegrees = 270;
constexpr float dialRadius = 0.83F;
constexpr float scaleRadius = 0.72F;
constexpr float tickLength = 0.08F;
constexpr float numberRadius = 0.5F;
constexpr int maxTicks = 50;
constexpr int maxNumbers = 8;

// Clockwise from straight up.
float degreesAt(float fraction)
{
    // Fraction 0 gives -135 degrees, 0.5 gives 0 and 1 gives 135, which leaves the open quarter at
    // the bottom.
    return (fraction - 0.5F) * sweepDegrees;
}

eVector3 pointAt(float fraction, float radius)
{
    const float angle = degreesAt(fraction) * std::numbers::pi_v<float> / 180;
    // Sine goes to x and cosine to y because the angle starts at straight up: fraction 1 lies at
    // the lower right.
    return {radius * std::sin(angle), radius * std::cos(angle), 0};
}

void drawArt(eGLContext& context, const wxString& fileName)
{
    const int style = theSettings->getSettingValue(eSetting::gaugesStyle);
    // A style outside 1 to 3 falls back to 1. The path is also the texture's name, so another
    // style loads its own art, and a file that cannot be loaded draws nothing.
    const wxString path = joinPath(
        resourcePath("Gauges"), wxString::Format("GAUGE%d", style >= 1 && style <= styleCount ? style : 1), fileName);
    const auto load = [&] {
        const wxBitmapBundle art = wxBitmapBundle::FromSVGFile(path, {artPixels, artPixels});
        return art.IsOk() ? art.GetBitmap({artPixels, artPixels}).ConvertToImage() : wxImage{};
    };
    // The quad is tinted by the current colour; white leaves the art as it is.
    glColor3f(1, 1, 1);
    eGLContext::drawTexturedQuad(context.getTexture(path, load), -dialRadius, -dialRadius, dialRadius, dialRadius);
}

void sizePane(wxWindow& pane, const eGaugeSize& size)
{
    // The caption's height comes on top, so that the dial below it has a square area.
    pane.SetSize(size.pixels, size.pixels + eContainerPane::captionHeight());
}
} // namespace

float eGaugeValues::fractionOf(double someValue) const
{
    // Values beyond the limits stay at the ends: from 0 to 8000, 2000 gives 0.25 and 9000 gives 1.
    // Limits that span no range put everything at the middle and avoid a division by zero.
    return maximum > minimum ? static_cast<float>(std::clamp((someValue - minimum) / (maximum - minimum), 0.0, 1.0))
                             : 0.5F;
}

eGauge::eGauge(wxWindow* parent)
    : wxGLCanvas{parent,        eGLContextSlot::pixelFormat(), wxID_ANY, wxDefaultPosition,
                 wxDefaultSize, wxFULL_REPAINT_ON_RESIZE}
{
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // Needed even when nothing is drawn: on Windows, a paint event handled without it leaves
        // the area invalid and comes again at once.
        const wxPaintDC dc{this};
        if (render())
            SwapBuffers();
    });
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { showSizeMenu(); });
}

void eGauge::showSizeMenu()
{
    wxMenu menu;
    for (int id = firstSizeCommand; const eGaugeSize& size : gaugeSizes)
        menu.Append(id++, size.command);
    if (const int id = GetPopupMenuSelectionFromUser(menu); id != wxID_NONE)
        sizePane(*GetParent(), gaugeSizes[id - firstSizeCommand]);
}

void eGauge::setValues(const eGaugeValues& values)
{
    m_values = values;
    // Keeps the fraction shown before, from which render works out the needle's place.
    m_previousFraction = std::exchange(m_fraction, values.fractionOf(values.value));
    Refresh(false);
}

bool eGauge::render()
{
    // Asked for at each painting, since another view may have made the shared context current for
    // its own canvas.
    eGLContext* context = theGLContextSlot->getGLContext(*this);
    if (!context)
        return false;

    eGLContext::setProjection(GetClientSize().x, GetClientSize().y);
    eGLContext::setModelView();
    eGLContext::clear(themeColour(eThemeColour::window));
    drawArt(*context, "gauge.svg");
    // A band without width means no alarm. The fraction is clamped, so a value beyond the maximum
    // still alarms when the band reaches 1.
    if (m_values.alarmFrom < m_values.alarmTo && m_fraction >= m_values.alarmFrom && m_fraction <= m_values.alarmTo)
        drawArt(*context, "gaugeAlarm.svg");
    drawAlarmBand();
    drawScale(*context);
    glColor3f(1, 1, 1);
    context->drawGlyphText(formatDecimals(m_values.value, m_values.decimals), 0, -0.58F, 0.8F);

    // Halfway from where it was, which steadies the needle.
    glPushMatrix();
    // OpenGL turns anticlockwise for positive angles, hence the minus. A change from 0.4 to 0.6
    // first shows 0.5, and the needle arrives when the same value is set again.
    glRotatef(-degreesAt((m_fraction + m_previousFraction) / 2), 0, 0, 1);
    drawArt(*context, "gaugeArrow.svg");
    glPopMatrix();
    drawArt(*context, "gaugeTop.svg");
    return true;
}

void eGauge::drawAlarmBand() const
{
    constexpr int segments = 64;
    glColor3f(0.8F, 0.1F, 0.1F);
    glBegin(GL_TRIANGLE_STRIP);
    // Each step adds an outer and an inner point, and 65 pairs bound 64 segments. With equal ends
    // the triangles have no area and nothing shows.
    for (int i = 0; i <= segments; ++i)
    {
        const float fraction = std::lerp(m_values.alarmFrom, m_values.alarmTo, static_cast<float>(i) / segments);
        emitVertex(pointAt(fraction, scaleRadius));
        emitVertex(pointAt(fraction, scaleRadius - tickLength / 2));
    }
    glEnd();
}

void eGauge::drawScale(eGLContext& context) const
{
    const double range = m_values.maximum - m_values.minimum;
    // A range of 8000 with a tick of 1000 gives 8 ticks. A tick of 100 would give 80, more than
    // the scale takes, so the range is divided into ten steps of 800 instead.
    const int wanted = saturate<int>(range / m_values.tick + 1e-6);
    const bool isUsable = wanted >= 1 && wanted <= maxTicks;
    const int ticks = isUsable ? wanted : 10;
    const double tick = isUsable ? m_values.tick : range / ticks;
    // Rounded up, to keep the numbers from crowding: 8 ticks are all numbered, while 10 ticks give
    // (10 + 7) / 8 = 2, so every second one is.
    const int ticksPerNumber = (ticks + maxNumbers - 1) / maxNumbers;

    glLineWidth(2);
    for (int i = 0; i <= ticks; ++i)
    {
        const double value = m_values.minimum + i * tick;
        const float fraction = m_values.fractionOf(value);
        const bool alarms =
            m_values.alarmFrom < m_values.alarmTo && fraction >= m_values.alarmFrom && fraction <= m_values.alarmTo;
        glColor3f(1, alarms ? 0.35F : 1, alarms ? 0.3F : 1);
        glBegin(GL_LINES);
        emitVertex(pointAt(fraction, scaleRadius));
        emitVertex(pointAt(fraction, scaleRadius - tickLength));
        glEnd();
        if (const eVector3 place = pointAt(fraction, numberRadius); i % ticksPerNumber == 0)
            context.drawGlyphText(formatDecimals(value, tick < 1 ? m_values.decimals : 0), place.x, place.y, 0.38F);
    }
}

eGaugeChild::eGaugeChild(wxWindow* parent, uint16_t channelId)
    : eContainerPane{parent}, m_channelId{channelId}, m_gauge{new eGauge{this}}
{
    setIcon("gauge");
    setCaption(theLogMap->getChannelDef(channelId).getDisplayName());
    setHelpTopic(helpTopicName(eHelpTopic::gauge));
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    sizer->Add(m_gauge, 1, wxEXPAND);
    SetSizer(sizer);
    // The stored size is limited to the indexes of gaugeSizes before it is used as one.
    sizePane(
        *this,
        gaugeSizes[std::clamp<int>(theSettings->getSettingValue(eSetting::gaugesSize), 0, std::size(gaugeSizes) - 1)]);
}

void eGaugeChild::refreshLiveValues()
{
    const eChannelDef& channel = theLogMap->getChannelDef(m_channelId);
    // Without a value at the cursor the gauge shows 0. A channel's precision counts up to two
    // decimals; without one, a divider above 1 gives one decimal and otherwise there are none.
    eGaugeValues values{.value = theLogStore->getValueAtCursor(m_channelId).value_or(0),
                        .minimum = channel.gaugeMin,
                        .maximum = channel.gaugeMax,
                        .tick = channel.tick,
                        .decimals =
                            channel.precision > 0 ? std::min<int>(channel.precision, 2) : channel.getDivider() > 1};
    if (channel.alarmEnabled)
    {
        // The band runs from the limit to the end that alarms. With a range of 0 to 8000 and a
        // limit of 6000, it covers 0 to 0.75 for the lower condition and 0.75 to 1 otherwise.
        const float limit = values.fractionOf(channel.alarmValue);
        const bool below = channel.alarmCondition == eAlarmCondition::lower;
        values.alarmFrom = below ? 0 : limit;
        values.alarmTo = below ? limit : 1;
    }
    m_gauge->setValues(values);
}
