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
# A program for node: the module inlined into the .js file (node 18 and
# later would otherwise try fetch() on a file path), the host's files as
# its own (the tests' temp folders and /proc), memory that grows as a run's
# Urliste does, and the exit code passed on to the shell.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -sSINGLE_FILE=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1")

set(CMAKE_CROSSCOMPILING_EMULATOR node)
