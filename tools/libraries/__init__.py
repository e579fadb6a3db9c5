"""Fetches and compiles the third-party libraries into a cache outside the repository.

Debian's ready-made static libraries use the stack's red zone, which firmware interrupts overwrite,
so everything is compiled from source. The objects are ordinary ELF: the host tests link them too.
"""
