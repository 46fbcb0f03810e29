# Cross-compiles for arm64 Linux with Debian's cross compiler (crossbuild-essential-arm64) against the
# multiarch :arm64 packages in /usr/lib/aarch64-linux-gnu. tools/cross-arm64 uses it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# No fused multiply-add: the flight model then rounds as it does on x86-64.
set(CMAKE_C_FLAGS_INIT -ffp-contract=off)
set(CMAKE_CXX_FLAGS_INIT -ffp-contract=off)

# find_library and find_package look in the aarch64-linux-gnu folders (never the host's x86_64 ones)
# through CMAKE_LIBRARY_ARCHITECTURE; pkg-config reads the arm64 .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
