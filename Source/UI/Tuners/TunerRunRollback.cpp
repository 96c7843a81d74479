/*
 * Copies bytes out of the working image before a tuner run writes there, and copies them back when
 * the run is given up. The order carries the design: begin takes its copies before the run starts,
 * and keepAcrossRun has to be called before its field is changed, since both remember whatever the
 * image holds at that moment. takeBack lets the undo history or the backup project rewrite the
 * image first and lays the copies over the result, so the copies have the last word. Packets are
 * built from the image after that, and go out through the device link behind a progress dialog.
 */
#include "UI/Tuners/TunerRunRollback.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"

#include <wx/filefn.h>

#include <algorithm>

namespace
{
const wxString backupCaption = "VELLIX - DBW Tuner";

// Off the GUI thread and behind a modal progress: a unit that has stopped answering freezes no window while the
// transport asks it again, and the user starts nothing meanwhile. False when another exchange was under way.
bool sendBehindProgress(const std::function<bool()>& sends)
{
    return awaitBehindProgress("Restoring settings...",
                               "Sending the settings from before the calibration to the device...", sends);
}

// A copy, not a view: the run overwrites these bytes in the image. The caller answers for offset
// and size lying inside the image, as neither is checked here.
eBytes bytesAt(int offset, int size)
{
    const uint8_t* start = theMemoryMap->workingImage.data() + offset;
    return eBytes(start, start + size);
}
} // namespace

std::unique_ptr<eTunerRunRollback> eTunerRunRollback::begin(const wxString& stepName, const eTunerRunScope& scope,
                                                            const wxString& backupPath)
{
    // The backup first: a run without it must not change anything. saveProject tells the user why it failed.
    if (!backupPath.empty() && !saveProject(backupPath, eSaveMode::copy))
        return nullptr;

    std::unique_ptr<eTunerRunRollback> rollback{new eTunerRunRollback};
    rollback->m_stepName = stepName;
    rollback->m_backupPath = backupPath;
    for (const eMapVariable* variable : scope.variables)
    {
        // The descriptor is kept beside the bytes because takeBack needs both: the bytes refill
        // the image, the descriptor builds the packet.
        rollback->m_variableItems.push_back(variable);
        rollback->m_variables.push_back({variable->offset, bytesAt(variable->offset, variable->getStorageSize())});
    }
    for (const eMapTable* table : scope.tables)
    {
        // The whole block is copied, so its size is the table's length at the start, which
        // restoreTables compares with the length it finds later. The table is noted by index and
        // looked up again when it is restored.
        const uint8_t* block = table->block();
        rollback->m_tables.push_back(
            {static_cast<size_t>(theMemoryMap->indexOfTable(*table)), eBytes(block, block + table->blockLength)});
    }
    theUndoHistory->push(stepName);
    // Read after the push, so the position counts the run's own step: with two steps applied
    // before, it is 3 and the step's name is at index 2.
    rollback->m_stepPosition = theUndoHistory->position();
    return rollback;
}

// Destroying the object puts nothing back; a run that is to be undone needs takeBack first.
eTunerRunRollback::~eTunerRunRollback() = default;

void eTunerRunRollback::keepAcrossRun(const eMapItem& field, int instanceOffset)
{
    // Field and instance are compared together, so the same field of two sensors is kept twice,
    // once for each instance.
    if (std::ranges::any_of(m_keptFields, [&](const eKeptField& kept) {
            return kept.field == &field && kept.instanceOffset == instanceOffset;
        }))
        return;
    m_keptFields.push_back({&field, instanceOffset, bytesAt(instanceOffset + field.offset, field.getStorageSize())});
}

ePacketBuilder eTunerRunRollback::putBackKeptFields() const
{
    ePacketBuilder builder;
    for (const eKeptField& kept : m_keptFields)
    {
        // The image comes first: prepareSingleField is handed the field and its place but no
        // value. A field at offset 12 of an instance at 500 goes back to byte 512.
        std::ranges::copy(kept.bytes, theMemoryMap->workingImage.data() + kept.instanceOffset + kept.field->offset);
        prepareSingleField(builder, *kept.field, kept.instanceOffset);
    }
    return builder;
}

// The kept fields are not forgotten afterwards, so a later takeBack still writes them.
bool eTunerRunRollback::writeBackKeptFields()
{
    ePacketBuilder builder = putBackKeptFields();
    // With nothing kept, no progress dialog is opened.
    if (builder.empty())
        return true;
    eIDeviceLink& link = deviceLink();
    return sendBehindProgress([&] { return link.sendPacket(builder); });
}

bool eTunerRunRollback::undoOwnStep()
{
    // Only the run's own step, and only while nothing has been pushed or undone since.
    const bool ownStepOnTop = theUndoHistory->position() == m_stepPosition &&
                              theUndoHistory->count() == m_stepPosition &&
                              theUndoHistory->stepName(m_stepPosition - 1) == m_stepName;
    // A step pushed later makes position and count larger than m_stepPosition, and an undo makes
    // the position smaller. Either way undo() would hit a step that is not the run's, so the
    // history is left alone.
    if (!ownStepOnTop)
    {
        debugTrace("The tuner's undo step '%s' is no longer the last one; its values are put back all the same.\n",
                   m_stepName);
        return false;
    }
    theUndoHistory->undo();
    // Without this the user could redo the step and bring the abandoned run's values back.
    theUndoHistory->dropRedoSteps();
    return true;
}

void eTunerRunRollback::restoreTables() const
{
    // The tables that shrink first, so that those that grow find the room.
    for (const bool growing : {false, true})
    {
        for (const eKeptTable& kept : m_tables)
        {
            eMapTable& table = theMemoryMap->tables[kept.index];
            const int length = static_cast<int>(kept.block.size());
            // The first pass takes tables whose kept block is shorter than or as long as the
            // present one, the second those whose kept block is longer. With kept lengths of 40
            // and 90 and present lengths of 60 and 70, the first table gives up 20 bytes before
            // the second asks for 20.
            if ((length > table.blockLength) != growing)
                continue;
            if (!std::ranges::equal(kept.block, eByteSpan(table.block(), table.blockLength)))
            {
                // The length has to match before the copy below, which writes the kept block's
                // full size.
                if (length != table.blockLength && !resizeTableBlock(table, length))
                    continue;
                std::ranges::copy(kept.block, table.block());
                // The copied block carries its own size and bins, so the table's layout is read
                // again from the image.
                table.layoutFromImage(table.blockOffset);
            }
        }
    }
}

bool eTunerRunRollback::loadBackup()
{
    // Read before the load, which replaces the path.
    const wxString userProject = theMemoryMap->getProjectPath();
    const bool loaded = loadProject(m_backupPath, eConversionReport::quiet);
    // Loading makes the backup the open project; Save must still go to the user's file.
    theMemoryMap->setProjectPath(userProject);
    // Cleared whether or not the load succeeded, so no step from before it can be applied to the
    // image afterwards.
    theUndoHistory->clear();
    if (!loaded)
    {
        // Makes deleteBackup leave the file alone, as the message below sends the user to it.
        m_backupKept = true;
        showMessageBox("Problem with restoring project saved before calibration occured!\nThe project saved before "
                       "the calibration is kept in " +
                           m_backupPath,
                       wxOK | wxICON_EXCLAMATION, backupCaption);
    }
    return loaded;
}

bool eTunerRunRollback::takeBack(bool fromBackup)
{
    if (m_takenBack)
        return true;
    // Set before the work begins, so a second call neither undoes another step nor sends anything.
    m_takenBack = true;
    bool restored = true;
    // Without a backup path the run's undo step is used even when the caller asks for the backup.
    // The result of undoOwnStep is not needed, as the copies are written back below in either
    // case.
    if (fromBackup && !m_backupPath.empty())
        restored = loadBackup();
    else
        undoOwnStep();

    // Whatever the undo history did or sent: the run's own values, in the image and on the unit.
    restoreTables();
    for (const eKeptBytes& kept : m_variables)
        std::ranges::copy(kept.bytes, theMemoryMap->workingImage.data() + kept.offset);
    ePacketBuilder builder;
    for (const eMapVariable* variable : m_variableItems)
        prepareVariable(builder, *variable);
    for (const eKeptTable& kept : m_tables)
        prepareWholeTable(builder, theMemoryMap->tables[kept.index]);
    ePacketBuilder keptFields = putBackKeptFields();
    eIDeviceLink& link = deviceLink();
    // Both flags start false and are set inside the exchange. When another exchange is under way
    // the function is not run, and takeBack reports failure. Two flags also let the kept fields go
    // out when the first packet was not acknowledged.
    bool sent = false;
    bool keptFieldsSent = false;
    sendBehindProgress([&] {
        sent = link.sendPacket(builder);
        keptFieldsSent = link.sendPacket(keptFields);
        return true;
    });
    return restored && sent && keptFieldsSent;
}

void eTunerRunRollback::deleteBackup()
{
    if (m_backupPath.empty() || m_backupKept || !wxFileExists(m_backupPath))
        return;
    if (!wxRemoveFile(m_backupPath))
        debugTrace("Could not delete %s\n", m_backupPath);
}
