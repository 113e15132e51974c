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
# The DLL of the import library found, beside it: one found elsewhere (the
# toolchain's own) may be another build of QScintilla.
find_file(QSCINTILLA_DLL qscintilla2_qt6.dll PATHS "${qscintilla_lib_dir}/../bin" NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)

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

# The licence texts and copyright notices of all that the zip holds: the GNU
# licences, and the copyright files of the Debian packages whose sources the
# toolchain's Qt and QScintilla were built from and whose compiler runtime and
# mingw-w64 start-up code it ships; in Windows' line ends, as README.txt.
set(licences ${CMAKE_BINARY_DIR}/zip-licences)
set(TAGWRIGHT_ZIP_LICENCES
    "GPL-3.txt=${PROJECT_SOURCE_DIR}/COPYING"
    "LGPL-3.txt=/usr/share/common-licenses/LGPL-3"
    "Qt.txt=/usr/share/doc/libqt6core6/copyright"
    "QScintilla.txt=/usr/share/doc/libqscintilla2-qt6-15/copyright"
    "GCC runtime.txt=/usr/share/doc/gcc-mingw-w64-base/copyright"
    "mingw-w64.txt=/usr/share/doc/mingw-w64-x86-64-dev/copyright")
# A QScintilla built with the patch of packaging/windows keeps a copy of it
# beside its lib folder; the zip then says that it is modified, and how.
set(qscintilla_patch "${qscintilla_lib_dir}/../qscintilla-ascii.patch")
set(TAGWRIGHT_ZIP_QSCINTILLA_CHANGES "")
if(EXISTS "${qscintilla_patch}")
    list(APPEND TAGWRIGHT_ZIP_LICENCES "QScintilla changes.txt=${qscintilla_patch}")
    set(TAGWRIGHT_ZIP_QSCINTILLA_CHANGES
        "\r\n  QScintilla changes.txt\r\n                     the change made to QScintilla's source for this\r\n                     folder, under the GPL 3")
endif()
file(REMOVE_RECURSE ${licences})
foreach(entry IN LISTS TAGWRIGHT_ZIP_LICENCES)
    string(REGEX MATCH "^([^=]+)=(.+)$" entry "${entry}")
    if(NOT EXISTS "${CMAKE_MATCH_2}")
        message(FATAL_ERROR "No ${CMAKE_MATCH_2} for the zip's licences/${CMAKE_MATCH_1}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_MATCH_2}")
    file(READ "${CMAKE_MATCH_2}" text)
    if(CMAKE_MATCH_1 STREQUAL "QScintilla.txt" AND TAGWRIGHT_ZIP_QSCINTILLA_CHANGES)
        string(PREPEND text
            "The qscintilla2_qt6.dll of this folder is QScintilla 2.13.3 modified by\n"
            "Tagwright's developers: src/PlatQt.cpp measures and draws text of printable\n"
            "ASCII characters from a table of advances. The change, with why it is\n"
            "made, is \"QScintilla changes.txt\" beside this file. Below is the copyright\n"
            "file of Debian 12's QScintilla, whose source it was built from.\n\n")
    endif()
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${licences}/${CMAKE_MATCH_1}" "${text}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${CMAKE_BINARY_DIR}/zip-README.txt
               @ONLY NEWLINE_STYLE CRLF)

# The Windows program as it is handed out: tagwright-windows-x64.zip holds
# one folder with the executable, its DLLs and its plugins, stripped, the
# licences and README.txt, nothing else.
function(tagwright_windows_zip target)
    set(name tagwright-windows-x64)
    set(stage ${CMAKE_BINARY_DIR}/zip-stage)
    set(folder ${stage}/${name})
    set(binaries ${folder}/$<TARGET_FILE_NAME:${target}> ${folder}/platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
                 ${folder}/styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>)
    foreach(dll IN LISTS TAGWRIGHT_RUNTIME_DLLS)
        list(APPEND binaries ${folder}/$<PATH:GET_FILENAME,${dll}>)
    endforeach()
    add_custom_target(windows_zip
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/platforms ${folder}/styles
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${TAGWRIGHT_RUNTIME_DLLS} ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${folder}/platforms
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${folder}/styles
        # The symbols serve only a debugger; the DLLs of the compiler's
        # runtime are most of their size.
        COMMAND ${CMAKE_STRIP} --strip-all ${binaries}
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${licences} ${folder}/licences
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/zip-README.txt ${folder}/README.txt
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
                ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${name}.zip --format=zip ${name}
        BYPRODUCTS ${CMAKE_BINARY_DIR}/${name}.zip
        DEPENDS ${target} ${CMAKE_BINARY_DIR}/zip-README.txt
        COMMENT "Writing ${name}.zip"
        VERBATIM)
endfunction()
