#!/bin/sh
# Makes the talking clock's voice clips and the hourly chime as WAVE files
# beside this script; sounds.rc carries them into the executable. The results
# are committed, so that building needs neither espeak-ng nor sox: run this
# only to change a sound.
#
# Needs: espeak-ng (with its Mandarin voice) and sox, both from Debian.
#
# Every sound is stored as IMA ADPCM (4 bits a sample, a quarter of 16-bit
# PCM), which Windows and Wine play through their own codecs and which
# src/sound/wave_file.h reads for outputs that take plain samples; the
# executable with every sound stays under 1 MB.
#
# Voice clips: 22,050 Hz, mono, made as 16-bit PCM, leading and trailing
# silence trimmed, normalised. The Mandarin voice is driven by tone-numbered pinyin:
# Debian's espeak-ng spells many characters out letter by letter when given
# Chinese characters, while it reads pinyin with the right tones.
#
# Chime: a struck bell sounding twice, synthesised from decaying sine
# partials; 11,025 Hz, mono, about 4.2 s.
set -eu
cd "$(dirname "$0")"

for tool in espeak-ng sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "make_sounds: $tool is missing" >&2; exit 1; }
done

voice=cmn-latn-pinyin
speed=150
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# SoX with repeatable dither, quiet.
sx() { sox -R -V1 "$@"; }
# adpcm PCM-FILE NAME: the finished sound, stored as NAME.wav.
adpcm() { sx "$1" --comment "" -e ima-adpcm "$2.wav"; }

# clip NAME "pinyin" -- the text is said in the role noted beside each call.
clip() {
    espeak-ng -v "$voice" -s "$speed" -w "$work/$1.raw.wav" "$2"
    # Trim silence at both ends (the tail is trimmed reversed, where a short
    # fade-in becomes the fade-out that keeps the cut from clicking), leave a
    # short breath after the word, normalise just below full scale.
    sx "$work/$1.raw.wav" -r 22050 -c 1 -b 16 -e signed-integer "$work/$1.wav" \
        silence 1 0.01 0.3% reverse silence 1 0.01 0.3% fade t 0.02 reverse \
        fade t 0.005 pad 0 0.03 norm -1
    adpcm "$work/$1.wav" "$1"
}

clip TIMENOW "xian4 zai4 shi2 ke4" # 现在时刻, lead-in of every announcement
clip AM0 "ling2 chen2"             # 凌晨, hours 0 to 5
clip AM1 "shang4 wu3"              # 上午, hours 6 to 11
clip PM "xia4 wu3"                 # 下午, hours 12 to 18
clip EM "wan3 shang4"              # 晚上, hours 19 to 23
clip T00 "ling2"                   # 零, hour 0 and the tens of minutes 1 to 9
clip T01 "yi1"                     # 一, as an hour
clip T02 "liang3"                  # 两, as an hour: two o'clock is 两点
clip T03 "san1"                    # 三
clip T04 "si4"                     # 四
clip T05 "wu3"                     # 五
clip T06 "liu4"                    # 六
clip T07 "qi1"                     # 七
clip T08 "ba1"                     # 八
clip T09 "jiu3"                    # 九
clip T10 "shi2"                    # 十
clip T11 "shi2 yi1"                # 十一
clip T12 "shi2 er4"                # 十二
clip T001 "yi1"                    # 一, as the units after a tens word
clip T002 "er4"                    # 二, as the units after a tens word
clip T20 "er4 shi2"                # 二十
clip T30 "san1 shi2"               # 三十
clip T40 "si4 shi2"                # 四十
clip T50 "wu3 shi2"                # 五十
clip POINT "dian3"                 # 点, after the hour
clip MIN "fen1"                    # 分, after the minutes

# The chime. partial FILE FREQ LENGTH: one sine partial that dies away over
# LENGTH seconds (sox's logarithmic fade falls linearly in dB, 100 dB over
# LENGTH, as a struck bell does), with a 3 ms attack. The chime is cut at
# 4.2 s, long before the slowest partials are gone.
partial() {
    sx -n -r 44100 -c 1 -b 16 "$1" synth "$3" sine "$2" fade l 0.003 "$3" "$3"
}
mul() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a * b }'; }
# strike FILE FUNDAMENTAL: one stroke of the bell: hum, prime, minor third,
# fifth, nominal and two upper partials, the higher ones fading sooner.
strike() {
    f=$2
    partial "$work/p1.wav" "$(mul "$f" 0.5)" 10
    partial "$work/p2.wav" "$f" 8
    partial "$work/p3.wav" "$(mul "$f" 1.2)" 6
    partial "$work/p4.wav" "$(mul "$f" 1.5)" 4.5
    partial "$work/p5.wav" "$(mul "$f" 2)" 4
    partial "$work/p6.wav" "$(mul "$f" 2.66)" 2.2
    partial "$work/p7.wav" "$(mul "$f" 3.2)" 1.5
    sx -m -v 0.5 "$work/p1.wav" -v 1.0 "$work/p2.wav" -v 0.55 "$work/p3.wav" -v 0.35 "$work/p4.wav" \
        -v 0.6 "$work/p5.wav" -v 0.25 "$work/p6.wav" -v 0.15 "$work/p7.wav" "$1"
}
strike "$work/ding.wav" 659.25 # E5
strike "$work/dong.wav" 523.25 # C5
sx "$work/dong.wav" "$work/dong-late.wav" pad 0.8 0
sx -m "$work/ding.wav" "$work/dong-late.wav" -r 11025 -c 1 -b 16 "$work/ripe.wav" \
    trim 0 4.2 fade t 0 4.2 0.6 norm -1
adpcm "$work/ripe.wav" RIPE
