#include "Model/Tables/TableMemory.h"

#include "Common/Prompter.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Tables/TableBlocks.h"

bool checkFreeTableMemory(const eMapTable& table, int columns, int rows, const wxString& name,
                          const wxString& displayName)
{
    const int nameBytes = static_cast<int>(storedTableName(name).size());
    const int growth = eMapTable::blockBytes(columns, rows, table.storage, nameBytes) - table.blockLength;
    // The tables' reserve is not set aside: elements and the log request may have taken it.
    if (growth <= 0 || (growth <= getFreeTableSpace() && theUberBuffer->canGrow(T_TableBuffer, growth)))
        return true;

    showMessageBox(wxString::Format("Not enough free table memory for %s.", displayName), wxOK | wxICON_EXCLAMATION);
    return false;
}
