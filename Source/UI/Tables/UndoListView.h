// The pane that lists the steps of the undo history, newest first, and shows which of them are applied.
#pragma once

#include "UI/Panes/ContainerPane.h"

class eUndoListView : public eContainerPane
{
public:
    explicit eUndoListView(wxWindow* parent);
};
