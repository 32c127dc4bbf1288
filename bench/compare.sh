#!/usr/bin/env bash
# Side by side, whole command against whole command, on the 6000 x 4000 benchmark picture:
# dibtool (BMP in, BMP out; TIFF out for the TIFF codes) against GraphicsMagick (gm convert) and
# ImageMagick (convert) on the same BMP, and vips on uncompressed TIFF in and out (its fastest
# path). hyperfine measures each command; the table gives medians and each peer's time divided
# by dibtool's (above 1: dibtool is faster).
#
# usage: bench/compare.sh [BUILD_DIR] [OPERATION...]
#   RUNS=5 (runs per command), COMPARE_DIR=folder for the pictures (default: a new temporary
#   folder), CROPS_DIR=folder to receive the 400 x 300 crops of the 256-colour reductions.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
shift || true
dibtool=$build/bin/dibtool
runs=${RUNS:-5}
work=${COMPARE_DIR:-$(mktemp -d)}
mkdir -p "$work/out"
export LUMBRADO_TEMP=$work/temp
for tool in hyperfine gm convert vips python3 heif-enc avifenc cjxl; do
    command -v "$tool" > /dev/null || { echo "compare.sh: $tool is missing" >&2; exit 2; }
done

cd "$work"
[ -f photo.bmp ] || "$build/bin/bench_make_photo" photo.bmp
[ -f photo.tif ] || convert photo.bmp -compress none photo.tif
[ -f mono.bmp ] || convert photo.bmp -colorspace gray -threshold 50% -type bilevel mono.bmp
[ -f mono.tif ] || convert mono.bmp -compress none mono.tif
# The halftone command zooms to 26 % first: that picture, for the halftone as the program uses it.
[ -f photo26.bmp ] || "$dibtool" zoom photo.bmp photo26.bmp 26 26
printf '3 3 16 0\n1 2 1\n2 4 2\n1 2 1\n' > binomial.mat
# A full run starts a new table; a run of chosen operations adds to it.
[ $# -eq 0 ] && : > results.tsv

# compare NAME DIBTOOL GM IM VIPS: each a command line, or "" when that program has no such
# operation.
compare() {
    local name=$1 args=() names=(dibtool gm convert vips) i=0
    shift
    for cmd in "$@"; do
        [ -n "$cmd" ] && args+=(-n "${names[$i]}" "$cmd")
        i=$((i + 1))
    done
    echo "== $name" >&2
    hyperfine -N --warmup 1 --runs "$runs" --export-json "out/$name.json" "${args[@]}" > /dev/null \
        || { echo "compare.sh: $name failed" >&2; return 0; }
    python3 - "$name" "out/$name.json" >> results.tsv <<'PY'
import json, sys
name, path = sys.argv[1], sys.argv[2]
times = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
print("\t".join([name] + [f"{times.get(t, float('nan')):.3f}" for t in ("dibtool", "gm", "convert", "vips")]))
PY
}

selected() { [ $# -eq 0 ] && return 0; for op in "${ops[@]}"; do [ "$op" = "$1" ] && return 0; done; return 1; }
ops=("$@")
run() { if [ ${#ops[@]} -eq 0 ] || selected "$1"; then compare "$@"; fi; }

P=photo.bmp T=photo.tif O=out
run copy "$dibtool convert $P $O/d.bmp" "gm convert $P $O/g.bmp" "convert $P $O/i.bmp" "vips copy $T $O/v.tif"
run rotate90 "$dibtool rotate $P $O/d.bmp 90" "gm convert $P -rotate 90 $O/g.bmp" "convert $P -rotate 90 $O/i.bmp" "vips rot $T $O/v.tif d90"
run mirror "$dibtool mirror $P $O/d.bmp" "gm convert $P -flop $O/g.bmp" "convert $P -flop $O/i.bmp" "vips flip $T $O/v.tif horizontal"
run grey "$dibtool gray $P $O/d.bmp" "gm convert $P -colorspace Gray -type Grayscale $O/g.bmp" "convert $P -colorspace Gray -type Grayscale $O/i.bmp" "vips colourspace $T $O/v.tif b-w"
run brightness "$dibtool brighten $P $O/d.bmp 150" "gm convert $P -operator All Add 50% $O/g.bmp" "convert $P -evaluate Add 50% $O/i.bmp" "vips linear $T $O/v.tif 1 127 --uchar"
run smooth "$dibtool smooth $P $O/d.bmp" "gm convert $P -convolve 1,2,1,2,4,2,1,2,1 $O/g.bmp" "convert $P -define convolve:scale=! -morphology Convolve 3x3:1,2,1,2,4,2,1,2,1 $O/i.bmp" "vips conv $T $O/v.tif binomial.mat --precision integer"
run zoom50 "$dibtool zoom $P $O/d.bmp 50 50" "gm convert $P -resize 50% $O/g.bmp" "convert $P -resize 50% $O/i.bmp" "vips resize $T $O/v.tif 0.5"
run zoom150 "$dibtool zoom $P $O/d.bmp 150 150" "gm convert $P -resize 150% $O/g.bmp" "convert $P -resize 150% $O/i.bmp" "vips resize $T $O/v.tif 1.5"
run crop "$dibtool clip $P $O/d.bmp 1000 500 4000 3000" "gm convert $P -crop 4000x3000+1000+500 $O/g.bmp" "convert $P -crop 4000x3000+1000+500 +repage $O/i.bmp" "vips crop $T $O/v.tif 1000 500 4000 3000"
run reduce256 "$dibtool reduce $P $O/reduce256_dibtool.bmp 256" "gm convert $P -colors 256 $O/g.bmp" "convert $P -colors 256 $O/reduce256_imagemagick.bmp" "vips pngsave $T $O/v.png --palette --Q 100 --dither 1 --compression 1"
run reduce16 "$dibtool reduce $P $O/d.bmp 16" "gm convert $P -colors 16 $O/g.bmp" "convert $P -colors 16 $O/i.bmp" "vips pngsave $T $O/v.png --palette --bitdepth 4 --dither 1 --compression 1"
run halftone "$dibtool halftone $P $O/d.bmp" "gm convert $P -colorspace Gray -ordered-dither Intensity 4x4 -type Bilevel $O/g.bmp" "convert $P -colorspace Gray -ordered-dither h4x4a -type Bilevel $O/i.bmp" ""
run halftone26 "$dibtool halftone photo26.bmp $O/d.bmp" "gm convert $P -colorspace Gray -ordered-dither Intensity 4x4 -type Bilevel $O/g.bmp" "convert $P -colorspace Gray -ordered-dither h4x4a -type Bilevel $O/i.bmp" ""
run tiff_lzw "$dibtool --format 16 convert $P $O/d.tif" "gm convert $P -compress LZW $O/g.tif" "convert $P -compress LZW $O/i.tif" "vips copy $T $O/v.tif[compression=lzw]"
run tiff_packbits "$dibtool --format 19 convert $P $O/d.tif" "gm convert $P -compress RLE $O/g.tif" "convert $P -compress RLE $O/i.tif" "vips copy $T $O/v.tif[compression=packbits]"
run tiff_g4 "$dibtool --format 21 convert mono.bmp $O/d.tif" "gm convert mono.bmp -compress Group4 $O/g.tif" "convert mono.bmp -compress Group4 $O/i.tif" "vips tiffsave mono.tif $O/v.tif --compression ccittfax4 --bitdepth 1"

# Reads: the whole decode of one file into memory. dibtool info decodes the picture into the
# image library's store; gm and convert decode to their null output, vips averages every pixel;
# djpeg (libjpeg-turbo's own decoder, writing PPM to /dev/null) is the floor for JPEG.
[ -f photo.jpg ] || convert photo.bmp -quality 90 photo.jpg
[ -f photo.png ] || convert photo.bmp -define png:compression-level=6 photo.png
[ -f photo-lzw.tif ] || convert photo.bmp -compress LZW photo-lzw.tif
[ -f photo.tga ] || convert photo.bmp photo.tga
[ $# -eq 0 ] && : > reads.tsv
read_compare() {
    local name=$1 file=$2 floor=${3:-}
    selected "$name" || [ ${#ops[@]} -eq 0 ] || return 0
    echo "== $name" >&2
    local args=(-n dibtool "$dibtool info $file" -n gm "gm convert $file null:"
                -n convert "convert $file null:" -n vips "vips avg $file")
    [ -n "$floor" ] && args+=(-n floor "$floor")
    hyperfine -N --warmup 1 --runs "$runs" --export-json "out/$name.json" "${args[@]}" > /dev/null \
        || { echo "compare.sh: $name failed" >&2; return 0; }
    python3 - "$name" "out/$name.json" >> reads.tsv <<'PY'
import json, sys
name, path = sys.argv[1], sys.argv[2]
times = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
print("\t".join([name] + [f"{times.get(t, float('nan')):.3f}" for t in ("dibtool", "gm", "convert", "vips", "floor")]))
PY
}
read_compare read_jpeg photo.jpg "djpeg -outfile /dev/null photo.jpg"
read_compare read_png photo.png
read_compare read_tiff_lzw photo-lzw.tif
read_compare read_tga photo.tga

# Phone and camera formats: dibtool against vips, which decodes them with the same libraries
# (libheif for HEIC and AVIF, libjxl). The goal: dibtool within 1.1 x vips.
[ -f photo.heic ] || heif-enc -q 90 photo.png -o photo.heic > /dev/null
[ -f photo.avif ] || avifenc -s 8 -j 2 photo.png photo.avif > /dev/null
[ -f photo.jxl ] || cjxl photo.png photo.jxl > /dev/null 2>&1
phone_read_compare() {
    local name=$1 file=$2
    selected "$name" || [ ${#ops[@]} -eq 0 ] || return 0
    echo "== $name" >&2
    hyperfine -N --warmup 1 --runs "$runs" --export-json "out/$name.json" \
        -n dibtool "$dibtool info $file" -n vips "vips avg $file" > /dev/null \
        || { echo "compare.sh: $name failed" >&2; return 0; }
    python3 - "$name" "out/$name.json" >> reads.tsv <<'PY'
import json, sys
name, path = sys.argv[1], sys.argv[2]
times = {r["command"]: r["median"] for r in json.load(open(path))["results"]}
print("\t".join([name] + [f"{times.get(t, float('nan')):.3f}" for t in ("dibtool", "gm", "convert", "vips", "floor")]))
PY
}
phone_read_compare read_heic photo.heic
phone_read_compare read_avif photo.avif
phone_read_compare read_jxl photo.jxl

if [ -n "${CROPS_DIR:-}" ] && [ -f out/reduce256_dibtool.bmp ] && [ -f out/reduce256_imagemagick.bmp ]; then
    mkdir -p "$CROPS_DIR"
    crop=400x300+2900+1700
    convert photo.bmp -crop $crop +repage "$CROPS_DIR/reduce256_original.png"
    convert out/reduce256_dibtool.bmp -crop $crop +repage "$CROPS_DIR/reduce256_dibtool.png"
    convert out/reduce256_imagemagick.bmp -crop $crop +repage "$CROPS_DIR/reduce256_imagemagick.png"
fi

[ -s results.tsv ] && python3 - results.tsv <<'PY'
import math, sys
print(f"{'operation':<14}{'dibtool':>9}{'gm':>9}{'convert':>9}{'vips':>9}   {'gm/dib':>7}{'im/dib':>7}{'vips/dib':>9}   fastest peer / dibtool")
for line in open(sys.argv[1]):
    name, *t = line.split("\t")
    d, g, i, v = (float(x) for x in t)
    ratio = lambda p: "" if math.isnan(p) else f"{p / d:.2f}"
    peers = [p for p in (g, i, v) if not math.isnan(p)]
    best = min(peers) if peers else float("nan")
    print(f"{name:<14}" + "".join(f"{x:9.3f}" for x in (d, g, i, v)) +
          f"   {ratio(g):>7}{ratio(i):>7}{ratio(v):>9}   {best / d:.2f}" + ("" if best > d else "  MISSED"))
PY
[ -s reads.tsv ] && python3 - reads.tsv <<'PY'
import math, sys
print()
print(f"{'read':<14}{'dibtool':>9}{'gm':>9}{'convert':>9}{'vips':>9}{'floor':>9}   fastest peer / dibtool   dibtool / floor")
for line in open(sys.argv[1]):
    name, *t = line.split("\t")
    d, g, i, v, f = (float(x) for x in t)
    best = min(p for p in (g, i, v) if not math.isnan(p))
    print(f"{name:<14}" + "".join(f"{x:9.3f}" for x in (d, g, i, v, f)) +
          f"   {best / d:>22.2f}" + ("" if math.isnan(f) else f"   {d / f:>15.2f}"))
PY
echo "pictures and hyperfine files: $work" >&2
