# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows executable of this project needs beside it: the Qt and
# QScintilla DLLs, the compiler's runtime, and the Qt plugins in their
# subfolders. Qt builds the executables at the top of the build folder
# (CMAKE_RUNTIME_OUTPUT_DIRECTORY), where the same files are copied, so that
# they run from the build folder as they do from the unpacked zip.

# The compiler's own runtime DLLs, wherever the cross compiler keeps them.
set(TAGWRIGHT_COMPILER_RUNTIME "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND TAGWRIGHT_COMPILER_RUNTIME "${path}")
endforeach()

get_filename_component(qscintilla_lib_dir "${QSCINTILLA_LIBRARY}" DIRECTORY)
find_file(QSCINTILLA_DLL qscintilla2_qt6.dll HINTS "${qscintilla_lib_dir}/../bin" REQUIRED)

find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
set(TAGWRIGHT_RUNTIME_DLLS ${TAGWRIGHT_COMPILER_RUNTIME} ${QSCINTILLA_DLL}
    $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    $<TARGET_FILE:Qt6::PrintSupport>)

# The offscreen platform of the tests reads its fonts from lib/fonts: the
# faces the Linux tests find through fontconfig (Liberation 2 where both have one).
file(GLOB TAGWRIGHT_TEST_FONTS /usr/share/fonts/truetype/liberation/*.ttf)
file(GLOB fonts2 /usr/share/fonts/truetype/liberation2/*.ttf)
list(APPEND TAGWRIGHT_TEST_FONTS ${fonts2})

# Copies them, with the test library, the offscreen platform and the fonts
# for the tests, to where the executables are built; every executable
# depends on it.
set(dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
add_custom_target(windows_runtime
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles ${dir}/lib/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAGWRIGHT_TEST_FONTS} ${dir}/lib/fonts
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAGWRIGHT_RUNTIME_DLLS} $<TARGET_FILE:Qt6::Test>
            ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
            $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${dir}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
            ${dir}/styles
    VERBATIM)

# The Windows program as it is handed out: tagwright-windows-x64.zip holds
# one folder with the executable, its DLLs and its plugins, nothing else.
function(tagwright_windows_zip target)
    set(name tagwright-windows-x64)
    set(stage ${CMAKE_BINARY_DIR}/zip-stage)
    set(folder ${stage}/${name})
    add_custom_target(windows_zip
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/platforms ${folder}/styles
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${TAGWRIGHT_RUNTIME_DLLS} ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${folder}/platforms
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${folder}/styles
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
                ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${name}.zip --format=zip ${name}
        BYPRODUCTS ${CMAKE_BINARY_DIR}/${name}.zip
        DEPENDS ${target}
        COMMENT "Writing ${name}.zip"
        VERBATIM)
endfunction()
