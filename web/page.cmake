# Writes the game's web page: the HTML shell with its {{{ SCRIPT }}} mark replaced by the tag
# that loads the compiled game (which fetches the .wasm and the .data itself), and its
# {{{ WORDS }}} mark by the page's own words ("page." keys) of every catalogue in LANG_DIR, as
# a script object {"en": {"page.tap_to_play": "Tap to play", ...}, "de": {...}}.
#   cmake -DSHELL=<shell.html> -DSCRIPT=<carwash.js> -DLANG_DIR=<assets/lang> -DOUT=<carwash.html> -P web/page.cmake
# (emscripten can write the page itself, but its step that minifies the HTML fails with the
# Debian package; this does the same substitution without it.)
file(READ "${SHELL}" page)
foreach(mark "{{{ SCRIPT }}}" "{{{ WORDS }}}")
  string(FIND "${page}" "${mark}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${SHELL} has no ${mark} mark")
  endif()
endforeach()

# A catalogue's escapes (\n, \\) are a script string's too: only quotes and "<" (no "</script>"
# inside the page's script) need escaping.
file(GLOB catalogues "${LANG_DIR}/*.lang")
list(SORT catalogues)
set(words "")
foreach(path IN LISTS catalogues)
  get_filename_component(code "${path}" NAME_WE)
  # Into a list of lines; a ";" would split a list item, so it becomes its script escape first.
  file(READ "${path}" content)
  string(REPLACE ";" "\\u003b" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(entries "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*page\\.[a-z0-9._-]+[ \t]*=")
      continue()
    endif()
    string(REGEX REPLACE "^[ \t]*([a-z0-9._-]+)[ \t]*=[ \t]*(.*[^ \t\r])[ \t\r]*$" "\\1" key "${line}")
    string(REGEX REPLACE "^[ \t]*([a-z0-9._-]+)[ \t]*=[ \t]*(.*[^ \t\r])[ \t\r]*$" "\\2" text "${line}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "<" "\\u003c" text "${text}")
    list(APPEND entries "\"${key}\": \"${text}\"")
  endforeach()
  list(JOIN entries ", " entries)
  list(APPEND words "\"${code}\": {${entries}}")
endforeach()
list(JOIN words ",\n  " words)

string(REPLACE "{{{ SCRIPT }}}" "<script async type=\"text/javascript\" src=\"${SCRIPT}\"></script>" page "${page}")
string(REPLACE "{{{ WORDS }}}" "{\n  ${words}\n}" page "${page}")
file(WRITE "${OUT}.tmp" "${page}")
file(RENAME "${OUT}.tmp" "${OUT}")
