#include "CAN/BrannocDriver.h"

#include "CAN/DriverLibrary.h"

namespace
{
constexpr std::pair<int, const char*> statusNames[] = {
    {0, "BRANNOC_STAT_OK"},
    {1, "BRANNOC_STAT_ERROR"},
    {2, "BRANNOC_STAT_NOT_SUPP_FW_VER"},
    {3, "BRANNOC_STAT_NOT_INITIALIZED"},
    {4, "BRANNOC_STAT_DLL_LOAD_ERROR"},
    {5, "BRANNOC_STAT_WRONG_API_VER"},
    {6, "BRANNOC_STAT_PARAM_OUT_OF_RANGE"},
    {16, "BRANNOC_STAT_WRONG_CS"},
    {17, "BRANNOC_STAT_DEV_NOT_FOUND"},
    {18, "BRANNOC_STAT_CREATE_FILE_ERR"},
    {19, "BRANNOC_STAT_SET_COMM_ERR"},
    {20, "BRANNOC_STAT_GET_STATE_ERR"},
    {21, "BRANNOC_STAT_SET_STATE_ERR"},
    {22, "BRANNOC_STAT_SET_TIMEOUTS_ERR"},
    {23, "BRANNOC_STAT_DRIVER_ERR"},
    {31, "BRANNOC_STAT_SERIAL_PORT_ERR"},
    {32, "BRANNOC_STAT_RX_EMPTY"},
    {33, "BRANNOC_STAT_XFER_ERR"},
    {224, "BRANNOC_STAT_GET_VER_ERR"},
    {232, "BRANNOC_STAT_START_BL_ERR"},
    {240, "BRANNOC_STAT_UPD_FILE_OPEN_ERR"},
    {241, "BRANNOC_STAT_UPD_WRONG_FILE_ERR"},
    {242, "BRANNOC_STAT_UPD_FILE_READ_ERR"},
    {243, "BRANNOC_STAT_UPD_NO_ACK_ERR"},
};
}

eBrannocDriver eBrannocDriver::load()
{
    eBrannocDriver driver{.library = std::make_shared<eDriverLibrary>("BRANNOC")};
    const bool resolved[] = {
        driver.library->resolve(driver.initialize, "BRANNOC_initialize"),
        driver.library->resolve(driver.uninitialize, "BRANNOC_uninitialize"),
        driver.library->resolve(driver.createLogFile, "BRANNOC_createLogFile"),
        driver.library->resolve(driver.getVersion, "BRANNOC_getVersion"),
        driver.library->resolve(driver.setSpeed, "BRANNOC_setSpeed"),
        driver.library->resolve(driver.setParameter, "BRANNOC_setParameter"),
        driver.library->resolve(driver.getParameter, "BRANNOC_getParameter"),
        driver.library->resolve(driver.flush, "BRANNOC_flush"),
        driver.library->resolve(driver.read, "BRANNOC_read"),
        driver.library->resolve(driver.write, "BRANNOC_write"),
        driver.library->resolve(driver.waitWriteFinish, "BRANNOC_waitWriteFinish"),
        driver.library->resolve(driver.startBootloader, "BRANNOC_startBootloader"),
        driver.library->resolve(driver.updateSoftware, "BRANNOC_updateSoftware"),
    };
    return std::ranges::all_of(resolved, std::identity{}) ? driver : eBrannocDriver{};
}

const char* brannocStatusName(int status)
{
    for (const auto& [code, name] : statusNames)
        if (code == status)
            return name;
    return "BRANNOC_STAT_NOT_RECOGNIZED";
}
