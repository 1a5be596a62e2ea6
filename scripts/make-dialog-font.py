#!/usr/bin/python3
"""Makes the test prefixes' stand-in for the main dialog's font.

The dialog's font is 13 pixels high at 96 dpi, and Windows gives it dialog
base units of 7 x 13 pixels: the skin's pictures are drawn for that size.
Wine takes the base units from the font's cell height and the average
advance of the Latin letters. This makes, from the monospaced face of
WenQuanYi Micro Hei, a font whose cell is exactly one em high (no leading)
and whose ASCII glyphs are half an em wide, under a family name of its own.

Usage: make-dialog-font.py SOURCE.ttc OUTPUT.ttf FAMILY
"""
import sys

from fontTools.ttLib import TTFont

MONO_FACE = 1  # in wqy-microhei.ttc: CJK one em wide, ASCII 1229 units
# Ascent and descent that add up to the em (2048 units): 11 + 2 pixels at
# a 13-pixel em, rounded each on its own as the rasteriser does.
ASCENT, DESCENT = 1734, 314
NAME_IDS = (1, 3, 4, 6, 16, 17, 18, 21, 22)


def set_vertical_metrics(font):
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = ASCENT, -DESCENT, 0
    os2.usWinAscent, os2.usWinDescent = ASCENT, DESCENT
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ASCENT, -DESCENT, 0


def narrow_ascii(font):
    half_em = font["head"].unitsPerEm // 2
    glyf, hmtx = font["glyf"], font["hmtx"]
    cmap = font.getBestCmap()
    for name in sorted({cmap[c] for c in range(0x20, 0x7F) if c in cmap}):
        advance, _ = hmtx[name]
        glyph = glyf[name]
        if glyph.numberOfContours > 0:
            coordinates = glyph.coordinates
            for i, (x, y) in enumerate(coordinates):
                coordinates[i] = (round(x * half_em / advance), y)
            glyph.recalcBounds(glyf)
        hmtx[name] = (half_em, getattr(glyph, "xMin", 0))
    font["OS/2"].xAvgCharWidth = half_em


def rename(font, family):
    for record in font["name"].names:
        if record.nameID in NAME_IDS:
            postscript = record.nameID == 6  # no blanks allowed
            record.string = family.replace(" ", "") + "-Regular" if postscript else family


def main(source, output, family):
    # The narrowed glyphs stay inside the old bounds: recalculating them all
    # would decompile some 49,000 glyphs for nothing.
    font = TTFont(source, fontNumber=MONO_FACE, recalcBBoxes=False)
    set_vertical_metrics(font)
    narrow_ascii(font)
    rename(font, family)
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
