# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers.
#
# The "-posix" compilers are named on purpose: the "-win32" ones (which the plain
# g++-mingw-w64-x86-64 package makes the default) have no std::mutex or std::thread.
#
# Libraries built for Windows are looked for only under the MinGW system root and under
# CLIP2MD_MINGW_PREFIX, the folder that scripts/cross-build-windows builds libxml2, libcurl,
# PCRE2 and GoogleTest into. Executables are linked with -static, so that each is a single file
# that needs nothing but Windows' own DLLs. With wine installed, tests run under it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# try_compile projects read this file again; they need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CLIP2MD_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
if(CLIP2MD_MINGW_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${CLIP2MD_MINGW_PREFIX})
    # pkg-config (PCRE2 for the tests) must see the Windows libraries, never the machine's.
    set(ENV{PKG_CONFIG_LIBDIR} ${CLIP2MD_MINGW_PREFIX}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's zlib for MinGW comes as libz.a and as the import library libz.dll.a; the static one
# keeps the executables free of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(CLIP2MD_WINE wine)
if(CLIP2MD_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CLIP2MD_WINE})
endif()
