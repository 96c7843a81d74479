# The libraries we call. scripts/packages.txt lists the Debian packages that hold them.

find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GTest REQUIRED)
find_package(CURL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(Gtk REQUIRED IMPORTED_TARGET gtk+-3.0 x11 xext)
pkg_check_modules(GLib REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(XTest REQUIRED IMPORTED_TARGET xtst)

function(import_wx name)
    find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
    add_library(${name} INTERFACE IMPORTED)
    target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(${name} INTERFACE _FILE_OFFSET_BITS=64 WXUSINGDLL __WXGTK__)
    target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES} Threads::Threads)
endfunction()

import_wx(wx::base base xml) # Needs no display.
import_wx(wx::gui base xml core propgrid html)
# OpenGL views, linked only into a program that shows them.
import_wx(wx::gl base core gl)
# The HTML parser alone, for reading downloaded pages without a window.
import_wx(wx::html base xml core html)
