# The options of the shipped program's own build, for its size.
# - Link-time optimisation removes what nothing calls. The linker cannot: it keeps the unwind
#   information whole, and with it every function that has some. One partition, because GCC 12
#   stops with an internal error on this code when it splits it.
# - No run-time type information: nothing asks for it; thrown types keep theirs.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
add_compile_options(-fno-rtti)
add_link_options(-flto-partition=one)
