/*
 * Rebinds the channels through theChildrenManager when the undo object's redo hook runs.
 */
#include "UI/Elements/FunctionUndoObj.h"

#include "UI/Panes/ChildrenManager.h"

void eFunctionUndoObj::onRedo()
{
    theChildrenManager->rebindChannels();
}
