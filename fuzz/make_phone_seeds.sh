#!/usr/bin/env bash
# Seeds for the phone formats and the colour profiles, which the third-party test files lack:
# small HEIC, AVIF and JPEG XL files made by Debian's encoders (alpha, 10 and 12 bits, rotation
# and mirror boxes, coded primaries, several pictures, animations), and PNG, JPEG, TIFF, WebP,
# AVIF and JPEG XL files carrying Ghostscript's RGB, grey and CMYK profiles. Each file gets the
# leading byte fuzz_read_file expects (0: the formats are recognised by their content).
# usage: fuzz/make_phone_seeds.sh SEED_FOLDER
set -euo pipefail
out=$(mkdir -p "$1" && cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
icc=/usr/share/color/icc/ghostscript
convert -size 24x16 gradient:red-blue -fill green -draw "rectangle 3,3 9,9" plain.png
convert plain.png -alpha set -channel A -fx "i/w" alpha.png
convert plain.png -depth 16 deep.png
convert plain.png -colorspace Gray grey.png
convert plain.png -flip second.png
quiet() { "$@" > /dev/null 2>&1; }
quiet heif-enc -q 50 plain.png -o a.heic
quiet heif-enc alpha.png -o b.heic
quiet heif-enc -b 10 deep.png -o c.heic
quiet heif-enc plain.png second.png -o d.heic
quiet heif-enc -t 8 plain.png -o e.heic
quiet avifenc plain.png a.avif
quiet avifenc -d 10 alpha.png b.avif
quiet avifenc -d 12 deep.png c.avif
quiet avifenc --irot 1 --imir 0 plain.png d.avif
quiet avifenc --cicp 12/13/6 plain.png e.avif
quiet avifenc plain.png second.png f.avif
quiet avifenc -l plain.png g.avif
quiet avifenc --icc "$icc/a98.icc" plain.png h.avif
quiet cjxl plain.png a.jxl
quiet cjxl alpha.png b.jxl -d 0
quiet cjxl grey.png c.jxl
quiet cjxl deep.png d.jxl -d 0
convert plain.png -quality 90 p.jpg && quiet cjxl p.jpg e.jxl
convert plain.png second.png anim.gif && quiet cjxl anim.gif f.jxl
for p in a98 rommrgb esrgb; do
    convert plain.png -profile "$icc/$p.icc" "$p.png"
    convert plain.png -profile "$icc/$p.icc" -quality 80 "$p.jpg"
    convert plain.png -profile "$icc/$p.icc" -compress lzw "$p.tif"
    convert plain.png -profile "$icc/$p.icc" -quality 80 "$p.webp"
done
quiet cjxl a98.png g.jxl -d 0
convert grey.png -colorspace gray -profile "$icc/sgray.icc" grey-profile.png
convert plain.png -colorspace CMYK -profile "$icc/ps_cmyk.icc" -depth 8 -quality 80 cmyk.jpg
convert plain.png -colorspace CMYK -profile "$icc/ps_cmyk.icc" -depth 8 -compress lzw cmyk.tif
rm plain.png alpha.png deep.png grey.png second.png p.jpg anim.gif
for f in *; do (printf '\0'; cat "$f") > "$out/$f"; done
echo "$(ls | wc -l) seeds in $out"
