/*
 * Drains the packet queue at closing, then reports what the unit did not take. The wait comes
 * first, on this thread or behind a progress; only then are the unwritten packets taken. If there
 * are any, the project is saved as a copy and one message names both the settings and the copy's
 * path.
 */
#include "Core/ClosingEdits.h"

#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/BackgroundExchanges.h"
#include "Core/DeviceManager.h"
#include "Core/PacketQueue.h"
#include "Core/UnwrittenEdits.h"
#include "Model/Project/ProjectFile.h"
#include "Protocol/PacketBuilder.h"

namespace
{
// Returns the path of the copy, or an empty string when saving failed, which is how the message
// chooses its ending.
wxString saveCopyOfProject()
{
    const wxString path = theDeviceManager->makeUnsentChangesPath();
    return saveProject(path, eSaveMode::copy) ? path : wxString{};
}

void tellWhatWasNotWritten(const std::vector<ePacketBuilder>& unwritten)
{
    const wxString what = describeUnwrittenEdits(unwritten);
    const wxString copy = saveCopyOfProject();
    wxString text = what.empty() ? wxString{"The device did not receive your last changes."}
                                 : "The device did not receive your last changes:\n" + what;
    text += "\nThe device keeps the values that it had before them.";
    // saveProject has said why it could not save.
    text += copy.empty() ? wxString{"\nThe changes could not be saved."}
                         : "\nThe project with your values was saved as\n" + copy;
    showErrorBox(text);
}
}

void sendQueuedEditsBeforeClosing(eClosingWait wait)
{
    // Without a queue there is nothing to wait for or report.
    if (!thePacketQueue)
        return;
    thePacketQueue->beginClosing();
    if (wait == eClosingWait::blocking)
        thePacketQueue->waitUntilIdle();
    else if (const int pending = thePacketQueue->pendingCount(); pending > 0)
    {
        // The count is read once: with 3 pending, the text keeps saying 3 while the queue drains.
        const wxString text =
            chooseSingularPlural(pending, "Sending the last change to the device...",
                                 wxString::Format("Sending the last %i changes to the device...", pending));
        behindProgress("Closing...", text, [] {
            // Waits on another thread so that this one can turn the event loop. The result is
            // ignored, because the wait below also covers a refusal.
            awaitExchange([] {
                thePacketQueue->waitUntilIdle();
                return true;
            });
            // Where another exchange was awaited, the wait could not run beside it; the queue's tries bound it all the
            // same.
            thePacketQueue->waitUntilIdle();
            return true;
        });
    }
    // Reached with nothing pending too, so edits given up earlier are still reported.
    const std::vector<ePacketBuilder> unwritten = thePacketQueue->takeUnwritten();
    if (!unwritten.empty())
        tellWhatWasNotWritten(unwritten);
}
