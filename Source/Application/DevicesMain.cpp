// vellix-devices: the program as the small-device product, which configures the maker's small CAN devices.
#include "Application/MyApp.h"

class eDevicesApp final : public MyApp
{
public:
    eDevicesApp() : MyApp(true) {}
};

wxIMPLEMENT_APP(eDevicesApp);
