#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    juce-modules-source libgtest-dev libbenchmark-dev
    libflac-dev libvorbis-dev libogg-dev libcurl4-gnutls-dev
    libfftw3-dev # spectra of the sound check, the content audit and the factory generator
    libsndfile1-dev # the offline renderer's WAV and FLAC files
    libsoxr-dev # the reference resampler the resampler benchmark measures against
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxtst-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev
    libgl-dev libgtk-3-dev
    xvfb xauth imagemagick xdotool
    python3 # writes the importer test fixtures
    locales
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales the tests switch to: texts and names must not change with a host's locale
# (a decimal comma, Turkish case rules).
for loc in de_DE tr_TR; do
    if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf-\?8$"; then
        sudo_cmd=""
        [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
        $sudo_cmd localedef -i "$loc" -f UTF-8 "${loc}.UTF-8"
    fi
done
