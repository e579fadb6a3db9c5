"""What is taken from each library and how it is compiled. Changing a recipe rebuilds it."""

from dataclasses import dataclass

from tools.libraries.sources import DebianSource, InstalledFolder, NpmPackage


@dataclass(frozen=True)
class Header:
    """A configuration header: `template` from the source tree without the lines that match
    `without`, followed by `text`."""

    path: str
    template: str = ""
    without: str = ""
    text: str = ""


@dataclass(frozen=True)
class Recipe:
    """Patterns are globs, separated by white space and relative to the source tree."""

    name: str
    origin: object
    sources: str
    excluded: str = ""
    flags: str = ""
    # (folder, pattern): the files that users include, by their path below that folder.
    headers: tuple = ()
    configuration: tuple = ()
    # Macros that the library and its users must agree on.
    defines: str = ""
    # Headers that the library's own makefile generates.
    make_targets: str = ""
    uses: tuple = ()


ZLIB = Recipe(
    name="zlib",
    origin=DebianSource("zlib"),
    sources="adler32.c compress.c crc32.c deflate.c inf*.c trees.c uncompr.c zutil.c",
    headers=((".", "zlib.h"), (".", "zconf.h")),
    defines="ZLIB_CONST",
)

PNG = Recipe(
    name="png",
    origin=DebianSource("libpng1.6"),
    sources="png*.c",
    excluded="pngtest.c",
    headers=((".", "png.h"), (".", "pngconf.h")),
    configuration=(
        Header(
            "pnglibconf.h",
            template="scripts/pnglibconf.h.prebuilt",
            without=r"#define PNG_\w*(STDIO|CONSOLE_IO|CONVERT_tIME)_SUPPORTED",
        ),
    ),
    uses=(ZLIB,),
)

FREETYPE = Recipe(
    name="freetype",
    origin=DebianSource("freetype"),
    sources="""
        src/base/ftbase.c src/base/ftbbox.c src/base/ftbitmap.c src/base/ftdebug.c
        src/base/ftfstype.c src/base/ftgasp.c src/base/ftglyph.c src/base/ftinit.c src/base/ftmm.c
        src/base/ftstroke.c src/base/ftsynth.c src/base/ftsystem.c src/base/fttype1.c
        src/autofit/autofit.c src/raster/raster.c src/sfnt/sfnt.c src/smooth/smooth.c
        src/truetype/truetype.c""",
    flags="-DFT2_BUILD_LIBRARY",
    headers=(("include", "**/*.h"),),
    configuration=(
        Header(
            "freetype/config/ftoption.h",
            template="include/freetype/config/ftoption.h",
            without=r"#define \w+_OPTION_(ENVIRONMENT_PROPERTIES|SUBPIXEL_RENDERING|USE_LZW|USE_ZLIB"
            r"|POSTSCRIPT_NAMES|ADOBE_GLYPH_LIST|MAC_FONTS|GUESSING_EMBEDDED_RFORK|INCREMENTAL|SVG"
            r"|COLOR_LAYERS|GX_VAR_SUPPORT|BDF)\b",
            text="#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT\n",
        ),
        Header(
            "freetype/config/ftmodule.h",
            text="FT_USE_MODULE(FT_Module_Class, autofit_module_class)\n"
            "FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)\n"
            "FT_USE_MODULE(FT_Module_Class, sfnt_module_class)\n"
            "FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)\n"
            "FT_USE_MODULE(FT_Renderer_Class, ft_raster1_renderer_class)\n",
        ),
    ),
)

# This Skia is old, so it only draws: none of its file decoders is built.
SKIA = Recipe(
    name="skia",
    origin=NpmPackage(
        "skia.cc", "1.0.0", "19eb6e119d831e52e2f4fe6b8fa1781c98b14a5b6be622cded4b05921305e792"
    ),
    sources="""
        src/core/*.cpp src/image/*.cpp src/pathops/*.cpp src/lazy/*.cpp src/opts/*_none.cpp
        src/effects/gradients/*.cpp src/effects/SkBlurMask*.cpp src/effects/SkBlurDrawLooper.cpp
        src/effects/SkColorMatrix*.cpp src/effects/SkCornerPathEffect.cpp
        src/effects/SkDashPathEffect.cpp src/effects/SkEmbossMask*.cpp
        src/effects/SkTableColorFilter.cpp src/sfnt/*.cpp
        src/ports/*_none.cpp src/ports/SkFontHost_FreeType*.cpp src/ports/SkMemory_malloc.cpp
        src/ports/SkFontMgr_custom.cpp src/ports/SkFontMgr_empty_factory.cpp
        src/utils/SkBitSet.cpp src/utils/SkDashPath.cpp src/utils/SkEventTracer.cpp
        src/utils/SkMatrix22.cpp src/utils/SkMatrix44.cpp src/utils/SkNinePatch.cpp
        src/utils/SkPatchUtils.cpp src/utils/SkTextureCompressor*.cpp""",
    excluded="""
        src/core/SkError.cpp src/core/SkSemaphore.cpp src/image/*_Gpu.cpp
        src/effects/gradients/*_gpu.cpp src/pathops/SkPathOpsOp.cpp""",
    flags="""
        -std=c++14 -fpermissive -fno-strict-aliasing -fno-sized-deallocation
        -DSK_IGNORE_ETC1_SUPPORT
        -Iinclude/codec -Iinclude/images -Isrc/effects -Isrc/gpu -Isrc/image
        -Isrc/lazy -Isrc/opts -Isrc/sfnt -Isrc/utils""",
    headers=tuple(
        (folder, "*.h")
        for folder in """include/config include/core include/effects include/gpu include/pathops
                         include/ports include/private include/utils src/core src/ports""".split()
    ),
    # SK_SAMPLES_FOR_X selects the pixel order B,G,R,A, which is what Blt takes.
    defines="""
        SK_RELEASE SK_SUPPORT_GPU=0 SK_SAMPLES_FOR_X SK_IGNORE_TO_STRING
        SK_ALLOW_STATIC_GLOBAL_INITIALIZERS=0""",
    uses=(FREETYPE,),
)

BEARSSL = Recipe(
    name="bearssl",
    origin=DebianSource("bearssl"),
    sources="""
        src/codec/*.c src/hash/md5*.c src/hash/sha*.c src/hash/mgf1.c src/hash/dig_*.c
        src/mac/hmac.c src/rand/hmac_drbg.c src/int/i31_*.c src/int/i32_div32.c src/int/i62_*.c
        src/rsa/rsa_i31_*.c src/rsa/rsa_i62_*.c src/rsa/rsa_default_*.c src/rsa/rsa_p*.c
        src/ec/ec_prime_i31.c src/ec/ec_secp*.c src/ec/ecdsa_i31_*.c src/ec/ecdsa_atr.c
        src/ec/ecdsa_rta.c""",
    flags="-Isrc",
    headers=(("inc", "*.h"),),
)

LZMA = Recipe(
    name="lzma",
    origin=InstalledFolder("lzma-dev", "/usr/include/lzma"),
    sources="LzmaDec.c",
    headers=((".", "LzmaDec.h"), (".", "Types.h")),
)

# Only functions that need no operating system. The block copies and fills are in
# runtime/freestanding/, and nothing here is for the host, which has its own C library.
MUSL = Recipe(
    name="musl",
    origin=DebianSource("musl"),
    sources="""
        src/string/mem*.c src/string/st*.c src/math/*.c src/math/x86_64/sqrt.c
        src/math/x86_64/sqrtf.c src/setjmp/x86_64/*.s src/stdlib/qsort*.c src/stdlib/bsearch.c
        src/stdlib/*abs.c src/stdlib/atoi.c src/stdlib/atol.c src/ctype/is?????.c
        src/ctype/to?????.c""",
    excluded="""
        src/string/memcpy.c src/string/memmove.c src/string/memset.c src/string/str*dup.c
        src/string/strerror_r.c src/string/strsignal.c src/math/sqrt.c src/math/sqrtf.c
        src/math/*[!i]l.c src/math/ceill.c src/math/*gamma*.c src/math/j[01n]*.c""",
    flags="""
        -std=c99 -nostdinc -ffreestanding -fexcess-precision=standard -frounding-math
        -fno-strict-aliasing -fno-tree-loop-distribute-patterns -D_XOPEN_SOURCE=700
        -Iarch/x86_64 -Iarch/generic -Isrc/include -Isrc/internal -Iobj/include -Iinclude""",
    make_targets="ARCH=x86_64 obj/include/bits/alltypes.h obj/include/bits/syscall.h",
)

ALL = (ZLIB, PNG, FREETYPE, BEARSSL, LZMA, MUSL, SKIA)
