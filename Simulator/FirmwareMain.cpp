// vellix-sim-firmware <file>: writes this release's firmware for the simulated unit.
#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/Text.h"
#include "Simulator/UnitFlash.h"

int main(int argc, char** argv)
{
    useUtf8Everywhere();
    if (argc == 2 && tryWriteFile(wxString::FromUTF8(argv[1]), makeSimulatedFirmware(clientVersion)))
        return EXIT_SUCCESS;
    std::fprintf(stderr, "Usage: vellix-sim-firmware <file that can be written>\n");
    return EXIT_FAILURE;
}
