/*
 * Runs DBC text through the import's own reader; before applying, it ticks each row so that no
 * signal is left out.
 */
#include "Support/DbcText.h"

#include "Model/CanFiles/DbcImport.h"

eDbcConverter readDbc(const std::string& text)
{
    eDbcConverter dbc;
    dbc.loadDbcText({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    dbc.finishLoad();
    return dbc;
}

bool importDbcText(const std::string& text)
{
    eDbcImport import{readDbc(text)};
    for (eDbcRow& row : import.rows())
        row.checked = true;
    return importDbcRows(import, 0, nullptr).applied;
}
