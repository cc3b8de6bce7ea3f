# The options of the shipped program's own build, for its size.
# - Link-time optimisation removes what nothing calls. One partition, because GCC 12 stops with
#   an internal error on this code when it splits it.
# - No run-time type information, no exceptions and no unwind tables: nothing asks for the type
#   information, failures are values, and so neither the unwinder nor any table of it comes in.
# - No guard around the first use of a function's static: each of them is first used on the
#   window's thread, and the library's guard would bring the exception machinery back.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
add_compile_options(-fno-rtti -fno-exceptions -fno-asynchronous-unwind-tables
                    -fno-threadsafe-statics)
add_link_options(-flto-partition=one)
