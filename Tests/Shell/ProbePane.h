// A pane that records what the shell does with it, and a fixture whose desktops are made of such panes.
#pragma once

#include "Shell/TileText.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/TabWindow.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

class eProbePane : public eContainerPane
{
public:
    eProbePane(wxWindow* parent, const wxString& name) : eContainerPane{parent}, field{new wxTextCtrl{this, wxID_ANY}}
    {
        setCaption(name);
        setFocusWindow(field);
        auto* sizer = new wxBoxSizer{wxVERTICAL};
        sizer->Add(field, wxSizerFlags{}.Expand());
        addCaptionBar(sizer);
        SetSizer(sizer);
    }

    using eContainerPane::setWindowType;

    void saveSettings(ePaneSettings& settings) override { settings.set("text", field->GetValue()); }
    void loadSettings(ePaneSettings& settings) override { field->ChangeValue(settings.lookup("text")); }
    void refreshLiveValues() override { ++liveRefreshes; }
    void rebuild() override { ++rebuilds; }
    bool needsFastRefresh() const override { return fast; }
    int leastReadableWidth() const override { return least; }

    wxTextCtrl* field;
    bool fast = false;
    int least = 0;
    int liveRefreshes = 0;
    int rebuilds = 0;
};

template <class Fixture>
class eWithProbes : public Fixture
{
protected:
    // The chooser's "Graph Log" is a probe too, so that these tests depend on no feature.
    void addTestFeatures() override
    {
        thePaneFactory->addWithPath("Probe", [](wxWindow* parent, const wxString& path) {
            return path == "missing" ? nullptr : new eProbePane{parent, path};
        });
        thePaneFactory->add(paneType::graphLog, [](wxWindow* parent) { return new eProbePane{parent, "Graph Log"}; });
    }

    // One text of TileText.h for each desktop.
    void loadDesktops(std::initializer_list<std::string> desktops)
    {
        std::string xml;
        for (int number = 0; const std::string& tiles : desktops)
            xml += "<desktop name='D" + std::to_string(++number) + "'>" + tileXml(tiles) + "</desktop>";
        const wxString path = this->writeFile("test.vellixlayout", "<layout><desktops>" + xml + "</desktops></layout>");
        ASSERT_TRUE(theChildrenManager->loadDesktops(path));
        processEvents();
    }

    static eGridSplitterWindow& grid() { return theMainFrame->grid(); }
    static eTabWindow& tabs() { return theMainFrame->desktopTabs(); }
    static std::string tiles() { return tileText(grid().currentDesktop()->root); }

    static eProbePane* probe(const wxString& path)
    {
        return static_cast<eProbePane*>(findPane(grid().collectAllPanes(), {"Probe", path}));
    }

    static wxString activeCaption()
    {
        const eContainerPane* pane = theChildrenManager->findActivePane();
        return pane ? pane->caption() : "none";
    }
};
