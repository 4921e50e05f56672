# shellcheck shell=bash
# Sourced by the scripts that make a Wine prefix for the Windows program.
#
# WORKAROUND: Wine 8.0: the program's Japanese fonts are Windows fonts that Wine does not bring.
# The prefix names an installed font with their glyphs in their place, so that the weekday and
# the dialogs' captions show as on Windows, not as boxes: the lines' default font under its
# half-width name, as the settings keep it, and the Font Setting dialog's caption font
# ("Italic") under its full-width one. Wine matches the names without regard to ASCII case
# only, so each spelling is named. Wants WINEPREFIX set to a prefix made by wineboot.
map_japanese_fonts() {
  local fonts
  fonts=$(mktemp --suffix=.reg)
  {
    printf '\xff\xfe'
    printf 'Windows Registry Editor Version 5.00\r\n\r\n%s\r\n%s\r\n%s\r\n' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"ms pゴシック"="Noto Sans CJK JP"' \
      '"ＭＳ Ｐゴシック"="Noto Sans CJK JP"' | iconv -f UTF-8 -t UTF-16LE
  } >"$fonts"
  wine reg import "Z:${fonts//\//\\}" >/dev/null 2>&1
  local status=$?
  rm -f "$fonts"
  return "$status"
}
