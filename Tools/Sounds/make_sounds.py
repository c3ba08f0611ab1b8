#!/usr/bin/python3
"""Synthesises every sound the asset manifests name, as small mono Ogg Vorbis files beside their paths.

Each entry of a "Sounds" section in Content/**/*.manifest.json ("/Game/SFX/Vans/SFX_Van_Horn": {"Duration":
0.9}) becomes Content/SFX/Vans/SFX_Van_Horn.ogg, made by the first recipe below whose pattern matches the
sound's path, at the entry's duration, and seamless where the entry says "Looping". A name no recipe knows
gets a neutral blip (or a soft bed when it loops), so an entry added later still sounds. Each sound's noise
is seeded by its path: a rerun writes the same samples.

  Tools/Sounds/make_sounds.py            writes the files (after a manifest changes, or a recipe)
  Tools/Sounds/make_sounds.py --check    fails when a file is missing or does not match what it would write

Needs Debian's python3-numpy and vorbis-tools (oggenc, oggdec, vorbiscomment).
"""
import glob
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import zlib

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "Content")
RATE = 22050
# Bumped when every recipe's output changes on purpose (the files record it).
VERSION = "1"
QUALITY = "0"


# ---- building blocks --------------------------------------------------------------------------------

class Sound:
    """What a recipe gets: the path, the length in samples, whether it loops, and its own random source."""

    def __init__(self, path, duration, looping):
        self.path = path
        self.name = path.rsplit("/", 1)[-1]
        self.duration = duration
        self.looping = looping
        self.n = max(1, int(round(duration * RATE)))
        self.t = np.arange(self.n) / RATE
        self.rng = np.random.default_rng(zlib.crc32(path.encode("utf-8")))

    def loop_freq(self, hz):
        """A frequency a loop holds a whole number of cycles of (so its seam is seamless)."""
        if not self.looping:
            return hz
        cycles = max(1, round(hz * self.duration))
        return cycles / self.duration

    def tone(self, hz, harmonics=(1.0,), phase=0.0):
        out = np.zeros(self.n)
        for k, amp in enumerate(harmonics, start=1):
            f = self.loop_freq(hz * k)
            if f < RATE / 2:
                out += amp * np.sin(2 * np.pi * f * self.t + phase * k)
        return out

    def noise(self, low=20.0, high=RATE / 2, tilt=0.0):
        """Band-limited noise shaped in the spectrum: circular, so a loop of it has no seam."""
        spec = np.fft.rfft(self.rng.standard_normal(self.n))
        freqs = np.fft.rfftfreq(self.n, 1 / RATE)
        shape = ((freqs >= low) & (freqs <= high)).astype(float)
        if tilt:
            shape *= np.power(np.maximum(freqs, 1.0) / 1000.0, tilt)
        out = np.fft.irfft(spec * shape, self.n)
        peak = np.max(np.abs(out))
        return out / peak if peak > 0 else out

    def envelope(self, attack=0.005, release=0.05, hold=None):
        """Up over attack, held, down over release at the end (or after hold seconds)."""
        env = np.ones(self.n)
        a = max(1, int(attack * RATE))
        env[:a] = np.linspace(0, 1, a)
        end = self.n if hold is None else min(self.n, int((attack + hold) * RATE) + int(release * RATE))
        r = max(1, int(release * RATE))
        start = max(0, end - r)
        env[start:end] *= np.linspace(1, 0, end - start)
        env[end:] = 0
        return env

    def decay(self, seconds, start=0.0):
        env = np.exp(-np.maximum(self.t - start, 0) / max(seconds, 1e-3))
        env[self.t < start] = 0
        return env

    def at(self, seconds, length):
        """A mask of the samples from seconds on, for length seconds."""
        return ((self.t >= seconds) & (self.t < seconds + length)).astype(float)

    def periodic(self, hz, duty=0.5, soft=0.004, offset=0.0):
        """A 0/1 gate at a frequency (a whole number of periods over a loop), edges softened; on for the
        first duty of each period, the first period starting offset of a period in."""
        f = self.loop_freq(hz)
        phase = (self.t * f + offset) % 1.0
        gate = (phase < duty).astype(float)
        k = max(1, int(soft * RATE))
        kernel = np.ones(k) / k
        return np.convolve(np.concatenate([gate[-k:], gate]), kernel, mode="same")[k:]

    def impulses(self, count, low=200.0, high=6000.0, length=0.03, spread=None):
        """Short filtered knocks at random times (wrapping round the end of a loop)."""
        out = np.zeros(self.n)
        klen = max(8, int(length * RATE))
        for _ in range(count):
            at = int(self.rng.integers(0, self.n)) if spread is None else int(self.rng.uniform(*spread) * RATE)
            body = self.rng.standard_normal(klen) * np.exp(-np.arange(klen) / (klen / 4))
            spec = np.fft.rfft(body)
            freqs = np.fft.rfftfreq(klen, 1 / RATE)
            spec *= (freqs >= low) & (freqs <= high)
            body = np.fft.irfft(spec, klen) * self.rng.uniform(0.4, 1.0)
            idx = (at + np.arange(klen)) % self.n if self.looping else at + np.arange(klen)
            keep = idx < self.n
            np.add.at(out, idx[keep], body[keep])
        peak = np.max(np.abs(out))
        return out / peak if peak > 0 else out

    def chirp(self, f0, f1, harmonics=(1.0,)):
        freq = np.linspace(f0, f1, self.n)
        phase = 2 * np.pi * np.cumsum(freq) / RATE
        out = np.zeros(self.n)
        for k, amp in enumerate(harmonics, start=1):
            out += amp * np.sin(phase * k)
        return out

    def slow(self, cycles_per_loop_or_hz, depth):
        """1 +- depth, varying slowly (whole cycles over a loop)."""
        f = self.loop_freq(cycles_per_loop_or_hz)
        return 1 + depth * np.sin(2 * np.pi * f * self.t + self.rng.uniform(0, 2 * np.pi))


def lowpass_circular(x, cutoff):
    spec = np.fft.rfft(x)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    spec *= 1 / (1 + (freqs / cutoff) ** 4)
    return np.fft.irfft(spec, len(x))


def bell(s, notes, gap, length=0.6, level=1.0):
    out = np.zeros(s.n)
    for i, hz in enumerate(notes):
        start = i * gap
        env = s.decay(length / 3, start)
        partials = s.tone(hz, (1.0, 0.0, 0.35, 0.0, 0.15)) + 0.2 * np.sin(2 * np.pi * hz * 2.76 * s.t)
        out += env * partials
    return out * level


# ---- recipes ------------------------------------------------------------------------------------------

def engine_loop(s):
    """The engine's note at mid revolutions: the engine audio raises and lowers its pitch with RPM."""
    truck = "truck" in s.name.lower() or "train" in s.name.lower()
    f0 = 38.0 if truck else 52.0
    harmonics = (1.0, 0.8, 0.55, 0.6, 0.3, 0.35, 0.18, 0.2, 0.1, 0.12, 0.06, 0.05)
    body = s.tone(f0, harmonics)
    # Each firing pulses the exhaust: noise gated at the firing rate.
    rumble = s.noise(60, 1400) * (0.6 + 0.4 * s.tone(f0 * 2))
    out = body * 0.7 + rumble * 0.35
    return lowpass_circular(out, 1100 if truck else 1500) * s.slow(1 / s.duration, 0.04)


def electric_motor(s):
    """An electric drive's whine at mid speed: the motor's note and its inverter's, with a little hiss."""
    motor = s.tone(180.0, (1, 0.35, 0.2, 0.1))
    inverter = s.tone(1400.0, (1, 0.2)) * 0.12
    return motor + inverter + s.noise(300, 5000) * 0.08


def horn(s):
    if "ship" in s.name.lower() or "boat" in s.name.lower():
        blast = s.tone(98.0, (1, 0.7, 0.5, 0.35, 0.2, 0.12)) + 0.6 * s.tone(123.0, (1, 0.5, 0.3))
        return lowpass_circular(blast, 900) * s.envelope(0.15, 0.4)
    if "train" in s.name.lower():
        chord = sum(s.tone(hz, (1, 0.5, 0.3, 0.2)) for hz in (311.0, 370.0, 466.0))
        return chord * s.envelope(0.05, 0.3)
    # A van's two-tone horn: 440 and 554 Hz, reedy.
    reed = (1.0, 0.45, 0.3, 0.2, 0.12, 0.08)
    return (s.tone(440.0, reed) + 0.8 * s.tone(554.0, reed)) * s.envelope(0.012, 0.06)


def reverse_beeper(s):
    """One beep of the reversing alarm and its pause: 1250 Hz, on for 45 % of the sound."""
    on = s.duration * 0.45
    return s.tone(1250.0, (1.0, 0.08)) * s.envelope(0.004, 0.01, hold=on - 0.014)


def brake(s):
    hiss = s.noise(2500, 9000) * s.decay(0.35) * s.envelope(0.01, 0.2)
    squeal = s.tone(2100.0, (1, 0.2)) * s.slow(6, 0.3) * s.decay(0.5) * 0.25
    return hiss + squeal


def pull_away(s):
    revs = s.chirp(45, 110, (1, 0.7, 0.5, 0.4, 0.2))
    return lowpass_circular(revs + 0.3 * s.noise(60, 1200), 1400) * s.envelope(0.1, 0.4)


def crash(s):
    # Crashes by strength: "Low", "Medium" (or "Mid") and "High" in the name.
    strong = "high" in s.name.lower()
    if re.search(r"medium|mid", s.name.lower()):
        return 0.5 * (crash_of(s, False) + crash_of(s, True))
    return crash_of(s, strong)


def crash_of(s, strong):
    thump = s.tone(55.0, (1, 0.5)) * s.decay(0.12)
    crunch = s.noise(300, 8000) * s.decay(0.18 if strong else 0.08)
    ring = sum(s.tone(hz) * s.decay(0.4 if strong else 0.2) for hz in (523.0, 1187.0, 1931.0)) * 0.25
    debris = s.impulses(14 if strong else 5, 800, 7000, 0.02, spread=(0.05, s.duration * 0.7)) * 0.4
    return (thump + crunch + ring + debris) * s.envelope(0.002, 0.1)


def hydraulic(s):
    whine = s.chirp(180, 240, (1, 0.3, 0.1)) * 0.3
    hum = s.noise(80, 600) * 0.4
    clank = s.impulses(2, 200, 3000, 0.05, spread=(s.duration * 0.6, s.duration * 0.9))
    return (whine + hum) * s.envelope(0.08, 0.2) + clank


def click(s):
    hz = 1800.0 if "off" in s.name.lower() or "release" in s.name.lower() else 2400.0
    return (s.tone(hz) * s.decay(0.008) + 0.5 * s.noise(1500, 8000) * s.decay(0.004)) * s.envelope(0.0005, 0.01)


def shutter(s):
    # A camera shutter: the blades opening, then closing a moment later.
    out = np.zeros(s.n)
    for start, hz in ((0.0, 3200.0), (min(0.07, s.duration * 0.5), 2400.0)):
        part = s.at(start, 0.03) * (s.noise(1200, 9000) * s.decay(0.006, start) + 0.4 * s.tone(hz) * s.decay(0.004, start))
        out = out + part
    return out


def gear_shift(s):
    return s.impulses(2, 150, 2500, 0.04, spread=(0.0, s.duration * 0.4)) * s.envelope(0.001, 0.05)


def bin_size(s):
    """Bigger bins sound lower and longer: 1 for a wheelie bin."""
    name = s.name.lower()
    if re.search(r"large|big|commercial|skip|1100|euro", name):
        return 1.6
    if re.search(r"small|caddy|kerbside", name):
        return 0.7
    return 1.0


def bin_tumble(s):
    size = bin_size(s)
    knocks = s.impulses(7, 120 / size, 2500 / size, 0.06 * size, spread=(0.0, s.duration * 0.8))
    return knocks * s.envelope(0.002, 0.08)


def thump(s):
    size = bin_size(s)
    body = s.tone(70.0 / size, (1, 0.4, 0.2)) * s.decay(0.09 * size)
    return (body + 0.3 * s.noise(100, 900) * s.decay(0.05 * size)) * s.envelope(0.002, 0.05)


def compactor(s):
    grind = s.noise(100, 3000) * (0.6 + 0.4 * s.periodic(7.0, 0.5, 0.02))
    crack = s.impulses(12, 600, 6000, 0.02, spread=(0.0, s.duration))
    hum = s.tone(50.0, (1, 0.5, 0.3)) * 0.5
    out = grind * 0.6 + crack * 0.5 + hum
    return out if s.looping else out * s.envelope(0.05, 0.2)


def flies(s):
    out = np.zeros(s.n)
    for base in (205.0, 221.0, 237.0, 252.0):
        f = base * s.rng.uniform(0.97, 1.03)
        saw = s.tone(f, tuple(1 / k for k in range(1, 12)))
        out += saw * s.slow(s.rng.integers(1, 4) / s.duration, 0.5)
    return lowpass_circular(out, 2500)


def sweeper(s):
    brush = s.noise(600, 9000) * (0.7 + 0.3 * s.periodic(9.0, 0.5, 0.03))
    motor = s.tone(95.0, (1, 0.5, 0.3)) * 0.4
    return brush * 0.6 + motor


def clatter(s):
    return s.impulses(4, 1500, 9000, 0.015, spread=(0.0, s.duration * 0.7)) * s.envelope(0.001, 0.04)


def chime(s):
    return bell(s, (523.25, 659.25, 783.99, 1046.5), gap=min(0.15, s.duration / 6), length=s.duration * 0.8)


def sparkle(s):
    notes = (1318.5, 1568.0, 1975.5, 2637.0, 3136.0)
    return bell(s, notes, gap=min(0.09, s.duration / 8), length=s.duration * 0.6) * 0.7


def stamp(s):
    return thump(s) + 0.4 * s.noise(800, 6000) * s.decay(0.03, 0.01)


def rain(s):
    bed = s.noise(400, 9000, tilt=-0.3) * 0.5
    drops = s.impulses(int(60 * s.duration), 1500, 9000, 0.01)
    return bed + drops * 0.35


def wind(s):
    gust = s.slow(2 / s.duration, 0.45) * s.slow(5 / s.duration, 0.2)
    return lowpass_circular(s.noise(40, 1500, tilt=-0.5), 700) * gust


def thunder(s):
    rumble = lowpass_circular(s.noise(20, 400, tilt=-0.6), 200)
    crack = s.noise(200, 5000) * s.decay(0.15)
    return (rumble * s.decay(s.duration / 3) + 0.6 * crack) * s.envelope(0.02, s.duration * 0.3)


def aircraft(s):
    roar = lowpass_circular(s.noise(40, 4000, tilt=-0.4), 1200)
    whine = s.tone(3100.0 * s.rng.uniform(0.9, 1.1)) * 0.03
    return (roar + whine) * s.slow(1 / s.duration, 0.35)


def helicopter(s):
    rate = s.rng.uniform(4.5, 6.5)
    chop = s.noise(60, 1800) * s.periodic(rate, 0.25, 0.015)
    rotor = s.tone(rate * 4, (1, 0.5)) * 0.2
    return chop * 0.8 + rotor + lowpass_circular(s.noise(30, 300), 200) * 0.3


def rocket(s):
    roar = lowpass_circular(s.noise(20, 6000, tilt=-0.3), 2500)
    rise = np.clip(s.t / max(s.duration * 0.3, 0.1), 0, 1)
    return roar * rise * s.envelope(0.3, s.duration * 0.3)


def pump(s):
    motor = s.tone(100.0, (1, 0.6, 0.4, 0.2)) * 0.5 + s.noise(200, 2000) * 0.2
    counter = s.periodic(6.0, 0.08, 0.001) * s.noise(2000, 8000) * 0.5
    return motor + counter


def barrier(s):
    motor = s.tone(120.0, (1, 0.5, 0.3)) * s.slow(2, 0.1) * 0.5
    if s.looping:
        # A motor that runs on (a lift bridge): its hum and gears, no start or stop.
        return motor + 0.15 * s.noise(200, 3000) * s.periodic(8.0, 0.5, 0.02)
    clunk = s.impulses(1, 100, 1500, 0.08, spread=(s.duration * 0.85, s.duration * 0.9))
    return motor * s.envelope(0.05, 0.15) + clunk


def weigh_hum(s):
    """The weighbridge's scales at work: a mains hum and a relay ticking over."""
    hum = s.tone(100.0, (1, 0.5, 0.25, 0.12)) * 0.5
    relay = s.periodic(2.0, 0.04, 0.001) * s.noise(1500, 6000) * 0.4
    return hum + relay


def alert(s):
    """A warning sting: two quick beeps, lower and slower the graver the warning."""
    name = s.name.lower()
    grave = bool(re.search(r"dead|empty|damage|full$|containerfull", name)) and "nearly" not in name
    hz = 660.0 if grave else 880.0
    beep = s.duration / 4
    out = s.tone(hz, (1, 0.3, 0.1)) * s.at(0.0, beep) + s.tone(hz * (0.8 if grave else 1.25), (1, 0.3, 0.1)) * s.at(beep * 1.5, beep)
    return out * s.envelope(0.004, 0.03)


def water_lap(s):
    """Water lapping at a quay: soft swells of low noise with small slaps."""
    swell = s.slow(3 / s.duration, 0.5) * s.slow(7 / s.duration, 0.25)
    body = lowpass_circular(s.noise(60, 2500, tilt=-0.4), 600) * swell
    slaps = s.impulses(int(3 * s.duration), 300, 2500, 0.05) * 0.3
    return body + slaps


def splash(s):
    burst = s.noise(150, 7000) * s.decay(s.duration / 5)
    drops = s.impulses(int(12 * s.duration), 800, 6000, 0.02, spread=(0.1, s.duration * 0.8)) * 0.4
    return (burst + drops) * s.envelope(0.01, s.duration * 0.3)


def train_engine(s):
    return engine_loop(s) * 0.8 + s.noise(30, 250) * 0.3 * s.periodic(1.5, 0.4, 0.05)


def alarm(s):
    if s.looping:
        # The loop's seam falls in the middle of a pause.
        return s.tone(880.0, (1, 0.3, 0.15)) * s.periodic(5.0, 0.5, offset=0.75)
    return s.tone(880.0, (1, 0.3, 0.15)) * s.periodic(5.0, 0.5) * s.envelope(0.005, 0.05)


def geiger(s):
    return s.impulses(int(14 * s.duration), 1500, 9000, 0.003)


def spray(s):
    return s.noise(1500, 10000) * 0.6 * s.slow(3 / s.duration, 0.1)


def tick(s):
    return s.tone(3200.0) * s.decay(0.006) * s.envelope(0.0005, 0.01)


def settle(s):
    return s.tone(988.0, (1, 0.2)) * s.envelope(0.005, 0.08)


def good(s):
    return bell(s, (659.25, 987.77), gap=s.duration / 3, length=s.duration * 0.7)


def bad(s):
    return bell(s, (392.0, 311.13), gap=s.duration / 3, length=s.duration * 0.7)


def buzzer(s):
    return s.tone(220.0, tuple(1 / k for k in range(1, 10))) * s.envelope(0.005, 0.05) * 0.6


def fine(s):
    first = s.tone(330.0, (1, 0.5, 0.3)) * s.at(0.0, s.duration * 0.45)
    second = s.tone(247.0, (1, 0.5, 0.3)) * s.at(s.duration * 0.5, s.duration * 0.5)
    return (first + second) * s.envelope(0.005, 0.08)


def money_in(s):
    ding = bell(s, (1568.0, 2093.0), gap=0.06, length=s.duration * 0.8)
    return ding + 0.3 * s.impulses(6, 3000, 9000, 0.01, spread=(0.0, s.duration * 0.3))


def money_out(s):
    return 0.6 * s.impulses(8, 2000, 8000, 0.012, spread=(0.0, s.duration * 0.6)) + bell(s, (784.0,), 0, s.duration * 0.5) * 0.4


def swish(s):
    sweep = s.noise(300, 5000) * np.sin(np.pi * np.clip(s.t / s.duration, 0, 1)) ** 2
    return sweep


def plastic_hit(s):
    return (s.tone(310.0, (1, 0.3)) * s.decay(0.05) + 0.5 * s.noise(300, 4000) * s.decay(0.02)) * s.envelope(0.001, 0.03)


def wood_hit(s):
    return (s.noise(200, 3500) * s.decay(0.04) + s.tone(180.0, (1, 0.6)) * s.decay(0.06)) * s.envelope(0.001, 0.03)


def reveal(s):
    return sparkle(s) + 0.5 * bell(s, (523.25, 659.25, 783.99), gap=0.0, length=s.duration)


def ui_click(s):
    return (s.tone(1600.0) * s.decay(0.01) + 0.3 * s.noise(2000, 9000) * s.decay(0.004)) * s.envelope(0.0005, 0.01)


def squelch(s):
    """A radio's open or close: a burst of band-passed hiss with a short tone, rising in, falling out."""
    closing = "out" in s.name.lower()
    hiss = s.noise(900, 5000) * (s.decay(0.08) if closing else s.envelope(0.01, 0.05))
    beep = s.chirp(1400.0, 900.0) if closing else s.chirp(900.0, 1400.0)
    return (0.6 * hiss + 0.4 * beep * s.decay(0.06)) * s.envelope(0.002, 0.03)


# The radio's music: each track a quiet motif of plucked notes in its station's scale, played a few times
# and then every so often over silence, so a track of minutes is a small file.
MUSIC_SCALES = {
    "corporate": (261.63, 329.63, 392.0, 493.88, 587.33),   # major seventh colours
    "country": (196.0, 246.94, 293.66, 329.63, 392.0),      # major pentatonic
    "industrial": (110.0, 130.81, 146.83, 164.81, 196.0),   # low minor pentatonic
    "rock": (164.81, 196.0, 220.0, 246.94, 293.66),         # minor pentatonic
    "urban": (220.0, 261.63, 311.13, 349.23, 415.3),        # minor, a blue note
}


def music(s):
    folder = s.path.lower().split("/")[3] if s.path.count("/") >= 4 else "rock"
    scale = MUSIC_SCALES.get(folder, MUSIC_SCALES["rock"])
    harmonics = (1.0, 0.5, 0.25) if folder in ("rock", "industrial") else (1.0, 0.3, 0.1)
    motif = [scale[int(i)] for i in s.rng.integers(0, len(scale), 6)]
    gap = float(s.rng.uniform(0.3, 0.45))
    period = float(s.rng.uniform(28.0, 40.0))
    note_len = int(0.35 * RATE)
    t = np.arange(note_len) / RATE
    env = np.exp(-t / 0.09) * np.minimum(1.0, t / 0.004)
    notes = {}
    out = np.zeros(s.n)
    start = 0.5
    while start + len(motif) * gap < s.duration:
        for k, hz in enumerate(motif):
            if hz not in notes:
                notes[hz] = sum(a * np.sin(2 * np.pi * hz * (i + 1) * t) for i, a in enumerate(harmonics)) * env
            at = int((start + k * gap) * RATE)
            end = min(s.n, at + note_len)
            out[at:end] += notes[hz][: end - at]
        start += period
    return out


def fallback(s):
    if s.looping:
        return lowpass_circular(s.noise(60, 3000, tilt=-0.4), 900) * s.slow(1 / s.duration, 0.2)
    return s.tone(660.0, (1, 0.3)) * s.decay(max(s.duration / 4, 0.02)) * s.envelope(0.003, min(0.05, s.duration / 3))


# (pattern on the path, lower case; recipe, level). The first match makes the sound. Level is the peak of a
# one-shot sound and the loudness (RMS) of a loop.
RECIPES = [
    (r"^/game/music/", music, 0.12),
    (r"train_engine", train_engine, 0.2),
    (r"electric|motor_?loop", electric_motor, 0.14),
    (r"engine_?loop", engine_loop, 0.22),
    (r"reverse_?beep|reversing", reverse_beeper, 0.55),
    (r"horn", horn, 0.8),
    (r"brake", brake, 0.5),
    (r"pull_?away", pull_away, 0.5),
    (r"crash", crash, 0.9),
    (r"binpickup|bin_?lift", hydraulic, 0.6),
    (r"_unload$", hydraulic, 0.6),
    (r"headlight|mainbeam|indicator|switch", click, 0.4),
    (r"gear_?shift", gear_shift, 0.4),
    (r"bin_?tumble|tip", bin_tumble, 0.7),
    (r"bin_?thump|thump|clunk", thump, 0.8),
    (r"bin_?hit|cone_?hit|plastic", plastic_hit, 0.6),
    (r"fence_?hit|wood", wood_hit, 0.6),
    (r"compactor|crunch", compactor, 0.6),
    (r"fly|flies", flies, 0.12),
    (r"sweep_clatter|clatter", clatter, 0.5),
    (r"sweeper|brush|spinner|plough", sweeper, 0.2),
    (r"golden|reveal|hidden_item", reveal, 0.6),
    (r"level_?up", chime, 0.6),
    (r"milestone|stamp", stamp, 0.8),
    (r"lucky|sparkle", sparkle, 0.6),
    (r"contract_complete|complete|success|decon_done", chime, 0.6),
    (r"(^|[/_])rain", rain, 0.15),
    (r"wind", wind, 0.15),
    (r"thunder", thunder, 0.9),
    (r"launch|rocket|spaceport", rocket, 0.7),
    (r"plane|jet|aircraft", aircraft, 0.12),
    (r"helicopter|heli", helicopter, 0.14),
    (r"pump|refuel", pump, 0.15),
    (r"barrier|gate|bridge_motor|motor_move", barrier, 0.5),
    (r"alert|warning|sting", alert, 0.55),
    (r"lap_?loop|lapping|waves|harbour_water", water_lap, 0.12),
    (r"splash", splash, 0.7),
    (r"dose_alarm|alarm|siren", alarm, 0.5),
    (r"geiger", geiger, 0.15),
    (r"spray", spray, 0.15),
    (r"wb_working|scales|weighing", weigh_hum, 0.12),
    (r"wb_tick|tick|summary_row", tick, 0.4),
    (r"wb_settle|settle", settle, 0.4),
    (r"wb_free|grade_?good|good", good, 0.5),
    (r"grade_?bad|bad", bad, 0.5),
    (r"overcharge|fault|error|buzz", buzzer, 0.5),
    (r"(^|[/_])fine", fine, 0.6),
    (r"money_?in|cash_?in|income|kaching|sale", money_in, 0.6),
    (r"money_?out|cash_?out|spend|purchase|pay", money_out, 0.6),
    (r"wiper|swish|whoosh", swish, 0.4),
    (r"squelch", squelch, 0.45),
    (r"shutter", shutter, 0.6),
    (r"click|confirm|ui_|button|hover|back", ui_click, 0.4),
]


def recipe_for(path):
    low = path.lower()
    for pattern, fn, level in RECIPES:
        if re.search(pattern, low):
            return fn, level
    return fallback, None


def synthesise(path, duration, looping):
    """The sound's samples as 16-bit integers."""
    s = Sound(path, duration, looping)
    fn, level = recipe_for(path)
    if level is None:
        level = 0.15 if looping else 0.5
    x = np.asarray(fn(s), dtype=np.float64)[: s.n]
    x = np.nan_to_num(x)
    if looping:
        rms = np.sqrt(np.mean(x ** 2))
        if rms > 0:
            x *= level / rms
    else:
        peak = np.max(np.abs(x))
        if peak > 0:
            x *= level / peak
        # The last few milliseconds fall to silence: no click at the end.
        tail = min(s.n, int(0.004 * RATE))
        x[s.n - tail:] *= np.linspace(1, 0, tail)
    x = np.clip(x, -0.98, 0.98)
    return np.round(x * 32767).astype("<i2"), fn.__name__


# ---- files ------------------------------------------------------------------------------------------

def manifest_sounds():
    sounds = {}
    for file in sorted(glob.glob(os.path.join(CONTENT, "**", "*.manifest.json"), recursive=True)):
        with open(file, encoding="utf-8") as f:
            doc = json.load(f)
        for path, entry in (doc.get("Sounds") or {}).items():
            if not path.startswith("/Game/") or not isinstance(entry, dict):
                continue
            package = path.split(".", 1)[0]
            sounds[package] = (float(entry.get("Duration", 1.0)), bool(entry.get("Looping", False)))
    return sounds


def file_for(package):
    return os.path.join(CONTENT, package[len("/Game/"):] + ".ogg")


def pcm_hash(pcm):
    return hashlib.sha256(pcm.tobytes()).hexdigest()


def write_wav(file, pcm):
    import wave
    with wave.open(file, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(package, pcm, recipe):
    out = file_for(package)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, pcm)
        serial = zlib.crc32(package.encode("utf-8")) & 0x7FFFFFFF
        subprocess.run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial),
                        "-c", "KELPMOOR_RECIPE=%s" % recipe, "-c", "KELPMOOR_VERSION=%s" % VERSION,
                        "-c", "KELPMOOR_PCM=%s" % pcm_hash(pcm), "-o", out, wav], check=True)


def read_tags(file):
    result = subprocess.run(["vorbiscomment", "-l", file], capture_output=True, text=True)
    tags = {}
    for line in result.stdout.splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            tags[key.upper()] = value
    return tags


def decode(file):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "out.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, file], check=True)
        import wave
        with wave.open(wav, "rb") as w:
            data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64)
            return data / 32768.0, w.getframerate()


def spectrogram(x, size=512):
    frames = len(x) // size
    if frames == 0:
        x = np.pad(x, (0, size - len(x)))
        frames = 1
    blocks = x[: frames * size].reshape(frames, size) * np.hanning(size)
    return np.abs(np.fft.rfft(blocks, axis=1))


def matches(file, pcm):
    """The file holds these samples: the same recorded hash, or (another encoder or numpy) the same sound."""
    tags = read_tags(file)
    if tags.get("KELPMOOR_VERSION") != VERSION:
        return False, "made by another version of the recipes"
    decoded, rate = decode(file)
    if rate != RATE or abs(len(decoded) - len(pcm)) > RATE * 0.01:
        return False, "length %d samples at %d Hz, expected %d at %d" % (len(decoded), rate, len(pcm), RATE)
    if tags.get("KELPMOOR_PCM") == pcm_hash(pcm):
        return True, ""
    expected = spectrogram(pcm.astype(np.float64) / 32768.0)
    got = spectrogram(decoded[: len(pcm)])
    rows = min(len(expected), len(got))
    a, b = expected[:rows].ravel(), got[:rows].ravel()
    similarity = float(np.dot(a, b) / max(np.linalg.norm(a) * np.linalg.norm(b), 1e-12))
    if similarity < 0.9:
        return False, "sounds different (spectral similarity %.2f)" % similarity
    return True, ""


def main(argv):
    check = "--check" in argv
    sounds = manifest_sounds()
    problems = []
    for package, (duration, looping) in sorted(sounds.items()):
        pcm, recipe = synthesise(package, duration, looping)
        target = file_for(package)
        if check:
            if not os.path.exists(target):
                problems.append("%s: no file %s" % (package, os.path.relpath(target, ROOT)))
                continue
            ok, why = matches(target, pcm)
            if not ok:
                problems.append("%s: %s" % (package, why))
        else:
            if os.path.exists(target) and matches(target, pcm)[0]:
                continue
            encode(package, pcm, recipe)
            print("wrote %s (%s, %.2f s%s)" % (os.path.relpath(target, ROOT), recipe, duration, ", loop" if looping else ""))
    if check:
        if problems:
            print("Sound files do not match Tools/Sounds/make_sounds.py (run it and commit the files):")
            for p in problems:
                print("  " + p)
            return 1
        print("%d sound files match their recipes" % len(sounds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
