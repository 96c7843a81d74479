// What becomes of the user's edits still on their way to the unit when the program closes, however it closes: they are
// sent first, and what did not arrive is kept in a copy of the project and named to the user.
#pragma once

enum class eClosingWait
{
    answering, // The window answers behind a progress, where an event loop turns.
    blocking,  // The windows are being destroyed, and no event may reach them.
};

// On the GUI thread, before the link closes for good, on every way out: waits until the edits queued so far have
// reached the unit or been given up. The queue's own tries bound the wait: a unit that has fallen silent fails the
// packet being sent, and nothing behind it is sent. Of what did not arrive, a copy of the project is saved, and the
// user is told which settings the unit did not get and where their values are.
void sendQueuedEditsBeforeClosing(eClosingWait wait = eClosingWait::answering);
