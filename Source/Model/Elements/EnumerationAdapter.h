#pragma once

#include "Model/Elements/Adapter.h"

// The kind of the user's enumerations, which this product does not offer, and the look-ups of any enumeration by its
// number: the user's come first, then the firmware's paramlists.
class eEnumerationAdapter : public eAdapter
{
public:
    eEnumerationAdapter();

    static int itemCount(int enumeration);
    static bool isBitfield(int enumeration);
    static int itemValue(int item, int enumeration);
    static wxString itemText(int item, int enumeration);

    // "Invalid" for a value that a firmware enumeration lacks.
    static wxString valueText(int value, int enumeration);
    static int indexOfValue(int value, int enumeration);

    // For the memory report.
    static int usedItemCount() { return 0; }
    static int itemStorageSize();
    static int maxItemCount();

    wxString describeFormula(int index) const override;
    wxString describeDetails(int index) const override;
};
