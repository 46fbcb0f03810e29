# Install rules: the FHS layout that the game's data lookup expects (bin/ringflight beside
# share/ringflight), the desktop entry, the AppStream metainfo and icons the game renders itself.
set(RF_APP_ID com.ringflight.game)
install(TARGETS ringflight RUNTIME DESTINATION bin)
# Debian files games under games/ as well: a link there, so the data stays beside bin/.
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games\")
  file(CREATE_LINK ../bin/ringflight \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/ringflight\" SYMBOLIC)")
install(DIRECTORY scenes config DESTINATION share/ringflight)
install(FILES packaging/${RF_APP_ID}.desktop DESTINATION share/applications)
set(out ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/${RF_APP_ID}.metainfo.xml.in ${out}/${RF_APP_ID}.metainfo.xml @ONLY)
install(FILES ${out}/${RF_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Debian wants the manual page and the changelog compressed at the highest level, without a
# timestamp so that packages build the same twice.
find_program(RF_GZIP gzip REQUIRED)
foreach(file ringflight.6 changelog)
  configure_file(packaging/${file}.in ${out}/${file} @ONLY)
  add_custom_command(OUTPUT ${out}/${file}.gz COMMAND ${RF_GZIP} -9nkf ${out}/${file} DEPENDS ${out}/${file})
endforeach()
add_custom_target(rf_packaging_docs ALL DEPENDS ${out}/ringflight.6.gz ${out}/changelog.gz)
install(FILES ${out}/ringflight.6.gz DESTINATION share/man/man6)
install(FILES packaging/copyright ${out}/changelog.gz DESTINATION share/doc/ringflight)

# The icon is the game's own renderer drawing packaging/icon, once per size, at install time.
set(RF_ICON_SIZES 32 48 64 128 256 512)
install(CODE "
  set(progress \"${out}/icon-progress\")
  foreach(size ${RF_ICON_SIZES})
    set(png \"${out}/icons/\${size}x\${size}/${RF_APP_ID}.png\")
    file(MAKE_DIRECTORY \"${out}/icons/\${size}x\${size}\")
    execute_process(
      COMMAND \"$<TARGET_FILE:ringflight>\" --scene-root \"${CMAKE_SOURCE_DIR}/packaging/icon\" --scene 0
              --screenshot \"\${png}\" --size \${size}x\${size} --frames 2 --data-dir \"\${progress}\"
      RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"ringflight could not render its \${size}x\${size} icon (exit code \${rc})\")
    endif()
    file(INSTALL \"\${png}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/\${size}x\${size}/apps\")
  endforeach()
")
