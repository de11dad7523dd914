# Sourced by the window benchmarks: starts Xvfb on a free display and sets `display` and `xvfb`
# (its pid, for the caller's exit trap). $1 names the benchmark in the messages.
xvfb_start() {
    command -v Xvfb >/dev/null || { echo "$1: needs Xvfb (the xvfb package)" >&2; exit 2; }
    display=""
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "$1: no free X display" >&2; exit 2; }
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
}
