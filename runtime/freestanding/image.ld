/* Lays an image out as tools/pe_image.py expects it: room for the PE headers, then code, constants
   and variables, each on pages of their own. The firmware applies relocations before it protects
   an image, so tables of addresses can be among the constants. */

ENTRY(ImageEntry)

SECTIONS {
  .text 0x1000 : { *(.text .text.*) }

  .rodata ALIGN(0x1000) : {
    *(.rodata .rodata.*)
    *(.data.rel.ro .data.rel.ro.*)
    *(.got .got.plt)
    . = ALIGN(8);
    HIDDEN(__init_array_start = .);
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    HIDDEN(__init_array_end = .);
  }

  .data ALIGN(0x1000) : { *(.data .data.*) }
  .bss : { *(.bss .bss.* COMMON) }

  /* Nothing from here on goes into the PE image as it is. */
  .rela.dyn ALIGN(0x1000) : { *(.rela.dyn) }
  .dynamic : { *(.dynamic) }
  .dynsym : { *(.dynsym) }
  .dynstr : { *(.dynstr) }
  .gnu.hash : { *(.gnu.hash) }

  /DISCARD/ : { *(.eh_frame .eh_frame_hdr .note.* .comment .hash) }
}
