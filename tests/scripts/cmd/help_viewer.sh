# Sourced by the setups of the help tests: the installation is the working
# directory (paths show as <ZELKDIR>) with its help pages, and bin/xdg-open stands
# in for the desktop's opener. Like the real one it fails with status 3 when
# there is no display; else it says which page and anchor it was given and
# whether the page holds that anchor.
cp -r "$ZELK_BUILD/share" "$ZELK_BUILD/etc" "$ZELK_BUILD/zelk.html" "$ZELK_BUILD/zelk_en.html" "$ZELK_BUILD/README.html" .
echo "$PWD" > .zelkdir
mkdir bin
cat > bin/xdg-open <<'VIEWER'
#!/bin/sh
if [ -z "$DISPLAY" ]; then echo "xdg-open: no method available for opening '$1'" >&2; exit 3; fi
page="${1#file://}"; page="${page%%#*}"
anchor=""; case "$1" in *"#"*) anchor="${1##*#}";; esac
if [ -n "$anchor" ] && grep -q "id=\"$anchor\"" "$page"; then where="anchor $anchor found"
elif [ -n "$anchor" ]; then where="anchor $anchor MISSING"
else where="index page"; fi
grep -q "README.html" "$page" && readme=", links the README" || readme=", no README link"
echo "viewer: $1 ($where$readme)"
VIEWER
chmod +x bin/xdg-open
