# Cross build for WebAssembly with Debian's emscripten (clang 14, libc++ 13).
# Its cache of system libraries is prebuilt and frozen, so nothing here may
# ask for a "port". The programs run under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emscripten's own JavaScript tools (the optimiser run at link time) need
# node modules from Debian's packages, which a node that does not come from
# Debian does not look for. Configuring runs emcc as well, hence both.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# C++ exceptions are off by default in emscripten; the program raises its
# errors as exceptions.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_C_FLAGS_INIT -fexceptions)
# Memory grows as a run's Urliste does, in every program of this build. The
# flags that make a program for node alone (the module inlined, the host's
# files, the exit code) go on the test programs only (tests/, web/): the
# browser's module is a separate file and sees no host.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")
set(KUBELN_NODE_PROGRAM_LINK_OPTIONS -sSINGLE_FILE=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1)

set(CMAKE_CROSSCOMPILING_EMULATOR node)
