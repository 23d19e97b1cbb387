# The game for 64-bit Arm, cross-built with Debian's cross compiler against Debian's arm64 packages
# (scripts/setup-arm64.sh) and run under qemu: test programs through ctest, and the game binary, where
# a test starts it, through the scripts of cmake/Emulator.cmake.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The arm64 C library package puts the loader where the binaries look for it, so qemu needs no prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Bullet is our own build of Debian's source package (scripts/build-bullet.sh arm64), made with the
# game's floating-point flags: Debian's arm64 build fuses multiply-adds and replays end otherwise.
if(DEFINED ENV{RUBBLE_CACHE} AND NOT "$ENV{RUBBLE_CACHE}" STREQUAL "")
  set(RUBBLE_CACHE "$ENV{RUBBLE_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(RUBBLE_CACHE "$ENV{XDG_CACHE_HOME}/rubble")
else()
  set(RUBBLE_CACHE "$ENV{HOME}/.cache/rubble")
endif()
set(ENV{PKG_CONFIG_LIBDIR}
    "${RUBBLE_CACHE}/arm64/bullet/lib/pkgconfig:/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
