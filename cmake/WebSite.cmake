# The browser build of kestrand: kestrand.js, .wasm and .data (the assets and the three fonts),
# then the site: those with the scripts minified, the page, manifest, icons and service worker.
set(KESTRAND_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the web site is assembled")
set(_program_dir ${CMAKE_BINARY_DIR}/program)

# The fonts: each face app/fonts.h names, as installed by Debian, packed as
# /fonts/<pattern folded>.<ext> (runtime/sdl/web/font_library.cpp looks there), cut to the
# letters the game writes (web/web_fonts.mjs).
set(_fonts_dir ${CMAKE_BINARY_DIR}/package/fonts-whole)
file(REMOVE_RECURSE ${_fonts_dir})
file(MAKE_DIRECTORY ${_fonts_dir})
file(STRINGS ${CMAKE_SOURCE_DIR}/app/fonts.h _face_lines REGEX "^ *{k[A-Za-z]+, \"[^\"]+\"}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/fonts.h)
find_program(FC_MATCH fc-match NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_font_files)
# The title's words (its buttons' in other languages than English) are the marker hand's: that
# face and its fallbacks come in the first package, the other faces later.
set(_title_face kMarkerFelt)
set(_first_fonts)
foreach(line IN LISTS _face_lines)
  string(REGEX REPLACE "^ *{k[A-Za-z]+, \"([^\"]+)\"}.*" "\\1" pattern "${line}")
  string(REGEX REPLACE "^ *{(k[A-Za-z]+),.*" "\\1" face "${line}")
  execute_process(COMMAND ${FC_MATCH} -f "%{file}\n%{family}" "${pattern}"
                  OUTPUT_VARIABLE _match RESULT_VARIABLE _rc)
  string(REPLACE "\n" ";" _match "${_match}")
  list(GET _match 0 _file)
  list(GET _match 1 _families)
  string(REGEX REPLACE ":.*" "" _family "${pattern}")
  string(TOLOWER "${_family}" _family)
  string(REPLACE " " "" _family "${_family}")
  string(TOLOWER "${_families}" _families)
  string(REPLACE " " "" _families "${_families}")
  string(REPLACE "," ";" _families "${_families}")
  if(NOT _rc EQUAL 0 OR NOT _family IN_LIST _families)
    message(FATAL_ERROR "font \"${pattern}\" is not installed (scripts/install-deps.sh installs it)")
  endif()
  string(TOLOWER "${pattern}" stem)
  string(REGEX REPLACE "[^a-z0-9]+" "-" stem "${stem}")
  string(REGEX REPLACE "^-+|-+$" "" stem "${stem}")
  get_filename_component(_ext "${_file}" LAST_EXT)
  string(TOLOWER "${_ext}" _ext)
  configure_file(${_file} ${_fonts_dir}/${stem}${_ext} COPYONLY)
  list(APPEND _font_files ${_file})
  if(face STREQUAL _title_face)
    list(APPEND _first_fonts fonts/${stem}${_ext})
  endif()
endforeach()
list(LENGTH _font_files _font_count)
if(_font_count EQUAL 0)
  message(FATAL_ERROR "no font faces found in app/fonts.h")
endif()

# The assets go beside the program (SDL's base path is / in a browser), where start-up looks;
# their pictures as WebP, which the browser decodes (web/web_pictures.mjs).
set(_assets_at /assets)
file(GLOB _asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.*)
find_program(KESTRAND_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(KESTRAND_NPM npm NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_tools_dir ${CMAKE_BINARY_DIR}/web-tools)
set(_web_assets ${CMAKE_BINARY_DIR}/package/assets)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/package/assets.stamp
  COMMAND ${KESTRAND_NODE} ${CMAKE_SOURCE_DIR}/web/web_pictures.mjs --tools ${_tools_dir}
          --from ${CMAKE_SOURCE_DIR}/assets --to ${_web_assets}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/package/assets.stamp
  DEPENDS ${_asset_files} ${CMAKE_SOURCE_DIR}/web/web_pictures.mjs
          ${_tools_dir}/node_modules/.package-lock.json
  COMMENT "Making the web build's pictures WebP")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/package/fonts.stamp
  COMMAND ${KESTRAND_NODE} ${CMAKE_SOURCE_DIR}/web/web_fonts.mjs --tools ${_tools_dir}
          --from ${_fonts_dir} --to ${CMAKE_BINARY_DIR}/package/fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/package/fonts.stamp
  # app/fonts.h too: a face named there anew is an old file, older than the last cut.
  DEPENDS ${_font_files} ${CMAKE_SOURCE_DIR}/app/fonts.h ${CMAKE_SOURCE_DIR}/web/web_fonts.mjs
          ${_tools_dir}/node_modules/.package-lock.json
  COMMENT "Cutting the web build's fonts")
# The pictures the title screen draws, which the page fetches and decodes while the program
# loads.
set(_title_screen ${CMAKE_SOURCE_DIR}/screens/title_screen.cpp)
file(STRINGS ${_title_screen} _title_lines REGEX "addImage\\(\"[^\"]+\"")
set(_title_pictures)
foreach(line IN LISTS _title_lines)
  string(REGEX REPLACE ".*addImage\\(\"([^\"]+)\".*" "\\1" picture "${line}")
  list(APPEND _title_pictures ${picture})
endforeach()
if(NOT _title_pictures)
  message(FATAL_ERROR "no pictures found in ${_title_screen}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_title_screen})

# What the title and its first frame need comes first: the mute mark over it, the tap's sound
# (app/startup.cpp) and the words' fonts in the program's package, its pictures in
# kestrand-title.data or kestrand-title@2x.data, whichever the screen draws; main() waits for
# those alone. The rest follows in kestrand-later.data while the title shows
# (web/package_split.py), the question screens' pictures first. A file left out only waits
# (the page shows a loading card meanwhile).
set(_first_files)
set(_title_files)
foreach(picture IN LISTS _title_pictures)
  list(APPEND _title_files assets/${picture})
endforeach()
set(_later_order)
foreach(source screens/mute_mark.cpp screens/question_screen.cpp screens/lifeline_table.cpp)
  file(STRINGS ${CMAKE_SOURCE_DIR}/${source} _lines REGEX "\"[A-Za-z0-9_-]+\\.(png|jpg)\"")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  foreach(line IN LISTS _lines)
    string(REGEX MATCHALL "\"[A-Za-z0-9_-]+\\.(png|jpg)\"" _names "${line}")
    foreach(name IN LISTS _names)
      string(REPLACE "\"" "" name "${name}")
      if(source STREQUAL "screens/mute_mark.cpp")
        list(APPEND _first_files assets/${name})
      else()
        list(APPEND _later_order assets/${name})
      endif()
    endforeach()
  endforeach()
endforeach()
list(APPEND _first_files assets/click.mp3 ${_first_fonts})
list(APPEND _later_order assets/sorvel1.jpg)  # question one's picture (the bank's first slot)
list(REMOVE_DUPLICATES _later_order)
string(REPLACE ";" "," _first_files "${_first_files}")
string(REPLACE ";" "," _title_files "${_title_files}")
string(REPLACE ";" "," _later_order "${_later_order}")
set(_first_dir ${CMAKE_BINARY_DIR}/package/first)
set(_later_dir ${CMAKE_BINARY_DIR}/package/later)
find_program(KESTRAND_PYTHON3 python3 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/package/split.stamp ${_later_dir}/later.data ${_later_dir}/later.json
         ${_later_dir}/title.data ${_later_dir}/title@2x.data
  COMMAND ${KESTRAND_PYTHON3} ${CMAKE_SOURCE_DIR}/web/package_split.py
          --from ${CMAKE_BINARY_DIR}/package --first ${_first_dir} --later ${_later_dir}
          --first-files ${_first_files} --title-files ${_title_files}
          --later-order ${_later_order}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/package/split.stamp
  DEPENDS ${CMAKE_BINARY_DIR}/package/assets.stamp ${CMAKE_BINARY_DIR}/package/fonts.stamp
          ${CMAKE_SOURCE_DIR}/web/package_split.py
  COMMENT "Splitting the web build's package: the title's files first")
add_custom_target(kestrand_web_assets DEPENDS ${CMAKE_BINARY_DIR}/package/split.stamp)
add_dependencies(kestrand kestrand_web_assets)

set(_web ${CMAKE_SOURCE_DIR}/runtime/web)
# SDL's audio calls these; without them its first sound throws. (A file: '$' survives no shell.)
set(_js_funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${_js_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The JSON library and the bank's reading never wait on the browser: left out of Asyncify's
# instrumentation, the bank is read at full speed (it is read before the first frame). Nor do
# the font, picture and sound libraries (they read from memory and call nothing of the game's):
# their many calls through pointers would otherwise each be instrumented.
set(_not_suspending ${CMAKE_BINARY_DIR}/web-not-suspending.json)
file(WRITE ${_not_suspending}.in "[\"*nlohmann*\", \"kestrand::parseBank*\", \"kestrand::repairUtf8*\", \"kestrand::tameHugeNumbers*\", \"kestrand::contentFaults*\", \"kestrand::(anonymous namespace)::EntryReader*\", \"FT_*\", \"ft_*\", \"tt_*\", \"TT_*\", \"cff_*\", \"ps_*\", \"psh_*\", \"af_*\", \"t1_*\", \"sfnt_*\", \"gray_*\", \"TTF_*\", \"Mix_*\", \"drmp3*\", \"stbi*\", \"IMG_*\", \"GLES2_*\", \"SDL_Blit*\", \"SDL_Convert*\", \"SDL_Mix*\", \"SDL_Soft*\"]\n")
configure_file(${_not_suspending}.in ${_not_suspending} COPYONLY)  # a change relinks
set_target_properties(kestrand PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_program_dir}
                                          SUFFIX ".js"
                                          LINK_DEPENDS "${_web}/browser.pre.js;${_web}/browser.lib.js;${_not_suspending};${CMAKE_BINARY_DIR}/package/split.stamp")
target_link_options(kestrand PRIVATE
  "SHELL:--preload-file ${_first_dir}/assets@${_assets_at}"
  "SHELL:--preload-file ${_first_dir}/fonts@/fonts"
  "SHELL:--pre-js ${_web}/browser.pre.js"
  "SHELL:--js-library ${_web}/browser.lib.js"
  -lidbfs.js
  # The last optimisation of the whole program for size: it keeps what -O3 did within each file.
  -Oz
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_REMOVE=@${_not_suspending}
  # SDL's renderer uses no WebGL extension; turning them all on, as the GL layer otherwise does,
  # costs a round trip to the GPU process each before the first frame.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\"]"
  "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"FS\"]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_js_funcs})

# The page around it: index.html, the manifest and icons, and a service worker whose cache is
# named after the contents of the whole site.
file(GLOB _page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
     ${CMAKE_SOURCE_DIR}/web/*.webmanifest ${CMAKE_SOURCE_DIR}/web/*.py)
file(GLOB _page_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/js/*.js)
set(_icons ${CMAKE_SOURCE_DIR}/packaging/icons/icon-192.png
           ${CMAKE_SOURCE_DIR}/packaging/icons/icon-512.png)
file(GLOB _screenshots CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/screenshots/*.webp)
set(_icons_dir ${CMAKE_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${_icons_dir}/icon-192.png ${_icons_dir}/icon-512.png ${_icons_dir}/icon-maskable-512.png
  COMMAND ${KESTRAND_NODE} ${CMAKE_SOURCE_DIR}/web/web_icons.mjs --tools ${_tools_dir}
          --from ${CMAKE_SOURCE_DIR}/packaging/icons --to ${_icons_dir}
  DEPENDS ${_icons} ${CMAKE_SOURCE_DIR}/web/web_icons.mjs ${_tools_dir}/node_modules/.package-lock.json
  COMMENT "Making the web site's icons")
# The build's own tools (web/package.json, pinned by its lockfile), installed once a lockfile.
add_custom_command(
  OUTPUT ${_tools_dir}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_tools_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/package.json
          ${CMAKE_SOURCE_DIR}/web/package-lock.json ${_tools_dir}
  COMMAND ${KESTRAND_NPM} ci --prefix ${_tools_dir} --no-audit --no-fund --loglevel=error
  DEPENDS ${CMAKE_SOURCE_DIR}/web/package.json ${CMAKE_SOURCE_DIR}/web/package-lock.json
  COMMENT "Installing the web build's tools")
add_custom_target(kestrand_web_tools DEPENDS ${_tools_dir}/node_modules/.package-lock.json)
add_dependencies(kestrand_web_assets kestrand_web_tools)
set(_scripts_dir ${CMAKE_BINARY_DIR}/page-scripts)
add_custom_command(
  OUTPUT ${_scripts_dir}/page.js ${_scripts_dir}/picture-worker.js ${_scripts_dir}/kestrand.js
  COMMAND ${KESTRAND_NODE} ${CMAKE_SOURCE_DIR}/web/bundle.mjs --tools ${_tools_dir}
          --out ${_scripts_dir} --program ${_program_dir}/kestrand.js
  DEPENDS kestrand ${_page_scripts} ${CMAKE_SOURCE_DIR}/web/bundle.mjs
          ${_tools_dir}/node_modules/.package-lock.json
  COMMENT "Minifying the web site's scripts")
add_custom_command(
  OUTPUT ${KESTRAND_WEB_SITE}/site.json ${KESTRAND_WEB_SITE}/sw.js
  COMMAND ${KESTRAND_PYTHON3} ${CMAKE_SOURCE_DIR}/web/make_site.py --source ${CMAKE_SOURCE_DIR}
          --site ${KESTRAND_WEB_SITE} --program ${_program_dir} --scripts ${_scripts_dir}
          --icons ${_icons_dir}
          --later ${_later_dir}
  COMMAND ${KESTRAND_NODE} ${CMAKE_SOURCE_DIR}/web/compress_site.mjs ${KESTRAND_WEB_SITE}
  DEPENDS kestrand ${_page_files} ${_icons_dir}/icon-maskable-512.png ${_screenshots}
          ${_later_dir}/later.data
          ${_scripts_dir}/page.js ${CMAKE_SOURCE_DIR}/web/compress_site.mjs
          ${CMAKE_SOURCE_DIR}/data/CANON.md
  COMMENT "Assembling the web site")
add_custom_target(kestrand_site ALL DEPENDS ${KESTRAND_WEB_SITE}/site.json)
