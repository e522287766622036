# Installs the build into a scratch prefix and checks that every file is where the desktop
# expects it. Run by ctest: cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=... -DDATADIR=...
# -DAPP_ID=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result})")
endif()
set(expected
    ${BINDIR}/orvanetools
    ${BINDIR}/orvane-decode
    ${BINDIR}/orvane-beacon-sim
    ${BINDIR}/orvane-ctl
    ${DATADIR}/bash-completion/completions/orvane-ctl
    ${DATADIR}/applications/${APP_ID}.desktop
    ${DATADIR}/metainfo/${APP_ID}.metainfo.xml
    ${DATADIR}/icons/hicolor/scalable/apps/orvanetools.svg
    ${DATADIR}/icons/hicolor/64x64/apps/orvanetools.png)
set(missing)
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
