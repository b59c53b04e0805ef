#!/usr/bin/env python3
"""Synthesises the starter sound set into content/sounds/ (and its README).

Standard library only, and every random stream is seeded from the sound's name, so running it
again writes byte-identical files. Everything is mono, 22.05 kHz, 16-bit: the engine converts to
its mixing format when it loads a clip, and small files keep the download small.

    python3 tools/make_sounds.py            # writes content/sounds/*.wav and README.md
    python3 tools/make_sounds.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
NYQUIST = RATE / 2
TAU = 2 * math.pi


# ---- building blocks ---------------------------------------------------------------------------

def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def _partials(shape, freq, limit=12):
    """(harmonic, amplitude) pairs of a band-limited wave shape below the Nyquist frequency."""
    if shape == "sine":
        return [(1, 1.0)]
    out = []
    for k in range(1, limit + 1):
        if k * freq >= NYQUIST * 0.9:
            break
        if shape == "square" and k % 2:
            out.append((k, 4 / math.pi / k))
        elif shape == "saw":
            out.append((k, (2 / math.pi) * (1 if k % 2 else -1) / k))
        elif shape == "triangle" and k % 2:
            out.append((k, (8 / math.pi ** 2) * (1 if (k // 2) % 2 == 0 else -1) / (k * k)))
    return out or [(1, 1.0)]


def osc(freq, seconds, shape="sine", harmonics=12, phase=0.0):
    """An oscillator; `freq` is a number or a function of time in seconds (a sweep)."""
    count = frames(seconds)
    out = [0.0] * count
    sweep = callable(freq)
    partials = None if sweep else _partials(shape, freq, harmonics)
    for i in range(count):
        f = freq(i / RATE) if sweep else freq
        phase += TAU * f / RATE
        parts = _partials(shape, f, harmonics) if sweep else partials
        out[i] = sum(a * math.sin(k * phase) for k, a in parts)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def lowpass(signal, cutoff):
    """One-pole low-pass; `cutoff` is Hz or a function of time."""
    out = [0.0] * len(signal)
    y = 0.0
    varying = callable(cutoff)
    a = 1 - math.exp(-TAU * cutoff / RATE) if not varying else 0.0
    for i, x in enumerate(signal):
        if varying:
            a = 1 - math.exp(-TAU * max(10.0, cutoff(i / RATE)) / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, low_cut, high_cut):
    return highpass(lowpass(signal, high_cut), low_cut)


def shape(signal, envelope):
    """Multiplies by an envelope function of time in seconds."""
    return [x * envelope(i / RATE) for i, x in enumerate(signal)]


def decay(seconds, attack=0.002):
    """Fast linear attack (no click), then exponential decay with time constant `seconds`."""
    def env(t):
        rise = min(1.0, t / attack) if attack > 0 else 1.0
        return rise * math.exp(-t / seconds)
    return env


def adsr(attack, decay_s, sustain, release, length):
    def env(t):
        if t < attack:
            return t / attack
        if t < attack + decay_s:
            return 1 - (1 - sustain) * (t - attack) / decay_s
        if t < length - release:
            return sustain
        return max(0.0, sustain * (length - t) / release)
    return env


def tail(seconds):
    """Ends every one-shot at silence: a short fade over its last `seconds`."""
    def apply(signal):
        n = min(len(signal), frames(seconds))
        for i in range(n):
            signal[len(signal) - 1 - i] *= i / n
        return signal
    return apply


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds `src` into `dst` from `at` seconds; with `wrap`, what runs past the end comes in at the
    start (how the music loops stay seamless)."""
    start = frames(at)
    for i, x in enumerate(src):
        j = start + i
        if j >= len(dst):
            if not wrap:
                break
            j %= len(dst)
        dst[j] += x * gain
    return dst


def mix(length, *parts):
    """(signal, at, gain) triples summed into a buffer of `length` seconds."""
    out = silence(length)
    for signal, at, gain in parts:
        add(out, signal, at, gain)
    return out


def normalize(signal, peak):
    top = max(1e-9, max(abs(x) for x in signal))
    return [x * peak / top for x in signal]


def soft_clip(signal, drive=1.0):
    return [math.tanh(x * drive) for x in signal]


def sweep(start, end, seconds):
    """Exponential glide from `start` Hz to `end` Hz over `seconds`, then holds."""
    def f(t):
        u = min(1.0, t / seconds)
        return start * (end / start) ** u
    return f


# ---- weapons ---------------------------------------------------------------------------------

def shot_machine_gun(rng):
    body = shape(bandpass(noise(0.12, rng), 400, 5000), decay(0.025))
    thump = shape(osc(sweep(180, 70, 0.05), 0.12), decay(0.03))
    click = shape(osc(2400, 0.01, "square"), decay(0.002, attack=0.0005))
    out = mix(0.12, (body, 0, 1.0), (thump, 0, 0.8), (click, 0, 0.3))
    return tail(0.01)(normalize(soft_clip(out, 1.5), 0.9))


def shot_cannon(rng):
    boom = shape(osc(sweep(110, 38, 0.35), 0.7), decay(0.18))
    blast = shape(lowpass(noise(0.7, rng), sweep(3000, 200, 0.4)), decay(0.12))
    crack = shape(highpass(noise(0.05, rng), 2000), decay(0.01))
    out = mix(0.7, (boom, 0, 1.0), (blast, 0, 0.9), (crack, 0, 0.4))
    return tail(0.05)(normalize(soft_clip(out, 2.0), 0.9))


def shot_rocket(rng):
    launch = shape(lowpass(noise(0.9, rng), 900), decay(0.06))
    hiss = shape(bandpass(noise(0.9, rng), sweep(600, 2500, 0.6), sweep(2500, 6000, 0.6)),
                 adsr(0.05, 0.2, 0.6, 0.4, 0.9))
    motor = shape(osc(lambda t: 70 + 15 * math.sin(TAU * 23 * t), 0.9, "saw", 8), adsr(0.03, 0.2, 0.4, 0.5, 0.9))
    out = mix(0.9, (launch, 0, 1.0), (hiss, 0.02, 0.7), (lowpass(motor, 500), 0, 0.5))
    return tail(0.08)(normalize(out, 0.85))


def shot_laser(rng):
    zap = osc(lambda t: 1700 * math.exp(-t * 9) + 250 + 40 * math.sin(TAU * 60 * t), 0.3, "square", 6)
    zap = shape(lowpass(zap, 5000), decay(0.09, attack=0.001))
    shimmer = shape(osc(sweep(3400, 900, 0.2), 0.3), decay(0.05))
    out = mix(0.3, (zap, 0, 1.0), (shimmer, 0, 0.3))
    return tail(0.03)(normalize(out, 0.8))


def shot_rail_gun(rng):
    crack = shape(highpass(noise(0.08, rng), 1500), decay(0.015, attack=0.0005))
    bolt = shape(osc(sweep(4200, 160, 0.25), 0.7, "saw", 10), decay(0.12, attack=0.001))
    # Inharmonic partials ring like struck metal rails.
    ring = silence(0.7)
    for f, a in ((523, 1.0), (1187, 0.6), (1969, 0.4), (2871, 0.25)):
        add(ring, shape(osc(f, 0.7), decay(0.22)), 0.01, a)
    out = mix(0.7, (crack, 0, 0.8), (lowpass(bolt, 6000), 0, 0.8), (ring, 0, 0.35))
    return tail(0.06)(normalize(out, 0.85))


def shot_shotgun(rng):
    blast = shape(lowpass(noise(0.5, rng), sweep(6000, 400, 0.25)), decay(0.07))
    thump = shape(osc(sweep(140, 45, 0.1), 0.5), decay(0.07))
    # A little echo off the surroundings.
    out = mix(0.5, (blast, 0, 1.0), (thump, 0, 0.9), (lowpass(blast, 1200), 0.09, 0.25))
    return tail(0.05)(normalize(soft_clip(out, 2.0), 0.9))


def shot_flamethrower(rng):
    roar = lowpass(noise(1.0, rng), 1400)
    # Random flutter of the flame front.
    flutter = lowpass([rng.uniform(0.4, 1.0) for _ in range(frames(1.0))], 25)
    roar = [x * f for x, f in zip(roar, flutter)]
    crackle = silence(1.0)
    for _ in range(40):
        add(crackle, shape(highpass(noise(0.01, rng), 3000), decay(0.002)), rng.uniform(0.05, 0.9),
            rng.uniform(0.2, 0.6))
    out = shape(mix(1.0, (roar, 0, 1.0), (crackle, 0, 0.5)), adsr(0.08, 0.1, 0.85, 0.3, 1.0))
    return tail(0.05)(normalize(out, 0.8))


def shot_mortar(rng):
    pop = shape(osc(sweep(260, 70, 0.12), 0.6), decay(0.09))
    tube = shape(bandpass(noise(0.6, rng), 150, 700), decay(0.1))
    out = mix(0.6, (pop, 0, 1.0), (tube, 0, 0.7), (shape(osc(95, 0.6, "triangle"), decay(0.15)), 0.01, 0.4))
    return tail(0.05)(normalize(soft_clip(out, 1.5), 0.9))


# ---- explosions and impacts ------------------------------------------------------------------

def explosion(rng, length, body_hz, cutoff, time_constant):
    rumble = shape(lowpass(noise(length, rng), sweep(cutoff, cutoff / 8, length * 0.7)), decay(time_constant))
    boom = shape(osc(sweep(body_hz * 2, body_hz * 0.6, length * 0.5), length), decay(time_constant * 0.8))
    debris = silence(length)
    for _ in range(int(length * 25)):
        at = rng.uniform(0.05, length * 0.7)
        add(debris, shape(bandpass(noise(0.03, rng), 800, 4000), decay(0.006)), at,
            rng.uniform(0.05, 0.3) * math.exp(-at / length * 2))
    out = mix(length, (rumble, 0, 1.0), (boom, 0, 0.9), (debris, 0, 0.6))
    return tail(length * 0.15)(normalize(soft_clip(out, 2.5), 0.92))


def explosion_small(rng):
    return explosion(rng, 0.8, 70, 2500, 0.16)


def explosion_big(rng):
    return explosion(rng, 1.8, 45, 1600, 0.45)


def impact_metal(rng):
    ring = silence(0.35)
    for f, a, d in ((780, 1.0, 0.08), (1730, 0.7, 0.06), (2510, 0.5, 0.05), (3390, 0.35, 0.04)):
        add(ring, shape(osc(f * rng.uniform(0.98, 1.02), 0.35), decay(d)), 0, a)
    clank = shape(highpass(noise(0.03, rng), 2000), decay(0.006))
    return tail(0.03)(normalize(mix(0.35, (ring, 0, 1.0), (clank, 0, 0.7)), 0.85))


def impact_ground(rng):
    thud = shape(lowpass(noise(0.3, rng), 700), decay(0.05))
    body = shape(osc(sweep(120, 55, 0.08), 0.3), decay(0.05))
    grit = shape(bandpass(noise(0.3, rng), 1500, 5000), decay(0.03))
    return tail(0.03)(normalize(mix(0.3, (thud, 0, 1.0), (body, 0, 0.8), (grit, 0.005, 0.3)), 0.85))


def impact_flesh(rng):
    squelch = shape(bandpass(noise(0.25, rng), 200, 1200), decay(0.05))
    wobble = shape(osc(sweep(300, 140, 0.1), 0.25, "triangle"), decay(0.04))
    return tail(0.03)(normalize(mix(0.25, (squelch, 0, 1.0), (wobble, 0, 0.5)), 0.8))


# ---- interface -------------------------------------------------------------------------------

def blip(freq, length, time_constant, shape_name="sine"):
    return shape(osc(freq, length, shape_name, 6), decay(time_constant, attack=0.001))


def ui_click(rng):
    tick = shape(highpass(noise(0.006, rng), 3000), decay(0.0015, attack=0.0002))
    return tail(0.005)(normalize(mix(0.05, (blip(1500, 0.05, 0.012), 0, 1.0), (tick, 0, 0.4)), 0.7))


def ui_toggle(rng):
    out = mix(0.12, (blip(900, 0.06, 0.015), 0, 1.0), (blip(1350, 0.07, 0.018), 0.045, 1.0))
    return tail(0.01)(normalize(out, 0.7))


def ui_back(rng):
    tone = shape(osc(sweep(950, 560, 0.09), 0.13, "triangle", 6), decay(0.04, attack=0.001))
    return tail(0.01)(normalize(tone, 0.7))


def bell(freq, length, time_constant):
    out = silence(length)
    for k, a in ((1, 1.0), (2, 0.35), (3, 0.15), (4.2, 0.08)):
        add(out, shape(osc(freq * k, length), decay(time_constant / k, attack=0.002)), 0, a)
    return out


def tip_notice(rng):
    out = mix(0.45, (bell(midi(88), 0.35, 0.12), 0, 1.0), (bell(midi(95), 0.3, 0.12), 0.1, 0.9))
    return tail(0.04)(normalize(out, 0.7))


def tip_error(rng):
    low = lambda note, length: lowpass(shape(osc(midi(note), length, "square", 10), adsr(0.005, 0.05, 0.7, 0.04, length)), 1800)
    out = mix(0.4, (low(57, 0.15), 0, 1.0), (low(53, 0.22), 0.16, 1.0))
    return tail(0.03)(normalize(out, 0.7))


# ---- rewards ---------------------------------------------------------------------------------

def reward_coin(rng):
    first = shape(osc(midi(83), 0.08, "square", 8), adsr(0.002, 0.02, 0.8, 0.01, 0.08))
    second = shape(osc(midi(88), 0.35, "square", 8), decay(0.1, attack=0.002))
    out = mix(0.42, (lowpass(first, 6000), 0, 1.0), (lowpass(second, 6000), 0.07, 1.0))
    return tail(0.04)(normalize(out, 0.7))


def reward_item(rng):
    out = silence(0.9)
    for i, note in enumerate((72, 76, 79, 84)):
        add(out, bell(midi(note), 0.6, 0.2), i * 0.08, 1.0)
    return tail(0.08)(normalize(out, 0.75))


def reward_unlock(rng):
    out = silence(1.4)
    for i, note in enumerate((67, 72, 76, 79, 84, 88)):
        add(out, bell(midi(note), 0.8, 0.25), i * 0.06, 0.9)
    chord = silence(1.4)
    for note in (72, 76, 79, 84):
        add(chord, shape(osc(midi(note), 1.0, "triangle", 6), adsr(0.02, 0.2, 0.5, 0.6, 1.0)), 0.36, 0.4)
    sparkle = silence(1.4)
    for _ in range(18):
        add(sparkle, blip(rng.uniform(2500, 5000), 0.08, 0.02), rng.uniform(0.3, 1.1), rng.uniform(0.1, 0.3))
    return tail(0.15)(normalize(mix(1.4, (out, 0, 1.0), (chord, 0, 1.0), (sparkle, 0, 1.0)), 0.75))


# ---- music loops -----------------------------------------------------------------------------
# Each loop is an exact number of beats with an integer number of samples per beat; notes that
# ring past the end wrap to the start, so the last sample leads straight into the first.

def kick():
    return shape(osc(sweep(150, 45, 0.09), 0.25), decay(0.09, attack=0.001))


def snare(rng):
    rattle = shape(highpass(noise(0.2, rng), 1800), decay(0.06))
    body = shape(osc(185, 0.2, "triangle"), decay(0.04))
    return mix(0.2, (rattle, 0, 0.8), (body, 0, 0.6))


def hat(rng):
    return shape(highpass(noise(0.05, rng), 6000), decay(0.012, attack=0.0005))


def pluck(note, length, shape_name="saw", cutoff=1500, time_constant=0.15):
    return lowpass(shape(osc(midi(note), length, shape_name, 10), decay(time_constant, attack=0.003)), cutoff)


def pad(notes, length):
    out = silence(length)
    for note in notes:
        for detune in (-0.08, 0.08):
            voice = osc(midi(note + detune), length, "saw", 6)
            add(out, shape(voice, adsr(0.4, 0.3, 0.8, 0.6, length)), 0, 1.0 / len(notes))
    return lowpass(out, 1100)


def music_battle(rng):
    bpm, beats = 150, 16  # 8820 samples a beat: 6.4 s
    beat = 60 / bpm
    length = beats * beat
    song = silence(length)
    bars = [(45, (57, 60, 64)), (41, (57, 60, 65)), (43, (55, 59, 62)), (40, (55, 59, 64))]
    k, s, h = kick(), snare(rng), hat(rng)
    for bar, (root, chord) in enumerate(bars):
        at = bar * 4 * beat
        for b in range(4):
            add(song, k, at + b * beat, 0.9, wrap=True)
            if b in (1, 3):
                add(song, s, at + b * beat, 0.55, wrap=True)
        for e in range(8):
            add(song, hat(rng) if e % 2 else h, at + e * beat / 2, 0.25 if e % 2 else 0.15, wrap=True)
            bass_note = root + (12 if e in (3, 7) else 0)
            add(song, pluck(bass_note, beat / 2, "saw", 700, 0.12), at + e * beat / 2, 0.5, wrap=True)
        # A driving arpeggio over the chord, sixteenth notes.
        for x in range(16):
            note = chord[x % 3] + (12 if x % 6 >= 3 else 0)
            add(song, pluck(note, beat / 4, "square", 2600, 0.05), at + x * beat / 4, 0.16, wrap=True)
    return normalize(soft_clip(song, 1.3), 0.8)


def music_menu(rng):
    bpm, beats = 120, 16  # 11025 samples a beat: 8 s
    beat = 60 / bpm
    length = beats * beat
    song = silence(length)
    chords = [(57, 60, 64, 67), (53, 57, 60, 64), (48, 55, 60, 64), (55, 59, 62, 67)]
    for bar, chord in enumerate(chords):
        at = bar * 4 * beat
        add(song, pad(chord, 4 * beat + 0.5), at, 0.5, wrap=True)
        add(song, pluck(chord[0] - 12, 4 * beat, "triangle", 600, 0.8), at, 0.45, wrap=True)
        for e in range(8):
            note = chord[(0, 2, 1, 3, 2, 1, 3, 2)[e]] + 12
            add(song, pluck(note, beat, "triangle", 3000, 0.25), at + e * beat / 2, 0.22, wrap=True)
        for e in range(8):
            add(song, shape(highpass(noise(0.04, rng), 7000), decay(0.01)), at + e * beat / 2 + beat / 4, 0.05,
                wrap=True)
    return normalize(song, 0.7)


# ---- the set ---------------------------------------------------------------------------------

SOUNDS = [
    ("shot_machine_gun", shot_machine_gun, "machine gun shot: short crack and thump"),
    ("shot_cannon", shot_cannon, "cannon shot: deep boom"),
    ("shot_rocket", shot_rocket, "rocket launch: thump and rising hiss"),
    ("shot_laser", shot_laser, "laser shot: falling zap"),
    ("shot_rail_gun", shot_rail_gun, "rail gun shot: crack, bolt and metallic ring"),
    ("shot_shotgun", shot_shotgun, "shotgun blast with a short echo"),
    ("shot_flamethrower", shot_flamethrower, "flamethrower burst: fluttering roar"),
    ("shot_mortar", shot_mortar, "mortar launch: hollow pop"),
    ("explosion_small", explosion_small, "small explosion"),
    ("explosion_big", explosion_big, "big explosion with a long rumble"),
    ("impact_metal", impact_metal, "hit on metal: clank and ring"),
    ("impact_ground", impact_ground, "hit on the ground: thud"),
    ("impact_flesh", impact_flesh, "hit on a creature: soft squelch"),
    ("ui_click", ui_click, "button click"),
    ("ui_toggle", ui_toggle, "toggle switched: two rising blips"),
    ("ui_back", ui_back, "back / close: falling blip"),
    ("tip_notice", tip_notice, "a tip appears: two-note chime"),
    ("tip_error", tip_error, "an error tip: low falling buzz"),
    ("reward_coin", reward_coin, "coin collected"),
    ("reward_item", reward_item, "reward granted: rising bell arpeggio"),
    ("reward_unlock", reward_unlock, "something unlocked: arpeggio, chord and sparkles"),
    ("music_battle", music_battle, "battle music, seamless 6.4 s loop (150 BPM, A minor)"),
    ("music_menu", music_menu, "menu music, seamless 8 s loop (120 BPM, A minor)"),
]


def write_wav(path, signal):
    data = bytearray()
    for x in signal:
        data += struct.pack("<h", max(-32767, min(32767, int(round(x * 32767)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))


def write_readme(path, rows):
    lines = [
        "# Sounds",
        "",
        "Generated by `tools/make_sounds.py` (Python standard library, fixed seeds: running it again",
        "writes identical files). Mono, 22.05 kHz, 16-bit PCM. Load one by its name without the",
        "extension: `AudioClip::Load(\"shot_cannon\")`, or `\"clip\": \"shot_cannon\"` on an AudioSource.",
        "The `music_*` loops are seamless: play them with `loop` set.",
        "",
        "The game plays them through sound assets, one per sound, in `content/audio/data/<name>.json`",
        "(volume and pitch variation, mixer group, loop, fades; listed by name in",
        "`content/audio/categories/Sounds.json`). A new sound here needs its asset there.",
        "",
        "| name | seconds | what it is |",
        "|---|---|---|",
    ]
    for name, seconds, text in rows:
        lines.append(f"| `{name}` | {seconds:.2f} | {text} |")
    lines.append("")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rows = []
    total = 0
    for name, make, text in SOUNDS:
        signal = make(random.Random(f"vesmark sound {name}"))
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, signal)
        size = os.path.getsize(path)
        total += size
        rows.append((name, len(signal) / RATE, text))
        print(f"{name:20s} {len(signal) / RATE:5.2f} s {size / 1024:7.1f} KiB")
    write_readme(os.path.join(args.out, "README.md"), rows)
    print(f"{len(SOUNDS)} sounds, {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
