# The Windows program: mv8pc-sdl.exe and the test variant mv8pc-test.exe, plus the stand-ins
# the Windows checks use for the system's curl and tar. The build tools (relocgen, mkcart,
# contentgen, fontgen, msgcomp, eventgen) cannot run on the build machine in a cross build, so their
# outputs (the relocation tables, the test cartridge, the content tables, fonts and
# messages) come from the Linux build
# (tools/build-win.sh makes it first).
set(MV8PC_HOST_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "The Linux build whose tools made the generated sources")
set(HOSTGEN ${MV8PC_HOST_BUILD}/generated)
set(GEN ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${GEN})

# The handheld's regions sit at 0x02000000..0x0E010000: the image is linked at a fixed base
# above them and is never moved (no address randomisation).
set(MV8PC_IMAGE_BASE 0x10000000)

# SDL3's headers, without the rest of the build machine's own include folder.
set(SDL3_HEADERS /usr/include/SDL3 CACHE PATH "SDL3's headers")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/sdl3-include)
file(CREATE_LINK ${SDL3_HEADERS} ${CMAKE_BINARY_DIR}/sdl3-include/SDL3 SYMBOLIC)

# SDL3.dll is delay-loaded: its import library is made here from the list of the functions
# the platform layer calls, so linking needs no SDL3 binary, and a missing or too old DLL is
# reported when the first call is made.
set(SDL3_DEF ${CMAKE_SOURCE_DIR}/cmake/sdl3.def)
set(SDL3_DELAYLIB ${CMAKE_BINARY_DIR}/libSDL3_delay.a)
add_custom_command(OUTPUT ${SDL3_DELAYLIB}
  COMMAND ${CMAKE_DLLTOOL} -d ${SDL3_DEF} -D SDL3.dll -y ${SDL3_DELAYLIB}
  DEPENDS ${SDL3_DEF} VERBATIM)
add_custom_target(sdl3_delaylib DEPENDS ${SDL3_DELAYLIB})

add_compile_options(-Wall -Wextra -Wno-unused-parameter -fno-strict-aliasing)
add_compile_definitions(WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

file(GLOB_RECURSE CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/port/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp)
list(FILTER CORE_SOURCES EXCLUDE REGEX "/port/main_pc\\.cpp$")
list(FILTER CORE_SOURCES EXCLUDE REGEX "/port/platform_sdl\\.cpp$")
# The core is built once; the SDL3 platform layer is added to it for the programs that
# have a window, and left out of the windowless test program.
add_library(mv8core_objs OBJECT ${CORE_SOURCES})
add_library(mv8platform_sdl OBJECT port/platform_sdl.cpp)
foreach(lib mv8core_objs mv8platform_sdl)
  # The POSIX-style headers of port/win32/include come before the C library's own.
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/port/win32/include ${CMAKE_SOURCE_DIR}
    ${CMAKE_BINARY_DIR}/sdl3-include)
endforeach()
add_library(mv8core STATIC $<TARGET_OBJECTS:mv8core_objs> $<TARGET_OBJECTS:mv8platform_sdl>)
add_library(mv8core_nosdl STATIC $<TARGET_OBJECTS:mv8core_objs>)
foreach(lib mv8core mv8core_nosdl)
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/port/win32/include ${CMAKE_SOURCE_DIR}
    ${CMAKE_BINARY_DIR}/sdl3-include)
  target_link_libraries(${lib} PUBLIC psapi)
  target_link_options(${lib} INTERFACE -static -mwindows
    -Wl,--image-base=${MV8PC_IMAGE_BASE} -Wl,--disable-dynamicbase -Wl,--disable-reloc-section
    -Wl,--wrap=main -Wl,--wrap=exit -Wl,--wrap=_exit)
endforeach()
add_dependencies(mv8core sdl3_delaylib)
target_link_libraries(mv8core PUBLIC ${SDL3_DELAYLIB})

# The application manifest and resources (port/win32/gui), in the program and in both test
# variants, so the checks run with the program's code page and rights.
enable_language(RC)
set(WIN32_RESOURCES ${CMAKE_SOURCE_DIR}/port/win32/gui/mv8pc.rc)
set_source_files_properties(${WIN32_RESOURCES} PROPERTIES
  OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/port/win32/gui/mv8pc.manifest)

configure_file(cmake/rom_identity.cpp.in ${GEN}/rom_identity_main.cpp @ONLY)
add_executable(mv8pc-sdl port/main_pc.cpp cmake/test_start_chapter_none.cpp cmake/test_game_action_none.cpp ${HOSTGEN}/rom_relocs_main.cpp ${GEN}/rom_identity_main.cpp
  ${HOSTGEN}/content_main.cpp ${HOSTGEN}/fonts_main.cpp ${HOSTGEN}/messages_main.cpp ${HOSTGEN}/events_main.cpp
  ${HOSTGEN}/quotes_main.cpp ${WIN32_RESOURCES})
# The code and data the test cartridge's relocation table names, as an archive the linker
# takes in only when the program's table names them (a build for the test cartridge).
add_library(mv8testtargets STATIC tools/testcart/test_reloc_targets.cpp)
target_link_libraries(mv8testtargets PRIVATE mv8core)
target_link_libraries(mv8pc-sdl PRIVATE mv8core mv8testtargets)

# The test variants: the test cartridge's digest and relocation table, the test campaign's
# tables, and the test hooks; one with the SDL3 platform layer as the program has it, one
# without (no SDL3.dll needed).
set(TEST_VARIANT_SOURCES port/main_pc.cpp ${HOSTGEN}/rom_identity_test.cpp ${HOSTGEN}/rom_relocs_test.cpp
  ${HOSTGEN}/content_test.cpp ${HOSTGEN}/fonts_test.cpp ${HOSTGEN}/messages_test.cpp ${HOSTGEN}/events_test.cpp
  ${HOSTGEN}/quotes_test.cpp tools/testcart/test_reloc_targets.cpp tools/testcart/test_start_chapter.cpp tools/testcart/test_game_action.cpp
  tools/testwin/win_test_hooks.cpp
  ${WIN32_RESOURCES})
add_executable(mv8pc-test ${TEST_VARIANT_SOURCES})
target_link_libraries(mv8pc-test PRIVATE mv8core)
add_executable(mv8pc-test-nosdl ${TEST_VARIANT_SOURCES} tools/testwin/headless_platform.cpp)
target_link_libraries(mv8pc-test-nosdl PRIVATE mv8core_nosdl)

# Stand-ins for the system's curl.exe and tar.exe, for Wine prefixes that have none.
foreach(tool curl tar)
  add_executable(${tool}-standin tools/testwin/${tool}_standin.cpp)
  set_target_properties(${tool}-standin PROPERTIES OUTPUT_NAME ${tool})
  target_link_options(${tool}-standin PRIVATE -static)
endforeach()

# An SDL3.dll that exports none of the functions the program calls: the too-old check.
add_library(old-sdl3 SHARED tools/testwin/old_sdl3_standin.cpp)
set_target_properties(old-sdl3 PROPERTIES OUTPUT_NAME SDL3 PREFIX ""
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/old-sdl3)
target_link_options(old-sdl3 PRIVATE -static)
