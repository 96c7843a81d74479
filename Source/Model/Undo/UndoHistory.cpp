/*
 * Keeps a linear history in which each step holds the configuration from before its operation, so
 * the state after one step is found in the next. The state after the newest step has no such
 * holder, and the first undo from the top captures it in m_currentState. Swaps wait in
 * m_pendingSwaps until the next step or that capture takes them, so they lie with the state they
 * led to. Undo and redo replay the swaps first, then restore the snapshot and commit both through
 * one packet builder.
 */
#include "Model/Undo/UndoHistory.h"

#include "Common/Trace.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/ConfigSnapshot.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>
#include <ranges>

// The configuration as it was before an operation, and the swaps that the operation before it made.
struct eUndoStep
{
    wxString name;
    std::unique_ptr<eCustomUndo> payload;
    std::vector<eUndoHistory::eSwap> swaps;
    eConfigSnapshot snapshot;
};

namespace
{
void applySwap(eUndoHistory::eSwap swap, bool backwards, ePacketBuilder& builder)
{
    using enum eUndoHistory::eSwap::eKind;
    // The two blocks have traded places, so a swap of 2 and 3 entries is reversed by one of 3 and
    // 2 at the same start.
    if (backwards)
        std::swap(swap.count1, swap.count2);
    switch (swap.kind)
    {
    case Variable:
        swapAdjacentVariables(builder, swap.identifier, swap.elementIndex, swap.count1, swap.count2, false);
        break;
    case Binary: swapAdjacentBinary(builder, swap.identifier, swap.count1, swap.count2, false); break;
    case Table: swapAdjacentTables(builder, swap.identifier, swap.count1, swap.count2, false); break;
    }
}

void restoreAndSend(const eUndoStep& step, ePacketBuilder& builder)
{
    step.snapshot.restore(builder);
    theUberBuffer->commitEdits(builder);
    // The device's password is a variable like any other.
    refreshPasswordKey();
}
}

eUndoHistory::eUndoHistory() : m_descriptionClosing{theModelEvents->descriptionClosing.subscribe([this] { clear(); })}
{
}

eUndoHistory::~eUndoHistory() = default;

void eUndoHistory::push(const wxString& name, std::unique_ptr<eCustomUndo> payload)
{
    record(name, std::move(payload), [] { return true; });
}

bool eUndoHistory::record(const wxString& name, std::unique_ptr<eCustomUndo> payload,
                          const std::function<bool()>& change)
{
    // Building the step takes the snapshot, so this must come before change(). It also empties the
    // pending list for the swaps that change() records.
    auto step = std::make_unique<eUndoStep>(name, std::move(payload), std::exchange(m_pendingSwaps, {}));
    if (!change())
    {
        // The earlier swaps wait again for the next step, in place of any that the refused change
        // recorded.
        m_pendingSwaps = std::move(step->swaps);
        return false;
    }
    // Steps that were undone are dropped only now, when the change has succeeded. With 5 steps and
    // position 3, the new step becomes the fourth.
    m_steps.resize(m_position);
    m_steps.push_back(std::move(step));
    m_position = count();
    changed.emit();
    return true;
}

void eUndoHistory::undo()
{
    if (!canUndo())
        return;
    const eUndoStep& step = *m_steps[--m_position];
    // Position has already been lowered, so this is true only for an undo from the top. Deeper
    // undos find their later state in the steps.
    if (m_position + 1 == count())
        m_currentState = std::make_unique<eUndoStep>(step.name, nullptr, std::exchange(m_pendingSwaps, {}));
    debugTrace("---------------------- undo %s\n", step.name);

    ePacketBuilder builder;
    // Newest first, as each swap's indices hold for the arrangement that the swaps before it left.
    for (const eSwap& swap : stateAfter(m_position).swaps | std::views::reverse)
        applySwap(swap, true, builder);
    restoreAndSend(step, builder);
    if (step.payload)
        step.payload->onUndo();
    changed.emit();
    restored.emit();
}

void eUndoHistory::redo()
{
    if (!canRedo())
        return;
    const eUndoStep& step = *m_steps[m_position];
    // The step owns the payload, but the state to bring back lies one further: at position 1 of 3,
    // step is m_steps[1] and target m_steps[2].
    const eUndoStep& target = stateAfter(m_position++);
    debugTrace("---------------------- redo %s\n", target.name);

    ePacketBuilder builder;
    for (const eSwap& swap : target.swaps)
        applySwap(swap, false, builder);
    restoreAndSend(target, builder);
    // Back at the top, the swaps of the last step wait again for the step that follows it.
    if (m_position == count())
        m_pendingSwaps = target.swaps;
    if (step.payload)
        step.payload->onRedo();
    changed.emit();
    restored.emit();
}

eUndoStep& eUndoHistory::stateAfter(int index) const
{
    // Index -1 gives the state before the first step. The last index needs m_currentState, which
    // exists only after an undo from the top.
    return index + 1 < count() ? *m_steps[index + 1] : *m_currentState;
}

const std::vector<eUndoHistory::eSwap>& eUndoHistory::swapsOf(int step) const
{
    // At the top, the last step's swaps wait for the step that will follow it.
    return step + 1 == count() && m_position == count() ? m_pendingSwaps : stateAfter(step).swaps;
}

void eUndoHistory::keepVariable(int offset, int size)
{
    const auto movesVariables = [&](int step) {
        return std::ranges::any_of(swapsOf(step), [](const eSwap& swap) { return swap.kind != eSwap::eKind::Table; });
    };
    const auto take = [&](int index) {
        if (index < count() || m_currentState)
            stateAfter(index - 1).snapshot.keepVariableBytes(offset, size);
    };
    // The present state is held too, as the one that a redo from before it brings back.
    take(m_position);
    // Step i leads from state i to state i + 1, so the way down tests step index and the way up
    // step index - 1.
    for (int index = m_position - 1; index >= 0 && !movesVariables(index); --index)
        take(index);
    for (int index = m_position + 1; index <= count() && !movesVariables(index - 1); ++index)
        take(index);
}

void eUndoHistory::dropRedoSteps()
{
    m_steps.resize(m_position);
    changed.emit();
}

void eUndoHistory::clear()
{
    // Zeroed first, so that dropRedoSteps removes every step and emits the one signal.
    m_position = 0;
    m_currentState.reset();
    m_pendingSwaps.clear();
    dropRedoSteps();
}

int eUndoHistory::count() const
{
    return static_cast<int>(m_steps.size());
}

wxString eUndoHistory::stepName(int index) const
{
    return m_steps.at(index)->name;
}

void eUndoHistory::recordVariableSwap(int variableIndex, int elementIndex, int count1, int count2)
{
    m_pendingSwaps.push_back({eSwap::eKind::Variable, variableIndex, elementIndex, count1, count2});
}

void eUndoHistory::recordBinarySwap(int offset, int count1, int count2)
{
    // The element index is 0 because applySwap reads it only for variables.
    m_pendingSwaps.push_back({eSwap::eKind::Binary, offset, 0, count1, count2});
}

void eUndoHistory::recordTableSwap(int firstTable, int count1, int count2)
{
    m_pendingSwaps.push_back({eSwap::eKind::Table, firstTable, 0, count1, count2});
}
