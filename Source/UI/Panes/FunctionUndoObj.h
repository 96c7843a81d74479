#pragma once

#include "Model/Undo/UndoHistory.h"

// The payload of a change of elements. Their channels may have other numbers afterwards, so the graphs and channel
// lists look theirs up again; the panes themselves are rebuilt after every undo and redo.
class eFunctionUndoObj : public eCustomUndo
{
public:
    void onUndo() override { onRedo(); }
    void onRedo() override;
};
