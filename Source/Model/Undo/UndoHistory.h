#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

// What a feature wants done after its step was undone or redone.
class eCustomUndo
{
public:
    virtual ~eCustomUndo() = default;
    virtual void onUndo() = 0;
    virtual void onRedo() = 0;
};

struct eUndoStep;

// The one undo history of the device configuration. A feature pushes a named step before it changes the image. A step
// holds the variables, tables, elements and log rates; undo and redo put back what differs, and send it to the device.
class eUndoHistory
{
public:
    eUndoHistory();
    ~eUndoHistory();

    void push(const wxString& name, std::unique_ptr<eCustomUndo> payload = nullptr);

    // For a change that may be refused: makes it, and keeps the step only when `change` answers true.
    bool record(const wxString& name, std::unique_ptr<eCustomUndo> payload, const std::function<bool()>& change);

    void undo();
    void redo();
    void dropRedoSteps();
    void clear();

    int count() const;
    int position() const { return m_position; } // The number of steps that are applied.
    wxString stepName(int index) const;
    bool canUndo() const { return m_position > 0; }
    bool canRedo() const { return m_position < count(); }

    // For a change that takes no step of its own, a setting: the states that undo and redo can bring back take its
    // present bytes too, so that stepping through other changes never silently takes it back. States on the far side of
    // a swap of variables keep theirs, since the bytes there meant something else.
    void keepVariable(int offset, int size);

    // Called by the memory map's swap operations, so that the device can be told to swap back.
    void recordVariableSwap(int variableIndex, int elementIndex, int count1, int count2);
    void recordBinarySwap(int offset, int count1, int count2);
    void recordTableSwap(int firstTable, int count1, int count2);

    // The steps or the position changed: for the undo list and the Undo and Redo commands.
    eSignal<> changed;

    // An undo or redo has changed the image: the panes refresh their values and rebuild.
    eSignal<> restored;

    struct eSwap
    {
        enum class eKind
        {
            Variable,
            Binary,
            Table,
        };

        eKind kind;
        int identifier;
        int elementIndex;
        int count1;
        int count2;
    };

private:
    eUndoStep& stateAfter(int index) const; // The configuration with index + 1 steps applied.
    const std::vector<eSwap>& swapsOf(int step) const;

    std::vector<std::unique_ptr<eUndoStep>> m_steps;
    std::unique_ptr<eUndoStep> m_currentState;
    std::vector<eSwap> m_pendingSwaps;
    int m_position = 0;
    eSubscription m_descriptionClosing;
};

inline eSingle<eUndoHistory> theUndoHistory;
