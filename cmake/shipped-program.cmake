# The options of the shipped program's own build, for its size.
# - Link-time optimisation removes what nothing calls. One partition, because GCC 12 stops with
#   an internal error on this code when it splits it.
# - No run-time type information, no exceptions and no unwind tables: nothing asks for the type
#   information, failures are values, and so neither the unwinder nor any table of it comes in.
# - No guard around the first use of a function's static: each of them is first used on the
#   window's thread, and the library's guard would bring the exception machinery back.
# - -Oz rather than -Os: smaller instruction choices where speed hardly differs; the program
#   waits on the network and the disk, not on its own code.
# - Inlining is left to the link-time optimiser, which weighs the whole program's size: no early
#   inlining of each file on its own, and a function called from one place stays a function of
#   its own (inlined, its body is laid out again around the caller's registers and frame, which
#   costs more than the call it saves).
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
set(INLINING_OPTIONS -fno-early-inlining -fno-inline-functions-called-once)
add_compile_options(-fno-rtti -fno-exceptions -fno-asynchronous-unwind-tables
                    -fno-threadsafe-statics ${INLINING_OPTIONS} -Oz)
add_link_options(-flto-partition=one ${INLINING_OPTIONS} -Oz)
# 32-bit Windows only:
# - A call's arguments are pushed rather than stored into room kept below each frame, which
#   saves some bytes at every call. The compiler only does this without its probe of large
#   frames (__chkstk), so the stack-clash probes take its place: a frame larger than a page
#   touches its pages one after another from the top, as Windows' guard page needs for the stack
#   to grow, and so does any allocation on the stack of a size known only at run time.
# - The stack is kept aligned to 4 bytes, all that the 32-bit Windows calling convention
#   promises; nothing in the program asks for more (no SSE), and where a variable needed more
#   the compiler would align its frame itself.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(I686_SIZE_OPTIONS -mno-accumulate-outgoing-args -mno-stack-arg-probe
                        -fstack-clash-protection -mpreferred-stack-boundary=2)
  add_compile_options(${I686_SIZE_OPTIONS})
  add_link_options(${I686_SIZE_OPTIONS})
endif()
