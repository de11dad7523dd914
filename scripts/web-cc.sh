#!/bin/sh
# The compiler launcher of the web libraries (scripts/web-deps.sh): called as "web-cc.sh emcc ARGS".
# emcc starts Python for every file, a third of a second of CPU, more than most of these files take
# to compile; so a plain compile goes straight to the clang emcc runs (WEB_CC_CLANG) with the flags
# emcc would add (WEB_CC_FLAGS, from emcc --cflags). Anything else goes to emcc itself: a link (the
# configure checks), and any argument only emcc understands (-sSETTING, --option).
compiler=$1
shift
direct=0
for a in "$@"; do
  case "$a" in
    -c) direct=1 ;;
  esac
done
for a in "$@"; do
  case "$a" in
    -s[A-Z]* | --*) direct=0 ;;
  esac
done
if [ $direct -eq 1 ] && [ -n "${WEB_CC_CLANG:-}" ]; then
  case "$compiler" in
    *em++) exec "${WEB_CC_CLANG}++" $WEB_CC_FLAGS "$@" ;;
    *) exec "$WEB_CC_CLANG" $WEB_CC_FLAGS "$@" ;;
  esac
fi
exec "$compiler" "$@"
