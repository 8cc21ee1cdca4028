# Writes the page's service worker: its build name is made from the contents of every file it
# caches, so that any change of the page, the game or the icons is a new build to the browser.
#   cmake -DAPP_DIR=... -DTEMPLATE=... -DOUTPUT=... -DFILES="a;b;c" -P service_worker.cmake
set(digests "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 "${APP_DIR}/${file}" digest)
  string(APPEND digests "${file}=${digest}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 WAVESHOOTER_WEB_BUILD)
list(JOIN quoted ", " WAVESHOOTER_WEB_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
