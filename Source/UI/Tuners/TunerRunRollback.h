// What one tuner run changes, remembered when the run starts, so that a run that fails, is aborted or is cancelled
// is taken back whole, in the image and on the unit.
//
// It keeps the bytes of the variables that the run writes and the blocks of the tables that it resets (their size,
// bins and cells), pushes the run's own undo step and, when asked, saves a backup project. Taking the run back undoes
// that step and no other, once; then it writes the kept variables and tables back and sends them, so that the unit
// holds them even where the undo history would not have sent them. A field that the run raises for its own sake (the
// other throttle's tolerance) goes back on every way out, kept result or not.
#pragma once

#include "Common/Bytes.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class eMapItem;
class eMapTable;
class eMapVariable;
class ePacketBuilder;

// The variables (whole instances) and tables that a run writes.
struct eTunerRunScope
{
    std::vector<const eMapVariable*> variables;
    std::vector<const eMapTable*> tables;
};

class eTunerRunRollback
{
public:
    // Saves the backup (when `backupPath` is not empty), then pushes the step named `stepName` and remembers the scope.
    // Nothing when the backup could not be saved: the user is told, and the run must not start.
    static std::unique_ptr<eTunerRunRollback> begin(const wxString& stepName, const eTunerRunScope& scope,
                                                    const wxString& backupPath = {});
    ~eTunerRunRollback();
    eTunerRunRollback(const eTunerRunRollback&) = delete;
    eTunerRunRollback& operator=(const eTunerRunRollback&) = delete;

    // Remembers a field of an instance at `instanceOffset` as it is now, once: a second call for the same field keeps
    // the first value. It is written back by `writeBackKeptFields` and by `takeBack`.
    void keepAcrossRun(const eMapItem& field, int instanceOffset);
    // False when the unit did not acknowledge. Nothing to send gives true.
    bool writeBackKeptFields();

    // Takes the run back: its own undo step, if it is still the last applied one and was not taken back before, then
    // the remembered variables, tables and kept fields, sent in one packet. With `fromBackup` the backup project is
    // loaded instead of undoing (the unit has been restarted since), keeping the user's project path; a backup that
    // cannot be loaded is kept on disk, and the user is told where. False when something could not be put back or the
    // unit did not acknowledge it.
    bool takeBack(bool fromBackup = false);

    const wxString& stepName() const { return m_stepName; }
    const wxString& backupPath() const { return m_backupPath; }
    // Deletes the backup file, if any and if it is not needed any more.
    void deleteBackup();

private:
    struct eKeptBytes
    {
        int offset = 0; // In the working image.
        eBytes bytes;
    };
    struct eKeptTable
    {
        size_t index = 0; // In the memory map's tables.
        eBytes block;
    };
    struct eKeptField
    {
        const eMapItem* field = nullptr;
        int instanceOffset = 0;
        eBytes bytes;
    };

    eTunerRunRollback() = default;
    // Puts the kept fields back into the image, and gives the packet that writes them.
    ePacketBuilder putBackKeptFields() const;
    bool undoOwnStep();
    void restoreTables() const;
    bool loadBackup();

    wxString m_stepName;
    wxString m_backupPath;
    int m_stepPosition = 0; // The undo history's position right after the push.
    std::vector<const eMapVariable*> m_variableItems;
    std::vector<eKeptBytes> m_variables;
    std::vector<eKeptTable> m_tables;
    std::vector<eKeptField> m_keptFields;
    bool m_takenBack = false;
    bool m_backupKept = false; // It could not be loaded: the user may want it.
};
