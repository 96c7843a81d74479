/*
 * Fills a choice control from a paramlist and reads the selected value back. Entries are matched
 * by position, so the control has to keep them in the order they were appended.
 */
#include "UI/Properties/EnumChoice.h"

#include "Model/Image/ParamList.h"

#include <wx/ctrlsub.h>

void fillChoiceWithEnum(wxItemContainer* choice, const eParamList* list, int value)
{
    choice->Clear();
    if (!list)
        return;
    for (const eParamListEntry& entry : list->entries)
    {
        const int position = choice->Append(entry.name);
        if (entry.value == value)
            choice->SetSelection(position);
    }
}

int getChoiceEnumValue(const wxItemContainer* choice, const eParamList* list)
{
    return getChoiceEnumValueOr(choice, list, list && !list->entries.empty() ? list->entries.front().value : 0);
}

int getChoiceEnumValueOr(const wxItemContainer* choice, const eParamList* list, int fallback)
{
    if (!list)
        return 0;
    const int position = choice->GetSelection();
    if (position == wxNOT_FOUND)
        return fallback;
    // A position beyond the end of the list gives 0, not the fallback.
    return position < std::ssize(list->entries) ? list->entries[position].value : 0;
}
