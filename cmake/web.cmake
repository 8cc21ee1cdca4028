# The web build (emscripten): the libraries come from the prefix that scripts/web-deps.sh
# builds from Debian's source packages; the build has no threads and draws through WebGL2.
set(WAVESHOOTER_WEB_PREFIX "" CACHE PATH "The folder scripts/web-deps.sh installed the web libraries into")
if(NOT IS_DIRECTORY "${WAVESHOOTER_WEB_PREFIX}/lib")
  message(FATAL_ERROR "WAVESHOOTER_WEB_PREFIX ('${WAVESHOOTER_WEB_PREFIX}') holds no web libraries: "
                      "build them with scripts/setup.sh web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${WAVESHOOTER_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${WAVESHOOTER_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${WAVESHOOTER_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# emscripten's sysroot carries a stand-in SDL2 package that asks for its download "port".
set(SDL2_DIR "${WAVESHOOTER_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 of the web prefix" FORCE)

# Header-only libraries and the threads of the desktop build have no package here.
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${WAVESHOOTER_WEB_PREFIX}/include")
add_library(Threads::Threads INTERFACE IMPORTED)
set(Threads_FOUND TRUE)

# Node runs the test programs; without this flag its fetch() is asked for the .wasm file.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "" FORCE)

# clang of emscripten 3.1.6 warns that its libc++ keeps coroutines in std::experimental.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Every program may grow its memory; tests run under node with the real file system.
add_link_options(-sALLOW_MEMORY_GROWTH=1)

# stb's implementations, which the desktop takes from Debian's libstb.
add_library(waveshooter_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/stb_impl.c")
target_include_directories(waveshooter_stb SYSTEM PRIVATE "${WAVESHOOTER_WEB_PREFIX}/include")
set(STB_LIBRARY waveshooter_stb CACHE STRING "stb's implementations" FORCE)
