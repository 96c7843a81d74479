#include "Application/MyApp.h"

wxIMPLEMENT_APP(MyApp);
