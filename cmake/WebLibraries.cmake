# The browser build's libraries: SDL2 and friends from scripts/web-deps.sh's cache (static, by
# file path: emcc takes -lSDL2_mixer and the like for its own ports and would download them),
# and nlohmann-json's headers from the machine, seen through a folder of their own so no other
# system header reaches the browser build.
set(KESTRAND_WEB_DEPS "" CACHE PATH "Install prefix of the browser libraries (scripts/web-deps.sh)")
if(NOT EXISTS "${KESTRAND_WEB_DEPS}/.complete")
  message(FATAL_ERROR "KESTRAND_WEB_DEPS must name a complete scripts/web-deps.sh build")
endif()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${KESTRAND_WEB_DEPS}/include/SDL2
                                                     ${KESTRAND_WEB_DEPS}/include)
# In link order: each library before the ones it uses.
foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
  target_link_libraries(PkgConfig::SDL2 INTERFACE ${KESTRAND_WEB_DEPS}/lib/lib${lib}.a)
endforeach()

# The browser has no fontconfig: runtime/sdl/web/ finds the packed font files by name.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)

find_path(KESTRAND_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
set(_json_dir ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${_json_dir})
file(CREATE_LINK ${KESTRAND_JSON_INCLUDE}/nlohmann ${_json_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_json_dir})

# C++ exceptions are part of the game's error handling (a bad box reads as absent).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# emcc's JavaScript steps need Debian's Node modules (acorn); links get them whatever the shell.
find_path(KESTRAND_NODE_MODULES acorn PATHS /usr/share/nodejs NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH
          REQUIRED)
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
             "${CMAKE_COMMAND} -E env NODE_PATH=${KESTRAND_NODE_MODULES}")
