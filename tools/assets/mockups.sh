#!/usr/bin/env bash
# Composes rough mock-ups of the screens from the rendered assets, to judge legibility and
# coherence by eye: layers at the alphas the game uses, texts in the faces it maps its fonts to.
# Positions are close to the game's but not taken from it; the game's own screenshots are the
# final word (kestrand --headless --drive with "screenshot FILE").
#
# usage: tools/assets/mockups.sh [OUT_DIR]    (default /tmp/kestrand-mockups)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
a="$(cd "$here/../../assets" && pwd)"
out="${1:-/tmp/kestrand-mockups}"
mkdir -p "$out"

marker="$(fc-match -f '%{file}' 'Comic Neue:bold')"
chalk="$(fc-match -f '%{file}' 'Humor Sans')"
sans="$(fc-match -f '%{file}' 'Liberation Sans')"
W=800
H=1423

# Each helper appends one layer to the command being built in "cmd".
# layer FILE W H X Y ALPHA: an image scaled to WxH, its top-left at X,Y, at ALPHA (0..1).
layer() {
  cmd+=("(" "$1" -resize "$2x$3!" -alpha set -channel A -evaluate multiply "$6" +channel ")"
    -gravity northwest -geometry "+$4+$5" -composite)
}
# plate W H CX CY TINT: template.png centred at CX,CY, multiplied by green, red or nothing.
plate() {
  local tint=()
  case "$5" in
    green) tint=(-channel RB -evaluate set 0 +channel) ;;
    red) tint=(-channel GB -evaluate set 0 +channel) ;;
  esac
  cmd+=("(" "$a/template.png" -resize "$1x$2!" "${tint[@]}" ")"
    -gravity northwest -geometry "+$(($3 - $1 / 2))+$(($4 - $2 / 2))" -composite)
}
# label FONT SIZE COLOUR CX CY TEXT [WRAP]: a text wrapped to WRAP, its centre at CX,CY.
label() {
  local wrap="${7:-$W}"
  cmd+=("(" -background none -font "$1" -pointsize "$2" -fill "$3" -size "${wrap}x"
    -gravity center "caption:$6" ")" -gravity center
    -geometry "+$(($4 - W / 2))+$(($5 - H / 2))" -composite)
}
# panel W H CX CY RADIUS OPACITY: a black rounded rectangle.
panel() {
  cmd+=("(" -size "$1x$2" xc:none -fill "rgba(0,0,0,$6)"
    -draw "roundrectangle 0,0 $(($1 - 1)),$(($2 - 1)) $5,$5" ")"
    -gravity northwest -geometry "+$(($3 - $1 / 2))+$(($4 - $2 / 2))" -composite)
}
begin() { cmd=(-size "${W}x${H}" xc:black); }
finish() { convert "${cmd[@]}" "$1"; }

# Title screen: background at 0.8 over black, artwork, portrait at 0.2, then the controls.
begin
layer "$a/startPage.png" $W $H 0 0 0.8
layer "$a/title.png" $W $H 0 0 1
layer "$a/sorvel5.jpg" $W $H 0 0 0.2
layer "$a/start.png" 400 100 200 $((H - 380)) 1
layer "$a/review-button.png" 350 70 225 $((H - 235)) 1
layer "$a/email.png" 70 70 695 $((H / 2 + 85)) 1
layer "$a/text.png" 70 70 695 $((H / 2 + 185)) 1
finish "$out/title-screen.png"

# Question screens: env1, a portrait at 0.4, black texts, red answers on plates, one plate
# tinted green and one red as on touch-down.
for n in 1 2 3 4; do
  y=560
  begin
  layer "$a/env1.jpg" $W $H 0 0 1
  layer "$a/sorvel$n.jpg" $W $H 0 0 0.4
  label "$marker" 30 black 50 30 "$n/50" 100
  label "$marker" 60 black 400 200 "Which city did Kestrand name the second album after?"
  plate 700 100 400 $y none
  label "$marker" 50 red 400 $y "Lisbon" 700
  plate 700 100 400 $((y + 150)) green
  label "$marker" 50 red 400 $((y + 150)) "Reykjavik" 700
  plate 700 100 400 $((y + 300)) none
  label "$marker" 50 red 400 $((y + 300)) "Marseille" 700
  plate 700 100 400 $((y + 450)) red
  label "$marker" 50 red 400 $((y + 450)) "Tallinn" 700
  label "$marker" 40 black 400 $((H / 4 + 100)) "Think of the north..."
  layer "$a/skips.png" 100 100 150 1130 1
  layer "$a/removes.png" 100 100 350 1130 1
  layer "$a/hints.png" 100 100 550 1130 1
  label "$marker" 40 black 200 1265 "10" 100
  label "$marker" 40 black 400 1265 "9" 100
  label "$marker" 40 black 600 1265 "50" 100
  finish "$out/question-screen-$n.png"
done

# A lost question: the 0.7 black overlay and its red message over a question screen.
begin
layer "$a/env1.jpg" $W $H 0 0 1
layer "$a/sorvel2.jpg" $W $H 0 0 0.4
label "$marker" 60 black 400 200 "Which city did Kestrand name the second album after?"
plate 700 100 400 560 none
label "$marker" 50 red 400 560 "Lisbon" 700
panel $((W - 100)) $((H - 40)) 400 $((H / 2)) 25 0.7
label "$marker" 65 red 400 $((H * 3 / 4)) "Incorrect Answer!"
layer "$a/skips.png" 100 100 150 1130 1
finish "$out/question-lost.png"

# Results screen: env1, sorvel5 at 0.4, half-black panel, white cheer and score, Next.
begin
layer "$a/env1.jpg" $W $H 0 0 1
layer "$a/sorvel5.jpg" $W $H 0 0 0.4
panel $((W - 100)) $((H - 40)) 400 $((H / 2)) 25 0.5
label "$chalk" 65 white 400 420 "We’ve underestimated you..."
label "$sans" 65 white 400 700 "7 /50 Correct"
layer "$a/next1.png" 420 130 190 $((H - 250)) 1
finish "$out/results-screen.png"

# Reload card.
begin
layer "$a/env1.jpg" $W $H 0 0 1
layer "$a/sorvel5.jpg" $W $H 0 0 0.2
panel 500 100 400 $((H / 2 - 32)) 35 0.5
label "$chalk" 70 white 400 $((H / 2 - 35)) "Loading..."
finish "$out/reload-screen.png"

# The out-of-lifelines prompt and the final panels' buttons on opaque black.
begin
label "$marker" 62 white 400 300 "You are down to Zero!  Start Again?..." 550
plate 400 120 400 620 none
label "$marker" 75 "rgb(51,128,0)" 400 620 "Play" 400
plate 400 120 400 780 green
label "$marker" 75 red 400 780 "Cancel" 400
plate 300 80 400 1040 none
label "$marker" 65 "rgb(51,128,0)" 400 1040 "yes" 300
plate 200 50 400 1130 none
label "$marker" 55 red 400 1130 "no" 200
layer "$a/review-button.png" 420 100 190 1200 1
plate 200 75 400 1360 none
label "$marker" 35 red 400 1360 "No" 200
finish "$out/panels.png"

# Two full-screen images stretched to a square screen.
convert "$a/sorvel3.jpg" -resize 1200x1200! "$a/title.png" -resize 1200x1200! +append -resize 50% \
  "$out/square-stretch.png"
echo "kestrand: mockups: written to $out" >&2
