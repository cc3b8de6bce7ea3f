/* Added to the linker's own script for the program: every section costs at least 512 bytes of
   the file, so the few bytes of the thread-local storage and of the start-up tables share the
   writable data's section. The thread-local data comes first: its code addresses it from the
   start of its section. The unwinder's tables of the libraries' objects go: nothing registers
   them, since the program has no start of the runtime's and no exceptions. */
SECTIONS
{
  /DISCARD/ : { *(.eh_frame*) }
  .data BLOCK(__section_alignment__) :
  {
    KEEP (*(.tls$AAA))
    KEEP (*(.tls))
    KEEP (*(.tls$))
    KEEP (*(SORT(.tls$*)))
    KEEP (*(.tls$ZZZ))
    KEEP (*(SORT(.CRT$X*)))
    *(.data)
    *(.data2)
    *(SORT(.data$*))
  }
}
INSERT BEFORE .data;
