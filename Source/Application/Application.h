#pragma once

#include "Application/Features.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/wx/ControlObjects.h"

#include <functional>

struct eCommandLine;

// The single objects of the windows, above those of the model and the link.
struct eApplicationObjects
{
    eControlObjects controls;
    eSingleOwner<eChildrenManager> childrenManager{theChildrenManager};
    eSingleOwner<ePaneFactory> paneFactory{thePaneFactory};
    eSingleOwner<eCommandTable> commands{theCommands};
    eFeatures features;
};

// The client's windows from start-up to exit. The toolkit must run, and the common objects, a prompter
// and the objects of the model and the link must outlive it.
class eApplication
{
public:
    eApplication();
    // Takes the main frame along if the user has not closed it.
    ~eApplication();

    // All that is slow, with nothing to be seen yet but its questions: the user's folders and settings,
    // the main frame, the description, the desktops and the first connection. The search for units runs on a thread
    // of its own while the frame is built; `connected` is called once the first connection was tried, which may be
    // after this returns, from the toolkit's event loop.
    void load(std::function<void()> connected);
    void show(const eCommandLine& commandLine);

private:
    eApplicationObjects m_objects;
};
