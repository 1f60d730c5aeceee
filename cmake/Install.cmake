# Installation in the GNU layout: the binary, its assets, the desktop integration (menu entry,
# icons, AppStream metainfo), the manual page and the documents. The .deb is built from debian/
# by dpkg-buildpackage, which uses these rules.
# The names and places set in ProgramIdentity.cmake: KESTRAND_APP_ID, KESTRAND_HOMEPAGE_URL,
# KESTRAND_ASSETS_DESTINATION, KESTRAND_DOC_DESTINATION.
set(_kestrand_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(_kestrand_generated ${CMAKE_BINARY_DIR}/packaging)
configure_file(${_kestrand_packaging}/${KESTRAND_APP_ID}.metainfo.xml.in
               ${_kestrand_generated}/${KESTRAND_APP_ID}.metainfo.xml @ONLY)
configure_file(${_kestrand_packaging}/kestrand.6.in ${_kestrand_generated}/kestrand.6 @ONLY)

# The menu entry and the metainfo carry the catalogues' translations (po/LINGUAS), merged by
# gettext's msgfmt; without it they install in English alone.
find_program(KESTRAND_MSGFMT msgfmt)
set(_kestrand_desktop ${_kestrand_generated}/${KESTRAND_APP_ID}.desktop)
set(_kestrand_metainfo ${_kestrand_generated}/${KESTRAND_APP_ID}.metainfo.xml)
if(KESTRAND_MSGFMT)
  execute_process(COMMAND ${KESTRAND_MSGFMT} --desktop
                          --template=${_kestrand_packaging}/${KESTRAND_APP_ID}.desktop
                          -d ${CMAKE_SOURCE_DIR}/po -o ${_kestrand_desktop}
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${KESTRAND_MSGFMT} --xml --template=${_kestrand_metainfo}
                          -d ${CMAKE_SOURCE_DIR}/po -o ${_kestrand_metainfo}.translated
                  COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${_kestrand_metainfo}.translated ${_kestrand_metainfo})
  file(GLOB _kestrand_catalogues ${CMAKE_SOURCE_DIR}/po/*.po)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kestrand_catalogues}
                                                                 ${CMAKE_SOURCE_DIR}/po/LINGUAS)
else()
  message(WARNING "msgfmt (gettext) not found: the menu entry and metainfo stay English")
  configure_file(${_kestrand_packaging}/${KESTRAND_APP_ID}.desktop ${_kestrand_desktop} COPYONLY)
endif()

# The copyright and changelog are Debian's own files: a Debian build installs them its own way,
# and there the licence is in the copyright file.
option(KESTRAND_INSTALL_DEBIAN_DOCS
       "Install the licence, debian/copyright and debian/changelog with the documents" ON)
set(_kestrand_debian ${CMAKE_SOURCE_DIR}/debian)

# Manual pages and the changelog ship compressed, without a time stamp so builds repeat.
find_program(KESTRAND_GZIP gzip REQUIRED)
foreach(_file ${_kestrand_generated}/kestrand.6 ${_kestrand_debian}/changelog)
  get_filename_component(_name ${_file} NAME)
  execute_process(COMMAND ${KESTRAND_GZIP} -9 -n -c ${_file}
                  OUTPUT_FILE ${_kestrand_generated}/${_name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kestrand_debian}/changelog)

install(TARGETS kestrand RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${KESTRAND_ASSETS_DESTINATION} PATTERN "src" EXCLUDE)
install(FILES ${_kestrand_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_size 16 24 32 48 64 128 192 256 512)
  install(FILES ${_kestrand_packaging}/icons/icon-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME ${KESTRAND_APP_ID}.png)
endforeach()
install(FILES ${_kestrand_packaging}/icons/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${KESTRAND_APP_ID}.svg)
install(FILES ${_kestrand_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_kestrand_generated}/kestrand.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md docs/CREDITS.md DESTINATION ${KESTRAND_DOC_DESTINATION})
install(FILES data/CANON.md DESTINATION ${KESTRAND_DOC_DESTINATION} RENAME biography.md)
file(GLOB _kestrand_biographies RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*/biography.md)
foreach(_story ${_kestrand_biographies})
  get_filename_component(_lang ${_story} DIRECTORY)
  install(FILES data/${_story} DESTINATION ${KESTRAND_DOC_DESTINATION} RENAME biography.${_lang}.md)
endforeach()
if(KESTRAND_INSTALL_DEBIAN_DOCS)
  install(FILES LICENSE ${_kestrand_debian}/copyright ${_kestrand_generated}/changelog.gz
          DESTINATION ${KESTRAND_DOC_DESTINATION})
endif()
