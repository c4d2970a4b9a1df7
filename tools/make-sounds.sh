#!/usr/bin/env bash
# Makes every sound of the game from scratch: data/sounds/<name>.mp3, 44.1 kHz mono.
#
# Everything is synthesised with sox (tones, noise, sweeps, filters), espeak-ng
# (the ladybug's and the other critters' voices) and encoded with lame. Nothing
# is sampled or downloaded. Files are built in a temp folder and only copied
# into data/sounds/ once all of them were made.
#
# Loops that the game plays endlessly are built so that their end joins their
# start: every periodic part completes a whole number of cycles within the loop,
# and every note or event ends (faded to silence) before the loop length.
#
# Usage: tools/make-sounds.sh [FOLDER]   (from any directory; FOLDER instead of
#                                        data/sounds, for comparing)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
ROOT=$PWD
DEST=${1:-$ROOT/data/sounds}

for tool in sox espeak-ng lame awk ffmpeg python3 abc2midi fluidsynth; do
  command -v "$tool" >/dev/null || { echo "make-sounds: '$tool' is missing (see tools/install-deps.sh)" >&2; exit 1; }
done

W=$(mktemp -d "${TMPDIR:-/tmp}/mossglen-sounds.XXXXXX")
# KEEP_WORK=1 keeps the temp folder (for looking at the intermediate files).
if [ -z "${KEEP_WORK:-}" ]; then trap 'rm -rf "$W"' EXIT; else echo "make-sounds: work folder $W" >&2; fi
mkdir -p "$W/mp3"

R=44100          # sample rate of every intermediate and final file
BR_FX=56         # kbit/s for effects and voices (the least that still leaves
                 # room in the first frame for lame's gapless length tag)
BR_MUSIC=64      # kbit/s for the two long music loops
# The General MIDI soundfont that plays the music (MIT and CC0 licensed; Debian
# package musescore-general-soundfont-small). Used at build time only.
SOUNDFONT=${SOUNDFONT:-/usr/share/sounds/sf3/MuseScore_General_Lite.sf3}
[ -f "$SOUNDFONT" ] || { echo "make-sounds: no soundfont at $SOUNDFONT (see tools/install-deps.sh)" >&2; exit 1; }
CLASSES=$ROOT/tools/sound-classes.txt   # each sound's class and loudness target
MEASURE=$ROOT/tools/measure-sounds
CEILING=-1.6     # dBTP before encoding; the encoder adds a few tenths, and
                 # every file must stay at -1 dBTP or under

# ---------------------------------------------------------------- helpers ---

# sox with repeatable noise (-R), no dither (silence stays exact zero) and
# automatic headroom (-G) for the effects that may overshoot. -G does not
# reach the output of synth nor the sum of a mix: see gen and mix for those.
sx() { sox -R -D -G -V1 "$@"; }

# gen OUT EFFECTS...: a new mono file made by sox synthesis. synth makes its
# waves at full scale whatever -G did before it, so a filter that may ring
# above that (sinc, bend on a square or a pure tone) gets a "gain -6" first.
gen() { local o=$1; shift; sx -r $R -c 1 -n -b 24 "$o" "$@"; }

# genc CHANNELS OUT EFFECTS...: synthesis on several channels (one synth
# waveform per channel); EFFECTS must end with a remix down to mono.
genc() { local c=$1 o=$2; shift 2; sx -r $R -c "$c" -n -b 24 "$o" "$@"; }

# sil OUT LENGTH: silence (LENGTH in seconds or "<n>s" samples).
sil() { gen "$1" trim 0 "$2"; }

# cat_ OUT IN... [EFFECTS after a --]: the inputs one after the other.
cat_() { local o=$1; shift; local ins=() ; while [ $# -gt 0 ] && [ "$1" != -- ]; do ins+=("$1"); shift; done
  [ $# -gt 0 ] && shift; sx "${ins[@]}" -b 24 "$o" "$@"; }

# mix OUT -v VOL IN -v VOL IN ... [-- EFFECTS]: the inputs sounding together,
# each at its volume. sox clips the sum itself (no -G guard reaches it), so
# when the volumes add up to more than 1 they are all scaled down alike.
mix() {
  local o=$1 ins=() vols=() sum scale i; shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    if [ "$1" = -v ]; then vols+=("$2"); shift 2; else ins+=("$1"); shift; fi
  done
  [ $# -gt 0 ] && shift
  [ ${#vols[@]} -eq ${#ins[@]} ] || { echo "make-sounds: mix needs a volume for each input" >&2; exit 1; }
  sum=$(printf '%s\n' "${vols[@]}" | awk '{ s += ($1 < 0 ? -$1 : $1) } END { print s }')
  scale=$(awk -v s="$sum" 'BEGIN { print (s > 1 ? 1 / s : 1) }')
  local args=()
  for i in "${!ins[@]}"; do args+=(-v "$(mul "${vols[$i]}" "$scale")" "${ins[$i]}"); done
  sx -m "${args[@]}" -b 24 "$o" "$@"
}

# fx IN OUT EFFECTS...: a processed copy.
fx() { local i=$1 o=$2; shift 2; sx "$i" -b 24 "$o" "$@"; }

# at IN OUT SECONDS: IN delayed by SECONDS (for laying events on a timeline).
at() { sx "$1" -b 24 "$2" pad "$3"; }

# hz NOTE: frequency of a note name such as A4, C#5, Bb3.
hz() {
  awk -v n="$1" 'BEGIN {
    s["C"]=-9; s["D"]=-7; s["E"]=-5; s["F"]=-4; s["G"]=-2; s["A"]=0; s["B"]=2
    l = substr(n, 1, 1); r = substr(n, 2); a = 0
    if (substr(r, 1, 1) == "#") { a = 1; r = substr(r, 2) } else if (substr(r, 1, 1) == "b") { a = -1; r = substr(r, 2) }
    printf "%.3f", 440 * 2 ^ ((s[l] + a + 12 * (r - 4)) / 12) }'
}
mul() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a * b }'; }
imin() { if [ "$1" -lt "$2" ]; then echo "$1"; else echo "$2"; fi; }

# ring IN OUT SWEEP: IN ring-modulated by a sine (SWEEP like 600 or 400:1600).
# (1+c)/2 - (1-c)/2 = c, so two amplitude modulations in opposite phase give
# the pure product; a low band of noise is thereby moved up around the sine.
ring() {
  local n; n=$(samples "$1")
  sx "$1" -b 24 "$W/ring_a.wav" synth "${n}s" sine amod "$3"
  sx "$1" -b 24 "$W/ring_b.wav" synth "${n}s" sine amod "$3" 0 50
  sx -m -v 1 "$W/ring_a.wav" -v -1 "$W/ring_b.wav" -b 24 "$2"
}

# whoosh OUT LENGTH SWEEP BAND [EFFECTS]: a band of noise BAND Hz wide whose
# centre moves along SWEEP: the air of anything flying past.
whoosh() {
  local o=$1 len=$2 sweep=$3 band=$4; shift 4
  gen "$W/whoosh_n.wav" synth "$len" whitenoise lowpass "$band" lowpass "$band"
  ring "$W/whoosh_n.wav" "$W/whoosh_r.wav" "$sweep"
  # A narrow band of noise is far quieter than a tone: bring it up to full
  # level so that the volumes given when mixing mean the same for both.
  sox -D -V1 "$W/whoosh_r.wav" -b 24 "$W/whoosh_l.wav" norm -1
  fx "$W/whoosh_l.wav" "$o" "$@"
}

# knock OUT LENGTH F: the mid-range body of a knock or a thud: a tone falling
# from F, an inharmonic partial and a short burst of noise, all between 250 Hz
# and 3 kHz. A thump of sub-bass alone vanishes on a phone's or a tablet's
# speaker, which plays little under 300-400 Hz; this layer is what is heard there.
knock() {
  local o=$1 len=$2 f=$3
  genc 3 "$o" synth "$len" sine "$f:$(mul "$f" 0.7)" sine "$(mul "$f" 2.3):$(mul "$f" 1.7)" pinknoise \
    remix 1v0.6,2v0.25,3v0.35 sinc 250-3000 fade h 0.001 -0 "$len"
}

# wings IN OUT RATE [PHASE]: IN pulsed fully on and off RATE times a second
# (a wing beat). The pulse is silent at the start, so when RATE x length is
# whole the result starts and ends in silence and loops without a seam.
wings() { sx "$1" -b 24 "$2" synth "$(samples "$1")s" sine amod "$3" 0 "${4:-75}"; }

# room IN OUT REVERBERANCE TAIL: IN in a small room, with TAIL s more for the
# reverberation to die away. (reverb leaves the length unknown to the effects
# after it in the same sox run, so padding, reverb and fade are run apart.)
room() {
  fx "$1" "$W/room_a.wav" pad 0 "$4"
  fx "$W/room_a.wav" "$W/room_b.wav" reverb "$3" 50 40
  fx "$W/room_b.wav" "$2" fade q 0 -0 "$4"
}

# trim_silence IN OUT: IN without the silence before and after it.
trim_silence() { sx "$1" -b 24 "$2" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse; }

# The critters speak with the project's own espeak-ng voice (tools/voices/
# mossglen): espeak-ng finds a voice only inside its data folder, so a copy
# of the installed one, made of links, gets the voice added to it.
ESPEAK_DATA=$(espeak-ng --version | sed -n 's/.*Data at: *//p')
[ -d "$ESPEAK_DATA" ] || { echo "make-sounds: espeak-ng names no data folder" >&2; exit 1; }
cp -rs "$ESPEAK_DATA" "$W/espeak-ng-data"
cp "$ROOT/tools/voices/mossglen" "$W/espeak-ng-data/voices/!v/mossglen"

# say OUT TEXT CENTS TEMPO [ESPEAK OPTIONS]: a short voice line: espeak-ng
# speaks with the critters' voice, the silence around it is cut, pitch goes
# up by CENTS (a little: more would move every formant up and turn the voice
# shrill), speed by TEMPO, the few sibilants left above 5 kHz are softened
# and a little room is added.
say() {
  local o=$1 text=$2 cents=$3 tempo=$4; shift 4
  espeak-ng --path="$W" -v en-us+mossglen -s 150 "$@" -w "$W/say_raw.wav" "$text"
  trim_silence "$W/say_raw.wav" "$W/say_cut.wav"
  sx "$W/say_cut.wav" -r $R -c 1 -b 24 "$W/say_hi.wav" highpass 100 pitch "$cents" tempo -s "$tempo" \
    lowpass 5000 fade q 0.005 -0 0.02
  room "$W/say_hi.wav" "$o" 20 0.2
}

# seqt OUT UNIT VOICE "TOKEN:UNITS ...": a track of events laid end to end.
# Each token lasts UNITS x UNIT samples exactly; "r" is a rest, anything else
# is handed to the function VOICE as (OUT, LENGTH IN SAMPLES, TOKEN).
seqt() {
  local o=$1 unit=$2 voice=$3 k=0 tok n u len p parts=()
  for tok in $4; do
    n=${tok%%:*}; u=${tok#*:}
    len=$(awk -v a="$unit" -v b="$u" 'BEGIN { printf "%d", a * b + 0.5 }')
    k=$((k + 1)); p="$o.part$k.wav"
    if [ "$n" = r ]; then sil "$p" "${len}s"; else "$voice" "$p" "$len" "$n"; fi
    parts+=("$p")
  done
  sx "${parts[@]}" -b 24 "$o"
  rm -f "${parts[@]}"
}

# samples FILE: length in samples.
samples() { soxi -s "$1"; }

# rotate IN OUT [N]: the loop IN with its last N samples (default 441, 10 ms)
# moved to the front. The loop itself is unchanged; its start just moves off
# the first hit, into the silence that ends each event track, so that the
# encoder's smearing of that hit does not reach the first sample.
rotate() {
  local n=${3:-441} len; len=$(samples "$1")
  sx "$1" -b 24 "$W/rot_tail.wav" trim "$(( len - n ))s"
  sx "$1" -b 24 "$W/rot_head.wav" trim 0 "$(( len - n ))s"
  sx "$W/rot_tail.wav" "$W/rot_head.wav" -b 24 "$2"
}

# loopfx IN OUT EFFECTS...: EFFECTS applied to the loop IN as if it repeated
# for ever: to three passes of it, keeping the middle one, so a filter's
# memory runs over the seam the way it does when the loop plays.
loopfx() {
  local i=$1 o=$2 n; shift 2; n=$(samples "$i")
  sx "$i" "$i" "$i" -b 24 "$W/loopfx.wav" "$@"
  sx "$W/loopfx.wav" -b 24 "$o" trim "${n}s" "${n}s"
}

# class_of NAME: the sound's class in tools/sound-classes.txt; target CLASS:
# its "MEASURE TARGET" (momentary or integrated loudness, LUFS).
class_of() { awk -v n="$1" '$1 == n && NF == 2 { print $2 }' "$CLASSES"; }
target() { awk -v c="$1" '$1 == "class" && $2 == c { print $3, $4 }' "$CLASSES"; }

# fin NAME SRC [BITRATE [LIFT]]: level to its class's loudness and encode to
# the final mp3. A 20 Hz high-pass first takes off any offset (around the
# seam, for loops). LIFT dB more for sounds made of sharp clicks and hits,
# whose few peaks would otherwise keep them from their loudness under the
# true-peak ceiling: the peaks are softly limited instead. The level is
# measured as tools/measure-sounds measures it; the encoded file is measured
# again and brought down if the encoder took its true peak over the ceiling.
fin() {
  local n=$1 src=$2 br=${3:-$BR_FX} lift=${4:-0} cls measure want got peak g
  cls=$(class_of "$n")
  [ -n "$cls" ] || { echo "make-sounds: $n has no class in ${CLASSES#"$ROOT"/}" >&2; exit 1; }
  read -r measure want < <(target "$cls")
  case $cls in
    music|ambience) loopfx "$src" "$W/hp_$n.wav" highpass 20 ;;
    *) fx "$src" "$W/hp_$n.wav" highpass 20 ;;
  esac
  src=$W/hp_$n.wav
  if [ "$lift" != 0 ]; then
    sox -R -D -V1 "$src" -b 24 "$W/lift_$n.wav" gain -n 0 gain -l "$lift"
    src=$W/lift_$n.wav
  fi
  read -r got peak < <("$MEASURE" --level "$src" "$measure")
  g=$(awk -v w="$want" -v l="$got" -v p="$peak" -v c="$CEILING" 'BEGIN {
    g = w - l; if (p + g > c) { g = c - p }; printf "%.2f", g }')
  if awk -v w="$want" -v l="$got" -v g="$g" 'BEGIN { exit !(l + g < w - 0.5) }'; then
    echo "make-sounds: $n reaches only $(awk -v l="$got" -v g="$g" 'BEGIN { printf "%.1f", l + g }') of $want LUFS under the peak ceiling" >&2
  fi
  # The encoded file is measured again: over -1.2 dBTP (the ceiling less a
  # margin) it is brought down; off its target by more than 0.2 LU it is
  # brought up (as far as the peak leaves room) or down, and encoded again.
  # The encoder's true peak wavers with the gain by a few tenths; when the last
  # try went over, the best one under the ceiling is encoded once more.
  local k d good='' over=''
  for k in 1 2 3 4 5; do
    encode "$n" "$src" "$g" "$br"
    read -r got peak < <("$MEASURE" --level "$W/mp3/$n.mp3" "$measure")
    over=1
    if awk -v p="$peak" 'BEGIN { exit !(p <= -1.2) }'; then good=$g; over=; fi
    d=$(awk -v w="$want" -v l="$got" -v p="$peak" 'BEGIN {
      if (p > -1.2) d = -1.5 - p
      else { d = w - l; if (d > -1.5 - p) d = -1.5 - p; if (d > -0.2 && d < 0.2) d = 0 }
      printf "%.2f", d }')
    [ -z "${DEBUG:-}" ] || echo "fin $n: pass $k gain $g: $got LUFS, $peak dBTP; next $d" >&2
    case $d in 0.00|-0.00) break ;; esac
    g=$(awk -v g="$g" -v d="$d" 'BEGIN { printf "%.2f", g + d }')
  done
  if [ -n "$over" ] && [ -n "$good" ]; then encode "$n" "$src" "$good" "$br"; fi
}

# encode NAME SRC GAIN BITRATE: the mp3 of SRC with GAIN dB.
encode() {
  sox -R -D -V1 "$2" -r $R -c 1 -b 16 "$W/final_$1.wav" gain "$3"
  lame --quiet -m m --cbr -b "$4" --resample 44.1 "$W/final_$1.wav" "$W/mp3/$1.mp3"
}

# render OUT NAME SECONDS: the music written in tools/music/NAME.abc, played
# by fluidsynth with a General MIDI soundfont, as a loop of exactly SECONDS at
# 44.1 kHz mono. The tune repeats once in its notation: the second pass holds
# the ringing ends of the first, so it is the loop. fluidsynth renders at 48
# kHz, where a loop whose length is a whole number of 1/150 s is a whole
# number of its 64-sample blocks (so both passes are played alike, sample for
# sample) and of 160-sample steps (so 44.1 kHz gets a whole number of samples
# too). Its reverb and chorus are off: their slow modulation differs from one
# pass to the next; sox adds the room afterwards, around the seam. The pass is
# resampled as three copies in a row, keeping the middle: no seam at the ends.
render() {
  local o=$1 name=$2 secs=$3 n48 n44 diff
  n48=$(awk -v s="$secs" 'BEGIN { printf "%d", s * 48000 + 0.5 }')
  [ $(( n48 % 320 )) -eq 0 ] || { echo "make-sounds: $name: $secs s is no whole number of 1/150 s" >&2; exit 1; }
  n44=$(( n48 * 147 / 160 ))
  local log; log=$(abc2midi "$ROOT/tools/music/$name.abc" -o "$W/$name.mid" 2>&1)
  if grep -qi "warning\|error" <<<"$log"; then echo "make-sounds: $name.abc: $log" >&2; exit 1; fi
  fluidsynth -n -i -q -C 0 -R 0 -r 48000 -O float -T wav -F "$W/$name.48.wav" "$SOUNDFONT" "$W/$name.mid" >/dev/null
  sox -D -V1 "$W/$name.48.wav" -b 24 "$W/$name.p1.wav" remix - trim 0 "${n48}s"
  sox -D -V1 "$W/$name.48.wav" -b 24 "$W/$name.p2.wav" remix - trim "${n48}s" "${n48}s"
  [ "$(samples "$W/$name.p2.wav")" -eq "$n48" ] || { echo "make-sounds: $name.abc is shorter than two passes of $secs s" >&2; exit 1; }
  # After the first bars (where only the second pass has the ringing ends of
  # the one before) the two passes must be the same: else the notation's
  # repeat is off, or something in the synthesiser drifts.
  sox -D -V1 -m -v 1 "$W/$name.p2.wav" -v -1 "$W/$name.p1.wav" -b 24 "$W/$name.d.wav" trim 4
  diff=$(sox -V1 "$W/$name.d.wav" -n stats 2>&1 | awk '/RMS lev dB/ { print $4 }')
  if [ "$diff" != -inf ] && awk -v d="$diff" 'BEGIN { exit !(d > -90) }'; then
    echo "make-sounds: $name: the two passes differ ($diff dB RMS): not a loop" >&2; exit 1
  fi
  sox -D -V1 "$W/$name.p2.wav" "$W/$name.p2.wav" "$W/$name.p2.wav" -b 24 "$W/$name.3.wav" gain -n -3 rate -v $R
  sox -D -V1 "$W/$name.3.wav" -b 24 "$o" trim "${n44}s" "${n44}s"
}

# ------------------------------------------------------ instrument voices ---
# All take (OUT, LENGTH IN SAMPLES, NOTE) and fill exactly LENGTH samples,
# beginning and ending in silence.

# ring_env LEN NAT ATTACK: the envelope of a struck note as sox effects: a soft
# ATTACK, a decay that would die away after NAT samples, cut short (with a
# quick release) when the note gets only LEN samples, then silence to LEN.
ring_env() {
  local d; d=$(imin "$1" "$2")
  echo fade h "$3" fade l 0 "$2s" "$2s" trim 0 "${d}s" fade h 0 -0 0.006 pad 0 "$(( $1 - d ))s"
}

# Soft mallet: a sine with two quiet overtones, decaying within 0.9 s.
v_mallet() {
  local f n=39690; f=$(hz "$3")
  # shellcheck disable=SC2046
  genc 3 "$1" synth "${n}s" sine "$f" sine "$(mul "$f" 2)" sine "$(mul "$f" 4)" \
    remix 1v0.6,2v0.22,3v0.06 $(ring_env "$2" $n 0.005)
}

# Small bell: a sine with the two inharmonic overtones of a struck bar, bright
# and clear, decaying within 0.7 s.
v_bell() {
  local f n=30870; f=$(hz "$3")
  # shellcheck disable=SC2046
  genc 3 "$1" synth "${n}s" sine "$f" sine "$(mul "$f" 2.76)" sine "$(mul "$f" 5.4)" \
    remix 1v0.6,2v0.25,3v0.08 $(ring_env "$2" $n 0.002)
}

# A footstep of a small bug; the token picks its pitch.
v_step() {
  local o=$1 len=$2 f d=1100
  case $3 in a) f=760 ;; b) f=900 ;; c) f=640 ;; *) f=820 ;; esac
  genc 2 "$o" synth "${d}s" sine "$f:$(mul "$f" 0.55)" pinknoise remix 1v0.8,2v0.35 bandpass "$(mul "$f" 2)" 1.5q \
    fade h 0.001 -0 "${d}s" pad 0 "$(( len - d ))s"
}

# A leg tap of the spider: tiny, dry, high.
v_tap() {
  local o=$1 len=$2 f d=500
  case $3 in a) f=2600 ;; b) f=3100 ;; c) f=2800 ;; *) f=3400 ;; esac
  genc 2 "$o" synth "${d}s" whitenoise sine "$f" remix 1v0.5,2v0.5 bandpass "$f" 2q \
    fade h 0.0005 -0 "${d}s" pad 0 "$(( len - d ))s"
}

# Gear clicks: t tick (ratchet pawl), k tock (tooth), c clunk (heavier tooth).
v_gear() {
  local o=$1 len=$2 d
  case $3 in
    t) d=1500; genc 3 "$o" synth "${d}s" whitenoise sine 2300 sine 3650 remix 1v0.3,2v0.5,3v0.3 highpass 900 ;;
    k) d=2200; genc 3 "$o" synth "${d}s" whitenoise sine 1400 sine 2150 remix 1v0.3,2v0.6,3v0.25 highpass 500 ;;
    c) d=3500; genc 3 "$o" synth "${d}s" brownnoise sine 330:260 sine 990 remix 1v0.4,2v0.7,3v0.2 lowpass 3000 ;;
  esac
  fx "$o" "$o.tmp.wav" fade l 0.0005 -0 "${d}s" pad 0 "$(( len - d ))s"
  mv "$o.tmp.wav" "$o"
}

# A munch of the stag beetle: a crunchy burst cut from a bank of noise.
v_munch() {
  local o=$1 len=$2 d=6600 off
  case $3 in a) off=0.3 ;; b) off=1.1 ;; c) off=1.9 ;; *) off=2.6 ;; esac
  fx "$W/munch_bank.wav" "$o" trim "$off" "${d}s" fade h 0.004 -0 "${d}s" pad 0 "$(( len - d ))s"
}

# ===================================================================== loops

make_start_screen_loop() {
  # 16 bars at 100 beats a minute: 38.4 s (tools/music/start_screen_loop.abc).
  render "$W/ss.wav" start_screen_loop 38.4
  loopfx "$W/ss.wav" "$W/ssr.wav" reverb 30 50 70
  rotate "$W/ssr.wav" "$W/ssr2.wav"
  fin start_screen_loop "$W/ssr2.wav" "$BR_MUSIC"
}

# A bird call for the meadow: one of a few little songs.
bird() {
  local o=$1 kind=$2 p=$W/bird_$2
  case $kind in
    tweet)   # three quick rising tweets
      gen "$p.a.wav" synth 0.07 sine 2900:3700 fade h 0.005 -0 0.04
      sil "$p.g.wav" 0.06
      cat_ "$o" "$p.a.wav" "$p.g.wav" "$p.a.wav" "$p.g.wav" "$p.a.wav" ;;
    trill)   # a fast falling trill
      gen "$p.a.wav" synth 0.035 sine 4300:3800 fade h 0.004 -0 0.02
      sil "$p.g.wav" 0.02
      cat_ "$o" "$p.a.wav" "$p.g.wav" "$p.a.wav" "$p.g.wav" "$p.a.wav" "$p.g.wav" "$p.a.wav" \
        "$p.g.wav" "$p.a.wav" "$p.g.wav" "$p.a.wav" "$p.g.wav" "$p.a.wav" ;;
    whistle) # a two-note "fee-bee"
      gen "$p.a.wav" synth 0.22 sine 3300:3350 fade h 0.03 -0 0.08
      sil "$p.g.wav" 0.05
      gen "$p.b.wav" synth 0.28 sine 2750:2650 fade h 0.03 -0 0.12
      cat_ "$o" "$p.a.wav" "$p.g.wav" "$p.b.wav" ;;
    chirp)   # two rising chirps
      gen "$p.a.wav" synth 0.12 sine 2400:4200 fade h 0.01 -0 0.05
      sil "$p.g.wav" 0.1
      cat_ "$o" "$p.a.wav" "$p.g.wav" "$p.a.wav" ;;
    warble)  # a wavering little song, up and down
      gen "$o" synth 0.5 sine 3000 gain -6 bend 0,300,0.1 0,-400,0.1 0,500,0.1 0,-300,0.1 fade h 0.02 -0 0.1 ;;
  esac
}

make_pieva_loop_002() {
  # 48 bars of 3/4 at 96 beats a minute: 90 s (tools/music/pieva_loop_002.abc).
  local t=$W/pv len=$(( R * 90 ))
  render "$t.music.wav" pieva_loop_002 90
  loopfx "$t.music.wav" "$t.musr.wav" reverb 35 50 80
  # A breeze in two slow gusts that overlap; both are silent at the loop point.
  gen "$t.wind1.wav" synth "${len}s" brownnoise lowpass 700 highpass 90
  wings "$t.wind1.wav" "$t.windA.wav" 0.0222222
  gen "$t.wind2.wav" synth "${len}s" pinknoise lowpass 1200 highpass 200
  # (reversed, as both noises come from the same repeatable random numbers)
  fx "$t.wind2.wav" "$t.wind2r.wav" reverse
  wings "$t.wind2r.wav" "$t.windB.wav" 0.0333333
  mix "$t.wind.wav" -v 0.7 "$t.windA.wav" -v 0.3 "$t.windB.wav"
  # Birds here and there, never twice alike: each call's song, pitch and the
  # wait before it are drawn (with a fixed seed) from a few of each, so the
  # 90 s hold some 25 calls in no repeating order, all over before the loop point.
  local kind cents vol when k=0 placed=()
  while read -r kind cents vol when; do
    k=$((k + 1))
    bird "$t.call$k.wav" "$kind"
    fx "$t.call$k.wav" "$t.callp$k.wav" pitch "$cents" lowpass 7000 fade h 0 -0 0.01
    room "$t.callp$k.wav" "$t.callr$k.wav" 40 0.3
    at "$t.callr$k.wav" "$t.placed$k.wav" "$when"
    placed+=(-v "$vol" "$t.placed$k.wav")
  done < <(awk 'BEGIN { srand(11); split("tweet trill whistle chirp warble", kinds, " ")
      t = 1.1; last = ""
      while (t < 86.5) {
        do { kind = kinds[1 + int(rand() * 5)] } while (kind == last); last = kind
        printf "%s %d %.2f %.2f\n", kind, 60 * int(rand() * 6) - 120, 0.6 + 0.4 * rand(), t
        t += 1.8 + rand() * 3.4 + (rand() < 0.2 ? 4 : 0)
      } }')
  sil "$t.base.wav" "${len}s"
  # The calls never overlap, so they are laid together at their volumes.
  sx -m -v 1 "$t.base.wav" "${placed[@]}" -b 24 "$t.birds.wav" trim 0 "${len}s"
  mix "$t.wav" -v 0.8 "$t.musr.wav" -v 0.22 "$t.wind.wav" -v 0.2 "$t.birds.wav" -- trim 0 "${len}s"
  rotate "$t.wav" "$t.rot.wav"
  fin pieva_loop_002 "$t.rot.wav" "$BR_MUSIC"
}

make_karate_bug() {
  # 8 bars at 125 beats a minute: 15.36 s (tools/music/karate_bug.abc).
  render "$W/kb.wav" karate_bug 15.36
  loopfx "$W/kb.wav" "$W/kbr.wav" reverb 20 50 50
  rotate "$W/kbr.wav" "$W/kbr2.wav"
  fin karate_bug "$W/kbr2.wav" "$BR_FX"
}

make_snoring_003() {
  # One breath: in (a soft rattle), out (a little whistle), rest: 3.6 s.
  local t=$W/sn
  genc 2 "$t.in0.wav" synth 1.4 brownnoise sawtooth 105:125 remix 1v0.6,2v0.25 lowpass 900 highpass 120
  wings "$t.in0.wav" "$t.in1.wav" 30
  fx "$t.in1.wav" "$t.in.wav" fade h 0.7 -0 0.5
  sil "$t.g1.wav" 0.2
  genc 2 "$t.out.wav" synth 1.4 pinknoise sine 1150:820 remix 1v0.7,2v0.12 highpass 300 lowpass 2600 fade h 0.15 -0 1.0
  sil "$t.g2.wav" 0.6
  cat_ "$t.wav" "$t.in.wav" "$t.g1.wav" "$t.out.wav" "$t.g2.wav"
  fin snoring_003 "$t.wav"
}

# buzz OUT RATE "F1:F2 F2:F3 ..." SEGLEN WAVE [EFFECTS]: a fly's buzz whose
# pitch glides along the segments, coloured by EFFECTS and pulsed by its wing
# beat RATE. Segments start where the pulse is silent, so their joins cannot
# be heard; the glides return to the first pitch, so the result loops. The
# pulse comes last so that nothing smears it past the loop point.
buzz() {
  local o=$1 rate=$2 sweeps=$3 seg=$4 wave=$5 k=0 parts=() s; shift 5
  for s in $sweeps; do
    k=$((k + 1))
    genc 2 "$o.s$k.wav" synth "$seg" "$wave" "$s" "$wave" "$(awk -v s="$s" 'BEGIN { split(s, f, ":"); printf "%.2f:%.2f", f[1] * 1.012, f[2] * 1.012 }')" remix 1v0.5,2v0.5
    parts+=("$o.s$k.wav")
  done
  sx "${parts[@]}" -b 24 "$o.raw.wav" gain -6 "$@"
  wings "$o.raw.wav" "$o" "$rate"
  rm -f "${parts[@]}" "$o.raw.wav"
}

make_fly_loops() {
  local t=$W/fl
  buzz "$t.1.wav" 40 "190:216 216:200 200:228 228:190" 0.5 sawtooth sinc 120-2600
  fin fly_fly "$t.1.wav"
  buzz "$t.2.wav" 36 "232:262 262:246 246:270 270:232" 0.5 sawtooth sinc 150-3000
  fin fly_fly_2 "$t.2.wav"
  buzz "$t.3.wav" 48 "260:330 330:280 280:345 345:300 300:350 350:270 270:320 320:290 290:340 340:275 275:335 335:260" \
    0.125 square sinc 150-3200
  fin fly_nervous "$t.3.wav"
  # The ladybug's own wings: soft, round, lower.
  # (a triangle is soft but nearly all fundamental: its harmonics up to 1.8
  # kHz are kept, so the small speakers that drop 150 Hz still play the wings)
  buzz "$t.lb.wav" 30 "150:162 162:150" 1 sawtooth sinc 120-1800 lowpass 900
  fin lb_fly_loop "$t.lb.wav"
  # The stag beetle: heavy, deep wings.
  buzz "$t.ev.wav" 25 "92:104 104:96 96:108 108:92" 0.5 sawtooth sinc 50-1400
  fin ev_fly_in "$t.ev.wav"
}

make_step_loops() {
  # Pitter-patter of the ladybug's feet: 10 steps in 1.2 s; walking: 6 steps.
  seqt "$W/run5.wav" 5292 v_step "a:1 b:1 a:1 b:1 c:1 b:1 a:1 b:1 a:1 d:1"
  rotate "$W/run5.wav" "$W/run5r.wav"
  fin ladybird_run_005 "$W/run5r.wav"
  seqt "$W/run3.wav" 8820 v_step "a:1 b:1 c:1 b:1 a:1 d:1"
  rotate "$W/run3.wav" "$W/run3r.wav"
  fin ladybird_run_003 "$W/run3r.wav"
  # The spider's many legs: 14 taps a second.
  seqt "$W/srun.wav" 3150 v_tap "a:1 b:1 c:1 d:1 b:1 a:1 d:1 c:1 a:1 c:1 b:1 d:1 a:1 b:1"
  rotate "$W/srun.wav" "$W/srunr.wav"
  fin spider_run "$W/srunr.wav"
}

make_gear_loops() {
  # Winding: a ratchet, 10 clicks a second, every fifth one heavier.
  seqt "$W/g2.wav" 4410 v_gear "c:1 t:1 t:1 t:1 t:1 c:1 t:1 t:1 t:1 t:1"
  rotate "$W/g2.wav" "$W/g2r.wav"
  fin gear_002 "$W/g2r.wav" "$BR_FX" 4
  # Turning gear train: tick-tock of teeth, a clunk every fourth, 2 s.
  seqt "$W/gw.wav" 7350 v_gear "c:1 k:1 t:1 k:1 c:1 k:1 t:1 k:1 c:1 k:1 t:1 k:1"
  rotate "$W/gw.wav" "$W/gwr.wav"
  fin gear_wheel "$W/gwr.wav" "$BR_FX" 8
}

make_ev_eat() {
  # The stag beetle munching: crunch crunch, crunch, ... 3 s.
  gen "$W/munch_bank.wav" synth 3 whitenoise synth sine amod 70 tremolo 13 60 bandpass 2600 0.8q lowpass 5000
  seqt "$W/eat.wav" 2205 v_munch "a:6 b:6 r:4 c:6 d:8 a:6 b:6 r:6 c:6 r:6"
  rotate "$W/eat.wav" "$W/eatr.wav"
  fin ev_eat "$W/eatr.wav" "$BR_FX" 4
}

# ================================================================= one-shots

make_ui() {
  local t=$W/ui
  # arrow_butt: a bright friendly bip.
  genc 2 "$t.arrow0.wav" synth 0.1 sine 1150:1750 sine 2300:3500 remix 1v0.8,2v0.18 fade h 0.003 -0 0.07
  room "$t.arrow0.wav" "$t.arrow.wav" 15 0.08
  fin arrow_butt "$t.arrow.wav"
  # click_out: softer and duller than the arrow.
  # (a click of 45 ms carries little loudness for its peak: it decays more
  # slowly and has a wooden partial, so it is as loud as the other taps)
  genc 3 "$t.click.wav" synth 0.07 sine 620:240 sine 1130:900 pinknoise remix 1v0.8,2v0.3,3v0.25 lowpass 1800 \
    fade t 0.002 -0 0.07 pad 0 0.01
  fin click_out "$t.click.wav" "$BR_FX" 6
  # ok: a friendly rising three-note chime.
  seqt "$t.ok1.wav" 3528 v_mallet "C6:12"
  seqt "$t.ok2.wav" 3528 v_mallet "r:1 E6:11"
  seqt "$t.ok3.wav" 3528 v_mallet "r:2 G6:10"
  seqt "$t.ok4.wav" 3528 v_mallet "r:2 C7:10"
  mix "$t.ok0.wav" -v 0.5 "$t.ok1.wav" -v 0.5 "$t.ok2.wav" -v 0.6 "$t.ok3.wav" -v 0.2 "$t.ok4.wav"
  room "$t.ok0.wav" "$t.ok.wav" 30 0.25
  fin ok "$t.ok.wav"
  # menu_take: a bloop up into the bag with a sparkle.
  gen "$t.mt1.wav" synth 0.08 sine 500:1300 fade h 0.003 -0 0.05
  seqt "$t.mt2.wav" 2646 v_mallet "r:1 E6:6"
  seqt "$t.mt3.wav" 2646 v_mallet "r:2 B6:5"
  mix "$t.mt0.wav" -v 0.7 "$t.mt1.wav" -v 0.4 "$t.mt2.wav" -v 0.4 "$t.mt3.wav"
  room "$t.mt0.wav" "$t.mt.wav" 20 0.1
  fin menu_take "$t.mt.wav"
  # milestone_chime: well done! a bright rising sparkle of bells, under a second.
  seqt "$t.mc1.wav" 2646 v_bell "G5:12"
  seqt "$t.mc2.wav" 2646 v_bell "r:1 C6:11"
  seqt "$t.mc3.wav" 2646 v_bell "r:2 E6:10"
  seqt "$t.mc4.wav" 2646 v_bell "r:3 G6:9"
  seqt "$t.mc5.wav" 2646 v_bell "r:4 C7:8"
  mix "$t.mc0.wav" -v 0.35 "$t.mc1.wav" -v 0.35 "$t.mc2.wav" -v 0.4 "$t.mc3.wav" -v 0.45 "$t.mc4.wav" -v 0.3 "$t.mc5.wav"
  room "$t.mc0.wav" "$t.mc.wav" 30 0.2
  fin milestone_chime "$t.mc.wav"
}

make_piene() {
  local t=$W/pi
  # piene_click_001: tapping a dandelion: a soft pop and a plucked note.
  gen "$t.pop.wav" synth 0.05 sine 700:1600 fade h 0.002 -0 0.04
  gen "$t.pl.wav" synth 0.35 pluck G5 lowpass 3000 fade h 0.002 -0 0.3
  mix "$t.click0.wav" -v 0.5 "$t.pop.wav" -v 0.8 "$t.pl.wav"
  room "$t.click0.wav" "$t.click.wav" 20 0.1
  fin piene_click_001 "$t.click.wav"
  # stretch_piene_001_1: the stem stretches like a rubber band.
  genc 2 "$t.st1.wav" synth 0.8 sawtooth 180:430 sine 360:860 remix 1v0.35,2v0.6 \
    tremolo 18 45 lowpass 1300 fade h 0.05 -0 0.25
  fin stretch_piene_001_1 "$t.st1.wav"
  # stretch_piene_002_1: a longer stretch that ends in a springy wobble.
  genc 2 "$t.st2a.wav" synth 0.75 sawtooth 170:460 sine 340:920 remix 1v0.35,2v0.6 \
    tremolo 16 45 lowpass 1300 fade h 0.05 -0 0.05
  gen "$t.st2b.wav" synth 0.6 sine 460 gain -6 bend 0,500,0.08 0,-700,0.08 0,500,0.08 0,-400,0.08 0,250,0.08 \
    fade h 0.01 -0 0.4
  cat_ "$t.st2.wav" "$t.st2a.wav" "$t.st2b.wav"
  fin stretch_piene_002_1 "$t.st2.wav"
  # piene_bum: bumping into a dandelion: a soft thump, the flower sways.
  gen "$t.th.wav" synth 0.22 sine 120:55 fade l 0.002 -0 0.2
  gen "$t.sw.wav" synth 0.6 sine 300 gain -6 bend 0.05,400,0.1 0,-600,0.1 0,400,0.1 0,-250,0.1 fade h 0.05 -0 0.4
  knock "$t.kn.wav" 0.2 420
  mix "$t.bum.wav" -v 0.5 "$t.th.wav" -v 0.8 "$t.kn.wav" -v 0.45 "$t.sw.wav"
  fin piene_bum "$t.bum.wav" "$BR_FX" 5
}

make_moves() {
  local t=$W/mv
  # move_fast_004: a stone or a body moving fast.
  whoosh "$t.m4.wav" 0.45 400:1600 500 fade q 0.15 -0 0.28
  fin move_fast_004 "$t.m4.wav" "$BR_FX" 3
  # move_fast_005: the ladybug's quick move, lighter and higher.
  whoosh "$t.m5.wav" 0.3 900:2500 600 fade q 0.07 -0 0.2
  fin move_fast_005 "$t.m5.wav" "$BR_FX" 3
  # rikosetas_005: a ricochet: a tick, then a falling ping with echoes.
  gen "$t.tk.wav" synth 0.01 whitenoise highpass 2000 fade h 0.001 -0 0.008 pad 0.004
  gen "$t.pg.wav" synth 0.42 sine 3300:900 fade l 0.002 -0 0.35
  cat_ "$t.rk.wav" "$t.tk.wav" "$t.pg.wav"
  # echo cannot work with the automatic headroom of sx: leave room by hand.
  sox -R -D -V1 "$t.rk.wav" -b 24 "$t.rk0.wav" gain -6 pad 0 0.2 echo 0.8 0.7 70 0.3 140 0.15
  fx "$t.rk0.wav" "$t.rk1.wav" fade q 0 -0 0.2
  fin rikosetas_005 "$t.rk1.wav"
}

make_lb_flight() {
  local t=$W/lf
  # lb_start_and_lift_002: the wings spin up and she lifts off.
  genc 2 "$t.sl0.wav" synth 1.2 triangle 80:165 sine 160:330 remix 1v0.6,2v0.3
  wings "$t.sl0.wav" "$t.sl1.wav" 15:30
  whoosh "$t.sl2.wav" 1.2 500:1700 500
  mix "$t.sl.wav" -v 0.8 "$t.sl1.wav" -v 0.35 "$t.sl2.wav" -- lowpass 2500 fade h 0.35 -0 0.3
  fin lb_start_and_lift_002 "$t.sl.wav"
  # lb_fly_in: flying in, growing louder.
  whoosh "$t.fi0.wav" 0.8 500:1400 700
  wings "$t.fi0.wav" "$t.fi1.wav" 28
  mix "$t.fi.wav" -v 0.6 "$t.fi0.wav" -v 0.5 "$t.fi1.wav" -- fade q 0.55 -0 0.15
  fin lb_fly_in "$t.fi.wav"
  # lb_fly_out: flying off, fading away.
  whoosh "$t.fo0.wav" 0.8 1500:500 700
  wings "$t.fo0.wav" "$t.fo1.wav" 28
  mix "$t.fo.wav" -v 0.6 "$t.fo0.wav" -v 0.5 "$t.fo1.wav" -- fade q 0.04 -0 0.65
  fin lb_fly_out "$t.fo.wav" "$BR_FX" 3
  # lb_fly_shot: shooting across like an arrow.
  whoosh "$t.fs.wav" 0.35 2600:700 900 fade q 0.02 -0 0.28
  fin lb_fly_shot "$t.fs.wav"
  # lb_fly_by: passing by: swells up, pitch drops as she passes.
  whoosh "$t.fb0.wav" 1.1 1700:600 600
  wings "$t.fb0.wav" "$t.fb1.wav" 30
  mix "$t.fb.wav" -v 0.6 "$t.fb0.wav" -v 0.5 "$t.fb1.wav" -- fade h 0.5 -0 0.55
  fin lb_fly_by "$t.fb.wav"
  # lb_stabdo: braking in mid-air: a cartoon squeak with a scrape of air.
  genc 2 "$t.sb0.wav" synth 0.5 sawtooth 1400:950 sine 2800:1900 remix 1v0.4,2v0.3 tremolo 32 60 lowpass 3200
  whoosh "$t.sb1.wav" 0.5 2200:1200 800
  mix "$t.sb.wav" -v 0.7 "$t.sb0.wav" -v 0.4 "$t.sb1.wav" -- fade q 0.02 -0 0.18
  fin lb_stabdo "$t.sb.wav"
  # lb_drag_hard: pulling something heavy: a strained little "hnnng" over a creak.
  say "$t.dh0.wav" "hnnnng!" 200 1.4 -s 130
  fx "$t.dh0.wav" "$t.dh1.wav" tremolo 9 40
  genc 2 "$t.dh2.wav" synth 0.7 sawtooth 90:110 brownnoise remix 1v0.5,2v0.2 tremolo 14 80 lowpass 800 fade h 0.1 -0 0.2
  mix "$t.dh.wav" -v 0.9 "$t.dh1.wav" -v 0.3 "$t.dh2.wav"
  fin lb_drag_hard "$t.dh.wav"
}

make_lb_voice() {
  local t=$W/lv
  say "$t.hey.wav" "hey!" 200 1.15;                 fin lb_hey "$t.hey.wav"
  say "$t.ok.wav" "okay!" 200 1.2;                  fin lb_ok "$t.ok.wav"
  say "$t.sp.wav" "bah dee bah boo?" 250 1.35 -s 170; fin lb_speak "$t.sp.wav"
  say "$t.ji.wav" "jibby jee!" 250 1.3 -s 170;      fin lb_speak_ji "$t.ji.wav"
  say "$t.cl.wav" "huh?" 250 1.2;                   fin lb_click "$t.cl.wav"
  say "$t.j1.wav" "yay!" 200 1.1;                   fin lb_jehu "$t.j1.wav"
  say "$t.j2.wav" "wheee!" 250 1.0;                 fin lb_jehu2 "$t.j2.wav"
  say "$t.j3.wav" "yippee!" 200 1.15;               fin lb_jehu3 "$t.j3.wav"
  # lb_scary: a frightened, trembling "eek!".
  say "$t.sc0.wav" "eeek!" 250 1.1
  fx "$t.sc0.wav" "$t.sc.wav" tremolo 11 45
  fin lb_scary "$t.sc.wav"
  # lb_kiss: a smack of the lips, then "mwah".
  gen "$t.sm.wav" synth 0.03 sine 1600:700 fade h 0.001 -0 0.025
  say "$t.mw.wav" "mwah!" 200 1.2
  cat_ "$t.ks.wav" "$t.sm.wav" "$t.mw.wav"
  fin lb_kiss "$t.ks.wav"
  # lb_inlove: a dreamy, falling "aww" with a shimmer of chimes.
  say "$t.il0.wav" "awww" 150 1.0 -s 90 -p 40
  seqt "$t.il1.wav" 4410 v_mallet "G6:12"
  seqt "$t.il2.wav" 4410 v_mallet "r:1 E6:11"
  seqt "$t.il3.wav" 4410 v_mallet "r:2 C6:10"
  seqt "$t.il4.wav" 4410 v_mallet "r:3 G5:9"
  mix "$t.il.wav" -v 0.9 "$t.il0.wav" -v 0.08 "$t.il1.wav" -v 0.08 "$t.il2.wav" -v 0.08 "$t.il3.wav" -v 0.08 "$t.il4.wav" \
    -- fade q 0 -0 0.3
  fin lb_inlove "$t.il.wav"
}

make_items() {
  local t=$W/it
  # flag_take: a flap of cloth and a happy blip.
  whoosh "$t.fl0.wav" 0.25 900:1800 900
  wings "$t.fl0.wav" "$t.fl1.wav" 24
  gen "$t.fl2.wav" synth 0.12 sine 880:1760 fade h 0.005 -0 0.08
  at "$t.fl2.wav" "$t.fl3.wav" 0.16
  mix "$t.ft.wav" -v 0.7 "$t.fl1.wav" -v 0.5 "$t.fl3.wav"
  fin flag_take "$t.ft.wav"
  # flag_put: a pole slotted into its hole: thup and tick.
  gen "$t.fp0.wav" synth 0.14 sine 230:90 fade l 0.002 -0 0.13
  gen "$t.fp1.wav" synth 0.012 whitenoise highpass 2000 fade h 0.001 -0 0.01
  knock "$t.fp2.wav" 0.14 560
  mix "$t.fp.wav" -v 0.5 "$t.fp0.wav" -v 0.9 "$t.fp2.wav" -v 0.4 "$t.fp1.wav" -- pad 0 0.1
  fin flag_put "$t.fp.wav" "$BR_FX" 8
  # ant_flag: an ant waves its flag: flutter and a little whistle.
  whoosh "$t.af0.wav" 0.6 1200:1900 800
  wings "$t.af0.wav" "$t.af1.wav" 20
  gen "$t.af2.wav" synth 0.12 sine 2000:2800 fade h 0.01 -0 0.06
  sil "$t.afg.wav" 0.06
  cat_ "$t.af3.wav" "$t.af2.wav" "$t.afg.wav" "$t.af2.wav"
  mix "$t.af.wav" -v 0.5 "$t.af1.wav" -v 0.55 "$t.af3.wav" -- fade h 0.02 -0 0.2
  fin ant_flag "$t.af.wav"
  # apple_put: a soft thud and a small bounce.
  gen "$t.ap0.wav" synth 0.15 sine 160:80 fade l 0.002 -0 0.14
  gen "$t.ap1.wav" synth 0.08 sine 210:110 fade l 0.002 -0 0.07
  knock "$t.ap3.wav" 0.15 380
  knock "$t.ap4.wav" 0.08 470
  mix "$t.ap5.wav" -v 0.25 "$t.ap1.wav" -v 0.5 "$t.ap4.wav"
  at "$t.ap5.wav" "$t.ap2.wav" 0.16
  mix "$t.ap.wav" -v 0.5 "$t.ap0.wav" -v 0.9 "$t.ap3.wav" -v 1 "$t.ap2.wav" -- pad 0 0.05
  fin apple_put "$t.ap.wav" "$BR_FX" 5
}

make_catapult() {
  local t=$W/ct
  # katapultas_stone_001: a stone dropped into the wooden arm: clunk.
  gen "$t.s0.wav" synth 0.28 sine 140:60 fade l 0.002 -0 0.26
  gen "$t.s1.wav" synth 0.05 brownnoise lowpass 900 fade h 0.001 -0 0.045
  gen "$t.s2.wav" synth 0.05 sine 520:300 fade l 0.001 -0 0.045
  knock "$t.s3.wav" 0.26 330
  mix "$t.st.wav" -v 0.5 "$t.s0.wav" -v 0.5 "$t.s1.wav" -v 0.35 "$t.s2.wav" -v 0.9 "$t.s3.wav" -- pad 0 0.05
  fin katapultas_stone_001 "$t.st.wav" "$BR_FX" 8
  # katapultas_fire: the arm creaks, lets go with a thwack, the stone flies.
  genc 2 "$t.c0.wav" synth 0.45 sawtooth 65:95 sawtooth 131:190 remix 1v0.6,2v0.3 \
    tremolo 14 90 bandpass 900 0.7q fade h 0.1 -0 0.03
  gen "$t.c1.wav" synth 0.3 sine 95:42 fade l 0.001 -0 0.28
  gen "$t.c2.wav" synth 0.06 whitenoise lowpass 3000 fade h 0.001 -0 0.055
  knock "$t.c7.wav" 0.14 360
  mix "$t.c3.wav" -v 0.9 "$t.c1.wav" -v 0.6 "$t.c2.wav" -v 0.7 "$t.c7.wav"
  whoosh "$t.c4.wav" 0.5 1200:400 500 fade q 0.05 -0 0.4
  at "$t.c3.wav" "$t.c5.wav" 0.45
  at "$t.c4.wav" "$t.c6.wav" 0.5
  mix "$t.fire.wav" -v 0.7 "$t.c0.wav" -v 1 "$t.c5.wav" -v 0.5 "$t.c6.wav"
  fin katapultas_fire "$t.fire.wav" "$BR_FX" 3
  # katapultas_fire_away: a stone tumbling away through the air.
  whoosh "$t.a0.wav" 1.0 1200:300 400
  fx "$t.a0.wav" "$t.away.wav" tremolo 6 40 fade q 0.1 -0 0.8
  fin katapultas_fire_away "$t.away.wav"
  # bum: a stone landing softly in the grass.
  genc 2 "$t.b0.wav" synth 0.38 sine 110:45 brownnoise remix 1v0.85,2v0.2 lowpass 600 fade l 0.002 -0 0.36
  knock "$t.b3.wav" 0.26 300
  gen "$t.b4.wav" synth 0.3 pinknoise sinc 500-2500 fade l 0.005 -0 0.3
  mix "$t.b5.wav" -v 0.45 "$t.b0.wav" -v 0.9 "$t.b3.wav" -v 0.3 "$t.b4.wav"
  fin bum "$t.b5.wav" "$BR_FX" 5
  # bum2: a stone bonks the beetle: thump and a hollow cartoon bonk.
  gen "$t.b1.wav" synth 0.25 sine 110:50 fade l 0.002 -0 0.24
  genc 2 "$t.b2.wav" synth 0.3 sine 620:430 sine 930:645 remix 1v0.6,2v0.3 fade l 0.002 -0 0.28
  knock "$t.b6.wav" 0.2 400
  mix "$t.bum2a.wav" -v 0.45 "$t.b1.wav" -v 0.7 "$t.b6.wav" -v 0.6 "$t.b2.wav"
  room "$t.bum2a.wav" "$t.bum2.wav" 20 0.15
  fin bum2 "$t.bum2.wav" "$BR_FX" 8
}

make_doors() {
  local t=$W/dr
  # unlock_door: a key turns: click, then a heavier clack.
  genc 4 "$t.u0.wav" synth 0.05 sine 2500 sine 3900 sine 5200 whitenoise remix 1v0.4,2v0.3,3v0.2,4v0.2 fade l 0.0005 -0 0.048
  genc 4 "$t.u1.wav" synth 0.08 sine 1800 sine 2700 sine 210:150 whitenoise remix 1v0.4,2v0.3,3v0.5,4v0.2 fade l 0.0005 -0 0.078
  knock "$t.u2.wav" 0.15 620
  mix "$t.u3.wav" -v 0.7 "$t.u1.wav" -v 0.6 "$t.u2.wav"
  sil "$t.ug.wav" 0.12
  cat_ "$t.un0.wav" "$t.u0.wav" "$t.ug.wav" "$t.u3.wav"
  room "$t.un0.wav" "$t.un.wav" 15 0.08
  fin unlock_door "$t.un.wav" "$BR_FX" 10
  # door_hit: small wooden doors knock against their stop.
  genc 3 "$t.dh.wav" synth 0.2 sine 180:110 sine 430:300 pinknoise remix 1v0.7,2v0.35,3v0.15 lowpass 2500 fade l 0.001 -0 0.19
  knock "$t.dk.wav" 0.18 520
  mix "$t.dh1.wav" -v 0.5 "$t.dh.wav" -v 0.9 "$t.dk.wav"
  room "$t.dh1.wav" "$t.door.wav" 15 0.08
  fin door_hit "$t.door.wav" "$BR_FX" 5
  # car_doors_close: two toy car doors shut: ka-chunk, ka-chunk.
  genc 3 "$t.cd0.wav" synth 0.12 sine 160:80 whitenoise sine 1800 remix 1v0.8,2v0.15,3v0.1 lowpass 4000 fade l 0.001 -0 0.11
  knock "$t.cd1.wav" 0.12 450
  mix "$t.cd2.wav" -v 0.5 "$t.cd0.wav" -v 0.9 "$t.cd1.wav"
  sil "$t.cdg.wav" 0.1
  cat_ "$t.cd.wav" "$t.cd2.wav" "$t.cdg.wav" "$t.cd2.wav" -- pad 0 0.1
  fin car_doors_close "$t.cd.wav" "$BR_FX" 3
  # car_out: a beep-beep, then the little motor whirs off.
  gen "$t.h0.wav" synth 0.09 square 660 gain -6 sinc -2600 fade h 0.005 -0 0.02
  sil "$t.hg.wav" 0.07
  cat_ "$t.h1.wav" "$t.h0.wav" "$t.hg.wav" "$t.h0.wav"
  genc 2 "$t.m0.wav" synth 1.5 sawtooth 170:420 square 85:210 remix 1v0.5,2v0.3 sinc -2000
  wings "$t.m0.wav" "$t.m1.wav" 18:34 50
  mix "$t.m2.wav" -v 0.5 "$t.m0.wav" -v 0.6 "$t.m1.wav" -- fade q 0.15 -0 0.9
  at "$t.m2.wav" "$t.m3.wav" 0.3
  mix "$t.car.wav" -v 0.6 "$t.h1.wav" -v 0.8 "$t.m3.wav"
  fin car_out "$t.car.wav"
}

make_flies() {
  local t=$W/fo
  # fly_karate_out: the flies flee in a hurry, buzzing higher as they go.
  genc 3 "$t.k0.wav" synth 1.3 sawtooth 230:470 sawtooth 260:520 sawtooth 300:600 remix 1v0.35,2v0.35,3v0.3
  wings "$t.k0.wav" "$t.k1.wav" 40
  whoosh "$t.k2.wav" 1.3 900:2200 800
  mix "$t.ko.wav" -v 0.6 "$t.k1.wav" -v 0.4 "$t.k0.wav" -v 0.3 "$t.k2.wav" -- lowpass 3000 fade q 0.05 -0 1.0
  fin fly_karate_out "$t.ko.wav"
  # fly_laugh, fly_laugh2: the flies giggle, buzzy and nasal.
  say "$t.l1.wav" "hee hee hee!" 300 1.3 -s 170 -p 80
  fx "$t.l1.wav" "$t.l1b.wav" tremolo 38 55
  fin fly_laugh "$t.l1b.wav"
  say "$t.l2.wav" "ha ha ha!" 250 1.25 -s 170 -p 60
  fx "$t.l2.wav" "$t.l2b.wav" tremolo 32 55
  fin fly_laugh2 "$t.l2b.wav"
}

make_spider() {
  local t=$W/sp
  # spider_jump_up: a springy boing upwards.
  genc 2 "$t.ju.wav" synth 0.45 triangle 190:700 sine 380:1400 remix 1v0.7,2v0.2 tremolo 14 35 fade h 0.005 -0 0.25
  fin spider_jump_up "$t.ju.wav"
  # spider_jump_down: a boing downwards and a soft landing.
  genc 2 "$t.jd0.wav" synth 0.35 triangle 700:200 sine 1400:400 remix 1v0.7,2v0.2 tremolo 14 35 fade h 0.005 -0 0.1
  gen "$t.jd1.wav" synth 0.16 sine 100:50 fade l 0.002 -0 0.15
  cat_ "$t.jd.wav" "$t.jd0.wav" "$t.jd1.wav"
  fin spider_jump_down "$t.jd.wav"
  # spider_scary: a silly, low "rawr" with a growl under it.
  espeak-ng -v en-us -p 20 -s 120 -w "$t.sc_raw.wav" "rawrr!"
  trim_silence "$t.sc_raw.wav" "$t.sc_cut.wav"
  fx "$t.sc_cut.wav" "$t.sc00.wav" tremolo 24 50 pitch -150 rate $R fade h 0.005 -0 0.02
  room "$t.sc00.wav" "$t.sc1.wav" 25 0.15
  genc 2 "$t.sc2.wav" synth 0.7 sawtooth 68:58 brownnoise remix 1v0.5,2v0.3 tremolo 22 80 lowpass 700 fade h 0.05 -0 0.3
  mix "$t.sc.wav" -v 0.9 "$t.sc1.wav" -v 0.4 "$t.sc2.wav" -- fade q 0 -0 0.1
  fin spider_scary "$t.sc.wav"
  # spider_catch: a quick snatch and a snap.
  whoosh "$t.ca0.wav" 0.2 800:2400 800 fade q 0.1 -0 0.06
  genc 2 "$t.ca1.wav" synth 0.06 whitenoise sine 1300:600 remix 1v0.4,2v0.6 highpass 400 fade l 0.001 -0 0.058
  cat_ "$t.caa.wav" "$t.ca0.wav" "$t.ca1.wav"
  room "$t.caa.wav" "$t.ca.wav" 15 0.12
  fin spider_catch "$t.ca.wav" "$BR_FX" 5
  # spider_roll: spinning a fly up in silk: a whirring wrap.
  whoosh "$t.r0.wav" 0.8 700:1900 700
  wings "$t.r0.wav" "$t.r2.wav" 18:30
  fx "$t.r2.wav" "$t.roll.wav" fade h 0.1 -0 0.25
  fin spider_roll "$t.roll.wav" "$BR_FX" 3
  # spider_fly_out: zipping up a thread into the web.
  genc 2 "$t.z0.wav" synth 0.6 sawtooth 300:1500 sine 600:3000 remix 1v0.5,2v0.2 lowpass 3500
  wings "$t.z0.wav" "$t.z1.wav" 40
  whoosh "$t.z2.wav" 0.6 700:2500 700
  mix "$t.zo.wav" -v 0.6 "$t.z1.wav" -v 0.4 "$t.z2.wav" -- fade q 0.05 -0 0.3
  fin spider_fly_out "$t.zo.wav"
  # spider_climb: one pull up the thread: a short rising zwip.
  genc 2 "$t.cl0.wav" synth 0.16 sine 480:950 whitenoise remix 1v0.7,2v0.08 tremolo 30 40 fade h 0.01 -0 0.08
  fx "$t.cl0.wav" "$t.cl.wav" pad 0 0.06
  fin spider_climb "$t.cl.wav"
  # spider_put_fly: the fly is stuck to the web: a sticky little boing.
  gen "$t.pf0.wav" synth 0.35 sine 330 gain -6 bend 0,400,0.06 0,-600,0.06 0,400,0.06 0,-200,0.06 fade h 0.005 -0 0.2
  gen "$t.pf1.wav" synth 0.1 brownnoise lowpass 1000 fade h 0.005 -0 0.08
  mix "$t.pf.wav" -v 0.7 "$t.pf0.wav" -v 0.4 "$t.pf1.wav"
  fin spider_put_fly "$t.pf.wav"
}

make_beetles() {
  local t=$W/bt
  # ev_click: the stag beetle clacks its pincers twice.
  genc 2 "$t.c0.wav" synth 0.035 sine 900:600 whitenoise remix 1v0.7,2v0.25 bandpass 1300 1q fade l 0.001 -0 0.033
  genc 2 "$t.c1.wav" synth 0.035 sine 780:520 whitenoise remix 1v0.7,2v0.25 bandpass 1150 1q fade l 0.001 -0 0.033
  knock "$t.ck.wav" 0.035 700
  mix "$t.c2.wav" -v 0.7 "$t.c0.wav" -v 0.5 "$t.ck.wav"
  mix "$t.c3.wav" -v 0.7 "$t.c1.wav" -v 0.5 "$t.ck.wav"
  sil "$t.cg.wav" 0.06
  cat_ "$t.click0.wav" "$t.c2.wav" "$t.cg.wav" "$t.c3.wav"
  room "$t.click0.wav" "$t.click.wav" 15 0.1
  fin ev_click "$t.click.wav" "$BR_FX" 10
  # ev_start_2: the heavy beetle's wings start and it takes off.
  genc 2 "$t.s0.wav" synth 1.3 sawtooth 48:110 sine 24:55 remix 1v0.6,2v0.4 lowpass 1300
  wings "$t.s0.wav" "$t.s1.wav" 12:25
  whoosh "$t.s2.wav" 1.3 300:900 400
  mix "$t.st.wav" -v 0.5 "$t.s1.wav" -v 0.3 "$t.s0.wav" -v 0.35 "$t.s2.wav" -- fade h 0.4 -0 0.35
  fin ev_start_2 "$t.st.wav"
  # karate_bug_fight: "hi-yah!" and a chop.
  say "$t.f0.wav" "hi yah!" -300 1.2 -p 20 -s 170
  whoosh "$t.f1.wav" 0.18 700:2600 900 fade q 0.12 -0 0.05
  genc 2 "$t.f2.wav" synth 0.12 whitenoise sine 180:70 remix 1v0.5,2v0.7 lowpass 2500 fade l 0.001 -0 0.11
  cat_ "$t.f3.wav" "$t.f1.wav" "$t.f2.wav"
  at "$t.f3.wav" "$t.f4.wav" 0.22
  mix "$t.fight.wav" -v 0.9 "$t.f0.wav" -v 0.7 "$t.f4.wav" -- fade q 0 -0 0.1
  fin karate_bug_fight "$t.fight.wav"
  # karate_bug_jump: "hup!" and a leap.
  say "$t.j0.wav" "hup!" -300 1.1 -p 20
  whoosh "$t.j1.wav" 0.45 500:2000 700 fade q 0.05 -0 0.3
  mix "$t.jump.wav" -v 0.9 "$t.j0.wav" -v 0.5 "$t.j1.wav"
  fin karate_bug_jump "$t.jump.wav" "$BR_FX" 3
}

# ====================================================================== main

# ONLY="make_ui make_doors" makes just those groups (for trying a change out).
for group in ${ONLY:-make_start_screen_loop make_pieva_loop_002 make_karate_bug make_snoring_003
    make_fly_loops make_step_loops make_gear_loops make_ev_eat make_ui make_piene make_moves
    make_lb_flight make_lb_voice make_items make_catapult make_doors make_flies make_spider
    make_beetles}; do
  "$group"
done

mkdir -p "$DEST"
cp "$W"/mp3/*.mp3 "$DEST"/
made=("$W"/mp3/*.mp3)
echo "make-sounds: ${#made[@]} sounds in ${DEST#"$ROOT"/}"
