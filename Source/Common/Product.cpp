#include "Common/Product.h"

#include "Common/SettingsStore.h"

wxString getWebAddress()
{
    const wxString standard = "https://www.halvorn.example";
    // fatalError asks for this address too, possibly before the store exists.
    return theSettingsStore ? theSettingsStore->read("webAddress", standard) : standard;
}
