# Our targets take every .cpp under their folders and share one of four precompiled headers.

function(vellix_precompiled_header kind)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/Precompiled.cpp CONTENT "")
    add_library(precompiled_${kind} OBJECT ${PROJECT_BINARY_DIR}/Precompiled.cpp)
    target_link_libraries(precompiled_${kind} PRIVATE wx::base)
    list(TRANSFORM ARGN REPLACE "(.+)" "<\\1>")
    target_precompile_headers(precompiled_${kind} PRIVATE ${ARGN})
endfunction()

set(baseHeaders algorithm array atomic chrono cmath cstdint deque functional map memory mutex optional set span
    string string_view thread unordered_map utility variant vector
    wx/arrstr.h wx/datetime.h wx/filename.h wx/string.h wx/xml/xml.h)
set(guiHeaders ${baseHeaders} wx/wx.h wx/bmpbndl.h wx/dcbuffer.h wx/listctrl.h wx/spinctrl.h wx/treectrl.h)

vellix_precompiled_header(base ${baseHeaders})
vellix_precompiled_header(gui ${guiHeaders})
vellix_precompiled_header(tests ${baseHeaders} gmock/gmock.h)
vellix_precompiled_header(window_tests ${guiHeaders} gmock/gmock.h)
target_link_libraries(precompiled_tests PRIVATE GTest::gmock)
target_link_libraries(precompiled_window_tests PRIVATE GTest::gmock)

# vellix_sources(<target> <base|gui|tests|window_tests> FOLDERS <folder>... [EXCEPT <regex>] [USES <library>...])
function(vellix_sources target precompiled)
    cmake_parse_arguments(arg "" "EXCEPT" "FOLDERS;USES" ${ARGN})
    list(TRANSFORM arg_FOLDERS APPEND "/*.cpp")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${arg_FOLDERS})
    if(arg_EXCEPT)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCEPT})
    endif()
    if(NOT sources)
        set(sources ${PROJECT_BINARY_DIR}/Precompiled.cpp)
    endif()
    target_sources(${target} PRIVATE ${sources})
    target_link_libraries(${target} PUBLIC ${arg_USES})
    target_precompile_headers(${target} REUSE_FROM precompiled_${precompiled})
    # The precompiled headers are built as library code, and a program's code has to match them.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE -fPIC)
endfunction()

function(vellix_library target)
    add_library(${target} STATIC)
    vellix_sources(${target} ${ARGN})
endfunction()

function(vellix_program target)
    add_executable(${target})
    vellix_sources(${target} ${ARGN})
endfunction()
