# `cmake --install build` puts the delivered executable, its desktop entry and its icons where desktop
# environments look for them (the freedesktop.org desktop entry and icon theme standards).
include(GNUInstallDirs)
install(TARGETS dorven-preparation-bac RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.dorven.preparation-bac.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN ITEMS 256 512 1024)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/medias/logos/logo-preparation-bac-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME com.dorven.preparation-bac.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/medias/logos/logo-preparation-bac-hdr.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME com.dorven.preparation-bac.svg)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.dorven.preparation-bac.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
