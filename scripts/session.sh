# Sourced by ./test and bench/run: starts a private Xvfb display and a PulseAudio
# daemon with one null sink, and stops both when the calling shell exits.

session_cleanup() {
    if [ -n "${ORVANTA_PULSE_STARTED:-}" ]; then
        pulseaudio --kill >/dev/null 2>&1 || true
    fi
    if [ -n "${ORVANTA_XVFB_PID:-}" ]; then
        kill "$ORVANTA_XVFB_PID" >/dev/null 2>&1 || true
        wait "$ORVANTA_XVFB_PID" 2>/dev/null || true
    fi
    [ -n "${ORVANTA_SESSION_DIR:-}" ] && rm -rf "$ORVANTA_SESSION_DIR"
}
trap session_cleanup EXIT

ORVANTA_SESSION_DIR=$(mktemp -d /tmp/orvanta-session.XXXXXX)
chmod 700 "$ORVANTA_SESSION_DIR"

# Xvfb picks a free display itself and tells us which one.
exec {displayfd}>"$ORVANTA_SESSION_DIR/display"
Xvfb -displayfd "$displayfd" -screen 0 "${ORVANTA_SCREEN:-1280x1024x24}" -nolisten tcp \
    >"$ORVANTA_SESSION_DIR/xvfb.log" 2>&1 &
ORVANTA_XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$ORVANTA_SESSION_DIR/display" ] && break
    sleep 0.1
done
exec {displayfd}>&-
export DISPLAY=":$(head -n1 "$ORVANTA_SESSION_DIR/display")"

export XDG_RUNTIME_DIR="$ORVANTA_SESSION_DIR/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
        --load=module-null-sink --load=module-native-protocol-unix \
        >"$ORVANTA_SESSION_DIR/pulse.log" 2>&1; then
    ORVANTA_PULSE_STARTED=1
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
else
    echo "warning: PulseAudio did not start; sound tests run without a device" >&2
fi

# Chromium inside QtWebEngine: no GPU under Xvfb; no sandbox only when running as root.
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking ${QTWEBENGINE_CHROMIUM_FLAGS:-}"
export QT_MEDIA_BACKEND=gstreamer
