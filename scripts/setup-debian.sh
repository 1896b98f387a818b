#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need.
# Only missing packages are installed; sudo is used when not root.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-svg-dev qt6-declarative-dev qt6-webengine-dev qt6-multimedia-dev
    libqt6opengl6-dev
    qt6-image-formats-plugins
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-pulseaudio gstreamer1.0-tools
    # Making a show into a video (orvaplay --export-video) builds on GStreamer's own
    # libraries; its encoders come from the plugin packages above: vp9enc/vp8enc and
    # webmmux in -good, opusenc/vorbisenc in -base, x264enc in -ugly, avenc_aac in -libav.
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    libespeak-ng-dev espeak-ng-data espeak-ng libpulse-dev
    # A recorded narration's words: pocketsphinx with its English model; flite makes
    # test narrations in a second voice whose word times are known.
    libpocketsphinx-dev pocketsphinx-en-us flite
    libbenchmark-dev
    # PDF decks made into slide pages: Poppler draws them and gives their words;
    # the tests encrypt and rotate their decks with qpdf.
    libpoppler-qt6-dev qpdf
    xvfb xauth pulseaudio libgl1-mesa-dri imagemagick fonts-dejavu-core time python3
    desktop-file-utils appstream dpkg-dev x11-utils xdotool openbox
    # The exported web page is played in a real headless browser by its test.
    chromium
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
