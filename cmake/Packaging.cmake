# SPDX-License-Identifier: GPL-3.0-or-later
# Installing Brekka as a desktop program (cmake --install) and its Debian package
# (cpack -G DEB). Every destination is relative to the prefix, so the same rules serve
# /usr/local, a DESTDIR staging tree and the package's /usr.
#
# Nothing here runs update-mime-database, update-desktop-database or
# gtk-update-icon-cache: a package manager's triggers do that on the installed tree,
# and a staged install must not touch the machine's caches.
include(GNUInstallDirs)

# The component id of the metainfo; the desktop entry is named after it, as the
# desktop's shells and software centres expect.
set(BREKKA_APP_ID org.brekka.brekka)

# The programs.
if(TARGET brekka)
  install(TARGETS brekka RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS brekka-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# brekka-calc draws pictures through this module, loaded only then; it finds it by
# its path relative to the program.
if(TARGET brekka-graph-image)
  install(TARGETS brekka-graph-image LIBRARY DESTINATION ${BREKKA_MODULE_DIR})
endif()

# The manual pages, compressed as Debian's policy asks; man reads them either way.
set(man_pages brekka-calc)
if(TARGET brekka)
  list(APPEND man_pages brekka)
endif()
set(man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
set(man_files)
foreach(page ${man_pages})
  add_custom_command(OUTPUT ${man_dir}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 ${man_dir}/${page}.1
    COMMAND gzip -9 -n -f ${man_dir}/${page}.1
    DEPENDS man/${page}.1 VERBATIM)
  list(APPEND man_files ${man_dir}/${page}.1.gz)
endforeach()
add_custom_target(brekka_man_pages ALL DEPENDS ${man_files})
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence, in Debian's machine-readable form (the full text is the system's
# common-licenses/GPL-3), and the changes of each release.
set(BREKKA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/brekka)
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  COMMAND gzip -9 -n -f ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  DEPENDS packaging/changelog VERBATIM)
add_custom_target(brekka_changelog ALL DEPENDS ${changelog_gz})
install(FILES packaging/copyright ${changelog_gz} DESTINATION ${BREKKA_DOC_DIR})

# A stripped install (cmake --install --strip, and so the package) also drops the
# compiler's version notes, as Debian's own packages do.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(file ${CMAKE_INSTALL_BINDIR}/brekka ${CMAKE_INSTALL_BINDIR}/brekka-calc
          ${BREKKA_MODULE_DIR}/brekka-graph-image.so)
        set(binary \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\")
        if(EXISTS \"\${binary}\")
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            --remove-section=.note \"\${binary}\" RESULT_VARIABLE failed)
          if(failed)
            message(FATAL_ERROR \"objcopy could not strip \${binary}\")
          endif()
        endif()
      endforeach()
    endif()")
endif()

# The desktop: entry, metainfo, the input files' type and icons.
if(TARGET brekka)
  install(FILES packaging/${BREKKA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/${BREKKA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES packaging/brekka-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME brekka.xml)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES resources/icons/brekka.svg DESTINATION ${icons}/scalable/apps)
  foreach(size 48 128 256)
    install(FILES resources/icons/brekka-${size}.png
      DESTINATION ${icons}/${size}x${size}/apps RENAME brekka.png)
  endforeach()
endif()

# The staged install and its checks of the installed tree.
if(BREKKA_BUILD_TESTS)
  if(TARGET brekka)
    set(window_built 1)
  else()
    set(window_built 0)
  endif()
  add_test(NAME install_tree
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-install.sh
      ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} ${window_built} ${BREKKA_APP_ID}
      ${BREKKA_MODULE_DIR})
  # The Debian package of the build, checked with lintian.
  add_test(NAME install_package
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-package.sh
      ${CMAKE_BINARY_DIR} "${CMAKE_BUILD_TYPE}")
  # The README's worked example of many files on many machines, as written there.
  add_test(NAME readme_many_files
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/check-many-files.sh
      ${CMAKE_CURRENT_SOURCE_DIR}/README.md $<TARGET_FILE_DIR:brekka-calc>)
  # Status 77: a check could not run for want of its tool; the output says SKIP.
  set_tests_properties(install_tree install_package readme_many_files PROPERTIES
    SKIP_RETURN_CODE 77)
endif()

# The Debian package: cpack -G DEB in the build directory.
set(CPACK_PACKAGE_NAME brekka)
set(CPACK_PACKAGE_VENDOR "The Brekka developers")
set(CPACK_PACKAGE_CONTACT "Brekka packaging team <packaging@brekka.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "segmented linear regression of field observations")
# Debian shows the lines as they are: kept under 80 columns, a lone "." between
# paragraphs.
set(CPACK_PACKAGE_DESCRIPTION "Brekka fits a broken line to field observations: it regresses a dependent
variable, such as crop yield, on one or two independent variables, such as the
depth of the water table and soil salinity. It finds the breakpoint with its
standard error, tests the function at 90, 95 or 98 per cent confidence and
gives an analysis-of-variance table and graphs with confidence belts.
.
The package holds the desktop program brekka and the command-line program
brekka-calc, which runs the same calculation and draws its graphs.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps (dpkg-dev), with the versions the binaries
# were linked against, for the binaries that cpack finds with file; without either
# tool, the same packages by hand, unversioned. The graphs
# and the window ask for Arial, which fontconfig maps onto Liberation Sans: no shared
# library says so.
find_program(BREKKA_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(BREKKA_FILE_COMMAND file)
if(TARGET brekka)
  set(BREKKA_DEB_DEPENDS fonts-liberation)
  set(hand_listed libc6 libstdc++6 libgcc-s1 libqt6core6 libqt6gui6 libqt6widgets6
    libqt6svg6 libjpeg62-turbo)
else()
  set(BREKKA_DEB_DEPENDS)
  set(hand_listed libc6 libstdc++6 libgcc-s1)
  if(BREKKA_BUILD_WINDOW)
    list(APPEND hand_listed libqt6core6 libqt6gui6 libqt6svg6)
    list(APPEND BREKKA_DEB_DEPENDS fonts-liberation)
  endif()
endif()
if(BREKKA_DPKG_SHLIBDEPS AND BREKKA_FILE_COMMAND)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  list(PREPEND BREKKA_DEB_DEPENDS ${hand_listed})
endif()
list(JOIN BREKKA_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
