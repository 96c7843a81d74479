// Choice controls that offer the entries of a paramlist. The list may be null.
#pragma once

class eParamList;
class wxItemContainer;

// Selects the last entry that has the value, or none.
void fillChoiceWithEnum(wxItemContainer* choice, const eParamList* list, int value);

// Without a selection: the list's first value, or the fallback.
int getChoiceEnumValue(const wxItemContainer* choice, const eParamList* list);
int getChoiceEnumValueOr(const wxItemContainer* choice, const eParamList* list, int fallback);
