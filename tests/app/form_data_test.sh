#!/bin/bash
# The stored form's picture blocks must hold exactly the picture files (with their prefixes), and
# make_form_data.py must notice a stale block, repair it and leave the rest of the form alone.
# Usage: form_data_test.sh REPO_ROOT
set -u
repo=${1:?usage: form_data_test.sh REPO_ROOT}
tool="/usr/bin/python3 $repo/tools/make_form_data.py"
form=$repo/app/Unit1.dfm
pictures=$repo/app/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# 1. The committed form is up to date.
$tool --check --form "$form" || fail "app/Unit1.dfm is out of date with app/pictures"

# 2. Each block is its prefix followed by the picture file, byte for byte.
#    path | picture | prefix bytes (printf format) | whether a 32-bit length precedes the file
while IFS='|' read -r path picture prefix counted; do
  $tool --form "$form" --extract "$path" "$work/block" || { fail "cannot extract $path"; continue; }
  printf "$prefix" > "$work/expected"
  if [ "$counted" = yes ]; then
    size=$(stat -c %s "$pictures/$picture")
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((size & 255)) $((size >> 8 & 255)) \
      $((size >> 16 & 255)) $((size >> 24 & 255)))" >> "$work/expected"
  fi
  cat "$pictures/$picture" >> "$work/expected"
  cmp -s "$work/block" "$work/expected" || fail "$path does not hold $picture"
done <<'TABLE'
ZestListBox1.ItemBitmap.Data|skin.bmp||yes
ZestListBox1.ZestItems[0].Picture.Data|computer64.ico|\x05TIcon|no
ZestListBox1.ZestItems[1].Picture.Data|documents32.ico|\x05TIcon|no
ZestListBox1.ZestItems[2].Picture.Data|blocks16.ico|\x05TIcon|no
ZestListBox1.ZestItems[2].ExPicture.Data|blocks48.ico|\x05TIcon|no
ZestListBox1.ZestItems[3].Picture.Data|window46x36.bmp|\x07TBitmap|yes
ZestListBox1.ZestItems[4].Picture.Data|people52.jpg|\x0aTJPEGImage|yes
TABLE

# 3. A copy whose picture changed is reported, left untouched by --check, then repaired to the
#    committed form exactly.
cp "$form" "$work/Unit1.dfm"
cp -r "$pictures" "$work/pictures"
printf '\x01' | dd of="$work/pictures/blocks48.ico" bs=1 seek=100 conv=notrunc status=none
cp "$work/Unit1.dfm" "$work/before.dfm"
$tool --check --form "$work/Unit1.dfm" 2> "$work/message"
[ $? -eq 1 ] || fail "--check does not exit 1 for a changed picture"
grep -q 'ZestItems\[2\].ExPicture.Data' "$work/message" || fail "--check does not name the stale block"
grep -q 'ZestItems\[2\].Picture.Data' "$work/message" && fail "--check names a block that is current"
cmp -s "$work/Unit1.dfm" "$work/before.dfm" || fail "--check changed the form"
$tool --form "$work/Unit1.dfm" > /dev/null || fail "rewriting the copy failed"
$tool --check --form "$work/Unit1.dfm" || fail "the rewritten copy is still out of date"
cp "$pictures/blocks48.ico" "$work/pictures/blocks48.ico"
$tool --form "$work/Unit1.dfm" > /dev/null
cmp -s "$work/Unit1.dfm" "$form" || fail "rewriting did not give back the committed form"

# 4. A block whose layout alone differs (one long line) is out of date too; a missing block is an
#    error, not a pass.
/usr/bin/python3 - "$form" "$work/joined.dfm" "$work/missing.dfm" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
joined = re.sub(r"(ItemBitmap\.Data = \{)([^}]*)\}",
                lambda m: m.group(1) + "\n      " + "".join(m.group(2).split()) + "}", text)
open(sys.argv[2], "w", encoding="latin-1").write(joined)
open(sys.argv[3], "w", encoding="latin-1").write(text.replace("ExPicture.Data", "ExOther.Data"))
PY
$tool --check --form "$work/joined.dfm" --pictures "$pictures" 2> /dev/null
[ $? -eq 1 ] || fail "--check accepts a block laid out differently"
$tool --check --form "$work/missing.dfm" --pictures "$pictures" 2> /dev/null
[ $? -eq 2 ] || fail "--check does not fail on a missing block"

[ $failures -eq 0 ] && echo "form data: all checks passed"
exit $((failures > 0))
