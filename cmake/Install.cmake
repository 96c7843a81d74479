# bin/vellix finds lib/vellix and share/vellix from its own place, so any prefix serves. The simulator and its firmware
# are not installed.

install(TARGETS vellix vellix-devices DESTINATION bin)
install(TARGETS BRANNOC pcanbasic DESTINATION lib/vellix)
install(DIRECTORY Xml Resources DESTINATION share/vellix)
install(FILES Resources/Icons/vellix.svg DESTINATION share/icons/hicolor/scalable/apps)

# The menu entry names the program by its full path, and the prefix is not final until the installation runs.
install(CODE "
    get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vellix.desktop.in\" \"${PROJECT_BINARY_DIR}/vellix.desktop\" @ONLY)
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vellix-devices.desktop.in\" \"${PROJECT_BINARY_DIR}/vellix-devices.desktop\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/vellix.desktop ${PROJECT_BINARY_DIR}/vellix-devices.desktop DESTINATION share/applications)
