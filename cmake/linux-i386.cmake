# The native core and its unit tests as 32-bit Linux programs, static, run under qemu-i386
# (tools/test-32bit.sh): the same code as in the shipped 32-bit program, with its 32-bit sizes.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
# Large-file interfaces: a 64-bit host's inode numbers and sizes do not fit the old 32-bit ones,
# and listing a folder with those fails.
set(CMAKE_C_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386)
set(OPENSSL_USE_STATIC_LIBS TRUE)
# Debian keeps the 32-bit libraries' package descriptions apart from the native ones.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig)
