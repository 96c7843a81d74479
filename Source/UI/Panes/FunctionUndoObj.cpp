/*
 * Makes undo and redo of element changes look channels up again.
 */
#include "UI/Panes/FunctionUndoObj.h"

#include "UI/Panes/ChildrenManager.h"

void eFunctionUndoObj::onRedo()
{
    theChildrenManager->rebindChannels();
}
