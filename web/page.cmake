# Writes the game's web page: the HTML shell with its {{{ SCRIPT }}} mark replaced by the tag
# that loads the compiled game (which fetches the .wasm and the .data itself).
#   cmake -DSHELL=<shell.html> -DSCRIPT=<carwash.js> -DOUT=<carwash.html> -P web/page.cmake
# (emscripten can write the page itself, but its step that minifies the HTML fails with the
# Debian package; this does the same substitution without it.)
file(READ "${SHELL}" page)
string(FIND "${page}" "{{{ SCRIPT }}}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SHELL} has no {{{ SCRIPT }}} mark for the game's script")
endif()
string(REPLACE "{{{ SCRIPT }}}" "<script async type=\"text/javascript\" src=\"${SCRIPT}\"></script>" page "${page}")
file(WRITE "${OUT}.tmp" "${page}")
file(RENAME "${OUT}.tmp" "${OUT}")
