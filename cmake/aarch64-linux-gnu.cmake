# Cross build for 64-bit ARM Linux (arm64: Raspberry Pi OS, ARM laptops)
# with Debian's aarch64-linux-gnu GCC. Libraries come from Debian's arm64
# packages installed beside the amd64 ones (multiarch: dpkg
# --add-architecture arm64), so their files sit in /usr/lib/aarch64-linux-gnu
# and their CMake packages in /usr/lib/aarch64-linux-gnu/cmake. Qt's code
# generators (moc and the others, /usr/lib/qt6/libexec) are one package for
# every architecture, the machine's own amd64 programs, which Debian's arm64
# Qt6*Tools packages already point at: no QT_HOST_PATH is needed.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Where find_package and find_library look: the multiarch folder below /usr,
# and the cross compiler's own C and C++ libraries.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH / /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# This container has no binfmt_misc to start arm64 programs by themselves:
# qemu runs them, with the cross compiler's C and C++ libraries. The prefix
# alone gives the cross compiler's dynamic loader, but the loader searches
# /lib/aarch64-linux-gnu before /usr/aarch64-linux-gnu/lib, and there qemu
# finds the arm64 C library of the multiarch packages, a different build of
# glibc. The two share the loader's private data, whose layout differs
# between builds: the first pthread_create then walks a broken list forever.
# The library path keeps loader and libraries from the same build.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu
    -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
